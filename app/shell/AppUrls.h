#pragma once

#include <string>

namespace loopconv {

// The product's web pages. The partner set is used when the configuration's PartnerStatus
// is 2. These are the build's configuration: change them here and nowhere else.
struct TWebAddresses {
    const char* Purchase;
    const char* Support;
    const char* Guide;
};

inline constexpr TWebAddresses kWebAddresses{
    "https://www.veyra.example/loopcast/buy?src=app",
    "https://www.veyra.example/support/loopcast?src=app",
    "https://www.veyra.example/loopcast/guide/?src=app",
};

inline constexpr TWebAddresses kPartnerWebAddresses{
    "https://partners.veyra.example/loopcast/buy?src=app",
    "https://partners.veyra.example/support/loopcast?src=app",
    "https://partners.veyra.example/loopcast/guide/?src=app",
};

const TWebAddresses& WebAddresses(bool altPartner);

// The text before the first '?', or all of it: addresses as shown without their query.
std::string StripUrlQuery(const std::string& url);

} // namespace loopconv
