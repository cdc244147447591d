#pragma once
// The headless window system, the program's windows for as long as it lives: a test holds one so that it
// runs on windows of its own and leaves neither them nor an observer behind.
#include "platform/windows/HeadlessWindowSystem.h"

namespace testsupport {

class HeadlessWindowsInUse : public platform::HeadlessWindowSystem {
public:
    HeadlessWindowsInUse() { platform::setWindowSystem(this); }
    ~HeadlessWindowsInUse() override {
        setObserver(nullptr);
        platform::setWindowSystem(nullptr);
    }
    HeadlessWindowsInUse(const HeadlessWindowsInUse&) = delete;
    HeadlessWindowsInUse& operator=(const HeadlessWindowsInUse&) = delete;
};

}  // namespace testsupport
