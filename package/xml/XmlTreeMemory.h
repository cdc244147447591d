#pragma once
// The least memory the XML library's tree of a text will take: one node of its own for every element,
// whatever else it holds. A text whose tree would pass the memory budget on that alone
// (foundation/memory/MemoryBudget.h) is refused before the parser starts, instead of being parsed for
// seconds up to the budget: a part of a few hundred megabytes of empty paragraphs needs gigabytes.
#include <cstddef>

// The elements of the text, as its start tags show them to a walk of its markup (MarkupWalker.h), as far as
// the parser reads it (to a NUL character): never more than a well-formed text holds. Comments, CDATA
// sections, processing instructions and a document type with its internal subset are stepped over, so
// markup in a subset's quoted literals counts for nothing. Only a text read as bytes is counted: a UTF-16
// one answers 0, which bounds nothing. Stop asked for while it counts (foundation/StopPoll.h) raises CFail
// kStopQuietly.
std::size_t countedXmlElements(const char* bytes, std::size_t size);
// The least bytes the library's tree of the text takes.
std::size_t leastXmlTreeBytes(const char* bytes, std::size_t size);
// Whether the conversion could hold that much more now; false marks it as having passed its budget.
bool xmlTreeFitsBudget(const char* bytes, std::size_t size);
