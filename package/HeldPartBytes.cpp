/*
 * Scopes nest per thread as a stack linked through `outer`, and the free functions act on the
 * innermost alone: what an outer scope holds is out of reach until the inner one ends.
 */
#include "package/HeldPartBytes.h"

#include <utility>

#include "foundation/memory/Memory.h"

namespace {

thread_local HeldPartScope* innermost = nullptr;

}  // namespace

HeldPartScope::HeldPartScope() noexcept : outer(innermost) {
    innermost = this;
}

HeldPartScope::~HeldPartScope() {
    release();
    innermost = outer;
}

void HeldPartScope::release() noexcept {
    if (bytes != nullptr) heapFreeRaw(bytes);
    bytes = nullptr;
    size = 0;
    identity.clear();
}

bool holdPartBytes(std::string identity, void* bytes, std::int32_t size) {
    HeldPartScope* scope = innermost;
    if (scope == nullptr || bytes == nullptr) return false;
    // Frees the block held before, whose pointer is about to be overwritten; the incoming block
    // must therefore not be that one.
    scope->release();
    scope->identity = std::move(identity);
    scope->bytes = bytes;
    scope->size = size;
    return true;
}

bool anyPartBytesHeld() {
    return innermost != nullptr && innermost->bytes != nullptr;
}

bool takeHeldPartBytes(const std::string& identity, void** bytes, std::int32_t* size) {
    HeldPartScope* scope = innermost;
    if (scope == nullptr || scope->bytes == nullptr || scope->identity != identity) return false;
    *bytes = scope->bytes;
    *size = scope->size;
    // The block is the caller's now; left set, the pointer would have the scope free it again.
    scope->bytes = nullptr;
    scope->size = 0;
    scope->identity.clear();
    return true;
}
