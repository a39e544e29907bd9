#pragma once

#include "loopconv/Export.h"
#include <string>

namespace loopconv {

// Every temporary file of the engine and the program is named here:
// ".loopcast-<pid>-<8 hex digits>" plus the destination's extension (when it is short), in
// the destination's folder. The name is short whatever the destination's length, is on the
// destination's file system (so the final rename is atomic), and carries the process id, so
// a later run can tell the leftovers of a process that was killed.

// A fresh temporary name beside destination, registered until DeleteTempFile or CommitFile.
LOOPCONV_API std::string NewTempFileBeside(const std::string& destination);
// Deletes the file (if there) and forgets it.
LOOPCONV_API void DeleteTempFile(const std::string& tempFile);
// Deletes every registered temporary file of this process: the last act before a process
// ends on a signal. Thread-safe; never throws.
LOOPCONV_API void DeleteAllTempFiles();
// Removes the temporary files in folder that belong to processes that no longer run.
LOOPCONV_API void RemoveStaleTempFiles(const std::string& folder);

// Gives tempFile the name destination. With replace false an existing destination is never
// replaced, also one created at the last moment by another process: the result is false then
// and tempFile stays. True when written; throws EConvertError naming destination otherwise.
LOOPCONV_API bool CommitFile(const std::string& tempFile, const std::string& destination,
                             bool replace);

} // namespace loopconv
