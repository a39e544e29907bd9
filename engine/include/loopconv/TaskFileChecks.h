#pragma once

#include "loopconv/ConvertFlags.h"
#include "loopconv/Export.h"

#include <string>
#include <vector>

namespace loopconv {

// The checks made before a task touches anything, so that no input is ever replaced and a
// bad file is refused at once with the reason. Each throws EConvertError with the user's text.

// SrcFile: a readable regular file (a FIFO or a device is refused before anything opens it)
// of a kind the engine converts; an empty file or a ".gif" that is not a GIF says so. Returns
// the kind (TImageKind).
LOOPCONV_API int CheckSourceFile(const std::string& fileName);
// Why a readable file of no known kind cannot be converted: "the file is empty", "not a GIF
// file" (a ".gif"), or that it is none of the kinds.
LOOPCONV_API std::string UnknownSourceReason(const std::string& fileName);
// MusicFile: a readable regular file, not empty, with sound FFmpeg can decode.
LOOPCONV_API void CheckMusicFile(const std::string& fileName);
// destination must not be input itself (the same file, through links or a hard link).
LOOPCONV_API void CheckNotOverwritingInput(const std::string& destination,
                                           const std::string& input);
// The cheap checks above for one task (music: readable regular file only); image sequences
// check their source only. Returns the source's kind.
LOOPCONV_API int CheckTaskFiles(const TConvertFlagV& task, TConvertMode mode);
// Two tasks of one run that would write the same file (or the same image sequence) are
// refused before the run starts.
LOOPCONV_API void CheckDistinctOutputs(const std::vector<TConvertFlagV>& tasks, TConvertMode mode);

} // namespace loopconv
