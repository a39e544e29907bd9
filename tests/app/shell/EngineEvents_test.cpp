/*
 * Tests that TQtNotifyTarget turns engine messages, posted from any thread, into TEngineEvent
 * objects queued for a Qt receiver. Each event is tagged with the target's run number, and a
 * detached target drops its messages. TReceiver records each such event. Nothing is delivered
 * until the test flushes posted events on its own thread.
 */
#include "shell/EngineEvents.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace loopconv;

namespace {

class TReceiver : public QObject {
public:
    // Run number and message of each received event, in delivery order.
    std::vector<std::pair<int, TEngineMessage>> Received;

protected:
    void customEvent(QEvent* event) override {
        // Custom events of any other type are ignored.
        if (event->type() == TEngineEvent::EventType()) {
            const auto* engineEvent = static_cast<TEngineEvent*>(event);
            Received.emplace_back(engineEvent->RunNumber, engineEvent->Message);
        }
    }
};

QCoreApplication& QtApp() {
    static int argc = 1;
    static char name[] = "test_app_shell";
    static char* argv[] = {name, nullptr};
    // Reuses an application another test created, since a process holds only one.
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    return *app;
}

} // namespace

TEST(EngineEvents, WorkerMessagesArriveAsEventsOfTheirRun) {
    QtApp();
    TReceiver receiver;
    auto target = std::make_shared<TQtNotifyTarget>(&receiver, 7);
    std::thread worker([&] {
        target->PostEngineMessage({0x17EE, 0x00030001, 42, ""});
        target->PostEngineMessage({0x17ED, 0, 1, "disk full"});
    });
    worker.join();
    EXPECT_TRUE(receiver.Received.empty()) << "posted, not sent";
    // Delivers the queued events to the receiver here, in the order they were posted.
    QCoreApplication::sendPostedEvents(&receiver);

    ASSERT_EQ(receiver.Received.size(), 2u);
    EXPECT_EQ(receiver.Received[0].first, 7);
    EXPECT_EQ(receiver.Received[0].second.Msg, 0x17EEu);
    EXPECT_EQ(receiver.Received[0].second.WParam, 0x00030001);
    EXPECT_EQ(receiver.Received[0].second.LParam, 42);
    EXPECT_EQ(receiver.Received[1].second.Text, "disk full");
}

TEST(EngineEvents, ADetachedTargetPostsNothing) {
    QtApp();
    TReceiver receiver;
    TQtNotifyTarget target(&receiver, 1);
    // Detached before posting, so the flush below must deliver nothing.
    target.Detach();
    target.PostEngineMessage({0x17EF, 1, 0, ""});
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_TRUE(receiver.Received.empty());
}
