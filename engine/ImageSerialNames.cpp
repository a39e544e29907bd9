/*
 * Builds the names of numbered image files and finds an existing one by pattern: folder, prefix, a
 * run of digits and the extension.
 */
#include "loopconv/ImageSerialNames.h"

#include "loopconv/GPImageType.h"

#include "loopconv/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace loopconv {

std::string ImageSerialExtension(uint8_t imageFormat) {
    return ImageTypeExtension(ImageTypeOfFormat(imageFormat));
}

// Returns the first entry, in directory order, whose middle part is all digits, for example
// "img007.png" for prefix "img" and extension ".png". It returns an empty string when there is
// none or the folder cannot be read, since any error ends the loop.
std::string FindImageSerialFile(const std::string& folder, const std::string& prefix,
                                const std::string& extension) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator entry(fs::u8path(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // The strict size test demands at least one character between prefix and extension, so
        // "img.png" is rejected.
        if (name.size() <= prefix.size() + extension.size() || !name.starts_with(prefix) ||
            !name.ends_with(extension))
            continue;
        const std::string number =
            name.substr(prefix.size(), name.size() - prefix.size() - extension.size());
        if (std::all_of(number.begin(), number.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; }))
            return AddDirChar(folder) + name;
    }
    return {};
}

int ImageSerialDigits(int frameCount) {
    int digits = 1;
    // limit is long long so multiplying it past INT_MAX cannot overflow; a count of 0 or less
    // gives 1.
    for (long long limit = 10; frameCount >= limit; limit *= 10)
        ++digits;
    return digits;
}

std::string ImageSerialFileName(const std::string& folder, const std::string& prefix, int number,
                                int digits, const std::string& extension) {
    char text[32];
    // Pads with zeros to at least digits places: number 7 with digits 3 gives "007", while 1234
    // with digits 3 stays "1234".
    std::snprintf(text, sizeof text, "%.*d", digits, number);
    return folder + prefix + text + extension;
}

} // namespace loopconv
