#include "vidpak/FFLogger.h"
#include "vidpak/VidpakLock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace loopconv;

namespace {

TEST(FFLogger, FoldsFFmpegLevelsIntoErrorWarningInfoAndVerbose) {
    // AV_LOG_PANIC, FATAL, ERROR, WARNING, INFO, VERBOSE, DEBUG, TRACE
    const std::pair<int, int> cases[] = {{0, 0},  {8, 0},  {16, 0}, {24, 1},
                                         {32, 2}, {40, 3}, {48, 4}, {56, 5}};
    for (const auto& [avLevel, level] : cases)
        EXPECT_EQ(FFLogLevel(avLevel), level) << avLevel;
}

TEST(FFLogger, IsInstalledOnceAndClearedHandlersStaySilent) {
    TFFLogger& logger = FFLoggerNeeded();
    EXPECT_EQ(&FFLoggerNeeded(), &logger);
    EXPECT_EQ(FF_Logger(), &logger);
    int calls = 0;
    logger.OnLog = [&](TFFLogger& sender, uint64_t, int level, const std::string& text) {
        EXPECT_EQ(&sender, &logger);
        EXPECT_EQ(level, 1);
        EXPECT_EQ(text, "line");
        ++calls;
    };
    EXPECT_TRUE(static_cast<bool>(logger.OnLog));
    logger.Dispatch(7, 1, "line");
    logger.OnLog = nullptr;
    logger.Dispatch(7, 1, "line");
    EXPECT_EQ(calls, 1);
}

TEST(FFLogger, AThrowingHandlerDoesNotEscapeIntoFFmpeg) {
    TFFLogger& logger = FFLoggerNeeded();
    logger.OnLog = [](TFFLogger&, uint64_t, int, const std::string&) {
        throw std::runtime_error("handler failed");
    };
    EXPECT_NO_THROW(logger.Dispatch(1, 0, "text"));
    logger.OnLog = nullptr;
}

TEST(VidpakLock, IsReentrantAndReleasedByItsOwner) {
    FF_Lock_Vidpak();
    FF_Lock_Vidpak();
    FF_Unlock_Vidpak();
    FF_Unlock_Vidpak();
    bool taken = false;
    std::thread other([&] {
        TVidpakLockGuard guard;
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken);
}

} // namespace
