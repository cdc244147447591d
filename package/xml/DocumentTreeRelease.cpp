#include "package/xml/DocumentTreeRelease.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/CFail.h"
#include "platform/process/Interrupt.h"

namespace {

// Only a Stop or a signal is waited on by someone; other failures free their tree as they always did.
bool failureBeingHandledIsStop() {
    const std::exception_ptr failure = std::current_exception();
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const CFail& fail) {
        return fail.error == result::kStopQuietly;
    } catch (...) {
        return false;
    }
}

std::atomic<bool> batchEndsProgram{false};

// Whether the program ends before the tree could be of use again, once the conversion stopped.
bool programEnding(bool stopped) {
    return platform::interruptRequested() || platform::terminationRequested() || (stopped && batchEndsProgram.load());
}

// The threads that free trees, each with the flag it sets when done, joined before the program ends.
class BackgroundFrees {
public:
    ~BackgroundFrees() { joinAll(); }

    // False when no thread could be started: the caller frees the tree itself.
    bool start(xmlDoc* document) {
        const std::lock_guard lock(mutex);
        joinFinished();
        try {
            auto done = std::make_shared<std::atomic<bool>>(false);
            threads.emplace_back(std::thread([document, done] {
                                     xmlFreeDoc(document);
                                     done->store(true);
                                 }),
                                 done);
            return true;
        } catch (const std::system_error&) {
            return false;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    void joinAll() {
        const std::lock_guard lock(mutex);
        for (auto& [thread, done] : threads) thread.join();
        threads.clear();
    }

private:
    void joinFinished() {
        std::erase_if(threads, [](auto& entry) {
            if (!entry.second->load()) return false;
            entry.first.join();
            return true;
        });
    }

    std::mutex mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
};

BackgroundFrees& backgroundFrees() {
    static BackgroundFrees frees;
    return frees;
}

// Trees left to the program's end stay reachable from here, so that a leak checker does not report them.
std::vector<xmlDoc*>& treesLeftToTheEnd() {
    static std::vector<xmlDoc*> trees;
    return trees;
}

}  // namespace

namespace {

void release(xmlDoc* document, bool stopped) {
    if (document == nullptr) return;
    if (programEnding(stopped)) {
        try {
            treesLeftToTheEnd().push_back(document);
            return;
        } catch (const std::bad_alloc&) {
            // Freed here, as when nothing is ending.
        }
    }
    if (stopped && backgroundFrees().start(document)) return;
    xmlFreeDoc(document);
}

}  // namespace

void releaseDocumentTree(xmlDoc* document) { release(document, failureBeingHandledIsStop()); }

void releaseStoppedTree(xmlDoc* document) { release(document, true); }

void leaveStoppedTreesToProgramEnd() { batchEndsProgram.store(true); }

void waitForReleasedTrees() { backgroundFrees().joinAll(); }
