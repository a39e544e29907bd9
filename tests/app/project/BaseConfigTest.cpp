/*
 * Tests reading and writing XML configuration files through the test config classes: the saved
 * layout (UTF-16 little-endian with byte order mark, two-space indent, root attributes), round
 * trips of non-ASCII values and paths, loading other encodings, and the results of damaged,
 * oversized, missing or unsavable files. The fixture gives each test a temporary folder, writes
 * raw bytes with Write and lists the folder with FolderEntries, so tests can check both file
 * contents and that no stray file is left behind. The test config's default Count of 7 serves as
 * the sign that nothing was loaded.
 */
#include "ProjectTestSupport.h"
#include "TestGif.h"
#include "TestProjClasses.h"

#include "loopconv/EngineError.h"
#include "project/BaseProjXmlFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

using namespace testing_support;

namespace {

struct TBaseConfigTest : testing::Test {
    TTempDir Dir;

    std::string Write(const std::string& name, const std::string& bytes) {
        WriteFileString(Dir.File(name), bytes);
        return Dir.File(name);
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
            names.push_back(entry.path().filename().string());
        // Sorted so the listing can be compared with an exact vector whatever order the directory
        // returns.
        std::sort(names.begin(), names.end());
        return names;
    }
};

const char* const kBom = "\xFF\xFE";

TEST_F(TBaseConfigTest, SaveWritesIndentedUtf16WithByteOrderMark) {
    TTestConfig config;
    config.FileName = Dir.File("c.xml");
    config.Title = "Ü";
    config.Items.Add(std::make_unique<TTestItem>());
    ASSERT_TRUE(config.Save(true));

    const std::string bytes = ReadFileString(config.FileName);
    ASSERT_EQ(bytes.substr(0, 2), kBom);
    // Unset values are still written with their defaults: Count 7, Ratio 0, and the item's empty
    // Name and zero Size, with the item element named after its class.
    EXPECT_EQ(Utf16LeToUtf8(bytes.substr(2)),
              "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
              "<Config project=\"Test\" version=\"" LOOPCAST_VERSION "\">\n"
              "  <Count>7</Count>\n"
              "  <Title>Ü</Title>\n"
              "  <Ratio>0</Ratio>\n"
              "  <Items>\n"
              "    <TTestItem>\n"
              "      <Name></Name>\n"
              "      <Size>0</Size>\n"
              "    </TTestItem>\n"
              "  </Items>\n"
              "</Config>\n");
}

TEST_F(TBaseConfigTest, LoadReadsBackNonAsciiValuesFromANonAsciiFolder) {
    const std::string folder = Dir.File("Ünïcødé 日本/");
    std::filesystem::create_directory(folder);
    TTestConfig saved;
    saved.FileName = folder + "Konfiguration ✓.xml";
    saved.SetCount(-12);
    // The & and < need escaping, and the emoji lies outside the basic plane, so it needs a
    // surrogate pair in UTF-16.
    saved.Title = "Straße/映画/🎞 & <tags>";
    saved.Ratio = 2.5;
    saved.Items.Add(std::make_unique<TTestSubItem>());
    static_cast<TTestSubItem*>(saved.Items.Items(0))->Extra = "ëxtra";
    ASSERT_TRUE(saved.Save(true));

    TTestConfig loaded;
    loaded.FileName = saved.FileName;
    loaded.Load();
    EXPECT_TRUE(loaded.Loaded());
    // A successful load runs the after-load hook exactly once and leaves the object marked
    // modified.
    EXPECT_EQ(loaded.AfterLoadCalls, 1);
    EXPECT_TRUE(loaded.Modified);
    EXPECT_EQ(loaded.Count(), -12);
    EXPECT_EQ(loaded.Title, saved.Title);
    EXPECT_EQ(loaded.Ratio, 2.5);
    ASSERT_EQ(loaded.Items.Count(), 1);
    // The item comes back as the subclass, with its extra field.
    EXPECT_EQ(static_cast<TTestSubItem*>(loaded.Items.Items(0))->Extra, "ëxtra");
}

TEST_F(TBaseConfigTest, LoadReadsOtherEncodings) {
    const std::string body = "<Config><Title>Café</Title><Count>3</Count></Config>";
    // The same Title and Count in six encodings and line-ending styles; each must load as "Café"
    // and 3.
    const std::pair<const char*, std::string> files[] = {
        {"UTF-8 without declaration", body},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + body},
        {"UTF-16 LE", kBom + Utf8ToUtf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body)},
        {"UTF-16 BE", "\xFE\xFF" + Utf8ToUtf16Be(body)},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                       "<Config><Title>Caf\xE9</Title><Count>3</Count></Config>"},
        {"CRLF and tabs", "<?xml version=\"1.0\"?>\r\n<Config>\r\n\t<Title>Café</Title>\r\n"
                          "\t<Count>3</Count>\r\n</Config>\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TTestConfig config;
        config.FileName = Write("enc.xml", bytes);
        config.Load();
        EXPECT_TRUE(config.Loaded());
        EXPECT_EQ(config.Title, "Café");
        EXPECT_EQ(config.Count(), 3);
    }
}

TEST_F(TBaseConfigTest, DamagedFileLeavesTheDefaults) {
    TTestConfig good;
    good.FileName = Dir.File("good.xml");
    good.SetCount(99);
    ASSERT_TRUE(good.Save(true));
    const std::string whole = ReadFileString(good.FileName);

    // Each damaged form must leave Loaded false, skip the after-load hook and keep the default
    // Count of 7 rather than the 99 saved in the good file.
    const std::pair<const char*, std::string> files[] = {
        {"empty", ""},
        {"byte-order mark only", kBom},
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"not XML", "Count=99\n"},
        {"binary", std::string("\x00\x01\x02\xFF\x80", 5)},
        {"declaration only", "<?xml version=\"1.0\"?>"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TTestConfig config;
        config.FileName = Write("bad.xml", bytes);
        config.Load();
        EXPECT_FALSE(config.Loaded());
        EXPECT_EQ(config.AfterLoadCalls, 0);
        EXPECT_EQ(config.Count(), 7);
    }
}

// A valid document followed by megabytes of zero bytes: the parser would stop at the first
// zero and load it, but a file that size is no configuration and is not read at all.
TEST_F(TBaseConfigTest, OversizedFileIsNotRead) {
    TTestConfig config;
    config.FileName = Write("big.xml", "<Config><Count>5</Count></Config>");
    // The file is padded with zero bytes to one byte over kMaxXmlFileSize.
    std::filesystem::resize_file(config.FileName, kMaxXmlFileSize + 1);
    config.Load();
    EXPECT_FALSE(config.Loaded());
    EXPECT_EQ(config.Count(), 7);
}

TEST_F(TBaseConfigTest, LoadErrorKeepsTheValuesReadBeforeIt) {
    TTestConfig config;
    config.FileName =
        Write("c.xml", "<Config><Count>5</Count><Items><TNoSuchClass/></Items></Config>");
    config.Load();
    EXPECT_FALSE(config.Loaded());
    EXPECT_EQ(config.AfterLoadCalls, 0);
    // Count was read before the unknown class failed, so it stays 5, and Loading is reset although
    // the load failed.
    EXPECT_EQ(config.Count(), 5);
    EXPECT_FALSE(config.Loading());
}

TEST_F(TBaseConfigTest, MissingFileLeavesTheDefaults) {
    TTestConfig config;
    config.FileName = Dir.File("none.xml");
    config.Load();
    EXPECT_FALSE(config.Loaded());
    // A missing file is not an error and does not mark the config modified.
    EXPECT_FALSE(config.Modified);
    EXPECT_EQ(config.Count(), 7);
}

TEST_F(TBaseConfigTest, SecondLoadDoesNothingEvenIfTheFileChanged) {
    TTestConfig config;
    config.FileName = Write("c.xml", "<Config><Count>1</Count></Config>");
    config.Load();
    Write("c.xml", "<Config><Count>2</Count></Config>");
    // An object loads once only, so this second call neither rereads the file nor runs the hook
    // again.
    config.Load();
    EXPECT_EQ(config.Count(), 1);
    EXPECT_EQ(config.AfterLoadCalls, 1);
}

TEST_F(TBaseConfigTest, DocumentThatFailsVerificationLeavesThePreviousFile) {
    TBadNameConfig config;
    config.FileName = Write("c.xml", "previous \xFF contents\n");
    // The verification failure is reported both ways, by false and by an exception; each time the
    // old file, invalid byte included, stays as it was and no temporary file remains.
    EXPECT_FALSE(config.Save(true));
    try {
        config.Save(false);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "error occurs when save xml file.");
    }
    EXPECT_EQ(ReadFileString(config.FileName), "previous \xFF contents\n");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"c.xml"});
}

TEST_F(TBaseConfigTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    TTestConfig config;
    // A 100000-byte file is replaced by the shorter saved document, and the listing shows nothing
    // beside it.
    config.FileName = Write("c.xml", std::string(100000, 'x'));
    ASSERT_TRUE(config.Save(true));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"c.xml"});
    TTestConfig loaded;
    loaded.FileName = config.FileName;
    loaded.Load();
    EXPECT_TRUE(loaded.Loaded());
}

TEST_F(TBaseConfigTest, SaveIntoAMissingFolderThrowsNamingTheFile) {
    TTestConfig config;
    config.FileName = Dir.File("missing/c.xml");
    try {
        config.Save(true);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        // The message contains the full path of the file that could not be written.
        EXPECT_NE(std::string(error.what()).find(config.FileName), std::string::npos);
    }
}

// A C library that formats floats with the user's locale would write "2,5" here.
TEST_F(TBaseConfigTest, FloatsWrittenUnderACommaLocaleLoadEverywhere) {
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    // The locale is restored right after Save and before any assertion, so a failing assertion
    // cannot leave a comma locale active for later tests.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    const char* found = nullptr;
    for (const char* name : commaLocales)
        if ((found = std::setlocale(LC_ALL, name)))
            break;
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    TTestConfig saved;
    saved.FileName = Dir.File("c.xml");
    saved.Ratio = 2.5;
    const bool written = saved.Save(true);
    std::setlocale(LC_ALL, old.c_str());
    ASSERT_TRUE(written);

    TTestConfig loaded;
    loaded.FileName = saved.FileName;
    loaded.Load();
    EXPECT_EQ(loaded.Ratio, 2.5);
}

} // namespace
