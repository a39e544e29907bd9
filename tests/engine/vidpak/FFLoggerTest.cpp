/*
 * Checks how the engine routes FFmpeg's av_log output. A thread's lines go to the handler of its
 * innermost TFFLogScope. Lines logged with a context registered through TFFLogContextRoute reach
 * the scope of the thread that registered it. Everything else falls through to the callback handed
 * to FFLoggerNeeded. TLines records handler output as "level text" under a mutex, and HostCallback
 * plays the host program's callback. The fixture installs HostCallback before each test and
 * restores FFmpeg's default callback afterwards. The file also checks level folding and the Vidpak
 * lock.
 */
#include "vidpak/FFLogger.h"
#include "vidpak/VidpakLock.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace loopconv;

namespace {

// Stands in for an FFmpeg context: its first member is the AVClass pointer av_log reads.
struct TFakeContext {
    const AVClass* Class;
};
// Built once by a lambda so fields can be set by name; av_default_item_name returns class_name,
// which is why the prefix reads "fake".
const AVClass kFakeClass = [] {
    AVClass avClass{};
    avClass.class_name = "fake";
    avClass.item_name = av_default_item_name;
    avClass.version = LIBAVUTIL_VERSION_INT;
    return avClass;
}();

// FFmpeg's "[name @ address] " in front of a context's line.
std::string Prefix(const void* context) {
    char text[64];
    std::snprintf(text, sizeof text, "[fake @ %p] ", context);
    return text;
}

class TLines {
public:
    // The handler captures this, so the TLines must outlive every scope using it; the uint64_t
    // argument is ignored, and the lock is needed because an encoder thread may call it.
    TFFLogHandler Handler() {
        return [this](uint64_t, int level, const std::string& text) {
            std::lock_guard guard(FLock);
            FLines.push_back(std::to_string(level) + " " + text);
        };
    }
    std::vector<std::string> Take() {
        std::lock_guard guard(FLock);
        return std::move(FLines);
    }

private:
    std::mutex FLock;
    std::vector<std::string> FLines;
};

// What a host program had installed before the engine.
std::mutex GHostLock;
std::vector<std::string> GHostLines;
// Unlike the handlers, this gets FFmpeg's raw format text, so expected host lines keep their
// trailing newline; anything over 255 characters is cut off.
void HostCallback(void*, int, const char* fmt, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, fmt, args);
    std::lock_guard guard(GHostLock);
    GHostLines.emplace_back(text);
}
std::vector<std::string> TakeHostLines() {
    std::lock_guard guard(GHostLock);
    return std::move(GHostLines);
}

class TFFLoggerTest : public testing::Test {
protected:
    void SetUp() override {
        // Lines outside any scope should land in HostCallback; draining right after throws away
        // anything logged before the test starts.
        FFLoggerNeeded(HostCallback);
        TakeHostLines();
    }
    // Restores FFmpeg's own callback so later tests in the run don't keep feeding GHostLines.
    void TearDown() override { FFLoggerNeeded(av_log_default_callback); }
};

// Panic, fatal and error all fold to 0, then warning 1, info 2, verbose 3, debug 4, trace 5.
TEST(FFLogger, FoldsFFmpegLevelsIntoErrorWarningInfoAndVerbose) {
    // AV_LOG_PANIC, FATAL, ERROR, WARNING, INFO, VERBOSE, DEBUG, TRACE
    const std::pair<int, int> cases[] = {{0, 0},  {8, 0},  {16, 0}, {24, 1},
                                         {32, 2}, {40, 3}, {48, 4}, {56, 5}};
    for (const auto& [avLevel, level] : cases)
        EXPECT_EQ(FFLogLevel(avLevel), level) << avLevel;
}

// "joined " and "in parts\n" arrive as one line without its newline, so the handler sees whole
// lines; "before" and "after" fall outside both scopes and go to the host.
TEST_F(TFFLoggerTest, AThreadsLinesGoToItsInnermostScopeAndOthersToTheHost) {
    TLines outer;
    TLines inner;
    av_log(nullptr, AV_LOG_ERROR, "before\n");
    {
        TFFLogScope outerScope(outer.Handler());
        av_log(nullptr, AV_LOG_WARNING, "joined ");
        av_log(nullptr, AV_LOG_WARNING, "in parts\n");
        {
            TFFLogScope innerScope(inner.Handler());
            av_log(nullptr, AV_LOG_ERROR, "inner\n");
        }
        av_log(nullptr, AV_LOG_INFO, "outer again\n");
        // Above FFmpeg's level: not even formatted.
        av_log(nullptr, AV_LOG_DEBUG, "too verbose\n");
    }
    av_log(nullptr, AV_LOG_ERROR, "after\n");
    EXPECT_EQ(outer.Take(), (std::vector<std::string>{"1 joined in parts", "2 outer again"}));
    EXPECT_EQ(inner.Take(), (std::vector<std::string>{"0 inner"}));
    EXPECT_EQ(TakeHostLines(), (std::vector<std::string>{"before\n", "after\n"}));
}

// Encoder threads log with their codec context; two jobs at once each get their own lines.
TEST_F(TFFLoggerTest, AContextsLinesReachItsOwnerFromAnyThread) {
    TFakeContext first{&kFakeClass};
    TFakeContext second{&kFakeClass};
    TLines firstLines;
    TLines secondLines;
    // routed counts owners whose route is registered; logged keeps each owner inside its scope
    // until the encoder thread is done, since both objects go away when the lambda returns.
    std::atomic<int> routed{0};
    std::atomic<bool> logged{false};
    const auto owner = [&](TFakeContext& context, TLines& lines) {
        TFFLogScope scope(lines.Handler());
        TFFLogContextRoute route(&context);
        ++routed;
        while (!logged)
            std::this_thread::yield();
    };
    std::thread firstOwner(owner, std::ref(first), std::ref(firstLines));
    std::thread secondOwner(owner, std::ref(second), std::ref(secondLines));
    while (routed < 2)
        std::this_thread::yield();
    // This thread has no scope of its own, so only the context routes can deliver its lines, each
    // carrying FFmpeg's "[fake @ address] " prefix.
    std::thread encoderThread([&] {
        av_log(&second, AV_LOG_WARNING, "for the second\n");
        av_log(&first, AV_LOG_ERROR, "for the first\n");
    });
    encoderThread.join();
    logged = true;
    firstOwner.join();
    secondOwner.join();
    // Both owners have joined and their routes are gone, so this line reaches the host as bare
    // format text without the prefix.
    av_log(&first, AV_LOG_ERROR, "route gone\n");
    EXPECT_EQ(firstLines.Take(),
              (std::vector<std::string>{"0 " + Prefix(&first) + "for the first"}));
    EXPECT_EQ(secondLines.Take(),
              (std::vector<std::string>{"1 " + Prefix(&second) + "for the second"}));
    EXPECT_EQ(TakeHostLines(), (std::vector<std::string>{"route gone\n"}));
}

TEST_F(TFFLoggerTest, AThrowingHandlerDoesNotEscapeIntoFFmpeg) {
    TFFLogScope scope(
        [](uint64_t, int, const std::string&) { throw std::runtime_error("handler failed"); });
    // The throw has to be caught before control returns into FFmpeg's C code.
    EXPECT_NO_THROW(av_log(nullptr, AV_LOG_ERROR, "text\n"));
}

// Two locks and one unlock leave the lock held once; the other thread's guard must wait until the
// final unlock, and the 50 ms sleep gives it time to wrongly get in.
TEST(VidpakLock, IsReentrantAndKeepsOtherThreadsOutUntilReleased) {
    FF_Lock_Vidpak();
    FF_Lock_Vidpak();
    FF_Unlock_Vidpak();
    std::atomic<bool> taken{false};
    std::thread other([&] {
        TVidpakLockGuard guard;
        taken = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken) << "entered while this thread still held the lock";
    FF_Unlock_Vidpak();
    other.join();
    EXPECT_TRUE(taken);
}

} // namespace
