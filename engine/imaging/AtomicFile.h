#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace loopconv {

// Writes the bytes to a temporary file in the same folder and renames it over fileName, so a
// failure never leaves a half-written file and never damages an existing one. With replace
// false an existing fileName, even one created at the last moment, is kept and the write fails.
// Throws EConvertError naming the file.
void WriteFileAtomically(const std::string& fileName, const uint8_t* data, size_t size,
                         bool replace = true);

} // namespace loopconv
