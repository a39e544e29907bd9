/*
 * Checks how TLanguage finds, reads and looks up language files under a program folder's Languages
 * subfolder, and how the global language object and message boxes behave. Each fixture installs a
 * message box hook that records the text, caption, buttons and icon and answers kIdOk, so tests
 * can compare what would have been shown. The destructor clears the hook and the global language.
 * WriteLanguage writes files byte for byte, so tests can supply truncated XML or UTF-16 with a
 * byte-order mark.
 */
#include "ProjectTestSupport.h"
#include "TestGif.h"

#include "project/BaseProjMsgBox.h"
#include "project/GenLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace loopconv;
using namespace testing_support;

namespace {

// Keys are element names in the language file, and lookups match them exactly, including case.
constexpr const char* kOk = "CUI_TBaseUI3Form_btnOkMe";
constexpr const char* kCancel = "CUI_TBaseUI3Form_btnCancelMe";

// One recorded message box; defaulted equality lets a whole vector of them be compared in one
// expectation.
struct TShownBox {
    std::string Text, Caption;
    int Buttons, Icon;
    bool operator==(const TShownBox&) const = default;
};

// A program folder of our own, with every message box recorded instead of shown.
struct TLanguageTest : testing::Test {
    TLanguageTest() {
        SetMessageBoxHook(
            [this](const std::string& text, const std::string& caption, int buttons, int icon) {
                Shown.push_back({text, caption, buttons, icon});
                // Answering kIdOk stands in for the user pressing OK, so code that waits on the
                // box carries on.
                return kIdOk;
            });
    }
    ~TLanguageTest() override {
        // Both are process-wide, so clearing them keeps a later test from calling this fixture's
        // lambda after the fixture is gone, or from seeing its language object.
        SetMessageBoxHook(nullptr);
        SetLanguage(nullptr);
    }
    void WriteLanguage(const std::string& name, const std::string& bytes) {
        // Creates the Languages subfolder only when a file is written, so a test that writes none
        // sees no folder at all.
        std::filesystem::create_directories(Dir.Path() + "Languages");
        WriteFileString(Dir.Path() + "Languages/" + name + ".xml", bytes);
    }

    TTempDir Dir;
    std::vector<TShownBox> Shown;
};

const std::string kEnglish =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Language Id=\"1033\">\n"
    "  <CUI_TBaseUI3Form_btnOkMe>OK</CUI_TBaseUI3Form_btnOkMe>\n"
    "  <CUI_TBaseUI3Form_btnCancelMe>Cancel</CUI_TBaseUI3Form_btnCancelMe>\n"
    "</Language>\n";

TEST_F(TLanguageTest, WithoutALanguagesFolderNothingIsTranslatedOrShown) {
    TLanguage language(Dir.Path());
    EXPECT_FALSE(language.Load("English"));
    // A failed load still counts as attempted. A missing folder is not Failed and shows no box,
    // unlike a parse error.
    EXPECT_TRUE(language.Attempted());
    EXPECT_FALSE(language.IsAvailable());
    EXPECT_EQ(language.Translate(kOk), "");
    EXPECT_FALSE(language.Failed());
    // With nothing loaded, the name falls back to Default.
    EXPECT_EQ(language.LangName(), "Default");
    EXPECT_TRUE(Shown.empty());
}

TEST_F(TLanguageTest, LoadedFileTranslatesByExactKey) {
    WriteLanguage("English", kEnglish);
    TLanguage language(Dir.Path());
    ASSERT_TRUE(language.Load("English"));
    EXPECT_TRUE(language.IsAvailable());
    EXPECT_EQ(language.Id(), "1033");
    EXPECT_EQ(language.LangName(), "English");
    EXPECT_EQ(language.LoadedFile(), Dir.Path() + "Languages/English.xml");
    EXPECT_EQ(language.Translate(kOk), "OK");
    EXPECT_EQ(language.Translate(kCancel), "Cancel");
    // A lowercase key and the root element's name both give empty text, so matching is case
    // sensitive and the root itself is no entry.
    EXPECT_EQ(language.Translate("cui_tbaseui3form_btnokme"), "");
    EXPECT_EQ(language.Translate("Language"), "");
}

TEST_F(TLanguageTest, FileWithoutIdLoadsAndMissingKeyGivesEmptyText) {
    // The root element's name is not fixed and the Id attribute is optional; an absent Id reads as
    // empty.
    WriteLanguage("Deutsch", "<Sprache><CUI_TBaseUI3Form_btnOkMe>Übernehmen"
                             "</CUI_TBaseUI3Form_btnOkMe></Sprache>");
    TLanguage language(Dir.Path());
    ASSERT_TRUE(language.Load("Deutsch"));
    EXPECT_EQ(language.Id(), "");
    EXPECT_EQ(language.Translate(kOk), "Übernehmen");
    EXPECT_EQ(language.Translate(kCancel), "");
}

TEST_F(TLanguageTest, Utf16FileIsRead) {
    // FF FE is the UTF-16 little-endian byte-order mark, which the helper does not add itself; the
    // translated text comes back as UTF-8.
    WriteLanguage("Japanese", "\xFF\xFE" + Utf8ToUtf16Le("<?xml version=\"1.0\" "
                                                         "encoding=\"UTF-16\"?><L Id=\"1041\">"
                                                         "<CUI_TBaseUI3Form_btnCancelMe>キャンセル"
                                                         "</CUI_TBaseUI3Form_btnCancelMe></L>"));
    TLanguage language(Dir.Path());
    ASSERT_TRUE(language.Load("Japanese"));
    EXPECT_EQ(language.Id(), "1041");
    EXPECT_EQ(language.Translate(kCancel), "キャンセル");
}

TEST_F(TLanguageTest, ParseFailureIsShownOnceAndTranslatesNothingAfterwards) {
    // Dropping the last 20 characters cuts off the closing tags, so the file exists but does not
    // parse.
    WriteLanguage("English", kEnglish.substr(0, kEnglish.size() - 20));
    SetLanguage(std::make_unique<TLanguage>(Dir.Path()));
    EXPECT_FALSE(GetLanguage()->Load("English"));
    EXPECT_TRUE(GetLanguage()->Failed());
    EXPECT_FALSE(GetLanguage()->IsAvailable());
    // Every later window asks again.
    EXPECT_EQ(GetLangText(kOk), "");
    EXPECT_EQ(GetLangText(kCancel), "");
    // Despite two more lookups after the failed load, only one error box is recorded.
    const std::vector<TShownBox> expected = {
        {"Load language failed, please check!", "Error", kMbOk, kMbIconError}};
    EXPECT_EQ(Shown, expected);
}

TEST_F(TLanguageTest, FirstLookUpLoadsTheCurrentLanguageOnce) {
    // With nothing loaded yet, the first Translate loads the language named Default.
    WriteLanguage("Default", "<L><CUI_TBaseUI3Form_btnOkMe>Fine</CUI_TBaseUI3Form_btnOkMe></L>");
    TLanguage language(Dir.Path());
    EXPECT_EQ(language.Translate(kOk), "Fine");
    EXPECT_TRUE(language.Attempted());
    // Removing the folder after the first lookup shows that the entries stay in memory and the
    // file is not read again.
    std::filesystem::remove_all(Dir.Path() + "Languages");
    EXPECT_EQ(language.Translate(kOk), "Fine");
}

TEST_F(TLanguageTest, MissingFileKeepsTheLanguageLoadedBefore) {
    WriteLanguage("English", kEnglish);
    TLanguage language(Dir.Path());
    ASSERT_TRUE(language.Load("English"));
    // Loading a file that does not exist returns false but keeps the earlier name and entries.
    EXPECT_FALSE(language.Load("Klingon"));
    EXPECT_EQ(language.LangName(), "English");
    EXPECT_EQ(language.Translate(kCancel), "Cancel");
}

TEST_F(TLanguageTest, GlobalTextIsEmptyWithoutALanguageObject) {
    SetLanguage(nullptr);
    // With no global object, GetLangText gives empty text.
    EXPECT_EQ(GetLangText(kOk), "");
    WriteLanguage("English", kEnglish);
    SetLanguage(std::make_unique<TLanguage>(Dir.Path()));
    GetLanguage()->Load("English");
    EXPECT_EQ(GetLangText(kOk), "OK");
}

TEST_F(TLanguageTest, ShippedEnglishFileHoldsBothKeys) {
    // The folder is passed with a trailing slash, as Dir.Path() is, since the loaded file's path
    // is that folder followed directly by Languages/.
    TLanguage language(LOOPCAST_SOURCE_DIR "/app/resources/");
    ASSERT_TRUE(language.Load("English"));
    EXPECT_EQ(language.Translate(kOk), "OK");
    EXPECT_EQ(language.Translate(kCancel), "Cancel");
}

TEST(MessageBoxTest, WithoutAHookTheTextGoesToStandardError) {
    SetMessageBoxHook(nullptr);
    testing::internal::CaptureStderr();
    // With no hook, each box prints its caption, a colon and its text on one line to standard
    // error. It returns a fixed answer: kIdOk for an OK box and kIdNo for a yes/no question.
    const int okResult = ShowMessageBox("Something failed", "Error", kMbOk, kMbIconError);
    const int questionResult = ShowMessageBox("Go on?", "Question", kMbYesNo, kMbIconQuestion);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(okResult, kIdOk);
    EXPECT_EQ(questionResult, kIdNo);
    EXPECT_EQ(output, "Error: Something failed\nQuestion: Go on?\n");
}

} // namespace
