/*
 * Checks how files to add reach the program. FilesToAdd takes the paths after a leading "--add". A
 * second instance hands its paths to a listening TInstanceServer over a local socket. The server
 * reports through two callbacks: one counts activations and one receives the file list. They fire
 * only while the Qt event loop runs, so the second test pumps events until the count changes.
 */
#include "TestGif.h"
#include "shell/CommandLine.h"
#include "shell/InstanceGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace loopconv;

TEST(AddFiles, TheDesktopEntrysFormIsANormalStartWithFilesToAdd) {
    testing_support::TTempDir dir;
    const std::string gif = dir.File("a.gif");
    testing_support::WriteBytes(gif, {'G', 'I', 'F'});
    const std::vector<std::string> args{"--add", gif, dir.File("b c.png")};
    EXPECT_FALSE(ParseCommandLine(args).CmdLineMode);
    EXPECT_EQ(FilesToAdd(args), std::vector<std::string>({gif, dir.File("b c.png")}));
    // A bare "--add" with no paths gives an empty list.
    EXPECT_TRUE(FilesToAdd({"--add"}).empty());
    EXPECT_TRUE(FilesToAdd({gif, "out.mp4"}).empty()) << "a file first is an unattended run";
}

TEST(AddFiles, ASecondInstanceHandsItsFilesToTheRunningOne) {
    // Static because QCoreApplication keeps referring to argc and argv for its whole life, which
    // outlasts this test.
    static int argc = 1;
    static char name[] = "test_app_shell";
    static char* argv[] = {name, nullptr};
    // Created at most once per process, since another test may have made it already.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
    testing_support::TTempDir dir;
    const std::string socket = dir.File("instance.socket");
    std::vector<std::string> received;
    int activations = 0;
    TInstanceServer server(
        socket, [&activations] { ++activations; },
        [&received](const std::vector<std::string>& files) { received = files; });
    ASSERT_TRUE(server.Listen());

    // A space, non-ASCII UTF-8 bytes and a newline, so a list split on spaces or newlines would
    // fail the check below.
    const std::vector<std::string> files{"/tmp/a b.gif", "/tmp/\xC3\xA9t\xC3\xA9\n.png"};
    ASSERT_TRUE(SignalRunningInstance(socket, files));
    QElapsedTimer waited;
    waited.start();
    // Polls in 50 ms slices for at most 5 s, so a message that never arrives fails the checks
    // below instead of hanging the test.
    while (activations == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(received, files) << "any character of a path arrives";

    received.clear();
    // Sent without files: the running instance is still activated, and the cleared list shows that
    // no paths came.
    ASSERT_TRUE(SignalRunningInstance(socket));
    waited.restart();
    while (activations == 1 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations, 2);
    EXPECT_TRUE(received.empty()) << "a plain start adds nothing";
}
