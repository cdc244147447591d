#pragma once
// A clock that calls its function every interval from whichever loop of the toolkit runs, including a
// loop entered from inside one of its own calls. GLib never dispatches a source again while that source's
// callback runs, so a plain repeating timer stops for as long as one of its calls waits in a modal
// window's loop (a poller telling a message). Each tick here arms the next on a fresh source before it
// calls, so the ticks go on inside that loop. The function guards itself against being entered again
// where that matters (the window system skips a poller already in service).
#include <chrono>
#include <functional>

namespace platform::desktop {

class NestableTicker {
public:
    NestableTicker(std::chrono::milliseconds interval, std::function<void()> tick);
    ~NestableTicker();
    NestableTicker(const NestableTicker&) = delete;
    NestableTicker& operator=(const NestableTicker&) = delete;

private:
    static int onTick(void* ticker);
    void arm();

    std::chrono::milliseconds interval;
    std::function<void()> tick;
    unsigned int armed = 0;  // the source of the next tick
};

}  // namespace platform::desktop
