#pragma once

#include "loopconv/Export.h"
#include <stdexcept>
#include <string>

namespace loopconv {

// A failure the user must see; what() is the user-visible text.
class LOOPCONV_API EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// The cooperative cancel of a run travels as this text.
inline constexpr const char* kUserCancel = "User Cancel";

} // namespace loopconv
