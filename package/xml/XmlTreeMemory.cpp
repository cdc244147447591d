#include "package/xml/XmlTreeMemory.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/MemoryBudget.h"
#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlTextStart.h"

namespace {

// The library keeps a text shorter than two pointers inside its node (with XML_PARSE_COMPACT) and copies a
// longer one into a block of its own, one byte past its length.
constexpr std::size_t kShortestCopiedTreeText = 2 * sizeof(void*);

// A unit that may begin an element's name: a letter, '_' or ':' in ASCII, or a byte of a character past it
// in UTF-8 or an 8-bit encoding.
bool beginsElementName(char32_t unit) {
    return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || unit == '_' || unit == ':' || unit >= 0x80;
}

// A byte the parser hands on as one byte of the same value, whatever ASCII-based encoding the text declares:
// no reference ('&'), no line end it folds ('\r'), nothing an encoding may decode to more or fewer bytes.
bool keptAsItIsInTreeText(char32_t unit) {
    return (unit >= 0x20 && unit < 0x7F && unit != '&') || unit == '\t' || unit == '\n';
}

template <typename Units>
class XmlTreeTallyWalk {
public:
    explicit XmlTreeTallyWalk(const Units& units) : units(units), walker(units, MarkupDialect::xml) {}

    XmlTreeTally run() {
        for (MarkupConstruct construct = walker.next(); construct.kind != MarkupKind::end; construct = walker.next()) {
            stopPolls.step(__LINE__, unit::kXmlRead);
            switch (construct.kind) {
            case MarkupKind::startTag:
                if (!construct.name.empty() && beginsElementName(units.at(construct.name.begin))) {
                    ++tally.elements;
                    tallyAttributes();
                }
                break;
            case MarkupKind::text:
                tallyText(construct);
                break;
            case MarkupKind::cdata:
                // The library adds a CDATA section right after another to the node of the first.
                if (previous != MarkupKind::cdata) ++tally.otherNodes;
                break;
            case MarkupKind::comment:
            case MarkupKind::instruction:
                ++tally.otherNodes;
                break;
            default:
                break;
            }
            previous = construct.kind;
        }
        return tally;
    }

private:
    void tallyAttributes() {
        MarkupAttribute attribute;
        for (MarkupTagStep step = walker.nextInTag(attribute);
             step == MarkupTagStep::attribute || step == MarkupTagStep::stray; step = walker.nextInTag(attribute)) {
            if (step != MarkupTagStep::attribute) continue;
            if (declaresNamespace(attribute.name))
                ++tally.namespaces;
            else if (isSpaceDirective(attribute.name))
                continue;  // a read may leave it out of the tree (XmlAttributeSkip)
            else if (attribute.value.empty())
                ++tally.emptyAttributes;
            else
                ++tally.attributes;
        }
    }

    bool isSpaceDirective(MarkupSpan name) const {
        constexpr std::string_view kSpace = "xml:space";
        if (name.size() != kSpace.size()) return false;
        for (std::size_t index = 0; index < kSpace.size(); ++index)
            if (units.at(name.begin + index) != static_cast<char32_t>(kSpace[index])) return false;
        return true;
    }

    bool declaresNamespace(MarkupSpan name) const {
        constexpr std::string_view kXmlns = "xmlns";
        if (name.size() < kXmlns.size()) return false;
        for (std::size_t index = 0; index < kXmlns.size(); ++index)
            if (units.at(name.begin + index) != static_cast<char32_t>(kXmlns[index])) return false;
        return name.size() == kXmlns.size() || units.at(name.begin + kXmlns.size()) == ':';
    }

    // A run of blanks may be left out of the tree or shared; any other run is a node at least, and a long
    // run of plain characters a copy of its bytes besides.
    void tallyText(const MarkupConstruct& text) {
        bool blanksOnly = true;
        bool plain = true;
        for (std::size_t index = text.begin; index < text.end; ++index) {
            const char32_t unit = units.at(index);
            blanksOnly = blanksOnly && markupwalk::isBlank(unit);
            plain = plain && keptAsItIsInTreeText(unit);
        }
        if (blanksOnly) return;
        ++tally.texts;
        const std::size_t length = text.end - text.begin;
        if (plain && length >= kShortestCopiedTreeText) tally.copiedTextBytes += length + 1;
    }

    const Units& units;
    MarkupWalker<Units> walker;
    XmlTreeTally tally;
    MarkupKind previous = MarkupKind::end;
    // A part of hundreds of megabytes takes a while to walk: Stop is asked as it goes.
    StopPollCounter stopPolls;
};

// sum plus count blocks of blockBytes; the largest size where that passes it.
std::size_t withTreeBlocks(std::size_t sum, std::size_t count, std::size_t blockBytes) {
    constexpr std::size_t kMost = std::numeric_limits<std::size_t>::max();
    if (blockBytes != 0 && count > kMost / blockBytes) return kMost;
    return count * blockBytes > kMost - sum ? kMost : sum + count * blockBytes;
}

struct MarkupByteCounts {
    std::size_t opens = 0;
    std::size_t equals = 0;
};

// The '<' and '=' bytes of a text, counted in blocks of 255 bytes whose counts fit a byte each: the
// compiler then counts a vector of bytes at a step, a byte costing about one instruction instead of five.
MarkupByteCounts countOpensAndEquals(const unsigned char* units, std::size_t size) {
    constexpr std::size_t kBlockBytes = 255;
    MarkupByteCounts counts;
    for (std::size_t start = 0; start < size; start += kBlockBytes) {
        const std::size_t end = std::min(size, start + kBlockBytes);
        std::uint8_t opens = 0;
        std::uint8_t equals = 0;
        for (std::size_t index = start; index < end; ++index) {
            opens += units[index] == '<';
            equals += units[index] == '=';
        }
        counts.opens += opens;
        counts.equals += equals;
    }
    return counts;
}

}  // namespace

XmlTreeTally tallyXmlTree(const char* bytes, std::size_t size) {
    if (bytes == nullptr) return {};
    const std::string_view text(bytes, size);
    if (xmlTextStartOf(text.substr(0, 4)).encoding != XmlTextEncoding::asciiBytes) return {};
    return visitMarkupUnits(text, MarkupReach::toFirstNul,
                            [](const auto& units) { return XmlTreeTallyWalk(units).run(); });
}

std::size_t countedXmlElements(const char* bytes, std::size_t size) {
    return tallyXmlTree(bytes, size).elements;
}

std::size_t leastXmlTreeBytes(const XmlTreeTally& tally) {
    std::size_t bytes = tally.copiedTextBytes;
    bytes = withTreeBlocks(bytes, tally.elements + tally.texts + tally.otherNodes, sizeof(xmlNode));
    bytes = withTreeBlocks(bytes, tally.attributes, sizeof(xmlAttr) + sizeof(xmlNode));
    bytes = withTreeBlocks(bytes, tally.emptyAttributes, sizeof(xmlAttr));
    return withTreeBlocks(bytes, tally.namespaces, sizeof(xmlNs));
}

std::size_t leastXmlTreeBytes(const char* bytes, std::size_t size) {
    return leastXmlTreeBytes(tallyXmlTree(bytes, size));
}

std::size_t markupCountXmlTreeBytes(const char* bytes, std::size_t size) {
    if (bytes == nullptr) return 0;
    // Every element, comment, CDATA section and instruction the tally counts begins at a '<' of its own,
    // and a run of text runs up to the next '<', so two runs have a '<' between them. Every attribute and
    // namespace declaration the tally counts has an '=' of its own. A copied run copies its bytes and
    // their end, at most twice the text.
    const MarkupByteCounts counts = countOpensAndEquals(reinterpret_cast<const unsigned char*>(bytes), size);
    const std::size_t opens = counts.opens;
    const std::size_t equals = counts.equals;
    constexpr std::size_t kMostAttributeBytes = std::max(sizeof(xmlAttr) + sizeof(xmlNode), sizeof(xmlNs));
    std::size_t bound = withTreeBlocks(0, opens, 2 * sizeof(xmlNode));
    bound = withTreeBlocks(bound, 1, sizeof(xmlNode));
    bound = withTreeBlocks(bound, equals, kMostAttributeBytes);
    return withTreeBlocks(bound, size, 2);
}

std::size_t mostLeastXmlTreeBytes(std::size_t size) {
    // Every construct the tally counts takes bytes of the text of its own, at least one, and none costs
    // more than an attribute's block and value node plus a copy of its bytes and their end: a text all of
    // whose bytes were such constructs bounds the tally.
    return withTreeBlocks(0, size, sizeof(xmlAttr) + sizeof(xmlNode) + 2);
}

bool anyXmlTreeOfSizeFitsBudget(std::size_t size) {
    return conversionHasRoomFor(mostLeastXmlTreeBytes(size));
}

namespace {

thread_local KnownMarkupText* knownText = nullptr;

// The last text counted under a KnownMarkupText, by its identity.
struct KeptMarkupCount {
    std::string identity;
    std::size_t count = 0;
};
thread_local KeptMarkupCount keptCount;

}  // namespace

KnownMarkupText::KnownMarkupText(const char* bytes, std::size_t size, std::string identity)
    : bytes(bytes), size(size), identity(std::move(identity)), outer(knownText) {
    knownText = this;
}

KnownMarkupText::~KnownMarkupText() {
    knownText = outer;
}

std::size_t KnownMarkupText::markupCount(const char* bytes, std::size_t size) {
    const KnownMarkupText* known = knownText;
    if (known == nullptr || known->bytes != bytes || known->size != size || bytes == nullptr)
        return markupCountXmlTreeBytes(bytes, size);
    if (keptCount.identity != known->identity) {
        const std::size_t count = markupCountXmlTreeBytes(bytes, size);
        // Without memory to keep it, the count is only not kept.
        try {
            keptCount.identity = known->identity;
            keptCount.count = count;
        } catch (...) {
            keptCount.identity.clear();
            return count;
        }
    }
    return keptCount.count;
}

bool xmlTreeFitsBudget(const char* bytes, std::size_t size) {
    // Most parts are small beside the budget: the walk, about a tenth of a whole read's time, is spared
    // where even the bound leaves room.
    if (anyXmlTreeOfSizeFitsBudget(size)) return true;
    // A long part of ordinary markup passes on the bound of its '<' and '=' counts, a small part of the
    // walk's cost, so that the walk, paid only past a size, does not make a part cost more than its share.
    if (conversionHasRoomFor(KnownMarkupText::markupCount(bytes, size))) return true;
    return conversionCouldHold(leastXmlTreeBytes(bytes, size));
}
