#pragma once
// The elements around a run that make it more than its text: a deletion or insertion, a hyperlink, a
// simple field, a Word 2003 annotation's content. Each is the nearest of its name above the run, as a
// search up from the run finds it; all are found in one walk up the run's ancestors, because a run asked
// each of them in a walk of its own paid for its ancestors seven times over.
#include <libxml/tree.h>

struct RunEnclosures {
    xmlNode* deletion = nullptr;     // w:del
    xmlNode* insertion = nullptr;    // w:ins
    xmlNode* hyperlink = nullptr;    // w:hyperlink, else Word 2003's w:hlink (a w:hyperlink anywhere above wins)
    xmlNode* simpleField = nullptr;  // w:fldSimple
    // True when the simple field encloses the hyperlink too, so that the link is text of the field's result.
    bool fieldEnclosesLink = false;
    xmlNode* annotationContent = nullptr;  // aml:content
    // The nearest aml:annotation above annotationContent.
    xmlNode* annotationAroundContent = nullptr;
    // The nearest Word 2003 revision around a link (RevisionAnnotations.h) below the run's w:p, or null.
    xmlNode* revisionAroundLink = nullptr;

    static RunEnclosures of(xmlNode* run);
};
