#include "app/requests/OpenRequestPoller.h"

#include "app/FailureReport.h"
#include "app/requests/DDEServer.h"
#include "platform/files/FileName.h"

void OpenRequestPoller::service() {
    if (server.fileDescriptor() < 0) return;
    server.serviceRequests();
    platform::Dialog* mainWindow = mainWindowHandle();
    platform::WindowSystem* system = platform::windowSystem();
    // Files that come while a modal window shows (a question, the About box, the preferences) are
    // answered at once and converted once it has closed, as files dropped during a batch wait for it;
    // meanwhile the server keeps them, within its bound.
    if (mainWindow == nullptr || system == nullptr || system->modalDialogOpen()) return;
    for (const OpenBatch& batch : server.takeOpenBatches()) {
        platform::DroppedPaths paths;
        paths.reserve(batch.size());
        for (const std::u16string& path : batch) paths.push_back(platform::fileNameToBytes(path));
        system->postDrop(mainWindow, paths);
    }
}
