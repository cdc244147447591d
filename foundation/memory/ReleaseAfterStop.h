#pragma once
// Freeing what a large conversion built walks all of it: the tree of a document of a few hundred
// megabytes, or a million gathered cells, takes up to seconds, which would hold up the end of a
// conversion that Stop or a signal ended.
//
// releaseAfterStop frees what it is given at once (by dropping the last owner), unless a stop is underway:
// - when a signal asked the program to end, it is left for the operating system, which takes the whole
//   address space back at once when the program ends a moment later;
// - when Stop ended the conversion and the program ends with its batch (files given to it to convert: a
//   stopped file ends the batch), it is left to the operating system as well;
// - when Stop ended the conversion and the program goes on (its main window), it is freed on a thread of
//   its own, so the window is not kept waiting; the program waits for such a thread before it ends.
// What is left is kept reachable, so that a leak checker does not report it.
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// Takes the last owner of what is held (null is allowed); stopped tells that Stop ended its work.
void releaseAfterStop(std::shared_ptr<void> held, bool stopped);
// Moves what owned holds (a container, a unique_ptr) into releaseAfterStop; when memory for that runs
// short, owned keeps it and frees it as it always would.
template <typename Owned>
void releaseMovedAfterStop(Owned& owned, bool stopped) {
    if constexpr (requires { owned == nullptr; }) {
        if (owned == nullptr) return;
    }
    std::shared_ptr<void> held;
    try {
        held = std::make_shared<std::decay_t<Owned>>(std::move(owned));
    } catch (const std::bad_alloc&) {
        return;
    }
    releaseAfterStop(std::move(held), stopped);
}
// Whether the failure a catch block handles is Stop (CFail kStopQuietly); false outside one.
bool failureBeingHandledIsStop();
// For a run that ends the program when its batch ends.
void leaveStoppedWorkToProgramEnd();
// Waits until everything handed to a thread of its own is freed (the program's end does so too).
void waitForBackgroundReleases();
