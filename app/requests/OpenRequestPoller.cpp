#include "app/requests/OpenRequestPoller.h"

#include "app/FailureReport.h"
#include "app/requests/DDEServer.h"
#include "app/windows/CMainWindow.h"
#include "platform/files/FileName.h"

namespace {

// The batch as the main window takes it: dropped at its paths, each file named as the later start was
// given it, and the server told once a batch has it.
HandedOverDrop dropOf(OpenBatch& batch, CDDEServer& server) {
    HandedOverDrop drop;
    drop.paths.reserve(batch.files.size());
    for (HandedFile& file : batch.files) {
        drop.paths.push_back(platform::fileNameToBytes(file.path));
        drop.givenNames.push_back(std::move(file.given));
    }
    drop.started = [&server, id = batch.id] { server.batchStarted(id); };
    return drop;
}

}  // namespace

void OpenRequestPoller::service() {
    if (!server.isRunning()) return;
    platform::WindowSystem* system = platform::windowSystem();
    // Files that come while a modal window shows (a question, the About box, the preferences) are
    // answered at once by the server's own thread and converted once it has closed, as files dropped
    // during a batch wait for it; meanwhile the server keeps them, within its bound.
    if (system == nullptr) return;
    platform::Dialog* mainWindow = mainWindowHandle();
    if (std::string token; server.takeActivation(token)) {
        if (theMainWindow != nullptr && !system->modalDialogOpen()) theMainWindow->followPreferencesFile();
        system->presentWithActivationToken(mainWindow, token);
    }
    if (mainWindow == nullptr || theMainWindow == nullptr || system->modalDialogOpen()) return;
    for (OpenBatch& batch : server.takeOpenBatches()) theMainWindow->dropHandedOverFiles(dropOf(batch, server));
}
