#pragma once
// The attribute counter (XmlAttributeCounter.h) for an XML text that comes piece by piece and is never held
// whole: a worksheet read as a stream. It refuses what the counter refuses over the whole text, for the same
// reason and at the same line, and runs ahead of the parser as far: the reader hands the parser the text up
// to a byte only once every construct that starts before it has been counted whole (countedThrough).
//
// It holds only the construct the pieces have cut: character data between constructs is passed over as it
// comes, and a comment, instruction or CDATA section that runs on is looked through for its end alone.
// A start tag, a document type or another declaration is held from its start until it ends (the parser
// holds it whole as well), and walked again only once its held bytes have doubled, so a long one costs
// a walk of its length a few times over, never the square of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlAttributeCounter.h"

class XmlStreamedAttributeCounter {
public:
    XmlStreamedAttributeCounter(std::int32_t mostAttributes, std::int32_t mostDefaults);

    // Looks at the next piece of the text; last: no piece follows. False once the text is refused.
    bool admitPiece(std::string_view piece, bool last);
    // The byte of the text before which every construct that starts has been counted whole.
    std::uint64_t countedThrough() const;

    XmlAttributeCounter::Excess refusedFor() const { return excess; }
    std::int32_t refusedLine() const { return lineOfRefusal; }
    const std::string& foreignEncoding() const { return encoding; }

private:
    // What the construct the last piece cut is, and so how the next piece goes on with it.
    enum class Pending : std::uint8_t { nothing, walkAgain, endLiteral };

    bool learnStart(bool last);
    bool checkEncoding();
    template <typename Units>
    void walk(const Units& units, bool last);
    template <typename Units>
    bool admitsConstruct(MarkupWalker<Units>& walker, const MarkupConstruct& construct, std::int32_t* newDefaults);
    template <typename Units>
    void lookForEndLiteral(const Units& units, bool last);
    template <typename Units>
    void refuse(const Units& units, std::size_t unit, XmlAttributeCounter::Excess why);
    template <typename Units>
    void dropUnits(const Units& units, std::size_t count);
    void walkHeld(bool last);
    std::uint64_t firstHeldUnit() const;

    std::int32_t mostAttributes;
    std::int32_t mostDefaults;
    std::string held;              // the text from the first byte not yet passed over
    std::uint64_t heldFrom = 0;    // that byte's place in the text
    std::int64_t linesBefore = 0;  // the line ends before it
    bool started = false;          // the text's first bytes have told its units
    XmlTextStart start;
    bool encodingChecked = false;  // its first construct has been read whole
    bool finished = false;         // the walk has reached the text's end (or a NUL, where the parser stops)
    Pending pending = Pending::nothing;
    bool pendingCounts = false;     // the construct cut holds attributes or defaults
    std::size_t heldAtLastWalk = 0;
    std::string_view endLiteral;    // what ends the comment, instruction or CDATA section cut
    std::uint64_t literalFrom = 0;  // the unit of the text from which the literal may start
    std::int32_t defaults = 0;
    XmlAttributeCounter::Excess excess = XmlAttributeCounter::Excess::none;
    std::int32_t lineOfRefusal = 0;
    std::string encoding;
};
