/*
 * Tests the table of offered video formats. Extension lookup ignores case, needs the leading dot,
 * and returns 38 for anything not offered, which IsFormatOffered rejects. The list holds nine
 * formats in a fixed order, each with a non-empty extension, and the same list object is returned
 * on every call.
 */
#include "project/OfferedFormats.h"

#include <gtest/gtest.h>

using namespace loopconv;

TEST(AxProjFormats, OutputExtensionsNameTheirFormats) {
    const std::pair<const char*, int> cases[] = {
        {".avi", 4}, {".mp4", 9},  {".MP4", 9},  {".wmv", 14}, {".mkv", 7}, {".Flv", 5},
        {".mov", 8}, {".mpg", 17}, {".gif", 38}, {".m4v", 38}, {"", 38},    {"mp4", 38},
    };
    for (const auto& [ext, id] : cases)
        EXPECT_EQ(FormatFromExtension(ext), id) << ext;
    EXPECT_TRUE(IsFormatOffered(9));
    EXPECT_FALSE(IsFormatOffered(38));
}

TEST(AxProjFormats, NineFormatsInTheirListOrder) {
    const std::vector<TVideoFormatInfo>& formats = GetOfferedFormats();
    ASSERT_EQ(formats.size(), 9u);
    const int expected[] = {4, 10, 9, 14, 7, 5, 8, 16, 17};
    for (size_t i = 0; i < formats.size(); ++i) {
        EXPECT_EQ(static_cast<int>(formats[i].Format), expected[i]);
        EXPECT_STRNE(formats[i].Ext, "");
    }
    EXPECT_EQ(&GetOfferedFormats(), &formats) << "built once and kept";
}
