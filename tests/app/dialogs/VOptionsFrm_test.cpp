/*
 * Tests the default-options dialog against the shared configuration. Each test opens a new form on
 * Config(), acts through real clicks and keystrokes, and checks what OK stores, what Cancel, Close
 * and Escape leave alone, and when Config().Modified is set. The fixture's TDialogTestEnv gives
 * every test a fresh data folder and a default configuration. ConfigFile and ConfigText read the
 * saved file back, so tests can compare it byte for byte or search its text.
 */
#include "DialogTestEnv.h"

#include "dialogs/VOptionsFrm.h"
#include "project/AxConfig.h"
#include "widgets/ButtonEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace loopconv;

namespace {

// Item data of the MP4 entry in the format combo; tests find the item by its data, not by its
// position.
constexpr int kMp4 = 9;

class VOptionsForm : public testing::Test {
protected:
    TVOptionsForm& Open() {
        // Cleared before each opening, so a test sees only the change this dialog makes.
        Config().Modified = false;
        // Replacing Form destroys the previous dialog, so a loop can open a new one for each case.
        Form = std::make_unique<TVOptionsForm>();
        ShowActive(Form.get());
        return *Form;
    }
    template <class T> T* Control(const char* name) { return ControlOf<T>(Form.get(), name); }
    void PressOk() { ClickOn(Control<QWidget>("btnOkMe")); }
    static QByteArray ConfigFile() {
        QFile file(QString::fromStdString(Config().FileName));
        // A missing or unreadable file reads as an empty array, which the tests take as nothing
        // saved.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file is UTF-16.
    static QString ConfigText() {
        const QByteArray bytes = ConfigFile();
        // Two bytes per UTF-16 unit; an odd last byte is dropped by the division.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    }

    TDialogTestEnv Env;
    std::unique_ptr<TVOptionsForm> Form;
};

TEST_F(VOptionsForm, CustomBitrateIsShownInKbpsAndStoredInBps) {
    Config().SetDefVideoQuality(TVQuality::vqCustom);
    Config().SetDefVideoBitrate(1500000);
    Open();
    auto* bitrate = Control<QLineEdit>("edtBitrate");
    // 1500000 bps is shown as 1500 kbps; typing 2500 below stores 2500000.
    EXPECT_EQ(bitrate->text(), "1500");
    EXPECT_TRUE(bitrate->isVisible());
    TypeInto(bitrate, "2500");
    PressOk();
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(Config().DefVideoQuality(), TVQuality::vqCustom);
    EXPECT_EQ(Config().DefVideoBitrate(), 2500000);
}

TEST_F(VOptionsForm, OtherQualitiesStoreNoBitrate) {
    Config().SetDefVideoQuality(TVQuality::vqCustom);
    Config().SetDefVideoBitrate(1500000);
    Open();
    // Item 2 is the quality stored as vqHigh, as the check after OK shows.
    ChooseItem(Control<QComboBox>("cbVQuality"), 2);
    EXPECT_FALSE(Control<QLineEdit>("edtBitrate")->isVisible());
    EXPECT_FALSE(Control<QWidget>("lblBitrate")->isVisible());
    // The hidden edit keeps its text, yet OK stores a bitrate of 0 for this quality.
    EXPECT_EQ(Control<QLineEdit>("edtBitrate")->text(), "1500");
    PressOk();
    EXPECT_EQ(Config().DefVideoQuality(), TVQuality::vqHigh);
    EXPECT_EQ(Config().DefVideoBitrate(), 0);
}

TEST_F(VOptionsForm, FormatsAndImageSettingsAreStored) {
    Open();
    auto* formats = Control<QComboBox>("cbVF");
    ChooseItem(formats, formats->findData(kMp4));
    ChooseItem(Control<QComboBox>("cbFormat"), 1);
    PressOk();
    EXPECT_EQ(Config().DefVideoFormat(), TVideoFormat::vfMP4);
    // Item 1 of the image format combo is the one stored as itJPEG.
    EXPECT_EQ(Config().DefImageFormat(), itJPEG);
    EXPECT_TRUE(Config().Modified);
}

TEST_F(VOptionsForm, ImageQualityTextIsReadAsANumber) {
    struct TCase {
        const char* Typed;
        int Stored;
    };
    // One byte on file: beyond 1..100 it would wrap around, so it is brought into range.
    for (const TCase& c :
         {TCase{"abc", 100}, TCase{"", 100}, TCase{"55", 55}, TCase{"300", 100}, TCase{"0", 1}}) {
        Open();
        TypeInto(Control<QComboBox>("cbQuality"), c.Typed);
        PressOk();
        EXPECT_EQ(Config().DefImageQuality(), c.Stored) << c.Typed;
    }
}

TEST_F(VOptionsForm, OutputFolderGetsItsTrailingDelimiter) {
    struct TCase {
        const char* Typed;
        const char* Stored;
    };
    // A missing slash is added, an existing one kept, and an empty folder stays empty.
    for (const TCase& c :
         {TCase{"/tmp/out", "/tmp/out/"}, TCase{"/tmp/out/", "/tmp/out/"}, TCase{"", ""}}) {
        Open();
        ClickOn(Control<QRadioButton>("rbCustom"));
        TypeInto(Control<TButtonEdit>("edtOutput"), c.Typed);
        PressOk();
        EXPECT_FALSE(Config().DefUseInputDir());
        EXPECT_EQ(Config().DefOutputDir(), c.Stored) << c.Typed;
    }
}

TEST_F(VOptionsForm, FolderPickerFillsTheEnabledFolderEdit) {
    Config().SetDefOutputDir("/videos/");
    Open();
    auto* folder = Control<TButtonEdit>("edtOutput");
    EXPECT_TRUE(Control<QRadioButton>("rbInput")->isChecked());
    EXPECT_FALSE(folder->isEnabled());
    ClickOn(Control<QRadioButton>("rbCustom"));
    EXPECT_TRUE(folder->isEnabled());
    // An empty answer is a cancelled picker: the edit keeps /videos/, the folder the picker was
    // asked to start in.
    Env.NextFolder = "";
    ClickOn(folder->Button());
    EXPECT_EQ(Env.AskedStart, "/videos/");
    EXPECT_EQ(folder->text(), "/videos/");
    Env.NextFolder = "/picked";
    // A double-click on the edit opens the same picker as its button.
    QTest::mouseDClick(folder, Qt::LeftButton);
    EXPECT_EQ(folder->text(), "/picked");
    // Going back to the input folder disables the edit, yet OK still stores the picked folder with
    // its slash, alongside DefUseInputDir true.
    ClickOn(Control<QRadioButton>("rbInput"));
    EXPECT_FALSE(folder->isEnabled());
    PressOk();
    EXPECT_TRUE(Config().DefUseInputDir());
    EXPECT_EQ(Config().DefOutputDir(), "/picked/");
}

TEST_F(VOptionsForm, CancelCloseAndEscapeLeaveTheFileByteForByte) {
    Config().SetDefOutputDir("/videos/");
    // Saving first gives a file to compare against; each way of leaving must keep it identical and
    // keep the settings in memory too.
    ASSERT_TRUE(Config().Save(true));
    const QByteArray saved = ConfigFile();
    ASSERT_FALSE(saved.isEmpty());
    for (const TLeaveWay way : {lwCancel, lwClose, lwEscape}) {
        Open();
        auto* formats = Control<QComboBox>("cbVF");
        ChooseItem(formats, formats->findData(kMp4));
        ClickOn(Control<QCheckBox>("cbxLoop"));
        ClickOn(Control<QRadioButton>("rbCustom"));
        TypeInto(Control<TButtonEdit>("edtOutput"), "/elsewhere");
        LeaveWithout(Form.get(), way);
        EXPECT_EQ(Form->ModalResult(), mrCancel) << way;
        EXPECT_EQ(ConfigFile(), saved) << way;
        EXPECT_FALSE(Config().Modified) << way;
        // AVI is the default format; choosing MP4 and leaving must not keep it.
        EXPECT_EQ(Config().DefVideoFormat(), TVideoFormat::vfAVI) << way;
        EXPECT_FALSE(Config().PreviewLoop()) << way;
        EXPECT_EQ(Config().DefOutputDir(), "/videos/") << way;
    }
}

TEST_F(VOptionsForm, PreviewLoopAloneIsSavedWithoutMarkingAChange) {
    Open();
    ClickOn(Control<QCheckBox>("cbxLoop"));
    // The loop setting of the preview is saved but does not count as a modification.
    PressOk();
    EXPECT_TRUE(Config().PreviewLoop());
    EXPECT_FALSE(Config().Modified);
    // Once decoded from UTF-16 the file holds the setting as a PreviewLoop element with True.
    EXPECT_TRUE(ConfigText().contains("<PreviewLoop>True</PreviewLoop>"));
}

TEST_F(VOptionsForm, OkWithNothingChangedMarksNoChange) {
    // The default configuration: outputs beside their inputs, no folder of its own.
    Open();
    PressOk();
    // OK with nothing changed still writes the file, leaves Modified false and keeps the output
    // folder empty.
    EXPECT_FALSE(Config().Modified);
    EXPECT_EQ(Config().DefOutputDir(), "");
    EXPECT_FALSE(ConfigFile().isEmpty());
}

TEST_F(VOptionsForm, ShowReportsWhetherOkWasPressed) {
    // Each answer is queued before the modal call, whose loop runs the timer that closes the
    // dialog.
    AnswerNextModal(true);
    EXPECT_TRUE(ShowVideoOptions(nullptr));
    AnswerNextModal(false);
    EXPECT_FALSE(ShowVideoOptions(nullptr));
}

} // namespace
