/*
 * Pins the one extension-to-format table. Lookups ignore case and give 38 for anything not
 * offered. The listed text comes in alphabetical order with "or" before the last entry. The
 * offered ids come in a fixed order.
 */
#include "loopconv/OfferedFormats.h"

#include <gtest/gtest.h>

using namespace loopconv;

// The one table both programs read: the command line and the desktop program used to
// disagree on ".m4v" and ".mpeg".
TEST(OfferedFormats, OutputExtensionsNameTheirFormats) {
    // .MP4, .Flv and .M4V show that case is ignored; ".gif", ".webm", an empty string and "mp4"
    // without its dot all fall back to 38.
    const std::pair<const char*, int> cases[] = {
        {".avi", 4},  {".mp4", 9},   {".MP4", 9},  {".wmv", 14},  {".mkv", 7},
        {".Flv", 5},  {".mov", 8},   {".mpg", 17}, {".mpeg", 17}, {".M4V", 10},
        {".gif", 38}, {".webm", 38}, {"", 38},     {"mp4", 38},
    };
    for (const auto& [ext, id] : cases)
        EXPECT_EQ(FormatFromExtension(ext), id) << ext;
    EXPECT_EQ(OfferedExtensionsText(), ".avi, .flv, .m4v, .mkv, .mov, .mp4, .mpeg, .mpg or .wmv");
}

TEST(OfferedFormats, OnlyTheNineListedIdsAreOffered) {
    const std::vector<TVideoFormatInfo>& formats = GetOfferedFormats();
    const int expected[] = {4, 10, 9, 14, 7, 5, 8, 16, 17};
    ASSERT_EQ(formats.size(), std::size(expected));
    for (size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(static_cast<int>(formats[i].Format), expected[i]);
        EXPECT_STRNE(formats[i].Ext, "");
    }
    // Runs from -1 through kVideoFormatCount inclusive, so ids just outside the range must also
    // report not offered.
    for (int id = -1; id <= kVideoFormatCount; ++id)
        EXPECT_EQ(IsFormatOffered(id),
                  std::count(std::begin(expected), std::end(expected), id) == 1)
            << id;
    EXPECT_EQ(&GetOfferedFormats(), &formats) << "built once and kept";
}
