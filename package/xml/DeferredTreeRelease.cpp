#include "package/xml/DeferredTreeRelease.h"

#include <system_error>
#include <utility>

#include "foundation/memory/ThreadMemoryBudget.h"
#include "package/xml/XmlPieceParses.h"

std::unique_ptr<DeferredTreeRelease> DeferredTreeRelease::start(xmlDoc* document) {
    if (document == nullptr || document->ids != nullptr || document->refs != nullptr || xmlPieceParseThreads() < 2)
        return nullptr;
    std::unique_ptr<DeferredTreeRelease> release(new DeferredTreeRelease(document));
    try {
        release->thread = std::thread(&DeferredTreeRelease::freeWhatComes, release.get(), conversionBudgetOfThisThread());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return release;
}

DeferredTreeRelease::DeferredTreeRelease(xmlDoc* document) : document(document) {
    waiting.reserve(kMostWaiting);
}

DeferredTreeRelease::~DeferredTreeRelease() {
    {
        const std::lock_guard lock(mutex);
        ending = true;
    }
    changed.notify_all();
    // The thread frees what still waits before it ends.
    if (thread.joinable()) thread.join();
}

bool DeferredTreeRelease::take(xmlNode* element) {
    if (element == nullptr || element->doc != document) return false;
    xmlUnlinkNode(element);
    std::unique_lock lock(mutex);
    if (waiting.size() >= kMostWaiting) waitFor([this] { return waiting.size() < kMostWaiting; }, lock);
    waiting.push_back(element);
    // The freeing thread is woken for a batch, not for each element: a wake for each cost the walk more in
    // switches between the threads than the freeing they spared it.
    const bool wake = freerAsleep && waiting.size() >= kWakingBatch;
    lock.unlock();
    if (wake) changed.notify_all();
    return true;
}

void DeferredTreeRelease::settle() {
    std::unique_lock lock(mutex);
    if (!waiting.empty() && freerAsleep) changed.notify_all();
    waitFor([this] { return waiting.empty() && !freeing; }, lock);
}

template <typename Done>
void DeferredTreeRelease::waitFor(Done done, std::unique_lock<std::mutex>& lock) {
    takerWaits = true;
    changed.wait(lock, done);
    takerWaits = false;
}

void DeferredTreeRelease::freeWhatComes(std::shared_ptr<ConversionMemoryBudget> budget) {
    // What the elements took was counted against the conversion's budget: their freeing gives it back there.
    const AdoptedMemoryBudget adopted(std::move(budget));
    std::vector<xmlNode*> batch;
    batch.reserve(kMostWaiting);
    std::unique_lock lock(mutex);
    for (;;) {
        freerAsleep = true;
        changed.wait(lock, [this] { return ending || !waiting.empty(); });
        freerAsleep = false;
        if (waiting.empty()) return;
        batch.swap(waiting);
        freeing = true;
        // A walk waiting for room may go on.
        if (takerWaits) changed.notify_all();
        lock.unlock();
        for (xmlNode* element : batch) xmlFreeNode(element);
        batch.clear();
        lock.lock();
        freeing = false;
        if (takerWaits) changed.notify_all();
    }
}
