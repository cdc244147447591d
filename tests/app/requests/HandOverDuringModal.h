#pragma once
// A later start hands a file over while the running program shows a modal window (the About box, the
// first-run question, the message that a file could not be opened): the running program answers it while the window is open, and converts the file
// once the window has closed. The app tests run it on the headless window system, the desktop tests on
// a real display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/conversion/NotOpenedNotice.h"
#include "app/requests/DDEServer.h"
#include "app/requests/FileHandOver.h"
#include "app/requests/OpenRequestPoller.h"
#include "platform/shell/Launcher.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnvironment.h"

namespace testsupport {

// The person in front of the modal window: once it shows, a later start hands the files over (on a
// thread of its own, as another process would); the window is closed with its button only when that
// start has its answer, and whether the file was converted meanwhile is noted.
class CloseOnceHandedOver : public platform::LoopPoller, public platform::WindowObserver {
public:
    CloseOnceHandedOver(std::string modalName, std::uint16_t closeButton, std::vector<std::string> files,
                        std::string output)
        : modalName(std::move(modalName)), closeButton(closeButton), files(std::move(files)), output(std::move(output)) {}
    ~CloseOnceHandedOver() {
        if (peer.joinable()) peer.join();
    }
    CloseOnceHandedOver(const CloseOnceHandedOver&) = delete;
    CloseOnceHandedOver& operator=(const CloseOnceHandedOver&) = delete;

    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        if (name != modalName || peer.joinable()) return;
        modal = dialog;
        peer = std::thread([this] {
            result = handOverFiles(files);
            answered = true;
        });
    }

    void service() override {
        if (modal == nullptr || closed) return;
        if (!answered) {
            // Nobody clicks yet: the headless dialog would take silence for its close box.
            platform::windowSystem()->postClick(modal, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return;
        }
        openWhenAnswered = platform::windowSystem()->modalDialogOpen();
        convertedWhileOpen = std::filesystem::exists(output);
        platform::windowSystem()->postClick(modal, closeButton);
        closed = true;
    }

    std::string modalName;
    std::uint16_t closeButton;
    std::vector<std::string> files;
    std::string output;
    platform::Dialog* modal = nullptr;
    std::thread peer;
    std::atomic<bool> answered{false};
    HandOverResult result;
    bool closed = false;
    bool openWhenAnswered = false;
    bool convertedWhileOpen = false;
};

// The running program's service in a private runtime folder, serviced through the window system.
class RunningService {
public:
    explicit RunningService(const TemporaryFolder& folder)
        : runtime(makeRuntime(folder)), variable("XDG_RUNTIME_DIR", runtime.c_str()) {
        started = server.start();
        platform::windowSystem()->addPoller(&poller);
    }
    ~RunningService() {
        platform::windowSystem()->removePoller(&poller);
        server.stop();
    }
    RunningService(const RunningService&) = delete;
    RunningService& operator=(const RunningService&) = delete;

    bool started = false;

private:
    static std::string makeRuntime(const TemporaryFolder& folder) {
        const std::string path = folder.file("runtime");
        std::filesystem::create_directories(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    std::string runtime;
    ScopedEnvironment variable;
    CDDEServer server{nullptr};
    OpenRequestPoller poller{server};
};

inline void expectHandedOverWhileOpenAndConvertedAfter(const CloseOnceHandedOver& person) {
    EXPECT_TRUE(person.closed) << person.modalName << " never showed, or the later start never got its answer";
    EXPECT_EQ(person.result.handedOver, 1) << "the later start converted the file itself";
    EXPECT_TRUE(person.result.left.empty());
    EXPECT_TRUE(person.openWhenAnswered) << "answered only after " << person.modalName << " had closed";
    EXPECT_FALSE(person.convertedWhileOpen) << "a batch ran inside " << person.modalName;
    EXPECT_TRUE(std::filesystem::exists(person.output)) << "not converted once " << person.modalName << " closed";
}

// The About box, opened from the main window's Help menu.
inline void runHandOverDuringAboutBox() {
    MainWindowSession session;
    RunningService service(session.folder);
    ASSERT_TRUE(service.started);
    session.open();
    CloseOnceHandedOver person("AboutWindow", 5307, {session.document("handed.xml")}, session.folder.file("handed.rtf"));
    platform::WindowSystem* system = platform::windowSystem();
    system->setObserver(&person);
    system->addPoller(&person);
    system->postCommand(session.dialog(), mainwindow::kAbout);
    EXPECT_TRUE(pumpUntil([&] { return std::filesystem::exists(person.output); }));
    system->removePoller(&person);
    system->setObserver(nullptr);
    expectHandedOverWhileOpenAndConvertedAfter(person);
}

// The first start's question whether to take the tour, shown before the main window exists; answered No.
inline void runHandOverDuringFirstRunQuestion() {
    MainWindowSession session;
    RunningService service(session.folder);
    ASSERT_TRUE(service.started);
    CloseOnceHandedOver person("MessageWindow", 6204, {session.document("handed.xml")}, session.folder.file("handed.rtf"));
    platform::WindowSystem* system = platform::windowSystem();
    system->setObserver(&person);
    system->addPoller(&person);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    runProgramWindows(session.program, [&] {
        return std::filesystem::exists(person.output) || std::chrono::steady_clock::now() > deadline;
    });
    system->removePoller(&person);
    system->setObserver(nullptr);
    expectHandedOverWhileOpenAndConvertedAfter(person);
}

// The message that a converted file could not be opened, told by the program's loop: the later start is
// answered while it shows, at once, and its file converts once it has closed.
inline void runHandOverDuringNotOpenedMessage() {
    MainWindowSession session;
    RunningService service(session.folder);
    ASSERT_TRUE(service.started);
    session.open();
    const std::string opener = session.folder.file("failing-opener");
    ASSERT_TRUE(writeBytes(opener, "#!/bin/sh\nexit 3\n"));
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    platform::setDesktopOpenerForTesting(opener);
    const std::string report = session.document("report.rtf");
    ASSERT_EQ(platform::openWithDesktop(platform::NativePath::fromNarrow(report)), 0);
    platform::waitForLaunchedPrograms();
    platform::setDesktopOpenerForTesting("");
    NotOpenedNotice notice;
    CloseOnceHandedOver person("MessageWindow", 6203, {session.document("handed.xml")}, session.folder.file("handed.rtf"));
    platform::WindowSystem* system = platform::windowSystem();
    system->setObserver(&person);
    system->addPoller(&person);
    system->addPoller(&notice);
    EXPECT_TRUE(pumpUntil([&] { return std::filesystem::exists(person.output); }));
    system->removePoller(&notice);
    system->removePoller(&person);
    system->setObserver(nullptr);
    expectHandedOverWhileOpenAndConvertedAfter(person);
}

}  // namespace testsupport
