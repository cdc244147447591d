#pragma once
// Freeing a large parsed document walks every node of its tree: a document of a few hundred megabytes
// takes a second or more, which would hold up the end of a conversion that Stop or a signal ended.
//
// releaseDocumentTree frees the tree at once, as xmlFreeDoc does, unless a stop is underway:
// - when a signal asked the program to end, the tree is left for the operating system, which takes the
//   whole address space back at once when the program ends a moment later;
// - when Stop ended the conversion and the program ends with its batch (files given to it to convert: a
//   stopped file ends the batch), the tree is left to the operating system as well;
// - when Stop ended the conversion and the program goes on (its main window), the tree is freed on a
//   thread of its own, so the window is not kept waiting; the program waits for such a thread before it
//   ends.
#include <libxml/tree.h>

// Takes the document (null is allowed) and frees it, now or as above; a stop is underway when the
// failure being handled is Stop.
void releaseDocumentTree(xmlDoc* document);
// The same for a tree whose read Stop ended, before Stop is raised.
void releaseStoppedTree(xmlDoc* document);
// For a run that ends the program when its batch ends.
void leaveStoppedTreesToProgramEnd();
// Waits until every tree handed to a thread of its own is freed (the program's end does so too).
void waitForReleasedTrees();
