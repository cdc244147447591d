#pragma once
// The least memory the XML library's tree of a text will take: one node of its own for every element,
// whatever else it holds. A text whose tree would pass the memory budget on that alone
// (foundation/memory/MemoryBudget.h) is refused before the parser starts, instead of being parsed for
// seconds up to the budget: a part of a few hundred megabytes of empty paragraphs needs gigabytes.
#include <cstddef>

// The elements of the text, as its start tags show them (never more than a well-formed text holds);
// comments, CDATA sections and processing instructions are passed over. A text with a document type declaration answers 0: its internal subset may
// hold markup in quoted values that is no element, and these formats never have one. Stop asked for while
// it counts (foundation/StopPoll.h) raises CFail kStopQuietly.
std::size_t countedXmlElements(const char* bytes, std::size_t size);
// The least bytes the library's tree of the text takes.
std::size_t leastXmlTreeBytes(const char* bytes, std::size_t size);
// Whether the conversion could hold that much more now; false marks it as having passed its budget.
bool xmlTreeFitsBudget(const char* bytes, std::size_t size);
