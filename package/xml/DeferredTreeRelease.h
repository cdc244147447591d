#pragma once
// Elements of one parsed document freed on a thread of their own while the walk that passed them goes on.
// A long document's walk frees each paragraph and row behind it, so that the tree and what the walk makes
// from it are not held whole together; freeing a paragraph costs as much as a tenth of reading it, and
// the walk is what every other step of the conversion waits for.
//
// The walk's thread unlinks each element and hands it over (take); the freeing thread frees it with
// everything below it, in the order given, never more than a few hundred behind. What the freeing
// touches besides the elements is the document's dictionary, which it only reads (to tell the names it
// holds from the others): so the walk's thread calls settle before anything that may add to the
// dictionary (making nodes), and before the document is freed. Dropping the release settles it too.
//
// A document whose attributes include IDs is not taken: freeing such an attribute changes the
// document's table of IDs. Where no thread can be started, or reads keep to one thread (a batch that
// converts files on several processes), start answers null and the caller frees at once.
#include <libxml/tree.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class ConversionMemoryBudget;

class DeferredTreeRelease {
public:
    static std::unique_ptr<DeferredTreeRelease> start(xmlDoc* document);
    ~DeferredTreeRelease();
    DeferredTreeRelease(const DeferredTreeRelease&) = delete;
    DeferredTreeRelease& operator=(const DeferredTreeRelease&) = delete;

    // Unlinks the element and hands it over to be freed, when it is of the document; false (the element
    // untouched) when it is not.
    bool take(xmlNode* element);
    // Returns once every element handed over is freed.
    void settle();

    // How many elements may wait to be freed before take waits for the freeing thread.
    static constexpr std::size_t kMostWaiting = 256;
    // How many wait before the freeing thread, asleep, is woken for them.
    static constexpr std::size_t kWakingBatch = 64;

private:
    explicit DeferredTreeRelease(xmlDoc* document);
    void freeWhatComes(std::shared_ptr<ConversionMemoryBudget> budget);
    // Waits on `changed` until done holds, telling the freeing thread that it waits.
    template <typename Done>
    void waitFor(Done done, std::unique_lock<std::mutex>& lock);

    xmlDoc* const document;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<xmlNode*> waiting;  // guarded by the mutex
    bool freeing = false;           // guarded by the mutex: a batch is being freed
    bool ending = false;            // guarded by the mutex
    // Guarded by the mutex: who waits on `changed`, so that a hand-over wakes the freeing thread only
    // when it sleeps, and a freed batch wakes the walk's thread only when it waits.
    bool freerAsleep = false;
    bool takerWaits = false;
    std::thread thread;
};
