#pragma once

#include <string>

namespace loopconv {

// Every path handed to FFmpeg goes through here: FFmpeg reads "name:rest" as a protocol, so a
// file called "a:b.mp3" would fail with "Protocol not found"; the prefix keeps it a file.
inline std::string FileUrl(const std::string& path) {
    return "file:" + path;
}

} // namespace loopconv
