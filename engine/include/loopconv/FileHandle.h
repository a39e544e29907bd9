#pragma once

#include <cstdio>
#include <memory>

namespace loopconv {

// Owns a C file: closed on every way out. A writer whose close may fail (a full disk shows
// there) closes it itself with std::fclose(file.release()) and checks the result.
struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TFileCloser>;

} // namespace loopconv
