#pragma once
// A parsed document's tree freed as foundation/memory/ReleaseAfterStop.h frees: at once, unless a stop is
// underway, so that a stopped conversion never waits for a large tree to be freed.
#include <libxml/tree.h>

// Takes the document (null is allowed); a stop is underway when the failure being handled is Stop.
void releaseDocumentTree(xmlDoc* document);
// The same for a tree whose read Stop ended, before Stop is raised.
void releaseStoppedTree(xmlDoc* document);
