#include "platform/windows/WindowSystem.h"

#include <algorithm>

#include "platform/process/Clock.h"
#include "platform/process/StopWatchdog.h"

namespace platform {
namespace {
WindowSystem* gWindowSystem = nullptr;
}

WindowSystem* windowSystem() {
    return gWindowSystem;
}

IconName iconNamed(const std::string& name) {
    if (name == "question") return IconName::question;
    if (name == "stop") return IconName::stop;
    if (name == "information") return IconName::information;
    if (name == "warning") return IconName::warning;
    if (name == "program") return IconName::program;
    return IconName::none;
}

void WindowSystem::addPoller(LoopPoller* poller) {
    if (poller != nullptr) pollers.push_back(poller);
}

void WindowSystem::removePoller(LoopPoller* poller) {
    std::erase(pollers, poller);
}

// A poller that shows a window (a message it tells) is not serviced again inside that window's loop,
// but the others are: a later start's files are still answered while it shows.
void WindowSystem::servicePollers() {
    for (LoopPoller* poller : std::vector<LoopPoller*>(pollers)) {
        if (std::ranges::find(inService, poller) != inService.end()) continue;
        if (std::ranges::find(pollers, poller) == pollers.end()) continue;  // removed by an earlier one
        inService.push_back(poller);
        poller->service();
        std::erase(inService, poller);
    }
}

bool WindowSystem::endRequested() const {
    if (endRequest == nullptr || !endRequest()) return false;
    noteStopHeard();
    return true;
}

WindowSystem::ModalScope::ModalScope(WindowSystem& system) : system(system) {
    if (system.modalDepth++ == 0) shownAt = millisecondClock();
}

WindowSystem::ModalScope::~ModalScope() {
    if (--system.modalDepth == 0) addPersonWait(millisecondClock() - shownAt);
}

void setWindowSystem(WindowSystem* system) {
    gWindowSystem = system;
}

}  // namespace platform
