/*
 * Chains one-shot GLib timeouts, each tick arming its successor before it calls the function, so
 * that a source is pending while the function runs.
 */
#include "platform/desktop/NestableTicker.h"

#include <glib.h>

#include <utility>

namespace platform::desktop {

NestableTicker::NestableTicker(std::chrono::milliseconds interval, std::function<void()> tick)
    : interval(interval), tick(std::move(tick)) {
    arm();
}

NestableTicker::~NestableTicker() {
    // The pending source holds a bare pointer to this object and must not outlive it.
    if (armed != 0) g_source_remove(armed);
}

void NestableTicker::arm() {
    armed = g_timeout_add(static_cast<guint>(interval.count()), &NestableTicker::onTick, this);
}

int NestableTicker::onTick(void* ticker) {
    auto* self = static_cast<NestableTicker*>(ticker);
    self->arm();
    self->tick();
    // The next tick is armed already; this source has served.
    return G_SOURCE_REMOVE;
}

}  // namespace platform::desktop
