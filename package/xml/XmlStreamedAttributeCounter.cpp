#include "package/xml/XmlStreamedAttributeCounter.h"

#include <algorithm>
#include <climits>

#include "package/xml/XmlMarkupEncoding.h"

XmlStreamedAttributeCounter::XmlStreamedAttributeCounter(std::int32_t mostAttributes, std::int32_t mostDefaults)
    : mostAttributes(mostAttributes), mostDefaults(mostDefaults) {}

bool XmlStreamedAttributeCounter::admitPiece(std::string_view piece, bool last) {
    if (excess != XmlAttributeCounter::Excess::none) return false;
    if (finished) return true;
    held.append(piece);
    if (!started && !learnStart(last)) return true;
    // A cut tag or declaration is walked again only once it has doubled: a long one costs a few walks.
    if (pending == Pending::walkAgain && !last && held.size() < 2 * heldAtLastWalk) return true;
    walkHeld(last);
    return excess == XmlAttributeCounter::Excess::none;
}

std::uint64_t XmlStreamedAttributeCounter::countedThrough() const {
    if (finished || excess != XmlAttributeCounter::Excess::none) return UINT64_MAX;
    if (!started) return 0;
    return pending == Pending::walkAgain && pendingCounts ? heldFrom : heldFrom + held.size();
}

// The text's units are told by its first four bytes, as the whole counter tells them.
bool XmlStreamedAttributeCounter::learnStart(bool last) {
    if (held.size() < 4 && !last) return false;
    start = xmlTextStartOf(std::string_view(held).substr(0, 4));
    started = true;
    return true;
}

// The held bytes as units, to the first NUL (where the parser's input ends, and so the count's).
void XmlStreamedAttributeCounter::walkHeld(bool last) {
    const std::size_t lead = heldFrom == 0 ? std::min(start.markBytes, held.size()) : 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(held.data()) + lead;
    const std::size_t size = held.size() - lead;
    const auto walkTo = [&](auto units) {
        const std::size_t nul = units.find('\0', 0);
        if (nul != kNoMarkupUnit) {
            units.count = nul;
            last = true;
        }
        if (pending == Pending::endLiteral) lookForEndLiteral(units, last);
        else walk(units, last);
    };
    if (start.encoding == XmlTextEncoding::asciiBytes) walkTo(MarkupByteUnits{bytes, size});
    else walkTo(MarkupUtf16Units{bytes, size / 2, start.encoding == XmlTextEncoding::utf16BigEndian});
}

template <typename Units>
void XmlStreamedAttributeCounter::walk(const Units& units, bool last) {
    MarkupWalker<Units> walker(units, MarkupDialect::xml);
    std::size_t passed = units.count;
    pending = Pending::nothing;
    for (MarkupConstruct construct = walker.next(); construct.kind != MarkupKind::end; construct = walker.next()) {
        std::int32_t newDefaults = 0;
        if (!admitsConstruct(walker, construct, &newDefaults)) return;
        const bool counts = construct.kind == MarkupKind::startTag || construct.kind == MarkupKind::documentType ||
                            construct.kind == MarkupKind::declaration;
        const bool cut = counts ? !walker.endedWhole() : construct.cutShort;
        // Character data is passed over wherever a piece ends: it holds nothing counted.
        if (cut && !last && construct.kind != MarkupKind::text) {
            passed = construct.begin;
            const bool wholeAgain = counts || !encodingChecked || construct.kind == MarkupKind::endTag;
            pending = wholeAgain ? Pending::walkAgain : Pending::endLiteral;
            pendingCounts = counts || !encodingChecked;
            if (!wholeAgain) {
                const std::size_t opening = construct.kind == MarkupKind::comment ? 4
                                            : construct.kind == MarkupKind::cdata ? 9
                                                                                  : 2;
                endLiteral = construct.kind == MarkupKind::comment ? "-->"
                             : construct.kind == MarkupKind::cdata ? "]]>"
                                                                   : "?>";
                literalFrom = firstHeldUnit() + construct.begin + opening;
            }
            break;
        }
        defaults += newDefaults;
        if (!encodingChecked && !checkEncoding()) return;
    }
    // A text whose units end before its first construct (a NUL first) is judged by its bytes all the same.
    if (last && !encodingChecked && !checkEncoding()) return;
    if (last) {
        finished = true;
        held.clear();
        return;
    }
    dropUnits(units, passed);
}

// The unit of the text (its byte order mark not counted) the held bytes start with. Until the first units
// are passed over, the held bytes still begin with the mark, and the walk starts after it.
std::uint64_t XmlStreamedAttributeCounter::firstHeldUnit() const {
    if (heldFrom <= start.markBytes) return 0;
    return (heldFrom - start.markBytes) / (start.encoding == XmlTextEncoding::asciiBytes ? 1 : 2);
}

// The encoding a declaration names is read from the declaration whole, as the whole counter reads it: false
// when it is foreign to the walk.
bool XmlStreamedAttributeCounter::checkEncoding() {
    encodingChecked = true;
    encoding = foreignMarkupEncodingOf(held);
    if (encoding.empty()) return true;
    excess = XmlAttributeCounter::Excess::foreignEncoding;
    lineOfRefusal = 1;
    return false;
}

// As the whole counter counts a construct, the defaults of a declaration kept apart until it has ended.
template <typename Units>
bool XmlStreamedAttributeCounter::admitsConstruct(MarkupWalker<Units>& walker, const MarkupConstruct& construct,
                                                  std::int32_t* newDefaults) {
    if (construct.kind == MarkupKind::startTag) {
        std::size_t pastMost = 0;
        if (walker.countAttributesInTag(mostAttributes, pastMost) > mostAttributes) {
            refuse(walker.text(), pastMost, XmlAttributeCounter::Excess::attributes);
            return false;
        }
    } else if (construct.kind == MarkupKind::documentType || construct.kind == MarkupKind::declaration) {
        for (std::size_t quote = 0; walker.nextAttributeDefault(quote);) {
            if (defaults + ++*newDefaults > mostDefaults) {
                refuse(walker.text(), quote, XmlAttributeCounter::Excess::defaults);
                return false;
            }
        }
    }
    return true;
}

// The comment, instruction or CDATA section cut runs on: only its end is looked for, and all but the few
// units the literal may start in are passed over.
template <typename Units>
void XmlStreamedAttributeCounter::lookForEndLiteral(const Units& units, bool last) {
    const std::uint64_t firstUnit = firstHeldUnit();
    std::size_t from = literalFrom > firstUnit ? static_cast<std::size_t>(literalFrom - firstUnit) : 0;
    for (std::size_t at = units.find(endLiteral[0], from); at != kNoMarkupUnit; at = units.find(endLiteral[0], at + 1)) {
        if (units.count - at < endLiteral.size()) break;
        bool matches = true;
        for (std::size_t index = 1; index < endLiteral.size() && matches; ++index)
            matches = units.at(at + index) == static_cast<char32_t>(endLiteral[index]);
        if (!matches) continue;
        pending = Pending::nothing;
        dropUnits(units, at + endLiteral.size());
        walkHeld(last);
        return;
    }
    if (last) {
        finished = true;
        held.clear();
        return;
    }
    from = std::max(from, units.count > endLiteral.size() - 1 ? units.count - (endLiteral.size() - 1) : 0);
    dropUnits(units, from);
}

template <typename Units>
void XmlStreamedAttributeCounter::refuse(const Units& units, std::size_t unit, XmlAttributeCounter::Excess why) {
    excess = why;
    const std::int64_t line = linesBefore + markupLineAt(units, unit);
    lineOfRefusal = static_cast<std::int32_t>(std::min<std::int64_t>(line, INT32_MAX));
}

// Passes over the first units of the held text, counting the lines they end.
template <typename Units>
void XmlStreamedAttributeCounter::dropUnits(const Units& units, std::size_t count) {
    for (std::size_t at = units.find('\n', 0); at != kNoMarkupUnit && at < count; at = units.find('\n', at + 1))
        ++linesBefore;
    const std::size_t lead = heldFrom == 0 ? std::min(start.markBytes, held.size()) : 0;
    const std::size_t bytes = std::min(held.size(), lead + count * (start.encoding == XmlTextEncoding::asciiBytes ? 1 : 2));
    held.erase(0, bytes);
    heldFrom += bytes;
    heldAtLastWalk = held.size();
}
