#pragma once
// A program that goes on after a batch (the main window's) gives back to the system what the batch's
// last file freed, once the batch has ended: the heap keeps freed memory for later use, and a window left
// open for hours would otherwise hold a large conversion's memory. A command-line run ends instead, which
// gives it all back at once.
#include <functional>

#include "platform/windows/WindowSystem.h"

class HeapReturnAfterBatch : public platform::LoopPoller {
public:
    // batchRunning answers whether a batch runs now.
    explicit HeapReturnAfterBatch(std::function<bool()> batchRunning);
    void service() override;

private:
    std::function<bool()> batchRunning;
    bool batchSeen = false;  // a batch ran since the heap was last given back
};
