#pragma once
// A parsed document's tree freed as foundation/memory/ReleaseAfterStop.h frees: at once, unless a stop is
// underway, so that a stopped conversion never waits for a large tree to be freed.
#include <libxml/tree.h>

#include <cstdint>

// Takes the document (null is allowed); a stop is underway when the failure being handled is Stop.
void releaseDocumentTree(xmlDoc* document);
// The same for a tree whose read Stop ended, before Stop is raised.
void releaseStoppedTree(xmlDoc* document);
// Frees the document's tree at once, a node at a time, asking for Stop as it goes: a conversion that
// frees a large tree on its way is heard. Once Stop is heard, the rest of the tree is handed to
// releaseStoppedTree and CFail kStopQuietly is raised at the caller's line and unit.
void freeDocumentTreeStoppably(xmlDoc* document, std::int32_t line, const char* unit);
// The same for a tree whose work is done (a storage once its output is written), where Stop ends nothing
// more and must not wait for the tree: once it is heard the rest goes to releaseStoppedTree, and nothing
// is raised. Answers whether the tree was freed whole (false: Stop was heard). Safe in a destructor.
bool freeDocumentTreeUnlessStopped(xmlDoc* document);
