#pragma once
// The least memory the XML library's tree of a text will take: a node of its own for every element, for
// every run of text that is more than blanks, for every comment and instruction; an attribute's own block
// and the node of its value; a namespace's block for every declaration; and the copy of a long run of text.
// A text whose tree would pass the memory budget on that alone (foundation/memory/MemoryBudget.h) is
// refused before the parser starts, instead of being parsed for seconds up to the budget: a part of a few
// hundred megabytes of paragraphs needs gigabytes.
#include <cstddef>
#include <string>

// What a walk of a text's markup (MarkupWalker.h) finds of what the library's tree will hold, as far as the
// parser reads it (to a NUL character): never more than the tree of a well-formed text holds. Comments,
// CDATA sections, processing instructions and a document type with its internal subset are stepped over
// as the parser steps over them, so markup in a subset's quoted literals counts for nothing.
struct XmlTreeTally {
    std::size_t elements = 0;
    std::size_t attributes = 0;       // with a value, each a block and the node of its value
    std::size_t emptyAttributes = 0;  // attribute="": a block alone
    std::size_t namespaces = 0;       // xmlns and xmlns:prefix declarations
    std::size_t texts = 0;            // runs of character data holding more than blanks
    std::size_t otherNodes = 0;       // comments, CDATA sections and processing instructions
    std::size_t copiedTextBytes = 0;  // the text of runs long enough to be copied out of their node
};

// The tally of the text. Only a text read as bytes is walked: a UTF-16 one answers an empty tally, which
// bounds nothing. Stop asked for while it walks (foundation/StopPoll.h) raises CFail kStopQuietly.
XmlTreeTally tallyXmlTree(const char* bytes, std::size_t size);
// The elements of the tally alone.
std::size_t countedXmlElements(const char* bytes, std::size_t size);
// The least bytes the library's tree of the text takes.
std::size_t leastXmlTreeBytes(const char* bytes, std::size_t size);
std::size_t leastXmlTreeBytes(const XmlTreeTally& tally);
// A bound on leastXmlTreeBytes of the text from how many '<' and '=' bytes it holds: never less than it,
// and found without walking the markup.
std::size_t markupCountXmlTreeBytes(const char* bytes, std::size_t size);
// The most leastXmlTreeBytes can answer for a text of size bytes, whatever they hold.
std::size_t mostLeastXmlTreeBytes(std::size_t size);
// Whether the conversion has room now for that bound: then xmlTreeFitsBudget answers true for any text of
// that size, without walking it. Asked without consequence: false marks nothing.
bool anyXmlTreeOfSizeFitsBudget(std::size_t size);
// Whether the conversion could hold that much more now; false marks it as having passed its budget.
bool xmlTreeFitsBudget(const char* bytes, std::size_t size);

// A text known by an identity that tells it from every other text (a zipped part's name, sizes and
// checksum), so that its markup count (markupCountXmlTreeBytes) is taken once however often it is read: a
// main part past the size where any tree fits is read whole by each importer's look at its root and again
// by the conversion, and each read counted it. While one lives on a thread, xmlTreeFitsBudget of exactly
// its bytes takes the count kept for its identity, or counts them and keeps the count (the last text's
// alone, on this thread). The bytes must be that text's as long as it lives.
class KnownMarkupText {
public:
    KnownMarkupText(const char* bytes, std::size_t size, std::string identity);
    ~KnownMarkupText();
    KnownMarkupText(const KnownMarkupText&) = delete;
    KnownMarkupText& operator=(const KnownMarkupText&) = delete;

    // The count of the text at bytes: the kept one when these are this text's bytes and it was counted.
    static std::size_t markupCount(const char* bytes, std::size_t size);

private:
    const char* bytes;
    std::size_t size;
    std::string identity;
    KnownMarkupText* outer;
};
