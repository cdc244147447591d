#pragma once
// Reading a WordprocessingML document into a libxml2 tree, and taking text out of it.
//
// The parser runs without network access, without loading a DTD and without substituting entities; the
// library's errors are only recorded while it runs (model/storage/XmlErrors.h), so a failure is raised by us
// after the call. Text is taken from text and CDATA nodes only: an entity reference is never expanded.
#include <libxml/tree.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "package/xml/ElementNameCensus.h"

// Parses the bytes, keeping only the fallback branch of markup-compatibility blocks (AlternateContent.h).
// Answers the tree, or null with *problem telling what the parser reported (a
// document that is not well-formed, cut short, or whose entities expand without end).
xmlDoc* parseWordDocument(const char* bytes, std::int32_t size, std::string* problem);

// A w:pict, w:drawing or w:object: the elements a run's picture comes in.
bool isPictureContainer(const xmlNode* node);
// Whether the census shows the document that holds `inside` has no picture container anywhere.
bool rulesOutPictures(const ElementNameCensus& census, const xmlNode* inside);

// The UTF-8 text below the node in document order. Pretty-printing puts white space between elements;
// a text node of white space alone is document text only when it lies in a w:t.
std::string runTextContent(const xmlNode* node);
// The text of an element that holds one text node and nothing else, seen where it lies in the tree;
// nothing for any other element. For a w:t or w:delText (as writers mostly write them) it is the text
// runTextContent gives, white space alone included.
std::optional<std::string_view> soleTextContent(const xmlNode* node);
