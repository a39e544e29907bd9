// Stop and exceptions from the progress event: the merge ends early, reports no error and leaves
// no file behind.

#include "AudioVideoMergeFixture.h"
#include "loopconv/EngineError.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace loopconv;
using namespace merge_test;

namespace {

// A merge that should end early: the folder must look as before and out.mp4 still hold "old".
class AudioVideoMergeStop : public testing::Test {
protected:
    void SetUp() override {
        // Scene is a member and is built before SetUp, so its files already exist when the
        // snapshot is taken.
        Scene.Fill(Merge.Options());
        FilesBefore = FolderFiles(Scene.Dir.Path());
        // Errors are recorded because a stopped merge must report none.
        Merge.Options().OnError = [this](const std::string& text) { Errors.push_back(text); };
    }
    void ExpectNothingLeft() {
        EXPECT_TRUE(Errors.empty()) << testing::PrintToString(Errors);
        EXPECT_EQ(FolderFiles(Scene.Dir.Path()), FilesBefore);
        EXPECT_EQ(testing_support::ReadBytes(Scene.Output), (std::vector<uint8_t>{'o', 'l', 'd'}));
    }

    TMergeScene Scene;
    TAudioVideoMerge Merge;
    std::vector<std::string> FilesBefore;
    std::vector<std::string> Errors;
};

// Stop is called inside the callback at the first report of 10% or more. StartMerge must return
// false, and no report may reach 100.
TEST_F(AudioVideoMergeStop, StopFromTheProgressEventEndsTheMergeWithoutAnError) {
    int lastPercent = -1;
    Merge.Options().OnProgress = [&](uint8_t percent) {
        lastPercent = percent;
        if (percent >= 10)
            Merge.Stop();
    };
    EXPECT_FALSE(Merge.StartMerge());
    EXPECT_LT(lastPercent, 100);
    ExpectNothingLeft();
}

TEST_F(AudioVideoMergeStop, StopFromAnotherThreadEndsTheMerge) {
    std::promise<void> halfway;
    std::promise<void> stopped;
    bool signalled = false;
    // Holds the merge thread at 10% until the main thread has called Stop, so the stop lands in
    // the middle of the run. The signalled flag keeps later reports from setting the promises a
    // second time.
    Merge.Options().OnProgress = [&](uint8_t percent) {
        if (percent < 10 || signalled)
            return;
        signalled = true;
        halfway.set_value();
        stopped.get_future().wait();
    };
    bool result = true;
    std::thread worker([&] { result = Merge.StartMerge(); });
    halfway.get_future().wait();
    Merge.Stop();
    stopped.set_value();
    worker.join();
    EXPECT_FALSE(result);
    ExpectNothingLeft();
}

// An exception thrown from the callback must leave StartMerge carrying the same message, and the
// folder and out.mp4 must still be as before.
TEST_F(AudioVideoMergeStop, ExceptionFromTheProgressEventLeavesUnchanged) {
    Merge.Options().OnProgress = [](uint8_t percent) {
        if (percent >= 10)
            throw EConvertError(kUserCancel);
    };
    try {
        Merge.StartMerge();
        ADD_FAILURE() << "the cancel did not come through";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), kUserCancel);
    }
    ExpectNothingLeft();
}

} // namespace
