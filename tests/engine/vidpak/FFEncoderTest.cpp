// TFFEncoder's task setup, errors, threads, cancel and rate control.

#include "EncoderTestSupport.h"

#include "TestGif.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "vidpak/VidpakLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

using namespace encoder_test;
using namespace loopconv;
using testing::HasSubstr;
using testing_support::TTempDir;

namespace {

// A type the encoder cannot know, thrown from the frame source to show that it passes through
// Start unchanged.
struct TTestAbort {
    int64_t FrameNumber;
};

class TEncoderTest : public testing::Test {
protected:
    // Every test gets a fresh encoder with the library loaded and the frame input registered. A
    // failed load stops the test.
    void SetUp() override {
        if (!HaveFFmpegTools())
            GTEST_SKIP() << "ffmpeg and ffprobe are needed";
        loopconv::FFLoggerNeeded(); // FFmpeg's chatter goes to the (empty) logger, not stderr
        ASSERT_TRUE(Encoder.LoadAVLib("")) << Encoder.LastErrorMessage();
        register_frameinput();
    }

    int AddTask(const TBarsInput& input, int rate = 25) {
        TInputOptions options;
        Encoder.InitInputOptions(options);
        options.FileFormat = "frameinput";
        return Encoder.AddTask(JobInputName(input.Adapter, rate, input.Width, input.Height),
                               options);
    }

    // The output options the job would use for a 64x48 picture at 400000 bits per second.
    TOutputOptions Options(TVideoFormat format = TVideoFormat::vfMP4) const {
        return JobOutputOptions(Encoder, format, 64, 48, 400000);
    }

    // One MP4 task of the input, set up; the file name.
    std::string Prepare(TBarsInput& input, const std::string& name = "out.mp4") {
        // A failed AddTask is only recorded, so SetOutputFile then sees a negative task and fails
        // as well.
        const int task = AddTask(input);
        EXPECT_GE(task, 0) << Encoder.LastErrorMessage();
        const std::string file = Temp.File(name);
        EXPECT_TRUE(Encoder.SetOutputFile(task, file, Options())) << Encoder.LastErrorMessage();
        return file;
    }

    TTempDir Temp;
    TFFEncoder Encoder;
};

// --- AddTask ---------------------------------------------------------------------------

TEST_F(TEncoderTest, AddTaskRefusesANumberThatNamesNoAdapter) {
    // Its id is taken while the adapter lives, and once the block ends no adapter answers to it.
    uint64_t goneId = 0;
    {
        TFrameInputAdapter gone;
        goneId = gone.Id();
    }
    TInputOptions options;
    options.FileFormat = "frameinput";
    for (const uint64_t id : {uint64_t{12345}, goneId}) {
        const std::string name =
            "a=" + std::to_string(id) + ";r=25/1;s=64*48;bpp=24;t=yuv;pf=yuv420p";
        EXPECT_EQ(Encoder.AddTask(name, options), -1) << id;
        // The message must name the refused id so the two cases can be told apart.
        EXPECT_THAT(Encoder.LastErrorMessage(), HasSubstr(std::to_string(id)));
    }
}

TEST_F(TEncoderTest, AddTaskRefusesMalformedNamesAndOtherInputFormats) {
    TBarsInput input(64, 48, 1);
    TInputOptions options;
    options.FileFormat = "frameinput";
    // The name lacks the size, bpp, t and pf parts, so it is refused as malformed even though the
    // adapter exists.
    EXPECT_EQ(Encoder.AddTask("a=" + std::to_string(input.Adapter.Id()) + ";r=25/1", options), -1);
    EXPECT_THAT(Encoder.LastErrorMessage(), HasSubstr("Invalid frame input name"));
    // A valid frame input name given under another input format is refused, and the message names
    // that format.
    options.FileFormat = "rawvideo";
    EXPECT_EQ(Encoder.AddTask(JobInputName(input.Adapter, 25, 64, 48), options), -1);
    EXPECT_THAT(Encoder.LastErrorMessage(), HasSubstr("rawvideo"));
}

TEST_F(TEncoderTest, TaskIndicesStayWhenATaskIsRemoved) {
    TBarsInput first(64, 48, 2);
    TBarsInput second(64, 48, 2);
    const int firstTask = AddTask(first);
    const int secondTask = AddTask(second);
    EXPECT_EQ(firstTask, 0);
    EXPECT_EQ(secondTask, 1);
    ASSERT_TRUE(Encoder.SetOutputFile(firstTask, Temp.File("first.mp4"), Options()));
    // Removing task 0 does not renumber task 1, and index 0 then names nothing.
    Encoder.RemoveTask(firstTask);
    EXPECT_FALSE(Encoder.SetOutputFile(firstTask, Temp.File("first.mp4"), Options()));
    ASSERT_TRUE(Encoder.SetOutputFile(secondTask, Temp.File("second.mp4"), Options()));
    Encoder.Start(0);
    EXPECT_EQ(Encoder.LastErrorMessage(), "");
    // The removed task's input is never read and its file is never created.
    EXPECT_EQ(first.FramesRead, 0);
    EXPECT_EQ(second.FramesRead, 2);
    EXPECT_FALSE(FileExists(Temp.File("first.mp4")));
    EXPECT_EQ(Probe(Temp.File("second.mp4"), "stream=nb_frames")["streams.stream.0.nb_frames"],
              "2");
}

// --- SetOutputFile -----------------------------------------------------------------------

struct TRefusedOutput {
    const char* Name;
    // Builds the situation inside the temp folder and returns the path handed to SetOutputFile.
    std::function<std::string(const TTempDir&)> File; // makes the situation, gives the path
    std::function<void(TOutputOptions&)> Change;
    // The substring that LastErrorMessage must contain.
    const char* Message;
};

void PrintTo(const TRefusedOutput& refused, std::ostream* os) {
    *os << refused.Name;
}

// For cases where the path alone causes the refusal.
void NoChange(TOutputOptions&) {}

std::string PlainFile(const TTempDir& temp) {
    return temp.File("out.mp4");
}

const TRefusedOutput kRefusedOutputs[] = {
    {"MissingFolder", [](const TTempDir& t) { return t.File("missing/out.mp4"); }, NoChange,
     "No such file or directory"},
    {"UnderAFile",
     [](const TTempDir& t) {
         testing_support::WriteBytes(t.File("file"), {1});
         return t.File("file/out.mp4");
     },
     NoChange, "Not a directory"},
    {"AFolder", [](const TTempDir& t) { return t.Path(); }, NoChange, "it is a folder"},
    {"ExistingWithoutOverwrite",
     [](const TTempDir& t) {
         testing_support::WriteBytes(t.File("out.mp4"), {1, 2, 3});
         return t.File("out.mp4");
     },
     [](TOutputOptions& o) { o.BoolOption2 = false; }, "already exists"},
    {"UnknownVideoEncoder", PlainFile, [](TOutputOptions& o) { o.VideoCodec = "nosuchcodec"; },
     "Unknown video encoder \"nosuchcodec\""},
    {"CodecTheContainerCannotHold", [](const TTempDir& t) { return t.File("out.flv"); },
     [](TOutputOptions& o) { o.VideoCodec = "wmv2"; }, "cannot hold wmv2"},
    {"UnknownAudioEncoder", PlainFile, [](TOutputOptions& o) { o.AudioCodec = "nosuchaudio"; },
     "Unknown audio encoder"},
    {"UnknownMuxer", PlainFile, [](TOutputOptions& o) { o.FileFormat = "nosuchmux"; },
     "Unknown output format"},
    {"NoMuxerForTheExtension", [](const TTempDir& t) { return t.File("out.unknownext"); }, NoChange,
     "No output format"},
    {"Mpeg2AtAnOddRate", [](const TTempDir& t) { return t.File("out.mpg"); },
     [](TOutputOptions& o) {
         o.VideoCodec = "mpeg2video";
         o.FrameRate = 15;
     },
     "cannot run at 15 frames per second"},
    {"MalformedFrameSize", PlainFile, [](TOutputOptions& o) { o.FrameSize = "64by48"; },
     "Invalid frame size"},
    {"AudioOnly", PlainFile, [](TOutputOptions& o) { o.NumericOption2 = 0; }, "audio-only"},
    {"UnknownX264Preset", PlainFile, [](TOutputOptions& o) { o.Preset = "warpspeed"; }, "libx264"},
};

class TRefusedOutputTest : public TEncoderTest,
                           public testing::WithParamInterface<TRefusedOutput> {};

TEST_P(TRefusedOutputTest, SetOutputFileFailsWithAReasonAndLeavesTheDestinationAlone) {
    TBarsInput input(64, 48, 1);
    const int task = AddTask(input);
    ASSERT_GE(task, 0);
    const std::string file = GetParam().File(Temp);
    const bool existed = FileExists(file);
    // Keeps the original bytes so the test can prove that a refused call neither rewrote nor
    // truncated the file.
    const auto before = existed ? testing_support::ReadBytes(file) : std::vector<uint8_t>{};
    TOutputOptions options = Options();
    GetParam().Change(options);
    EXPECT_FALSE(Encoder.SetOutputFile(task, file, options));
    EXPECT_THAT(Encoder.LastErrorMessage(), HasSubstr(GetParam().Message));
    // A refusal must neither create the destination nor delete one that was already there.
    EXPECT_EQ(FileExists(file), existed);
    if (existed) {
        EXPECT_EQ(testing_support::ReadBytes(file), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TRefusedOutputTest, testing::ValuesIn(kRefusedOutputs),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TEncoderTest, SetOutputFileRefusesTasksThatDoNotExist) {
    // A new encoder has no tasks, so index 0 is refused, and so is -1.
    EXPECT_FALSE(Encoder.SetOutputFile(0, Temp.File("out.mp4"), Options()));
    EXPECT_THAT(Encoder.LastErrorMessage(), HasSubstr("no task 0"));
    EXPECT_FALSE(Encoder.SetOutputFile(-1, Temp.File("out.mp4"), Options()));
}

// --- Failures while encoding --------------------------------------------------------------

// Start's result decides, not a log line: FFmpeg may be told to log nothing at all.
TEST_F(TEncoderTest, AWriteFailureMakesStartFailWithTheLastErrorAlsoWhenFFmpegLogsNothing) {
    // Fifty frames make writes happen during encoding. Writes to /dev/full fail with "No space
    // left on device", and opening it succeeds where the device exists.
    TBarsInput input(64, 48, 50);
    const int task = AddTask(input);
    TOutputOptions options = Options(TVideoFormat::vfAVI);
    options.FileFormat = "avi";
    if (!Encoder.SetOutputFile(task, "/dev/full", options))
        GTEST_SKIP() << "no /dev/full here: " << Encoder.LastErrorMessage();
    const int oldLevel = av_log_get_level();
    // Silences FFmpeg for the run, and the old level is restored before any check so later tests
    // log as usual.
    av_log_set_level(AV_LOG_QUIET);
    const bool written = Encoder.Start(0);
    av_log_set_level(oldLevel);
    EXPECT_FALSE(written);
    EXPECT_THAT(Encoder.LastErrorMessage(), HasSubstr("/dev/full"));
    EXPECT_THAT(Encoder.LastErrorMessage(), HasSubstr("No space left on device"));
    // The input is closed even though Start failed.
    EXPECT_TRUE(input.Closed);
}

TEST_F(TEncoderTest, AnExceptionFromTheFrameSourceLeavesStartAfterClosingTheFile) {
    TBarsInput input(64, 48, 100);
    // Frames 1 to 4 are delivered before the throw at 5, which is why the file must hold 4 frames.
    input.BeforeFrame = [](int64_t n) {
        if (n == 5)
            throw TTestAbort{n};
    };
    const std::string file = Prepare(input);
    bool terminated = false;
    // OnTerminate must still run while the foreign exception unwinds out of Start.
    Encoder.OnTerminate = [&](TFFEncoder&) { terminated = true; };
    try {
        Encoder.Start(0);
        ADD_FAILURE() << "Start returned normally";
    } catch (const TTestAbort& abort) {
        EXPECT_EQ(abort.FrameNumber, 5);
    }
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(input.Closed);
    // A playable file with the frames delivered before the throw: the trailer was written.
    EXPECT_EQ(ReadBackErrors(file), "");
    EXPECT_EQ(Probe(file, "stream=nb_frames")["streams.stream.0.nb_frames"], "4");
}

TEST_F(TEncoderTest, AnExceptionFromTheProgressEventLeavesStartAfterClosingTheFile) {
    TBarsInput input(64, 48, 100);
    const std::string file = Prepare(input);
    // A throw at progress frame 3 leaves a 3-frame file, so progress for frame n is reported once
    // frame n is in the output.
    Encoder.OnProgress = [](TFFEncoder&, const TProgressInfo& info) {
        if (info.FrameNumber == 3)
            throw EConvertError(kUserCancel);
    };
    EXPECT_THROW(
        {
            try {
                Encoder.Start(0);
            } catch (const EConvertError& error) {
                // Checks the message and then rethrows, so EXPECT_THROW still sees an
                // EConvertError.
                EXPECT_STREQ(error.what(), kUserCancel);
                throw;
            }
        },
        EConvertError);
    EXPECT_EQ(ReadBackErrors(file), "");
    EXPECT_EQ(Probe(file, "stream=nb_frames")["streams.stream.0.nb_frames"], "3");
}

TEST_F(TEncoderTest, APictureTheBufferCannotTakeIsReportedToTheCaller) {
    TBarsInput input(64, 48, 3);
    input.Adapter.OnReadFrame = [](TFrameInputAdapter&, TYUVFrameBuffer& buffer,
                                   const TInputFrameInfo&) {
        const std::vector<uint8_t> bits(64 * 48 * 4);
        // A stride of 64 * 2 bytes is shorter than the 64 * 4 bytes one BGRA row needs.
        buffer.FillFromBGRA(bits.data(), 64, 48, 64 * 2); // rows shorter than the width
        return 0;
    };
    Prepare(input);
    // The buffer's refusal reaches the caller as an EConvertError thrown from Start.
    EXPECT_THROW(Encoder.Start(0), EConvertError);
}

// --- Threads, progress, stop ----------------------------------------------------------------

TEST_F(TEncoderTest, FramesAreProducedOnASecondThreadAndProgressOnTheCaller) {
    TBarsInput input(64, 48, 6);
    Prepare(input);
    std::vector<TProgressInfo> progress;
    std::vector<size_t> progressThreads;
    int terminations = 0;
    Encoder.OnProgress = [&](TFFEncoder&, const TProgressInfo& info) {
        progress.push_back(info);
        progressThreads.push_back(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    };
    Encoder.OnTerminate = [&](TFFEncoder&) { ++terminations; };
    EXPECT_TRUE(Encoder.Start(0));
    EXPECT_EQ(Encoder.LastErrorMessage(), "");
    EXPECT_TRUE(input.HeaderRead);
    EXPECT_TRUE(input.Closed);
    EXPECT_EQ(terminations, 1);
    const size_t caller = std::hash<std::thread::id>{}(std::this_thread::get_id());
    // Frames are read on a thread other than the one calling Start.
    EXPECT_NE(input.FrameThread.load(), caller);
    ASSERT_EQ(progress.size(), 6u);
    for (size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].TaskIndex, 0);
        EXPECT_EQ(progress[i].FrameNumber, static_cast<int64_t>(i + 1));
        // The end time of frame n at 25 per second: n * Unit_Nano / 25, so frame 3 gives 3 *
        // Unit_Nano / 25.
        EXPECT_EQ(progress[i].CurrentDuration, static_cast<int64_t>(i + 1) * Unit_Nano / 25);
        // Every progress event arrives on the caller's thread.
        EXPECT_EQ(progressThreads[i], caller);
    }
}

TEST_F(TEncoderTest, StopFromAnotherThreadEndsAnEndlessInputWithAPlayableFile) {
    // INT64_MAX frames never run out, so only Stop can end this encode.
    TBarsInput input(64, 48, INT64_MAX);
    const std::string file = Prepare(input);
    std::mutex lock;
    std::condition_variable reached;
    bool twentyEncoded = false;
    Encoder.OnProgress = [&](TFFEncoder&, const TProgressInfo& info) {
        if (info.FrameNumber != 20)
            return;
        // The flag is set under the lock so the stopper's predicate sees it consistently.
        std::lock_guard guard(lock);
        twentyEncoded = true;
        reached.notify_all();
    };
    std::thread stopper([&] {
        std::unique_lock guard(lock);
        // The predicate covers a notify that happens before the wait starts, so the stopper cannot
        // sleep forever.
        reached.wait(guard, [&] { return twentyEncoded; });
        Encoder.Stop();
    });
    // A stopped encode makes Start return false, with kUserCancel as the last error.
    EXPECT_FALSE(Encoder.Start(0));
    stopper.join();
    EXPECT_EQ(Encoder.LastErrorMessage(), kUserCancel);
    EXPECT_TRUE(input.Closed);
    EXPECT_EQ(ReadBackErrors(file), "");
    // Frames after 20 may already be encoded before Stop takes effect, so the count is only
    // bounded from below.
    EXPECT_GE(std::stoi(Probe(file, "stream=nb_frames")["streams.stream.0.nb_frames"]), 20);
}

TEST_F(TEncoderTest, TasksRunInOrderAndStartConsumesThem) {
    TBarsInput first(64, 48, 2);
    TBarsInput second(64, 48, 3);
    Prepare(first, "first.mp4");
    Prepare(second, "second.mp4");
    std::vector<int> taskOfProgress;
    Encoder.OnProgress = [&](TFFEncoder&, const TProgressInfo& info) {
        taskOfProgress.push_back(info.TaskIndex);
    };
    Encoder.Start(0);
    // Two frames of task 0 come before three of task 1, so tasks run one after another in index
    // order.
    EXPECT_EQ(taskOfProgress, (std::vector<int>{0, 0, 1, 1, 1}));
    taskOfProgress.clear();
    // The first Start consumed both tasks, so a second Start encodes nothing and reports no
    // progress.
    Encoder.Start(0);
    EXPECT_TRUE(taskOfProgress.empty());
}

// --- Picture and rate ---------------------------------------------------------------------------

// One libswscale pass stretches any picture size to the frame, aspect not kept.
TEST_F(TEncoderTest, StretchesPicturesOfAnySizeToTheFrame) {
    // One picture is wider and taller than the default 64x48 frame and one is smaller. Each must
    // be stretched to fill the frame.
    for (const auto& [width, height] : {std::pair{256, 96}, std::pair{32, 24}}) {
        TBarsInput input(width, height, 2);
        const std::string file = Temp.File("stretch" + std::to_string(width) + ".mp4");
        TEncodeCase encodeCase;
        encodeCase.Frames = 2;
        ASSERT_EQ(EncodeBars(file, encodeCase, &input).Error, "");
        const auto rgb = DecodeFrameRGB(file, 1, 64, 48);
        ASSERT_FALSE(rgb.empty());
        for (int column = 0; column < 4; ++column) {
            // y = 0.75 is the bottom half of frame 2, which lights yellow in column 1. Rows 30 to
            // 41 lie inside that half.
            const TRGB expected = BarsColour((column + 0.5) / 4, 0.75, 2);
            const TRGB actual = MeanColour(rgb, 64, column * 16 + 4, 30, 8, 12);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(actual[c], expected[c], 12) << width << " column " << column;
        }
    }
}

struct TRateCase {
    TVideoFormat Format;
    int BitrateBps;
};

void PrintTo(const TRateCase& rateCase, std::ostream* os) {
    *os << VideoFormatName(rateCase.Format) << " " << rateCase.BitrateBps;
}

class TBitrateTest : public TEncoderTest, public testing::WithParamInterface<TRateCase> {};

// Textured pictures that need about the target rate: the encoders hit it. (Pure noise would
// need more than MPEG-4 Visual and its kin can cut at their coarsest quantiser.)
TEST_P(TBitrateTest, KeepsTheRequestedBitRate) {
    TEncodeCase encodeCase;
    encodeCase.Format = GetParam().Format;
    encodeCase.Frames = 50;
    encodeCase.Width = 160;
    encodeCase.Height = 120;
    encodeCase.BitrateBps = GetParam().BitrateBps;
    TBarsInput input(160, 120, 50);
    // Noise of 8 adds texture so each encoder needs about the target rate rather than far less.
    input.Noise = 8;
    const std::string file =
        Temp.File(std::string("rate") + VideoFormatInfo(encodeCase.Format).Ext);
    ASSERT_EQ(EncodeBars(file, encodeCase, &input).Error, "");
    // 50 frames at the default 25 per second last 2 seconds, so bits per second is the total bytes
    // times 8 divided by 2.
    const double bps = VideoPayloadBytes(file) * 8 / 2.0;
    // The measured rate must fall within 15 percent of the request.
    EXPECT_NEAR(bps / GetParam().BitrateBps, 1.0, 0.15) << bps << " bits per second";
}

INSTANTIATE_TEST_SUITE_P(Formats, TBitrateTest,
                         testing::Values(TRateCase{TVideoFormat::vfMP4, 200000},
                                         TRateCase{TVideoFormat::vfMP4, 800000},
                                         TRateCase{TVideoFormat::vfAVI, 400000},
                                         TRateCase{TVideoFormat::vfFLV, 400000},
                                         TRateCase{TVideoFormat::vfWMV, 400000},
                                         TRateCase{TVideoFormat::vfMPEG2PAL, 400000}),
                         [](const auto& info) {
                             // Test names join the shortened format name with the rate in
                             // kilobits, so MP4 at 200000 ends in 200k.
                             return std::string(VideoFormatName(info.param.Format)).substr(2) +
                                    std::to_string(info.param.BitrateBps / 1000) + "k";
                         });

// --- Logger
// ---------------------------------------------------------------------------------------

TEST_F(TEncoderTest, TheTaskSummaryReachesTheLoggerAsInfoUnlessSwitchedOff) {
    // Each pass uses its own input and file, so the two runs of Start cannot mix.
    for (const bool summary : {true, false}) {
        TBarsInput input(64, 48, 3);
        const std::string file = Prepare(input, summary ? "on.mp4" : "off.mp4");
        // The flag is set after setup and before Start, the point at which the summary line is
        // written.
        Encoder.LogTaskSummary = summary;
        TLogCapture log;
        Encoder.Start(0);
        int found = 0;
        for (const auto& [level, text] : log.Lines(kFFLogVerbose))
            if (text == "Encoded 3 frames, " +
                            std::to_string(testing_support::ReadBytes(file).size()) +
                            " bytes into " + file) {
                EXPECT_EQ(level, kFFLogInfo);
                ++found;
            }
        EXPECT_EQ(found, summary ? 1 : 0);
        // Every captured line carries a nonzero thread id.
        for (const uint64_t thread : log.Threads())
            EXPECT_NE(thread, 0u);
    }
}

} // namespace
