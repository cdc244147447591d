// Files handed over while a modal window shows, on the headless window system: its modal loop serves
// the later start, and the file waits for the window to close.
#include <gtest/gtest.h>

#include "tests/app/requests/HandOverDuringModal.h"
#include "tests/app/requests/HeadlessWindowsInUse.h"

namespace {

class HandOverDuringModalTest : public ::testing::Test {
protected:
    testsupport::HeadlessWindowsInUse windows;
};

TEST_F(HandOverDuringModalTest, AboutBox) {
    testsupport::runHandOverDuringAboutBox();
}

TEST_F(HandOverDuringModalTest, FirstRunQuestion) {
    testsupport::runHandOverDuringFirstRunQuestion();
}

TEST_F(HandOverDuringModalTest, MessageThatAFileCouldNotBeOpened) {
    testsupport::runHandOverDuringNotOpenedMessage();
}

}  // namespace
