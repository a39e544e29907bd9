/*
 * Tests single-instance behaviour. A TInstanceLock holds a lock file that a second lock on the
 * same path cannot take until the first is destroyed. Both the lock and the socket sit in
 * XDG_RUNTIME_DIR. The last test starts the real program through ProgramRun. It checks that a
 * second interactive start signals the first and exits, while an unattended conversion runs beside
 * it.
 */
#include "ProgramRun.h"
#include "TestGif.h"
#include "shell/InstanceGuard.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace loopconv;

TEST(InstanceGuard, OneHolderAtATime) {
    testing_support::TTempDir dir;
    const std::string path = dir.File("MX_Loopcast_EXE.lock");
    auto first = std::make_unique<TInstanceLock>(path);
    TInstanceLock second(path);
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->Held());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.Held());
    // Destroying the first holder releases the lock.
    first.reset();
    EXPECT_TRUE(second.TryAcquire()) << "the lock goes with its holder";
}

TEST(InstanceGuard, LockAndSocketLiveInTheRuntimeFolder) {
    testing_support::TTempDir dir;
    // Set for the whole test process, so later tests in it see this folder too.
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(InstanceLockPath(), dir.File("MX_Loopcast_EXE.lock"));
    EXPECT_EQ(InstanceSocketPath(), dir.File("MX_Loopcast_EXE.socket"));
}

// Two real program instances: the second one signals the first and leaves at once.
TEST(InstanceGuard, ASecondInteractiveInstanceActivatesTheFirstAndExits) {
    testing_support::TTempDir home;
    // An explicit platform: the first instance keeps its (invisible) window open.
    const TProgramRun run{home.Path(), "offscreen"};
    const std::string log = UserDataFolder(run) + "Log.txt";

    TRunningProgram first(run, {});
    // Passing the program ends the wait early if it has already died.
    ASSERT_TRUE(WaitForFileText(log, "Start program", &first)) << ReadText(log);
    ASSERT_TRUE(first.Running());

    const TProgramResult second = RunLoopcast(run, {});
    EXPECT_EQ(second.ExitCode, 0) << second.Stderr;
    EXPECT_TRUE(WaitForFileText(log, "Activated by another instance", &first)) << ReadText(log);
    EXPECT_TRUE(first.Running()) << "the first instance goes on";

    // A command-line conversion is no second instance: it runs beside the first.
    const std::string gif = home.File("in.gif");
    testing_support::TTestGif picture{8, 8, {0x000000, 0xFFFFFF}, 0, {}};
    picture.Frames.push_back(testing_support::SolidFrame(0, 0, 8, 8, 1));
    testing_support::WriteTestGif(gif, picture);
    // A folder plus "png" asks for PNG frames rather than a video.
    const TProgramResult unattended = RunLoopcast(run, {gif, home.Path() + "frames", "png"});
    EXPECT_EQ(unattended.ExitCode, 0) << unattended.Stderr;
    // The interactive instance keeps running, so it is ended here.
    first.Kill();
}
