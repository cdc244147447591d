#pragma once
// The limits every read of a document's XML holds to, whichever libxml2 context reads it (XmlReadGuard.h).
// They stand in for the library's own limits, which are lifted: those refuse a long text node or
// attribute that a real document may hold, and do not bound what costs time.
#include <cstdint>

// The deepest an element may stand, the root at depth 1: the program's walkers recurse into elements.
constexpr std::int32_t kDeepestXmlNesting = 257;

// The most attributes and namespace declarations one element may have. libxml2 checks each attribute of
// a start tag against every one before it, and its tree keeps them in a list it walks to the end for each
// new one, so an element of 100,000 attributes costs minutes before any of the program's code runs. Real
// documents stay far below: bench/element_attribute_counts.py finds at most 36 in the shared corpus.
constexpr std::int32_t kMostXmlAttributes = 1024;

// The most attribute defaults a document type's internal subset may declare, over all its elements. The
// library lays an element's defaults on each of its tags, checking each against every attribute the tag
// has, so 1,000 defaults cost a millisecond a tag and a page of tags minutes. Word, Excel and package
// parts declare none: 32 leaves room for a hand-made document that does.
constexpr std::int32_t kMostXmlAttributeDefaults = 32;
