/*
 * Returns the partner address set when asked, otherwise the default set; StripUrlQuery returns the
 * whole text when there is no '?', since find then gives npos.
 */
#include "shell/AppUrls.h"

namespace loopconv {

const TWebAddresses& WebAddresses(bool altPartner) {
    return altPartner ? kPartnerWebAddresses : kWebAddresses;
}

std::string StripUrlQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}

} // namespace loopconv
