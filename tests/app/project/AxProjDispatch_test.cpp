/*
 * Tests how a project turns its tasks into records for the conversion engine and runs a worker on
 * them. MakeConvertFlag builds one task's record, MakeConfigFlag builds the settings shared by the
 * run, and Convert starts the worker and returns while it may still run. The tests then wait on
 * the worker and read the messages it posted to a recording target. They check field-by-field
 * copying, which loop setting reaches the engine, output naming in video and image mode, a run
 * with no checked tasks, that the worker keeps its own copies of the tasks, and that an output
 * equal to the logo file is refused before any worker starts.
 */
#include "AxProjTestEnv.h"
#include "loopconv/ConvertThreadV.h"
#include "loopconv/EngineError.h"
#include "project/AppFolders.h"
#include "project/AxProj.h"
#include "project/ConvertDispatch.h"
#include "project/LogObj.h"
#include "project/TaskHelpers.h"
#include "project/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <vector>

using namespace loopconv;

namespace {

// Collects the engine's messages as the worker posts them.
class TRecordingTarget : public TNotifyTarget {
public:
    // The worker thread calls this, so the lock keeps its writes apart from the test thread's
    // reads.
    void PostEngineMessage(const TEngineMessage& message) override {
        std::lock_guard guard(FLock);
        FMessages.push_back(message);
    }
    // Returns a copy taken under the lock, so the caller can iterate while the worker may still be
    // posting.
    std::vector<TEngineMessage> Messages() {
        std::lock_guard guard(FLock);
        return FMessages;
    }

private:
    std::mutex FLock;
    std::vector<TEngineMessage> FMessages;
};

class AxProjDispatch : public ::testing::Test {
protected:
    // A task whose every field differs from its default and from the others.
    TAxTask& AddDistinctTask(TAxProj& project, const std::string& name) {
        TAxTask& task = project.AddTask(Env.Gif(name, 64, 48));
        task.Title = "title-" + name;
        task.SizeMode = 5;
        task.Width = 321;
        task.Height = 123;
        task.FrameRate = 17;
        task.BKColor = 0x00112233;
        task.AutoBKColor = false;
        task.ImageFormat = 1;
        task.ImageQuality = 77;
        task.MusicFile = "/music/song.mp3";
        task.MusicLoop = false;
        task.Speed = 1.5;
        task.LoopMode = 0;
        // The duration is 9 Unit_Nano steps.
        task.Duration = 9 * Unit_Nano;
        task.LoopTimes = 4;
        task.VideoFormat = 9;
        task.VideoBitrate = 1500000;
        task.VideoEncoder = "video-encoder";
        task.VideoQuality = 3;
        task.AudioEncoder = "audio-encoder";
        task.Channels = 1;
        task.AudioBitrate = 96000;
        task.SampleRate = 22050;
        return task;
    }

    TAxProjTestEnv Env;
};

} // namespace

TEST_F(AxProjDispatch, AVideoRecordCarriesEveryTaskField) {
    TAxProj project;
    project.UseInputDir = false;
    project.OutputDir = "/videos/";
    const TAxTask& task = AddDistinctTask(project, "clip.gif");

    // With UseInputDir off, the destination is OutputDir plus the title plus the extension for
    // video format 9: /videos/ + title-clip.gif + .mp4.
    const TConvertFlagV flag = MakeConvertFlag(project, task, false);
    EXPECT_EQ(flag.SrcFile, task.SrcFile);
    EXPECT_EQ(flag.DestFile, "/videos/title-clip.gif.mp4");
    EXPECT_FALSE(flag.AutoBKColor);
    EXPECT_EQ(flag.BKColor, 0x00112233u);
    EXPECT_EQ(flag.ImageFormat, 1);
    EXPECT_EQ(flag.ImageQuality, 77);
    // SizeMode 5 does not ask for the original size; the image test shows that mode 2 does.
    EXPECT_FALSE(flag.OriginalSize);
    EXPECT_EQ(flag.ImagePrefix, "");
    EXPECT_EQ(flag.MusicFile, "/music/song.mp3");
    EXPECT_FALSE(flag.MusicLoop);
    EXPECT_EQ(flag.Speed, 1.5);
    EXPECT_EQ(flag.Duration, 0) << "loop mode 0 carries neither duration nor replays";
    EXPECT_EQ(flag.LoopTimes, 0);
    const TVideoOutputConfig& video = flag.VideoConfig;
    EXPECT_EQ(video.VideoFormat, 9);
    EXPECT_EQ(video.Width, 321);
    EXPECT_EQ(video.Height, 123);
    EXPECT_EQ(video.FrameRate, 17);
    EXPECT_EQ(video.VideoBitrate, 1500000);
    EXPECT_EQ(video.VideoEncoder, "video-encoder");
    EXPECT_EQ(video.AudioBitrate, 96000);
    EXPECT_EQ(video.SampleRate, 22050);
    EXPECT_EQ(video.Channels, 1);
    EXPECT_EQ(video.AudioEncoder, "audio-encoder");
}

// In image mode the destination is a folder, here the input's folder because UseInputDir is on.
// The prefix is the input name with only its last extension removed, plus an underscore, so
// anim.v2.gif gives anim.v2_.
TEST_F(AxProjDispatch, AnImageRecordNamesTheFolderAndThePrefix) {
    TAxProj project;
    project.UseInputDir = true;
    TAxTask& task = AddDistinctTask(project, "anim.v2.gif");
    task.SizeMode = 2;

    const TConvertFlagV flag = MakeConvertFlag(project, task, true);
    EXPECT_EQ(flag.DestFile, Env.Dir.Path());
    EXPECT_EQ(flag.ImagePrefix, "anim.v2_");
    EXPECT_TRUE(flag.OriginalSize);
}

TEST_F(AxProjDispatch, OnlyTheChosenLoopModeReachesTheEngine) {
    TAxProj project;
    TAxTask& task = AddDistinctTask(project, "loop.gif");
    struct TCase {
        uint8_t Mode;
        int64_t Duration;
        int32_t LoopTimes;
    };
    // The task keeps both its duration and its replay count set, so the record must pass only the
    // one that matches the mode: nothing for mode 0, the duration for mode 1, and four replays for
    // mode 2.
    const TCase cases[] = {{0, 0, 0}, {1, 9 * Unit_Nano, 0}, {2, 0, 4}};
    for (const TCase& c : cases) {
        task.LoopMode = c.Mode;
        const TConvertFlagV flag = MakeConvertFlag(project, task, false);
        EXPECT_EQ(flag.Duration, c.Duration) << "mode " << int(c.Mode);
        EXPECT_EQ(flag.LoopTimes, c.LoopTimes) << "mode " << int(c.Mode);
    }
}

TEST_F(AxProjDispatch, TheRunRecordNamesMessagesFoldersHooksAndLog) {
    auto target = std::make_shared<TRecordingTarget>();
    auto log = std::make_shared<TLog>(Env.Dir.File("Log.txt"), "MX_Loopcast_Log_test");
    // The log is installed globally so MakeConfigFlag picks it up, and it is cleared at the end of
    // the test.
    SetLogObj(log);
    bool prompted = false;
    bool drawn = false;
    TFrameSurface surface;

    for (const bool imageMode : {false, true}) {
        const TConfigFlagV config = MakeConfigFlag(
            target, imageMode,
            [&](const std::string&) {
                prompted = true;
                return TOverwriteFlag::owNo;
            },
            [&](TFrameSurface&, int, int, int, int) { drawn = true; });
        EXPECT_EQ(config.NotifyWnd, target);
        EXPECT_EQ(config.ProgressMsg, 0x17EEu);
        EXPECT_EQ(config.SuccessMsg, 0x17ECu);
        EXPECT_EQ(config.ErrorMsg, 0x17EDu);
        EXPECT_EQ(config.FinishMsg, 0x17EFu);
        // The temporary folder sits under Env.Dir, and the library folder lies under the
        // executable's folder.
        EXPECT_EQ(config.TempDir, Env.Dir.Path() + "Veyra/Loopcast/Temp/");
        EXPECT_EQ(config.FFLibDir, GetExeFolder() + "resource/FFDLL/");
        EXPECT_EQ(config.ConvertMode,
                  imageMode ? TConvertMode::cmImageSerial : TConvertMode::cmVideo);
        EXPECT_EQ(config.Log, log);
        ASSERT_TRUE(config.OnOverwritePrompt);
        EXPECT_EQ(config.OnOverwritePrompt("x"), TOverwriteFlag::owNo);
        ASSERT_TRUE(config.OnCustomDraw);
        // Calling the draw hook must reach the given lambda, which is what sets drawn.
        config.OnCustomDraw(surface, 1, 1, 0, 1);
    }
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(drawn);

    // A null target and null hooks stay empty in the record rather than becoming callable
    // wrappers.
    const TConfigFlagV bare = MakeConfigFlag(nullptr, false, nullptr, nullptr);
    EXPECT_FALSE(bare.NotifyWnd);
    EXPECT_FALSE(bare.OnOverwritePrompt);
    EXPECT_FALSE(bare.OnCustomDraw);
    SetLogObj(nullptr);
}

TEST_F(AxProjDispatch, ARunWithoutCheckedTasksStillStartsAndFinishes) {
    TAxProj project;
    project.AddTask(Env.Gif("off.gif", 8, 8)).Checked = false;
    auto target = std::make_shared<TRecordingTarget>();

    // Convert still starts a worker even though no task is checked.
    project.Convert(target, false, nullptr, nullptr);
    ASSERT_NE(project.Worker(), nullptr);
    EXPECT_EQ(project.Worker()->TaskCount(), 0);
    // Waiting first ensures the worker has posted all of its messages before they are read.
    project.Worker()->WaitFor();

    const std::vector<TEngineMessage> messages = target->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Msg, kMsgFinish);
    EXPECT_EQ(messages[0].WParam, 0);
    // The only message is the finish message, with WParam 0 and LParam -1.
    EXPECT_EQ(messages[0].LParam, -1);
}

TEST_F(AxProjDispatch, TheWorkerKeepsItsCopiesWhileTheTasksChange) {
    TAxProj project;
    TAxTask& task = project.AddTask(Env.Gif("frames.gif", 16, 12));
    project.UseInputDir = false;
    project.OutputDir = Env.Dir.Path() + "out/";
    std::filesystem::create_directories(project.OutputDir);
    auto target = std::make_shared<TRecordingTarget>();

    // The run uses image mode on one 16x12 GIF written to OutputDir.
    project.Convert(target, true, nullptr, nullptr);
    // The engine works on its own records: freeing ours must not touch the run.
    task.Title = "changed";
    project.Tasks.Clear();
    project.Worker()->WaitFor();

    const std::vector<TEngineMessage> messages = target->Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Msg, kMsgFinish) << messages.back().Text;
    EXPECT_EQ(messages.back().WParam, 1);
    // Counts the files that carry the image prefix and a png extension; exactly one is expected.
    int written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(project.OutputDir)) {
        const std::string name = entry.path().filename().string();
        written += name.starts_with("frames_") && name.ends_with(".png");
    }
    EXPECT_EQ(written, 1);
}

// The logo is drawn by the program, so the project itself refuses an output that is the logo.
TEST_F(AxProjDispatch, AnOutputThatIsTheLogoIsRefusedBeforeTheRun) {
    TAxProj project;
    TAxTask& task = project.AddTask(Env.Gif("clip.gif", 8, 8));
    task.Checked = true;
    project.UseLogo = true;
    // The logo path is set to the exact file the task would write, and the input is copied there,
    // so an overwrite would show up as a change in size.
    project.LogoFile = project.GetOutputFile(task);
    std::filesystem::copy_file(task.SrcFile, project.LogoFile);
    const auto before = std::filesystem::file_size(project.LogoFile);
    try {
        project.Convert(std::make_shared<TRecordingTarget>(), false, nullptr, nullptr);
        FAIL() << "the logo would have been replaced";
    } catch (const EConvertError& error) {
        EXPECT_NE(std::string(error.what()).find("is the input file"), std::string::npos);
    }
    EXPECT_EQ(project.Worker(), nullptr);
    EXPECT_EQ(std::filesystem::file_size(project.LogoFile), before);
}
