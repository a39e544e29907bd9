/*
 * Tests the per-task output dialog. Each test adds a GIF task of 320 by 240 to a project, opens
 * TVOutputInfoForm on it without a modal loop, changes controls through real clicks and
 * keystrokes, and checks what OK writes into the task or the project. A change of format reloads
 * the TVideoOutputInfo defaults of the new format, and shown bitrates are compared with VBitrate
 * for the same size, frame rate and quality. Cancel, Close and Escape must leave every field as it
 * was, and Apply to all must reach every task of the project. Controls on later tabs answer only
 * while their tab is shown, so tests switch to it first.
 */
#include "DialogTestEnv.h"

#include "dialogs/VOutputInfoFrm.h"
#include "project/AxProj.h"
#include "vidpak/VideoOutputInfo.h"
#include "widgets/ButtonEdit.h"
#include "widgets/ColorEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace loopconv;

namespace {

// Item data of MPEG-2 NTSC and MP4 in the format combo; cast to TVideoFormat they build the
// engine's format info.
constexpr int kMpeg2Ntsc = 17;
constexpr int kMp4 = 9;

class VOutputInfoForm : public testing::Test {
protected:
    // Env is declared before Project and Task, so its folder and configuration exist when the GIF
    // is written and the task is added; Form, declared last, is destroyed first.
    VOutputInfoForm() : Task(&Project.AddTask(Env.Gif("a.gif", 320, 240))) {}

    // Opens the dialog on the task, as the main window does, but without a modal loop.
    TVOutputInfoForm& Open(TAxTask* task = nullptr) {
        // Replacing Form destroys the earlier dialog, so a test may reopen it after changing the
        // task directly.
        Form = std::make_unique<TVOutputInfoForm>(Project, task ? *task : *Task);
        ShowActive(Form.get());
        return *Form;
    }
    template <class T> T* Control(const char* name) { return ControlOf<T>(Form.get(), name); }
    // Controls of a tab react to the user only while the tab is shown.
    void ShowTab(int index) { Control<QTabWidget>("PageControl1")->setCurrentIndex(index); }
    void PressOk() { ClickOn(Control<QWidget>("btnOkMe")); }
    // Kilobits per second as shown; text that is no number reads as 0 through toInt.
    int KbpsShown() { return Control<QLineEdit>("edtBitrate")->text().toInt(); }

    TDialogTestEnv Env;
    TAxProj Project;
    TAxTask* Task;
    std::unique_ptr<TVOutputInfoForm> Form;
};

TEST_F(VOutputInfoForm, FormatListHoldsTheOfferedFormatsInOrder) {
    Open();
    auto* formats = Control<QComboBox>("cbVF");
    // Formats by item data, in list order; each item's text ends with the format's extension in
    // parentheses after an asterisk.
    const std::vector<int> expected{4, 10, 9, 14, 7, 5, 8, 16, 17};
    ASSERT_EQ(formats->count(), static_cast<int>(expected.size()));
    for (int i = 0; i < formats->count(); ++i) {
        EXPECT_EQ(formats->itemData(i).toInt(), expected[i]);
        EXPECT_TRUE(formats->itemText(i).endsWith(
            QStringLiteral("(*%1)").arg(VideoFormatInfo(expected[i]).Ext)));
    }
    // The selection starts on the task's own format, and the dialog opens on its first tab.
    EXPECT_EQ(formats->currentData().toInt(), Task->VideoFormat);
    EXPECT_EQ(Control<QTabWidget>("PageControl1")->currentIndex(), 0);
}

TEST_F(VOutputInfoForm, FormatChangeAppliesTheFormatsDefaults) {
    Open();
    auto* formats = Control<QComboBox>("cbVF");
    // NTSC's defaults from TVideoOutputInfo are MPEG-2 video at 30 fps and ac3 at 192000 bps and
    // 48000 Hz, so edtAudioBitrate must show 192.
    ChooseItem(formats, formats->findData(kMpeg2Ntsc));
    const TVideoOutputInfo ntsc(static_cast<TVideoFormat>(kMpeg2Ntsc));
    EXPECT_EQ(Control<QComboBox>("cbVCoder")->currentText().toStdString(), ntsc.DefVideoEncoder);
    EXPECT_EQ(Control<QComboBox>("cbFPS")->currentText().toStdString(), ntsc.DefFPS);
    EXPECT_EQ(Control<QComboBox>("cbACoder")->currentData().toString().toStdString(),
              ntsc.DefAudioEncoder);
    EXPECT_EQ(Control<QLineEdit>("edtAudioBitrate")->text().toInt(), ntsc.DefAudioBitrate / 1000);
    EXPECT_EQ(Control<QLineEdit>("edtSampleRate")->text().toInt(), ntsc.DefAudioSampleRate);
    // The bit rate follows the new format and its frame rate (quality "High").
    EXPECT_EQ(KbpsShown(), ntsc.VBitrate(320, 240, 30, TVQuality::vqHigh) / 1000);

    PressOk();
    EXPECT_EQ(Form->ModalResult(), mrOk);
    EXPECT_EQ(Task->VideoFormat, kMpeg2Ntsc);
    EXPECT_EQ(Task->VideoEncoder, ntsc.DefVideoEncoder);
    // 30 is the NTSC DefFPS that the frame-rate combo was set to.
    EXPECT_EQ(Task->FrameRate, 30);
    EXPECT_EQ(Task->AudioEncoder, ntsc.DefAudioEncoder);
    EXPECT_EQ(Task->AudioBitrate, ntsc.DefAudioBitrate);
    EXPECT_EQ(Task->SampleRate, ntsc.DefAudioSampleRate);
    // DefChannelCount is 2 for every format, so OK stores two channels.
    EXPECT_EQ(Task->Channels, ntsc.DefChannelCount);
}

TEST_F(VOutputInfoForm, SizeChoicesFillTheSourceSize) {
    // An odd 101 by 75 source shows how fractional sizes are rounded.
    TAxTask& odd = Project.AddTask(Env.Gif("odd.gif", 101, 75));
    Open(&odd);
    auto* size = Control<QComboBox>("cbSize");
    auto* width = Control<QLineEdit>("edtW");
    auto* height = Control<QLineEdit>("edtH");
    struct TCase {
        int Choice;
        int Width, Height;
    };
    // Halves round to the even neighbour: 50.5 -> 50, 37.5 -> 38. "Custom" starts from the
    // source size and unlocks the edits.
    for (const TCase& c : {TCase{0, 25, 19}, TCase{1, 50, 38}, TCase{3, 202, 150},
                           TCase{4, 303, 225}, TCase{5, 101, 75}, TCase{2, 101, 75}}) {
        ChooseItem(size, c.Choice);
        EXPECT_EQ(width->text().toInt(), c.Width) << c.Choice;
        EXPECT_EQ(height->text().toInt(), c.Height) << c.Choice;
        // Only Custom enables the width and height edits.
        EXPECT_EQ(width->isEnabled(), c.Choice == 5) << c.Choice;
        EXPECT_EQ(height->isEnabled(), c.Choice == 5) << c.Choice;
    }
    ChooseItem(size, 5);
    TypeInto(width, "640");
    TypeInto(height, "360");
    PressOk();
    EXPECT_EQ(odd.SizeMode, 5);
    EXPECT_EQ(odd.Width, 640);
    EXPECT_EQ(odd.Height, 360);
}

TEST_F(VOutputInfoForm, BitrateFollowsFrameRateForHighAndStaysForCustom) {
    Open();
    const TVideoOutputInfo info(static_cast<TVideoFormat>(Task->VideoFormat));
    auto* rates = Control<QComboBox>("cbFPS");
    // At quality High the bitrate is computed and the edit locked; here for 320 by 240 at 50 fps.
    ChooseItem(rates, rates->findText("50"));
    EXPECT_EQ(KbpsShown(), info.VBitrate(320, 240, 50, TVQuality::vqHigh) / 1000);
    EXPECT_FALSE(Control<QLineEdit>("edtBitrate")->isEnabled());

    // A width left as 250 is priced as 252 (multiples of 4).
    ChooseItem(Control<QComboBox>("cbSize"), 5);
    TypeInto(Control<QLineEdit>("edtW"), "250");
    EXPECT_EQ(KbpsShown(), info.VBitrate(252, 240, 50, TVQuality::vqHigh) / 1000);

    // Item 3 is the custom quality, stored as 3, which unlocks the bitrate edit.
    ChooseItem(Control<QComboBox>("cbVQuality"), 3);
    EXPECT_TRUE(Control<QLineEdit>("edtBitrate")->isEnabled());
    TypeInto(Control<QLineEdit>("edtBitrate"), "777");
    ChooseItem(rates, rates->findText("10"));
    TypeInto(Control<QLineEdit>("edtH"), "100");
    // With custom quality neither a new frame rate nor a new height recomputes the typed 777 kbps.
    EXPECT_EQ(KbpsShown(), 777);
    PressOk();
    EXPECT_EQ(Task->VideoQuality, 3);
    // 777 kbps is stored as 777000 bps, next to the new frame rate.
    EXPECT_EQ(Task->VideoBitrate, 777000);
    EXPECT_EQ(Task->FrameRate, 10);
}

TEST_F(VOutputInfoForm, SpeedTextIsReadAndShownNormalised) {
    struct TCase {
        const char* Typed;
        const char* Shown;
        double Stored;
    };
    // A bare number is a percentage; text that is no number, empty text and a negative value fall
    // back to Keep Original, stored as 1.0.
    for (const TCase& c : {TCase{"abc", "Keep Original", 1.0}, TCase{"", "Keep Original", 1.0},
                           TCase{"75", "75%", 0.75}, TCase{"75%", "75%", 0.75},
                           TCase{"150%", "150%", 1.5}, TCase{"-50%", "Keep Original", 1.0}}) {
        Open();
        auto* speed = Control<QComboBox>("cbSpeed");
        TypeInto(speed, c.Typed);
        EXPECT_EQ(speed->currentText(), QString::fromLatin1(c.Shown)) << c.Typed;
        PressOk();
        EXPECT_DOUBLE_EQ(Task->Speed, c.Stored) << c.Typed;
    }
    // Stored speeds show back as percentages: 0.2 as 20%, and 0 as Keep Original.
    Task->Speed = 0.2;
    Open();
    EXPECT_EQ(Control<QComboBox>("cbSpeed")->currentText(), "20%");
    Task->Speed = 0;
    Open();
    EXPECT_EQ(Control<QComboBox>("cbSpeed")->currentText(), "Keep Original");
}

TEST_F(VOutputInfoForm, ReplayCountIsNeverNegative) {
    struct TCase {
        const char* Typed;
        int Stored;
    };
    for (const TCase& c : {TCase{"-3", 0}, TCase{"abc", 0}, TCase{"7", 7}}) {
        Open();
        // Tab 4 holds the looping controls; choosing rbLoopTimes shows the count combo and hides
        // the duration edit.
        ShowTab(4);
        ClickOn(Control<QRadioButton>("rbLoopTimes"));
        auto* times = Control<QComboBox>("cbLoopTimes");
        EXPECT_TRUE(times->isVisible());
        EXPECT_FALSE(Control<QLineEdit>("edtDuration")->isVisible());
        TypeInto(times, c.Typed);
        PressOk();
        EXPECT_EQ(Task->LoopMode, kLoopTimes) << c.Typed;
        EXPECT_EQ(Task->LoopTimes, c.Stored) << c.Typed;
    }
}

TEST_F(VOutputInfoForm, DurationEditReadsItsMaskWithinBounds) {
    Task->LoopMode = kLoopToDuration;
    // 90500000 is 90.5 seconds in the duration unit, shown as 00:01:30.500.
    Task->Duration = 90500000;
    Open();
    ShowTab(4);
    auto* duration = Control<QLineEdit>("edtDuration");
    EXPECT_EQ(duration->inputMask(), "00:00:00.000;_");
    EXPECT_EQ(duration->text(), "00:01:30.500");
    struct TCase {
        const char* Typed; // digits only: the mask skips its separators
        const char* Shown;
        int64_t Stored;
    };
    // Typed digits fill the mask from the left, so "02" is two hours. 00:00:99.999 is shown
    // normalised as 00:01:39.999, and 99:99:99.999 is brought down to 24:00:00.000.
    for (const TCase& c : {TCase{"013000000", "01:30:00.000", 5400 * Unit_Nano},
                           TCase{"000099999", "00:01:39.999", 99999000},
                           TCase{"999999999", "24:00:00.000", 24 * 3600 * Unit_Nano},
                           TCase{"02", "02:00:00.000", 7200 * Unit_Nano}}) {
        Open();
        ShowTab(4);
        TypeInto(Control<QLineEdit>("edtDuration"), c.Typed);
        EXPECT_EQ(Control<QLineEdit>("edtDuration")->text(), c.Shown) << c.Typed;
        PressOk();
        EXPECT_EQ(Task->LoopMode, kLoopToDuration);
        EXPECT_EQ(Task->Duration, c.Stored) << c.Typed;
    }
    Open();
    ShowTab(4);
    // Choosing no loop hides the duration edit and stores loop mode 0.
    ClickOn(Control<QRadioButton>("rbNoLoop"));
    EXPECT_FALSE(Control<QLineEdit>("edtDuration")->isVisible());
    PressOk();
    EXPECT_EQ(Task->LoopMode, 0);
}

TEST_F(VOutputInfoForm, UncheckedMusicStoresNoFile) {
    Task->MusicFile = "/music/old.mp3";
    Open();
    ShowTab(1);
    auto* music = Control<QCheckBox>("cbxMusic");
    auto* file = Control<TButtonEdit>("edtMusic");
    // A task with a music file opens with the box checked; unchecking it keeps the text but OK
    // stores an empty file.
    EXPECT_TRUE(music->isChecked());
    EXPECT_TRUE(file->isEnabled());
    ClickOn(music);
    EXPECT_FALSE(file->isEnabled());
    EXPECT_EQ(file->text(), "/music/old.mp3");
    PressOk();
    EXPECT_EQ(Task->MusicFile, "");
}

TEST_F(VOutputInfoForm, MusicFileComesFromThePickerUnlessCancelled) {
    Open();
    ShowTab(1);
    auto* file = Control<TButtonEdit>("edtMusic");
    EXPECT_FALSE(file->isEnabled());
    ClickOn(Control<QCheckBox>("cbxMusic"));
    TypeInto(file, "/music/start.mp3");
    // A cancelled picker leaves the typed file, which is also where the picker was asked to start.
    Env.NextFile = "";
    ClickOn(file->Button());
    EXPECT_EQ(Env.AskedStart, "/music/start.mp3");
    EXPECT_EQ(file->text(), "/music/start.mp3");
    Env.NextFile = "/music/picked.wav";
    ClickOn(file->Button());
    EXPECT_EQ(file->text(), "/music/picked.wav");
    // One click leaves MusicLoop false, so music looping starts switched on.
    ClickOn(Control<QCheckBox>("cbxLoop"));
    PressOk();
    EXPECT_EQ(Task->MusicFile, "/music/picked.wav");
    EXPECT_FALSE(Task->MusicLoop);
    // Two button clicks, two picker calls: typing into the edit does not call the picker.
    EXPECT_EQ(Env.PickerCalls, 2);
}

TEST_F(VOutputInfoForm, CustomBackgroundTakesThePickedColour) {
    Open();
    auto* colour = Control<TColorEdit>("ceBK");
    EXPECT_FALSE(colour->isEnabled());
    ClickOn(Control<QRadioButton>("rbBKCustom"));
    EXPECT_TRUE(colour->isEnabled());
    Env.NextColour = QColor(0x10, 0x20, 0x30);
    // The first pick sets the colour; the second is cancelled and must keep it.
    ClickOn(colour);
    Env.NextColour = QColor(); // cancelled: the colour stays
    ClickOn(colour);
    PressOk();
    EXPECT_FALSE(Task->AutoBKColor);
    // QColor(0x10, 0x20, 0x30) is stored as 0x302010: red in the low byte, blue in the high one.
    EXPECT_EQ(Task->BKColor, 0x302010u);
}

TEST_F(VOutputInfoForm, LogoSettingsGoToTheProject) {
    Open();
    ShowTab(3);
    ClickOn(Control<QCheckBox>("cbLogo"));
    Env.NextFile = "/pictures/logo.png";
    ClickOn(Control<TButtonEdit>("edtLogo")->Button());
    // Logo settings are stored on the project, not on the task; position item 3 is stored as 3.
    ChooseItem(Control<QComboBox>("cbLogoPos"), 3);
    TypeInto(Control<QLineEdit>("edtLogoMarginX"), "12");
    // An emptied margin is stored as 0.
    TypeInto(Control<QLineEdit>("edtLogoMarginY"), "");
    PressOk();
    EXPECT_TRUE(Project.UseLogo);
    EXPECT_EQ(Project.LogoFile, "/pictures/logo.png");
    EXPECT_EQ(Project.LogoPosition, 3);
    EXPECT_EQ(Project.LogoMarginX, 12);
    EXPECT_EQ(Project.LogoMarginY, 0);
}

TEST_F(VOutputInfoForm, ImageQualityThatIsNoNumberIsStoredAs100) {
    Open();
    ShowTab(2);
    // Image format item 1 is stored as 1, and a quality that is no number as 100.
    ChooseItem(Control<QComboBox>("cbFormat"), 1);
    TypeInto(Control<QComboBox>("cbQuality"), "abc");
    PressOk();
    EXPECT_EQ(Task->ImageFormat, 1);
    EXPECT_EQ(Task->ImageQuality, 100);
}

TEST_F(VOutputInfoForm, OkWithoutEditsKeepsEverySetting) {
    // Non-default values in every field the dialog edits, so any field that OK rewrites without a
    // user change shows up below.
    Task->SizeMode = 5;
    Task->Width = 640;
    Task->Height = 480;
    Task->VideoQuality = 3;
    Task->VideoBitrate = 2500000;
    Task->FrameRate = 12;
    Task->AutoBKColor = false;
    Task->BKColor = 0x123456;
    Task->Speed = 0.5;
    Task->MusicFile = "/music/a.mp3";
    Task->MusicLoop = false;
    Task->Channels = 1;
    Task->AudioBitrate = 96000;
    Task->SampleRate = 22050;
    Task->ImageFormat = 1;
    Task->ImageQuality = 85;
    Task->LoopMode = kLoopTimes;
    Task->LoopTimes = 3;
    Task->Duration = 12345000;
    // A copy taken before opening, compared field by field after OK.
    const TAxTask before = *Task;
    Open();
    PressOk();
    const TAxTask& after = *Task;
    EXPECT_EQ(after.SizeMode, before.SizeMode);
    EXPECT_EQ(after.Width, before.Width);
    EXPECT_EQ(after.Height, before.Height);
    EXPECT_EQ(after.VideoFormat, before.VideoFormat);
    EXPECT_EQ(after.VideoEncoder, before.VideoEncoder);
    EXPECT_EQ(after.VideoQuality, before.VideoQuality);
    EXPECT_EQ(after.VideoBitrate, before.VideoBitrate);
    EXPECT_EQ(after.FrameRate, before.FrameRate);
    EXPECT_EQ(after.AutoBKColor, before.AutoBKColor);
    EXPECT_EQ(after.BKColor, before.BKColor);
    EXPECT_DOUBLE_EQ(after.Speed, before.Speed);
    EXPECT_EQ(after.MusicFile, before.MusicFile);
    EXPECT_EQ(after.MusicLoop, before.MusicLoop);
    EXPECT_EQ(after.AudioEncoder, before.AudioEncoder);
    EXPECT_EQ(after.Channels, before.Channels);
    EXPECT_EQ(after.AudioBitrate, before.AudioBitrate);
    EXPECT_EQ(after.SampleRate, before.SampleRate);
    EXPECT_EQ(after.ImageFormat, before.ImageFormat);
    EXPECT_EQ(after.ImageQuality, before.ImageQuality);
    EXPECT_EQ(after.LoopMode, before.LoopMode);
    EXPECT_EQ(after.LoopTimes, before.LoopTimes);
    EXPECT_EQ(after.Duration, before.Duration);
}

TEST_F(VOutputInfoForm, ApplyToAllCopiesTheSettingsToEveryTask) {
    TAxTask& second = Project.AddTask(Env.Gif("b.gif", 64, 48));
    TAxTask& third = Project.AddTask(Env.Gif("c.gif", 64, 48));
    Open();
    auto* formats = Control<QComboBox>("cbVF");
    ChooseItem(formats, formats->findData(kMp4));
    TypeInto(Control<QComboBox>("cbSpeed"), "50");
    ShowTab(4);
    ClickOn(Control<QRadioButton>("rbLoopTimes"));
    TypeInto(Control<QComboBox>("cbLoopTimes"), "2");
    ClickOn(Control<QCheckBox>("cbxApplyAll"));
    PressOk();
    for (const TAxTask* task : {&second, &third}) {
        EXPECT_EQ(task->VideoFormat, kMp4);
        EXPECT_DOUBLE_EQ(task->Speed, 0.5);
        EXPECT_EQ(task->LoopMode, kLoopTimes);
        EXPECT_EQ(task->LoopTimes, 2);
        // Apply to all copies format, speed and looping, but each task keeps its own source size
        // of 64 by 48.
        EXPECT_EQ(task->Width, 64); // its own source size
    }
    // Each task also keeps its own title, taken from its file name.
    EXPECT_EQ(second.Title, "b");
}

TEST_F(VOutputInfoForm, WithoutApplyToAllOtherTasksStay) {
    TAxTask& second = Project.AddTask(Env.Gif("b.gif", 64, 48));
    // Without Apply to all only the opened task takes the new format.
    const int format = second.VideoFormat;
    Open();
    auto* formats = Control<QComboBox>("cbVF");
    ChooseItem(formats, formats->findData(kMp4));
    PressOk();
    EXPECT_EQ(Task->VideoFormat, kMp4);
    EXPECT_EQ(second.VideoFormat, format);
}

TEST_F(VOutputInfoForm, CancelCloseAndEscapeChangeNothing) {
    for (const TLeaveWay way : {lwCancel, lwClose, lwEscape}) {
        Open();
        auto* formats = Control<QComboBox>("cbVF");
        ChooseItem(formats, formats->findData(kMp4));
        TypeInto(Control<QComboBox>("cbSpeed"), "300%");
        ClickOn(Control<QCheckBox>("cbxApplyAll"));
        ShowTab(3);
        ClickOn(Control<QCheckBox>("cbLogo"));
        LeaveWithout(Form.get(), way);
        EXPECT_EQ(Form->ModalResult(), mrCancel) << way;
        // Each way of leaving hides the form with mrCancel, even with Apply to all ticked and the
        // logo switched on.
        EXPECT_FALSE(Form->isVisible()) << way;
        EXPECT_NE(Task->VideoFormat, kMp4) << way;
        // A new task's Speed is 0, and the typed 300% must not reach it.
        EXPECT_DOUBLE_EQ(Task->Speed, 0) << way;
        EXPECT_FALSE(Project.UseLogo) << way;
    }
}

TEST_F(VOutputInfoForm, ShowReportsWhetherOkWasPressed) {
    // The queued answer closes the modal dialog ShowVideoOutputInfo opens; it returns true only
    // for OK.
    AnswerNextModal(true);
    EXPECT_TRUE(ShowVideoOutputInfo(*Task, Project, nullptr));
    AnswerNextModal(false);
    EXPECT_FALSE(ShowVideoOutputInfo(*Task, Project, nullptr));
}

} // namespace
