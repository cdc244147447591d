#include "foundation/memory/ReleaseAfterStop.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/memory/ThreadMemoryBudget.h"
#include "platform/process/Interrupt.h"

namespace {

std::atomic<bool> batchEndsProgram{false};

// Whether the program ends before the memory could be of use again, once the work stopped.
bool programEnding(bool stopped) {
    return platform::interruptRequested() || platform::terminationRequested() || (stopped && batchEndsProgram.load());
}

// The threads that free, each with the flag it sets when done, joined before the program ends.
class BackgroundFrees {
public:
    ~BackgroundFrees() { joinAll(); }

    // False when no thread could be started: the caller keeps what is held and frees it itself. What the
    // thread frees is uncounted from budget, the one it was counted against (null: the program's own).
    bool start(std::shared_ptr<void>& held, std::shared_ptr<ConversionMemoryBudget>& budget) {
        const std::lock_guard lock(mutex);
        joinFinished();
        try {
            auto done = std::make_shared<std::atomic<bool>>(false);
            threads.reserve(threads.size() + 1);
            std::thread thread([freed = std::move(held), countedAgainst = std::move(budget), done]() mutable {
                const AdoptedMemoryBudget adopted(std::move(countedAgainst));
                freed.reset();
                done->store(true);
            });
            threads.emplace_back(std::move(thread), std::move(done));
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

// Memory left to the program's end: the list itself is never destroyed, or the end would free it all.
std::vector<std::shared_ptr<void>>& leftToTheEnd() {
    static auto* const left = new std::vector<std::shared_ptr<void>>();
    return *left;
}

}  // namespace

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

void releaseAfterStop(std::shared_ptr<void> held, bool stopped) {
    if (!held) return;
    if (programEnding(stopped)) {
        try {
            leftToTheEnd().push_back(std::move(held));
            return;
        } catch (const std::bad_alloc&) {
            // Freed as when nothing is ending.
        }
    }
    // The conversion that stopped may be over by the time the thread frees what it held: the frees are
    // uncounted from that conversion's budget, not from whichever is in force then.
    std::shared_ptr<ConversionMemoryBudget> countedAgainst = conversionBudgetOfThisThread();
    if (stopped && backgroundFrees().start(held, countedAgainst)) return;
    held.reset();
}

void leaveStoppedWorkToProgramEnd() { batchEndsProgram.store(true); }

void waitForBackgroundReleases() { backgroundFrees().joinAll(); }
