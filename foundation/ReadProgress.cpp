#include "foundation/ReadProgress.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/CallbackFailure.h"
#include "foundation/SourceUnits.h"

namespace {

thread_local ReadProgressScope* innermostReadProgress = nullptr;

}  // namespace

ReadProgressScope::ReadProgressScope(std::function<void(std::int32_t)> shows)
    : shows(std::move(shows)), outer(innermostReadProgress) {
    innermostReadProgress = this;
}

ReadProgressScope::~ReadProgressScope() {
    innermostReadProgress = outer;
}

bool ReadProgressScope::show(std::int32_t percent) noexcept {
    if (showFailure) return false;
    if (percent <= shownPercent) return true;
    shownPercent = percent;
    if (!shows) return true;
    showFailure = failureRaisedBy([this, percent] { shows(percent); }, __LINE__, unit::kReadProgress);
    return !showFailure;
}

bool reportReadProgress(std::uint64_t done, std::uint64_t total) noexcept {
    if (innermostReadProgress == nullptr) return true;
    if (total < kShownReadBytes) return !innermostReadProgress->showFailure;
    const std::uint64_t read = std::min(done, total);
    const std::uint64_t percent = total > UINT64_MAX / 100 ? read / (total / 100) : read * 100 / total;
    return innermostReadProgress->show(static_cast<std::int32_t>(percent));
}

void raiseIfReadProgressFailed() {
    if (innermostReadProgress != nullptr && innermostReadProgress->showFailure) {
        std::rethrow_exception(innermostReadProgress->showFailure);
    }
}
