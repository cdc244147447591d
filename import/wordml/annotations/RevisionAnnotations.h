#pragma once
// Word 2003 documents mark a tracked change as an aml:annotation of type "Word.Insertion",
// "Word.Deletion" or "Word.Formatting" whose aml:content holds the changed runs. The paragraph walk takes
// such an annotation whole, as one run of its runs' text, unless it holds a link: then the walk goes
// into it, so the link is met as a link, and each run inside takes the annotation's revision.
#include <libxml/tree.h>

// Whether the element is an aml:annotation of one of the three revision types.
bool isRevisionAnnotation(const xmlNode* element);
// Whether the element is a revision annotation with a w:hlink (or w:hyperlink) among its runs.
bool isRevisionAroundLink(const xmlNode* element);
// The revision annotation around a link that encloses a run is found with the run's other enclosures
// (RunEnclosures.h).
