// A job fails exactly when one of its stages fails; FFmpeg's log lines are information.
#include "FileSizeLimit.h"
#include "Gif2Video.h"
#include "JobFixtures.h"
#include "Probe.h"
#include "loopconv/ConvertThreadV.h"
#include "loopconv/FileUtils.h"
#include "loopconv/Log.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace loopconv;
using namespace testing_support;
using testing::HasSubstr;
using testing::Not;

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One video job as the worker runs it, writing its own log.
struct TLoggedJob {
    // This is a reference, so the TTempDir must outlive this object, since Log reads from it.
    TTempDir& Dir;
    std::string LogName;
    TConfigFlagV Config;

    TLoggedJob(TTempDir& dir, const std::string& logName) : Dir(dir), LogName(logName) {
        Config = MakeRunConfig(nullptr, TConvertMode::cmVideo, dir.Path());
        // Each TLoggedJob writes its task log to its own file in the folder.
        Config.Log = std::make_shared<TLog>(dir.File(logName), "MX_Loopcast_Test_" + logName);
    }
    // Builds a fresh job per call, so one object can run several tasks with the same config and
    // log. The returned text is empty when the job succeeded.
    std::string Convert(const TConvertFlagV& task) const {
        TGif2Video job(task, Config);
        job.ConvertToVideo();
        return job.ErrorText();
    }
    std::string Log() const { return ReadText(Dir.File(LogName)); }
};

} // namespace

TEST(JobOutcome, FFmpegLinesGoToTheTaskLogAndDecideNothing) {
    TTempDir dir;
    WriteTestGif(dir.File("in.gif"), ColourCycleGif(16, 16, 4));
    WriteSineWav(dir.File("tone.wav"), 0.5, 44100, 1);
    TConvertFlagV task = MakeVideoTask(dir.File("in.gif"), dir.File("out.mp4"));
    task.MusicFile = dir.File("tone.wav");
    TLoggedJob job(dir, "job.log");
    // Runs on the frame producer thread, as FFmpeg's own threads would log.
    job.Config.OnCustomDraw = [](TFrameSurface&, int, int, int frame, int) {
        // Only frame 1 logs, through FFmpeg's logging with no context: one error line and one
        // warning line.
        if (frame == 1) {
            av_log(nullptr, AV_LOG_ERROR, "simulated complaint\n");
            av_log(nullptr, AV_LOG_WARNING, "simulated warning\n");
        }
    };
    // The job still succeeds; the lines land in the task log, with the warning labelled as one,
    // and decide nothing.
    EXPECT_EQ(job.Convert(task), "");
    EXPECT_TRUE(FileExists(dir.File("out.mp4")));
    const std::string log = job.Log();
    EXPECT_THAT(log, testing::ContainsRegex("Video : #[0-9]+\\.0: simulated complaint"));
    EXPECT_THAT(log, testing::ContainsRegex("Video : #[0-9]+\\.1 warning: simulated warning"));
}

TEST(JobOutcome, ADamagedMusicPacketIsAWarningAndTheVideoIsMade) {
    TTempDir dir;
    WriteTestGif(dir.File("in.gif"), ColourCycleGif(16, 16, 50));
    // WriteDamagedMp3 reports false when the ffmpeg tool is missing, and then the test is skipped.
    if (!WriteDamagedMp3(dir.File("damaged.mp3"), 3))
        GTEST_SKIP() << "the ffmpeg tool is missing";
    TConvertFlagV task = MakeVideoTask(dir.File("in.gif"), dir.File("out.mp4"));
    task.MusicFile = dir.File("damaged.mp3");
    TLoggedJob job(dir, "job.log");
    // The damaged packet is skipped with a Merge warning in the log, and the video keeps its audio
    // stream.
    EXPECT_EQ(job.Convert(task), "");
    EXPECT_THAT(job.Log(), HasSubstr("Merge: warning: skipped a damaged packet of music file \"" +
                                     task.MusicFile + "\""));
    EXPECT_EQ(ProbeStream(task.DestFile, "a:0")["codec_type"], "audio");
}

TEST(JobOutcome, ASizeAboveTheLimitNamesTheLimit) {
    TTempDir dir;
    WriteTestGif(dir.File("in.gif"), ColourCycleGif(16, 16, 2));
    TConvertFlagV task = MakeVideoTask(dir.File("in.gif"), dir.File("out.mp4"));
    // With OriginalSize off, the requested 10000x100 is used, and 10000 exceeds the 8192 limit.
    task.OriginalSize = false;
    task.VideoConfig.Width = 10000;
    task.VideoConfig.Height = 100;
    const std::string error = TLoggedJob(dir, "job.log").Convert(task);
    EXPECT_THAT(error, HasSubstr("at most 8192"));
    EXPECT_THAT(error, HasSubstr("Error in SetInputOutput"));
    // The limit's reason comes before the stage name in the error text.
    EXPECT_LT(error.find("8192"), error.find("Error in SetInputOutput"));
    EXPECT_FALSE(FileExists(task.DestFile));
}

// The write limit of a child process fails the writes as a full disk would, also for root.
// FFmpeg is told to log nothing, so only the stages' results can tell.
TEST(JobOutcome, AWriteFailureFailsTheTaskAndKeepsTheOldFileEvenWithFFmpegSilent) {
    TTempDir dir;
    WriteTestGif(dir.File("noise.gif"), NoiseGif(160, 120, 40));
    WriteSineWav(dir.File("tone.wav"), 2, 44100, 2);
    TConvertFlagV silent = MakeVideoTask(dir.File("noise.gif"), dir.File("probe.mp4"));
    TConvertFlagV music = silent;
    music.MusicFile = dir.File("tone.wav");
    music.DestFile = dir.File("probe-music.mp4");
    // An unlimited probe run first measures how large the video alone and the merged file get.
    TLoggedJob probe(dir, "probe.log");
    ASSERT_EQ(probe.Convert(silent), "");
    ASSERT_EQ(probe.Convert(music), "");
    const uint64_t videoBytes = std::filesystem::file_size(silent.DestFile);
    const uint64_t mergedBytes = std::filesystem::file_size(music.DestFile);
    // A gap above 8192 bytes puts the midpoint limit of the merging case more than 4096 bytes
    // above the video's own size.
    ASSERT_GT(mergedBytes, videoBytes + 8192) << "the music must make the merged file larger";

    // Worked limits: with a 100000-byte video and a 120000-byte merged file, encoding gets 50000
    // and merging gets 110000, so in the second case only the merge's write fails.
    struct {
        const char* Name;
        TConvertFlagV Task;
        uint64_t Limit;
    } cases[] = {
        {"encoding", silent, videoBytes / 2},
        // The encoder's file fits; only the merged one does not.
        {"merging", music, (videoBytes + mergedBytes) / 2},
    };
    for (auto& c : cases) {
        TTempDir out;
        c.Task.DestFile = out.File("out.mp4");
        // The destination starts with content that a failed run must leave untouched.
        WriteBytes(c.Task.DestFile, {'o', 'l', 'd'});
        TConfigFlagV config = MakeRunConfig(nullptr, TConvertMode::cmVideo, out.Path());
        // The lambda runs under the write limit and its return value comes back; 0 means the job's
        // error text named the write error.
        const int result = RunWithFileSizeLimit(c.Limit, [&] {
            av_log_set_level(AV_LOG_QUIET);
            TGif2Video job(c.Task, config);
            job.ConvertToVideo();
            std::fprintf(stderr, "%s: %s\n", c.Name, job.ErrorText().c_str());
            return job.ErrorText().find("File too large") != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(result, 0) << c.Name << ": the task did not fail with the write error";
        EXPECT_EQ(ReadBytes(c.Task.DestFile), (std::vector<uint8_t>{'o', 'l', 'd'})) << c.Name;
        // Apart from the kept destination, the output folder holds no other file.
        EXPECT_EQ(FilesIn(out.Path()), std::vector<std::string>{"out.mp4"}) << c.Name;
    }
}

// Each run has its own FFmpeg lines and its own result, whichever finishes first.
TEST(JobOutcome, TwoRunsAtOnceEachReportTheirOwnResult) {
    TTempDir dir;
    WriteTestGif(dir.File("in.gif"), ColourCycleGif(32, 32, 100));
    if (!WriteDamagedMp3(dir.File("damaged.mp3"), 4))
        GTEST_SKIP() << "the ffmpeg tool is missing";
    struct TSide {
        std::shared_ptr<TRecordingTarget> Target = std::make_shared<TRecordingTarget>();
        TConvertFlagV Task;
        std::string LogFile;
        // The worker takes a pointer to Task, so each side must outlive its worker.
        std::unique_ptr<TConvertThreadV> Worker;
    } failing, succeeding;
    failing.Task = MakeVideoTask(dir.File("in.gif"), dir.File("failing.mp4"));
    failing.Task.MusicFile = dir.File("missing.mp3");
    succeeding.Task = MakeVideoTask(dir.File("in.gif"), dir.File("succeeding.mp4"));
    succeeding.Task.MusicFile = dir.File("damaged.mp3");
    for (TSide* side : {&failing, &succeeding}) {
        TConfigFlagV config = MakeRunConfig(side->Target, TConvertMode::cmVideo, dir.Path());
        // Log names come from the destination's file name, e.g. failing.mp4.log.
        side->LogFile = ExtractFileName(side->Task.DestFile) + ".log";
        config.Log =
            std::make_shared<TLog>(dir.File(side->LogFile), "MX_Loopcast_" + side->LogFile);
        side->Worker = std::make_unique<TConvertThreadV>(
            std::vector<const TConvertFlagV*>{&side->Task}, config);
    }
    // Both workers start before either is waited for, so the two runs overlap.
    failing.Worker->Start();
    succeeding.Worker->Start();
    failing.Worker->WaitFor();
    succeeding.Worker->WaitFor();

    // A missing music file is refused before anything is encoded.
    EXPECT_EQ(failing.Target->Sequence(), "E");
    EXPECT_THAT(failing.Target->Messages().back().Text, HasSubstr("missing.mp3"));
    EXPECT_FALSE(FileExists(failing.Task.DestFile));
    // The failing run records only E, the other run records PSF, and only the latter writes its
    // file.
    EXPECT_EQ(succeeding.Target->Sequence(), "PSF");
    EXPECT_TRUE(FileExists(succeeding.Task.DestFile));
    // The decoder's complaints about the damaged music reach only the run that read it.
    EXPECT_THAT(ReadText(dir.File(succeeding.LogFile)), HasSubstr("[mp3float @"));
    EXPECT_THAT(ReadText(dir.File(failing.LogFile)), Not(HasSubstr("mp3float")));
}
