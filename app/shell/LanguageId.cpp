/*
 * Turns a POSIX or Qt locale name into a Windows language id. It normalises the name and looks it
 * up in a fixed table, first by the full name, then by the language alone, and finally falls back
 * to US English.
 */
#include "shell/LanguageId.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace loopconv {

namespace {

struct TLocaleId {
    const char* Name; // "ll_CC"; the first entry of a language is its main territory
    int Id;
};

// The ids are those of the Windows locale table.
constexpr std::array<TLocaleId, 48> kLocaleIds{{
    {"en_US", 0x409},  {"en_GB", 0x809}, {"en_AU", 0xC09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"zh_CN", 0x804}, {"zh_TW", 0x404}, {"zh_HK", 0xC04},  {"zh_SG", 0x1004},
    {"ja_JP", 0x411},  {"ko_KR", 0x412}, {"ru_RU", 0x419}, {"de_DE", 0x407},  {"de_CH", 0x807},
    {"de_AT", 0xC07},  {"fr_FR", 0x40C}, {"fr_BE", 0x80C}, {"fr_CA", 0xC0C},  {"fr_CH", 0x100C},
    {"es_ES", 0xC0A},  {"es_MX", 0x80A}, {"it_IT", 0x410}, {"it_CH", 0x810},  {"pt_BR", 0x416},
    {"pt_PT", 0x816},  {"nl_NL", 0x413}, {"nl_BE", 0x813}, {"sv_SE", 0x41D},  {"da_DK", 0x406},
    {"nb_NO", 0x414},  {"fi_FI", 0x40B}, {"pl_PL", 0x415}, {"cs_CZ", 0x405},  {"hu_HU", 0x40E},
    {"el_GR", 0x408},  {"tr_TR", 0x41F}, {"ar_SA", 0x401}, {"he_IL", 0x40D},  {"th_TH", 0x41E},
    {"uk_UA", 0x422},  {"ro_RO", 0x418}, {"sk_SK", 0x41B}, {"bg_BG", 0x402},  {"hr_HR", 0x41A},
    {"id_ID", 0x421},  {"vi_VN", 0x42A}, {"hi_IN", 0x439},
}};

constexpr int kFallbackId = 0x409;

// "zh-cn.UTF-8@mod" -> "zh_CN"
std::string NormalizedName(const std::string& localeName) {
    // The encoding (".UTF-8") and modifier ("@euro") parts are cut off first; a name with neither
    // stays whole.
    std::string name = localeName.substr(0, localeName.find_first_of(".@"));
    std::replace(name.begin(), name.end(), '-', '_');
    const size_t underscore = name.find('_');
    // Characters before the first underscore are lower-cased and the rest upper-cased. With no
    // underscore, find returns npos, so the whole name is lower-cased: "DE" becomes "de".
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        name[i] = static_cast<char>(i < underscore ? std::tolower(c) : std::toupper(c));
    }
    return name;
}

} // namespace

int WindowsLanguageId(const std::string& localeName) {
    const std::string name = NormalizedName(localeName);
    for (const TLocaleId& entry : kLocaleIds)
        if (name == entry.Name)
            return entry.Id;
    // With no exact match, the language plus '_' is matched as a prefix. "de" and "de_LU" both
    // become "de_", which first hits de_DE and gives 0x407.
    const std::string language = name.substr(0, name.find('_')) + "_";
    for (const TLocaleId& entry : kLocaleIds)
        if (std::string(entry.Name).starts_with(language))
            return entry.Id;
    // Reached, for example, by "C" and "POSIX", which normalise to "c" and "posix" and match no
    // entry.
    return kFallbackId;
}

} // namespace loopconv
