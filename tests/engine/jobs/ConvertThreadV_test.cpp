/*
 * Drives TConvertThreadV end to end against a recording message target. Each test builds a TRun
 * with a temporary folder, writes generated GIFs, fills the task list, then starts the worker and
 * waits for it to end. The tests compare the posted messages as a letter string, read here as P
 * for progress, S for a task's success, E for an error, W for a warning and F for finish. The
 * finish message's WParam is the converted count and its LParam the first converted task's index,
 * or -1 when none was converted. Overwrite prompts are answered from a scripted list, and cancels
 * come from draw or message callbacks so they land at chosen moments.
 */
#include "JobFixtures.h"
#include "loopconv/ConvertThreadV.h"
#include "loopconv/EngineError.h"
#include "loopconv/FileUtils.h"
#include "loopconv/SafeThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace loopconv;
using namespace testing_support;

namespace {

// One run's state: the target that records what the worker posts, the folder holding inputs and
// outputs, the tasks, and the file names the overwrite callback was asked about, in asking order.
struct TRun {
    std::shared_ptr<TRecordingTarget> Target = std::make_shared<TRecordingTarget>();
    TTempDir Dir;
    std::vector<TConvertFlagV> Tasks;
    TConfigFlagV Config;
    std::vector<std::string> Prompts;

    // The body runs after every member exists, so the config gets the real temporary path and
    // shares the same recording target.
    explicit TRun(TConvertMode mode) { Config = MakeRunConfig(Target, mode, Dir.Path()); }

    // Writes an 8x8 colour-cycling GIF with the given frame count into the run folder and returns
    // its path, so it can be used inline when building tasks.
    std::string Gif(const std::string& name, int frames = 3) {
        const std::string path = Dir.File(name);
        WriteTestGif(path, ColourCycleGif(8, 8, frames));
        return path;
    }
    // Each prompt records the asked file's name and takes the next answer from the front of the
    // list. The list is held by a shared_ptr so the stored lambda keeps it alive. Give at least as
    // many answers as prompts are expected; an empty list states that no prompt may come.
    void AnswerPrompts(std::vector<TOverwriteFlag> answers) {
        auto remaining = std::make_shared<std::vector<TOverwriteFlag>>(std::move(answers));
        // Captures this, so the config's callback is only usable while this TRun lives.
        Config.OnOverwritePrompt = [this, remaining](const std::string& file) {
            Prompts.push_back(ExtractFileName(file));
            const TOverwriteFlag answer = remaining->front();
            remaining->erase(remaining->begin());
            return answer;
        };
    }
    // Runs to the end; the caller's records are dropped right after the constructor.
    std::unique_ptr<TConvertThreadV> Execute() {
        std::vector<const TConvertFlagV*> pointers;
        // The worker is handed pointers into this heap copy, not into Tasks.
        auto copies = std::make_unique<std::vector<TConvertFlagV>>(Tasks);
        for (const auto& task : *copies)
            pointers.push_back(&task);
        auto worker = std::make_unique<TConvertThreadV>(pointers, Config);
        // The pointed-to records are destroyed before Start, so the run can only work if the
        // constructor took what it needs from them.
        copies.reset();
        // WaitFor blocks the test thread until the worker ends; the worker is returned so callers
        // can still read ErrorText.
        worker->Start();
        worker->WaitFor();
        return worker;
    }
    // Writes a file holding "old" so that a later task finds its destination already there.
    void Existing(const std::string& name) { std::ofstream(Dir.File(name)) << "old"; }
};

// Callers only use this after a run that has posted at least one message.
TEngineMessage Last(const TRecordingTarget& target) {
    return target.Messages().back();
}

} // namespace

// The third argument of MakeImageTask picks the image format: here 0 gives .bmp files and 1 gives
// .jpg files, numbered from 1 after the prefix.
TEST(ConvertThreadV, ImageRunPostsProgressSuccessAndFinish) {
    TRun run(TConvertMode::cmImageSerial);
    run.Tasks = {MakeImageTask(run.Gif("a.gif"), run.Dir.File("out/"), 2),
                 MakeImageTask(run.Gif("b.gif"), run.Dir.File("out/"), 0),
                 MakeImageTask(run.Gif("c.gif"), run.Dir.File("out/"), 1)};
    run.Tasks[1].ImagePrefix = "b_";
    run.Tasks[2].ImagePrefix = "c_";
    run.Execute();
    EXPECT_EQ(run.Target->Sequence(), "PSPSPSF");
    bool sawSecondTaskProgress = false;
    // Progress WParam carries the task index in its low 16 bits; for the second task (index 1) the
    // high half is expected to be 3, giving 0x00030001. The flag is reassigned on every match, so
    // that task's last progress message decides.
    for (const auto& message : run.Target->Messages())
        if (message.Msg == kMsgProgress && (message.WParam & 0xFFFF) == 1)
            sawSecondTaskProgress = message.WParam == 0x00030001;
    EXPECT_TRUE(sawSecondTaskProgress);
    const TEngineMessage finish = Last(*run.Target);
    // All three tasks converted, and the first converted one is index 0.
    EXPECT_EQ(finish.WParam, 3);
    EXPECT_EQ(finish.LParam, 0);
    EXPECT_TRUE(FileExists(run.Dir.File("out/b_1.bmp")));
    EXPECT_TRUE(FileExists(run.Dir.File("out/c_3.jpg")));
}

TEST(ConvertThreadV, FirstFailingTaskEndsTheRunWithoutFinish) {
    TRun run(TConvertMode::cmVideo);
    // A valid GIF signature followed by junk, so the first task fails while decoding.
    std::ofstream(run.Dir.File("broken.gif")) << "GIF89a not really";
    run.Tasks = {MakeVideoTask(run.Dir.File("broken.gif"), run.Dir.File("a.mp4")),
                 MakeVideoTask(run.Gif("ok.gif"), run.Dir.File("b.mp4"))};
    const auto worker = run.Execute();
    EXPECT_EQ(run.Target->Sequence(), "E");
    const TEngineMessage error = Last(*run.Target);
    EXPECT_EQ(error.LParam, 0);
    EXPECT_NE(error.Text.find("broken.gif"), std::string::npos) << error.Text;
    EXPECT_EQ(worker->ErrorText(), error.Text);
    // The run stopped at the failing task, so the second task's output was never written.
    EXPECT_FALSE(FileExists(run.Dir.File("b.mp4")));
}

TEST(ConvertThreadV, OverwriteAnswersSkipAllAndCancel) {
    // Answers are consumed in order. ExpectedPrompts lists the files asked about, Converted is the
    // finish WParam and First its LParam. In the first case a.mp4 gets "no" and is skipped, b.mp4
    // is new and is not asked about, and c.mp4 is overwritten: 2 converted, first index 1,
    // "PSPSF". In the last case a cancel at c.mp4 stops the run, yet it still ends with a finish
    // and no error.
    struct {
        const char* Name;
        std::vector<TOverwriteFlag> Answers;
        std::vector<std::string> ExpectedPrompts;
        std::string Sequence;
        int Converted;
        int First;
    } cases[] = {
        {"no skips only that task",
         {TOverwriteFlag::owNo, TOverwriteFlag::owOverwrite},
         {"a.mp4", "c.mp4"},
         "PSPSF",
         2,
         1},
        {"all asks once", {TOverwriteFlag::owOverwriteAll}, {"a.mp4"}, "PSPSPSF", 3, 0},
        {"cancel stops the run",
         {TOverwriteFlag::owOverwrite, TOverwriteFlag::owCancel},
         {"a.mp4", "c.mp4"},
         "PSPSF",
         2,
         0},
    };
    for (const auto& c : cases) {
        // A fresh run for each case, so outputs from an earlier case never exist here.
        TRun run(TConvertMode::cmVideo);
        run.Existing("a.mp4");
        run.Existing("c.mp4");
        const std::string gif = run.Gif("in.gif");
        // All three tasks read the same input; only a.mp4 and c.mp4 already exist.
        run.Tasks = {MakeVideoTask(gif, run.Dir.File("a.mp4")),
                     MakeVideoTask(gif, run.Dir.File("b.mp4")),
                     MakeVideoTask(gif, run.Dir.File("c.mp4"))};
        run.AnswerPrompts(c.Answers);
        run.Execute();
        EXPECT_EQ(run.Prompts, c.ExpectedPrompts) << c.Name;
        EXPECT_EQ(run.Target->Sequence(), c.Sequence) << c.Name;
        EXPECT_EQ(Last(*run.Target).WParam, c.Converted) << c.Name;
        EXPECT_EQ(Last(*run.Target).LParam, c.First) << c.Name;
    }
}

// Another program writes the destination while the task converts: the file is asked about
// before it is replaced, and "no" keeps it (the task is then not counted).
TEST(ConvertThreadV, AFileThatAppearsWhileConvertingIsAskedAboutBeforeReplacing) {
    for (const TOverwriteFlag answer : {TOverwriteFlag::owNo, TOverwriteFlag::owOverwrite}) {
        TRun run(TConvertMode::cmVideo);
        const std::string out = run.Dir.File("out.mp4");
        run.Tasks = {MakeVideoTask(run.Gif("in.gif"), out)};
        run.AnswerPrompts({answer});
        // Called for each drawn frame. At frame 0 it creates the destination, so the file was
        // absent when the task began and only appears during the conversion.
        run.Config.OnCustomDraw = [&out](TFrameSurface&, int, int, int frame, int) {
            if (frame == 0)
                std::ofstream(out) << "theirs";
        };
        run.Execute();
        const bool replaced = answer == TOverwriteFlag::owOverwrite;
        EXPECT_EQ(run.Prompts, std::vector<std::string>{"out.mp4"});
        // A "no" answer posts no success, and the finish counts 0 converted.
        EXPECT_EQ(run.Target->Sequence(), replaced ? "PSF" : "PF");
        EXPECT_EQ(Last(*run.Target).WParam, replaced ? 1 : 0);
        std::ifstream in(out);
        std::string first;
        std::getline(in, first);
        // A replaced file no longer starts with the other program's text.
        EXPECT_EQ(first != "theirs", replaced);
    }
}

// Each refusal comes before anything is written or asked, as an error ending the run.
TEST(ConvertThreadV, InputsAndOutputsAreCheckedBeforeATaskStarts) {
    struct {
        const char* Name;
        const char* Output; // SRC: the input itself
        const char* Second; // a second task's input writing the same output; empty: none
        const char* Music;
        const char* Reason;
    } cases[] = {
        {"the input as output", "SRC", "", "", "is the input file"},
        {"the music as output", "tone.wav", "", "tone.wav", "is the input file"},
        {"two tasks to one file", "out.mp4", "other/in.gif", "", "would both be written"},
        {"a missing music file", "out.mp4", "", "none.wav", "No such file"},
    };
    for (const auto& c : cases) {
        TRun run(TConvertMode::cmVideo);
        const std::string gif = run.Gif("in.gif");
        WriteSineWav(run.Dir.File("tone.wav"), 0.5, 44100, 1);
        // "SRC" makes the output path the input GIF's own path.
        const std::string out = std::string(c.Output) == "SRC" ? gif : run.Dir.File(c.Output);
        run.Tasks = {MakeVideoTask(gif, out)};
        // An empty string means no second task.
        if (*c.Second) {
            ForceDirectories(run.Dir.File("other/"));
            // A second input with the same name in another folder, aimed at the same output as the
            // first task.
            run.Tasks.push_back(MakeVideoTask(run.Gif(c.Second), out));
        }
        if (*c.Music)
            run.Tasks[0].MusicFile = run.Dir.File(c.Music);
        // Snapshot of the input, compared at the end to show it was left untouched.
        const std::vector<uint8_t> before = ReadBytes(gif);
        // An answer is queued so that any prompt would be recorded rather than misbehave;
        // expecting none shows the checks run before any asking.
        run.AnswerPrompts({TOverwriteFlag::owOverwriteAll});
        run.Execute();
        EXPECT_TRUE(run.Prompts.empty()) << c.Name;
        EXPECT_EQ(run.Target->Sequence(), "E") << c.Name;
        EXPECT_NE(Last(*run.Target).Text.find(c.Reason), std::string::npos)
            << c.Name << ": " << Last(*run.Target).Text;
        EXPECT_EQ(ReadBytes(gif), before) << c.Name;
    }
}

// A GIF damaged after its first frames converts them and says so once.
TEST(ConvertThreadV, ADamagedGifConvertsWithOneWarning) {
    TRun run(TConvertMode::cmVideo);
    // Six frames are encoded and then cut to the first two thirds of the bytes, rounded down (e.g.
    // 300 bytes become 200), so later frames are lost.
    std::vector<uint8_t> bytes = EncodeTestGif(ColourCycleGif(8, 8, 6));
    bytes.resize(bytes.size() * 2 / 3);
    WriteBytes(run.Dir.File("cut.gif"), bytes);
    run.Tasks = {MakeVideoTask(run.Dir.File("cut.gif"), run.Dir.File("cut.mp4"))};
    run.Execute();
    // The warning comes first, before the task's progress, success and finish.
    EXPECT_EQ(run.Target->Sequence(), "WPSF");
    EXPECT_NE(run.Target->Messages()[0].Text.find("frames before the damage"), std::string::npos)
        << run.Target->Messages()[0].Text;
}

// The desktop program replaces a sequence's files; loopconv -n never does, also when they
// appear while the run writes (here they are there from the start: the engine does not look).
TEST(ConvertThreadV, NeverReplaceKeepsEveryExistingImageFile) {
    // Runs once replacing and once with NeverReplace set.
    for (const bool never : {false, true}) {
        TRun run(TConvertMode::cmImageSerial);
        ForceDirectories(run.Dir.File("out/"));
        // With format 2 and the default prefix, the GIF's second frame is written to this name.
        std::ofstream(run.Dir.File("out/frame_2.png")) << "theirs";
        run.Tasks = {MakeImageTask(run.Gif("a.gif"), run.Dir.File("out/"), 2)};
        run.Config.NeverReplace = never;
        run.Execute();
        std::ifstream in(run.Dir.File("out/frame_2.png"));
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first == "theirs", never);
        // With NeverReplace the existing file ends the run with an error naming it; otherwise the
        // run finishes.
        EXPECT_EQ(run.Target->Sequence().back(), never ? 'E' : 'F') << run.Target->Sequence();
        if (never) {
            EXPECT_NE(Last(*run.Target).Text.find("frame_2.png\" already exists"),
                      std::string::npos)
                << Last(*run.Target).Text;
        }
        // In both cases no temporary file with this prefix stays in the output folder.
        for (const auto& entry : std::filesystem::directory_iterator(run.Dir.File("out")))
            EXPECT_FALSE(entry.path().filename().string().starts_with(".loopcast-"));
    }
}

TEST(ConvertThreadV, AFolderAtTheDestinationIsNeverAskedAbout) {
    TRun run(TConvertMode::cmImageSerial);
    ForceDirectories(run.Dir.File("out/"));
    run.Tasks = {MakeImageTask(run.Gif("a.gif"), run.Dir.File("out/"), 2)};
    // No answers are given, so the test requires that not a single prompt comes.
    run.AnswerPrompts({});
    run.Execute();
    EXPECT_TRUE(run.Prompts.empty());
    EXPECT_EQ(run.Target->Sequence(), "PSF");
}

TEST(ConvertThreadV, CancelDuringAVideoTaskReportsUserCancelThenFinish) {
    TRun run(TConvertMode::cmVideo);
    // 40 frames, so the second task is still running when the cancel arrives.
    const std::string gif = run.Gif("in.gif", 40);
    run.Tasks = {MakeVideoTask(gif, run.Dir.File("a.mp4")),
                 MakeVideoTask(gif, run.Dir.File("b.mp4"))};
    run.Existing("b.mp4");
    run.Config.OnOverwritePrompt = [](const std::string&) { return TOverwriteFlag::owOverwrite; };
    TConvertThreadV* current = nullptr;
    // Cancels on the first progress message of the task with index 1; current is set only after
    // construction, hence the null check.
    run.Target->OnMessage = [&current](const TEngineMessage& message) {
        if (message.Msg == kMsgProgress && (message.WParam & 0xFFFF) == 1 && current)
            current->Cancel();
    };
    // Pointers into run.Tasks, which outlive the worker here.
    std::vector<const TConvertFlagV*> pointers = {&run.Tasks[0], &run.Tasks[1]};
    TConvertThreadV worker(pointers, run.Config);
    current = &worker;
    worker.Start();
    worker.WaitFor();
    const auto messages = run.Target->Messages();
    ASSERT_GE(messages.size(), 2u);
    // A video cancel posts the error "User Cancel" and then a finish that counts the one task
    // already done.
    EXPECT_EQ(messages[messages.size() - 2].Msg, kMsgError);
    EXPECT_EQ(messages[messages.size() - 2].Text, "User Cancel");
    EXPECT_EQ(messages.back().Msg, kMsgFinish);
    EXPECT_EQ(messages.back().WParam, 1);
    EXPECT_TRUE(FileExists(run.Dir.File("a.mp4")));
    // The cancelled task left the earlier file as it was and no temporary file.
    std::ifstream old(run.Dir.File("b.mp4"));
    std::string content;
    std::getline(old, content);
    EXPECT_EQ(content, "old");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(run.Dir.Path()))
        files += entry.is_regular_file();
    // Only the three named files; the cancelled task left no temporary file in the folder.
    EXPECT_EQ(files, 3); // in.gif, a.mp4, b.mp4
}

// Whenever the cancel arrives, the run ends with "User Cancel" and then its finish message,
// with nothing written.
TEST(ConvertThreadV, ACancelledVideoRunEndsWithUserCancelThenFinishAtAnyMoment) {
    enum class TMoment { FirstFrame, MidRun, MusicMerge };
    const std::pair<const char*, TMoment> moments[] = {{"first frame", TMoment::FirstFrame},
                                                       {"mid-run", TMoment::MidRun},
                                                       {"music merge", TMoment::MusicMerge}};
    for (const auto& [name, moment] : moments) {
        TRun run(TConvertMode::cmVideo);
        TConvertFlagV task = MakeVideoTask(run.Gif("in.gif", 60), run.Dir.File("out.mp4"));
        if (moment == TMoment::MusicMerge) {
            WriteSineWav(run.Dir.File("tone.wav"), 3, 44100, 2);
            task.MusicFile = run.Dir.File("tone.wav");
        }
        // Atomic because it is set on the test thread and read inside callbacks that may run on
        // another thread.
        std::atomic<TConvertThreadV*> current{nullptr};
        // Of 60 frames, the cancel comes either at the first or in the middle.
        const int cancelFrame = moment == TMoment::FirstFrame ? 0 : 30;
        if (moment != TMoment::MusicMerge) {
            run.Config.OnCustomDraw = [&current, cancelFrame](TFrameSurface&, int, int, int frame,
                                                              int) {
                if (frame == cancelFrame)
                    current.load()->Cancel();
            };
        } else {
            // Progress of the merge, the second of two passes, is above one half.
            run.Target->OnMessage = [&current](const TEngineMessage& message) {
                if (message.Msg == kMsgProgress && message.LParam > 50)
                    current.load()->Cancel();
            };
        }
        const std::vector<const TConvertFlagV*> pointers = {&task};
        TConvertThreadV worker(pointers, run.Config);
        current = &worker;
        worker.Start();
        worker.WaitFor();
        const std::string sequence = run.Target->Sequence();
        // A cancel at frame 0 can land before any progress is posted, so both strings are
        // accepted.
        EXPECT_TRUE(sequence == "EF" || sequence == "PEF") << name << ": " << sequence;
        const auto messages = run.Target->Messages();
        ASSERT_GE(messages.size(), 2u) << name;
        EXPECT_EQ(messages[messages.size() - 2].Text, kUserCancel) << name;
        EXPECT_EQ(messages.back().WParam, 0) << name;
        // Nothing was converted, so the finish carries 0 and -1.
        EXPECT_EQ(messages.back().LParam, -1) << name;
        if (moment == TMoment::MusicMerge) {
            // The message just before the error is a progress above one half, which confirms the
            // cancel came during the merge.
            EXPECT_GT(messages[messages.size() - 3].LParam, 50) << name << ": not in the merge";
        }
        EXPECT_FALSE(FileExists(task.DestFile)) << name;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(run.Dir.Path()))
            files += entry.is_regular_file();
        // Only in.gif remains, plus tone.wav when music was used.
        EXPECT_EQ(files, moment == TMoment::MusicMerge ? 2 : 1) << name << ": temporary files left";
    }
}

// The output folder is made with the first file, so nothing is left of a run that wrote none.
TEST(ConvertThreadV, AnImageRunThatWritesNothingLeavesNoNewFolder) {
    struct {
        const char* Name;
        const char* Source;
        bool CancelFirst;
        std::string Error;
    } cases[] = {{"damaged GIF", "broken.gif", false, "broken.gif"},
                 {"unreadable still", "broken.png", false, "broken.png"},
                 {"cancelled at once", "in.gif", true, kUserCancel}};
    for (const auto& c : cases) {
        TRun run(TConvertMode::cmImageSerial);
        run.Gif("in.gif", 12);
        std::ofstream(run.Dir.File("broken.gif")) << "GIF89a not really";
        // The PNG signature followed by junk, so the still image cannot be decoded.
        std::ofstream(run.Dir.File("broken.png")) << "\x89PNG\r\n\x1a\n not really";
        // Both folder levels of the destination are new.
        run.Tasks = {MakeImageTask(run.Dir.File(c.Source), run.Dir.File("new/frames/"), 2)};
        std::vector<const TConvertFlagV*> pointers = {&run.Tasks[0]};
        TConvertThreadV worker(pointers, run.Config);
        // A cancel issued before Start still ends the run with only the error.
        if (c.CancelFirst)
            worker.Cancel();
        worker.Start();
        worker.WaitFor();
        EXPECT_EQ(run.Target->Sequence(), "E") << c.Name;
        EXPECT_NE(worker.ErrorText().find(c.Error), std::string::npos)
            << c.Name << ": " << worker.ErrorText();
        // The output folder was never created, since no file was written.
        EXPECT_FALSE(std::filesystem::exists(run.Dir.File("new"))) << c.Name;
    }
}

TEST(ConvertThreadV, CancelDuringAnImageTaskReportsUserCancelWithoutFinish) {
    TRun run(TConvertMode::cmImageSerial);
    run.Tasks = {MakeImageTask(run.Gif("a.gif", 12), run.Dir.File("out/"), 0)};
    TConvertThreadV* current = nullptr;
    run.Target->OnMessage = [&current](const TEngineMessage& message) {
        if (message.Msg == kMsgProgress && current)
            current->Cancel();
    };
    std::vector<const TConvertFlagV*> pointers = {&run.Tasks[0]};
    TConvertThreadV worker(pointers, run.Config);
    current = &worker;
    worker.Start();
    worker.WaitFor();
    // Unlike a video run, an image run that is cancelled posts no finish after the error.
    EXPECT_EQ(run.Target->Sequence(), "PE");
    EXPECT_EQ(Last(*run.Target).Text, "User Cancel");
}

TEST(ConvertThreadV, SynchronisedCallsRunOnTheWaitingMainThread) {
    SetSynchronizeWakeHook([] {}); // a main loop that only the wait serves
    TRun run(TConvertMode::cmVideo);
    run.Existing("a.mp4");
    run.Tasks = {MakeVideoTask(run.Gif("in.gif"), run.Dir.File("a.mp4"))};
    std::thread::id promptThread;
    // Records which thread the prompt runs on.
    run.Config.OnOverwritePrompt = [&promptThread](const std::string&) {
        promptThread = std::this_thread::get_id();
        return TOverwriteFlag::owOverwrite;
    };
    run.Execute();
    // Cleared so the hook does not affect later tests in the same process.
    SetSynchronizeWakeHook(nullptr);
    // The prompt ran on the test thread while it sat in WaitFor, so waiting is what serves the
    // synchronised calls.
    EXPECT_EQ(promptThread, std::this_thread::get_id());
    EXPECT_EQ(run.Target->Sequence(), "PSF");
}
