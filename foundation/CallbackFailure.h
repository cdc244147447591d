#pragma once
// A failure raised by our own code while a C library calls back into it. Nothing may unwind through the
// library's frames, so the failure is caught and kept, the library is told to end its work, and the C++
// caller raises the kept failure once the library has returned.
#include <exception>
#include <new>
#include <utility>

#include "foundation/CFail.h"

// Runs the call; answers what it raised, or null when it returned. A failed allocation is kept as CFail
// kOutOfMemory at the unit given, as every failed allocation is told.
template <typename Call>
std::exception_ptr failureRaisedBy(Call&& call, std::int32_t line, const char* unit) noexcept {
    try {
        std::forward<Call>(call)();
        return nullptr;
    } catch (const std::bad_alloc&) {
        CFail failure(result::kOutOfMemory, line, unit);
        failure.kind = FailureKind::outOfMemory;
        return std::make_exception_ptr(failure);
    } catch (...) {
        return std::current_exception();
    }
}
