#pragma once
// Says when what the program handed the desktop to open (a converted file, a folder, an address, the user
// guide) could not be opened: the opener ends with a failure only after the program went on, so the
// program's loop gathers such endings and tells them together, in one message that names each item and
// what happened (no application opens it, or the application ended with an error). It waits while a
// batch runs (a batch's openings are told after it, once), while a modal window shows (so that the
// message never comes up behind one) and while an opener just started may still fail.
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/Launcher.h"
#include "platform/windows/WindowSystem.h"

class NotOpenedNotice : public platform::LoopPoller {
public:
    // waitWhile answers whether a batch runs; none: never.
    explicit NotOpenedNotice(std::function<bool()> waitWhile = {});
    void service() override;

private:
    void gather();
    void tell();

    std::function<bool()> waitWhile;
    std::vector<platform::ItemNotOpened> gathered;
};

// The sentence that tells why the item (as the opener was given it) was not opened, naming it.
std::u16string notOpenedSentence(const platform::ItemNotOpened& item);
