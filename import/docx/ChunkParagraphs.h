#pragma once
// The paragraphs an embedded HTML or text document stands for, made as the main part's own: w:p elements
// in the namespace of the w:altChunk they replace, each a run of its text, set before that element. A tab
// is a w:tab; other control characters are left out, since the story keeps those units for its anchors.
#include <libxml/tree.h>

#include <string>
#include <vector>

// Each text (UTF-8) a paragraph, in order, before `place`; an empty text is an empty paragraph.
void insertTextParagraphs(xmlNode* place, const std::vector<std::string>& paragraphs);
