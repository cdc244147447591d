#pragma once
// The pieces of a large XML text parsed on threads of their own while the caller's parse reads the text's
// first piece, then joined into the caller's tree when its parse comes to the split element's end tag
// (XmlPieceSplit.h tells where the text is cut). Joined, the tree is the one a single parse builds: each
// piece's nodes take the caller's document, its dictionary's names (the walks compare names by their place
// in it, and a freed node gives back only a name the dictionary does not own), the caller's namespaces
// in place of those its copied ancestors declared, and the lines of the whole text.
//
// A piece parser's dictionary is its own: the library's dictionary is not safe for insertion from two
// threads, so the names a piece's nodes hold are looked up in the caller's dictionary only once every piece
// has parsed and the caller's parse waits at the join, one lookup a distinct name under a lock.
//
// A piece read on a thread adopts the conversion's memory budget. Stop is heard on the caller's thread (its
// poll belongs to it), which ends every piece at its parser's next block.
#include <libxml/tree.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "package/xml/ElementNameCensus.h"
#include "package/xml/ElementNameFilter.h"
#include "package/xml/XmlPieceSplit.h"

// One piece's text as its parser is handed it: the split's opening, the piece, the split's closing.
struct XmlPieceText {
    std::array<std::string_view, 3> parts;
    const std::atomic<bool>* abandoned = nullptr;  // once true, the parse ends at its next block
};

// Parses one piece's text into a document of its own under the read's guards: null when it is not
// well-formed, the library told an error, the guards refused it or it was abandoned.
using XmlPieceParser = std::function<xmlDoc*(const XmlPieceText&)>;

// What each piece's thread gathers of the piece's elements as it makes them the caller's, so that the
// caller need not walk them again: their names, in a census of the piece's own, and the elements the
// filter admits, in the order their end tags come.
struct XmlPieceGathering {
    bool namesNoted = false;
    std::optional<ElementNameFilter> ends;  // none: no element is gathered
};

class XmlPieceParses {
public:
    // Starts a thread for each piece but the first, which the caller's own parse reads.
    XmlPieceParses(std::string_view text, const XmlPieceSplit& split, XmlPieceParser parse,
                   XmlPieceGathering gathering = {});
    // Ends whatever still parses, waits for it, and frees every piece not joined.
    ~XmlPieceParses();
    XmlPieceParses(const XmlPieceParses&) = delete;
    XmlPieceParses& operator=(const XmlPieceParses&) = delete;

    enum class Join : std::int8_t { joined, failed, stopped };
    // Waits for every piece (stopAsked is asked every few milliseconds on the way: true ends them all and
    // answers stopped), then moves their nodes, in order, to the end of element's children: element is the
    // split element of the caller's tree, whose parse has read the first piece. failed, with nothing moved,
    // when a piece failed or cannot be joined exactly.
    Join joinInto(xmlNode* element, const std::function<bool()>& stopAsked);

    // Once joined: the first node the pieces moved in (the split element's children from it on are all
    // theirs), or null when they held none.
    xmlNode* firstJoinedNode() const;
    // Once joined: the elements gathered, every piece's in order.
    const std::vector<xmlNode*>& gatheredEnds() const;
    // Once joined: merges every piece's census into census.
    void mergeNamesInto(ElementNameCensus& census) const;

private:
    struct Shared;
    std::unique_ptr<Shared> shared;
};

// The threads of a read in pieces take their chunks from the heap side by side, so their tree, freed in
// the order of the text, leaves free room all through the heap, more than the walk that frees it fills
// meanwhile: after a read in pieces, once its tree is freed, the freed heap is given back to the system,
// so a document read in pieces peaks no higher than one read whole (a 2 MB Chinese document 0.7 MB lower
// than without). Nothing is done after reads that were not in pieces.
void giveBackHeapOfPieces();
// For a walk that frees a tree read in pieces as it passes its items, told each item it freed: gives the
// freed heap back every few thousand items, so what the walk makes meanwhile does not add to the free room
// the pieces' tree leaves.
void giveBackHeapOfPiecesAsTreeShrinks();

// How many threads a read in pieces may use: the processor's, at most 8; 1 in a process whose cores are
// already taken by the run it works for (keepXmlReadsOnOneThread).
std::size_t xmlPieceParseThreads();
// From now on every read of this process parses on its own thread: called by a worker of a run of jobs,
// where each core already converts a file of its own.
void keepXmlReadsOnOneThread();
