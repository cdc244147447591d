#include "app/requests/OpenRequestPoller.h"

#include "app/FailureReport.h"
#include "app/requests/DDEServer.h"
#include "app/windows/CMainWindow.h"
#include "platform/files/FileName.h"

void OpenRequestPoller::service() {
    if (server.fileDescriptor() < 0) return;
    server.serviceRequests();
    platform::Dialog* mainWindow = mainWindowHandle();
    platform::WindowSystem* system = platform::windowSystem();
    // Files that come while a modal window shows (a question, the About box, the preferences) are
    // answered at once and converted once it has closed, as files dropped during a batch wait for it;
    // meanwhile the server keeps them, within its bound.
    if (system == nullptr) return;
    if (std::string token; server.takeActivation(token)) {
        if (theMainWindow != nullptr && !system->modalDialogOpen()) theMainWindow->followPreferencesFile();
        system->presentWithActivationToken(mainWindow, token);
    }
    if (mainWindow == nullptr || system->modalDialogOpen()) return;
    for (const OpenBatch& batch : server.takeOpenBatches()) {
        platform::DroppedPaths paths;
        paths.reserve(batch.size());
        for (const std::u16string& path : batch) paths.push_back(platform::fileNameToBytes(path));
        system->postDrop(mainWindow, paths);
    }
}
