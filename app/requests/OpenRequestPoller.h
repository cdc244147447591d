#pragma once
// Brings the files that later starts of the program hand over (CDDEServer, which answers them on its own
// thread) into the running program: each turn of the event loop drops each finished batch (the files of
// one start) on the main window (CMainWindow::dropHandedOverFiles), so it converts as if a person had dropped those files at once: one
// batch with one summary, queued after a batch that is running, and held while a modal window shows,
// until it has closed.
//
// A later start without files asks for the main window instead: it comes forward with that start's
// activation token, with a modal window that shows still above it, after the preferences file was
// read again where another run changed it (not while a modal window, the preferences perhaps, shows).
#include "platform/windows/WindowSystem.h"

class CDDEServer;

class OpenRequestPoller : public platform::LoopPoller {
public:
    explicit OpenRequestPoller(CDDEServer& server) : server(server) {}
    void service() override;

private:
    CDDEServer& server;
};
