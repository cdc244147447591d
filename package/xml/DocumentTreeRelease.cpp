#include "package/xml/DocumentTreeRelease.h"

#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "foundation/StopPoll.h"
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

// Frees the tree a node at a time, asking for Stop every few thousand nodes; answers false, the rest of the
// tree handed to releaseStoppedTree, once Stop is heard.
bool freeTreeUntilStop(xmlDoc* document) {
    xmlNode* root = xmlDocGetRootElement(document);
    // Depth first, each node freed once its children are: the node freed is always its parent's first
    // child, so unlinking it costs nothing. An entity reference's children are the entity's, not its own.
    constexpr std::uint32_t kNodesBetweenPolls = 4096;
    std::uint32_t freed = 0;
    xmlNode* node = root;
    while (node != nullptr) {
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            node = node->children;
            continue;
        }
        if (node == root) break;
        xmlNode* next = node->next != nullptr ? node->next : node->parent;
        xmlUnlinkNode(node);
        xmlFreeNode(node);
        node = next;
        if (++freed % kNodesBetweenPolls == 0 && stopPollRequested()) {
            releaseStoppedTree(document);
            return false;
        }
    }
    xmlFreeDoc(document);
    return true;
}

}  // namespace

void releaseDocumentTree(xmlDoc* document) { release(document, failureBeingHandledIsStop()); }

void releaseStoppedTree(xmlDoc* document) { release(document, true); }

void freeDocumentTreeStoppably(xmlDoc* document, std::int32_t line, const char* unit) {
    if (document == nullptr) return;
    if (!freeTreeUntilStop(document)) raiseStopOrPollFailure(line, unit);
}

bool freeDocumentTreeUnlessStopped(xmlDoc* document) {
    return document == nullptr || freeTreeUntilStop(document);
}
