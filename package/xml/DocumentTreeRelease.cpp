#include "package/xml/DocumentTreeRelease.h"

#include <memory>
#include <new>
#include <utility>

#include "foundation/memory/ReleaseAfterStop.h"

namespace {

void release(xmlDoc* document, bool stopped) {
    if (document == nullptr) return;
    std::shared_ptr<void> held;
    try {
        held = std::shared_ptr<void>(document, [](void* tree) { xmlFreeDoc(static_cast<xmlDoc*>(tree)); });
    } catch (const std::bad_alloc&) {
        // shared_ptr freed the tree it could not take.
        return;
    }
    releaseAfterStop(std::move(held), stopped);
}

}  // namespace

void releaseDocumentTree(xmlDoc* document) { release(document, failureBeingHandledIsStop()); }

void releaseStoppedTree(xmlDoc* document) { release(document, true); }
