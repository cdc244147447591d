#pragma once
// Says when the desktop could not open what the program handed it (a converted file, a folder, an
// address, the user guide): its opener ends with a failure only after the program went on, so the
// program's loop looks for such endings and tells each in one message naming what was not opened.
// Waits while a modal window shows, so that the message never comes up behind one.
#include "platform/windows/WindowSystem.h"

class NotOpenedNotice : public platform::LoopPoller {
public:
    void service() override;
};
