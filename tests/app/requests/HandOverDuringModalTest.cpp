// Files handed over while a modal window shows, on the headless window system: its modal loop serves
// the later start, and the file waits for the window to close.
#include <gtest/gtest.h>

#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/requests/HandOverDuringModal.h"

namespace {

class HandOverDuringModalTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setWindowSystem(&windows); }
    void TearDown() override {
        windows.setObserver(nullptr);
        platform::setWindowSystem(nullptr);
    }

    platform::HeadlessWindowSystem windows;
};

TEST_F(HandOverDuringModalTest, AboutBox) {
    testsupport::runHandOverDuringAboutBox();
}

TEST_F(HandOverDuringModalTest, FirstRunQuestion) {
    testsupport::runHandOverDuringFirstRunQuestion();
}

}  // namespace
