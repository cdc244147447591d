// The walker's skim over XML character data and tags (skimXmlTagsUpTo), which the attribute counter takes
// for most of a part, against the walk a construct at a time (next() and countAttributesInTag) that it
// stands in for: wherever a walk is told to stop and whatever the most attributes allowed, the two stop at
// the same unit, refuse at the same tag, and stand where the refused count passed the most at the same '='.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"

namespace {

using ByteWalker = MarkupWalker<MarkupByteUnits>;

// Where a walk told to go up to a unit stood after it: refused, and at which '=' the count passed the most.
struct WalkStop {
    std::size_t position = 0;
    bool refused = false;
    std::size_t pastMost = 0;

    bool operator==(const WalkStop&) const = default;
};

// One construct as the counter took each before the skim: a start tag's attributes counted, a declaration's
// defaults stepped over. False once a tag has more than `most`.
bool stepOneConstruct(ByteWalker& walker, std::int64_t most, WalkStop& stop) {
    const MarkupConstruct construct = walker.next();
    if (construct.kind == MarkupKind::startTag && walker.countAttributesInTag(most, stop.pastMost) > most) {
        stop.refused = true;
        return false;
    }
    std::size_t quote = 0;
    while (walker.nextAttributeDefault(quote)) {
    }
    return construct.kind != MarkupKind::end;
}

WalkStop walkAConstructAtATime(ByteWalker& walker, std::size_t until, std::int64_t most) {
    WalkStop stop;
    while (walker.position() < until && stepOneConstruct(walker, most, stop)) {
    }
    stop.position = walker.position();
    return stop;
}

WalkStop walkSkimming(ByteWalker& walker, std::size_t until, std::int64_t most) {
    WalkStop stop;
    while (walker.position() < until) {
        if (walker.skimXmlTagsUpTo(until, most, stop.pastMost)) {
            stop.refused = true;
            break;
        }
        if (walker.position() >= until || !stepOneConstruct(walker, most, stop)) break;
    }
    stop.position = walker.position();
    return stop;
}

// The stops of a whole text walked in pieces of `piece` units, each walk going on from the last.
template <typename Walk>
std::vector<WalkStop> stopsInPieces(const std::string& text, std::size_t piece, std::int64_t most, Walk walk) {
    const MarkupByteUnits units{reinterpret_cast<const unsigned char*>(text.data()), text.size()};
    ByteWalker walker(units, MarkupDialect::xml);
    std::vector<WalkStop> stops;
    for (std::size_t until = piece; stops.empty() || !stops.back().refused; until += piece) {
        stops.push_back(walk(walker, until, most));
        if (until >= text.size() + piece) break;
    }
    return stops;
}

TEST(MarkupWalker, TheSkimStepsAndCountsAsTheWalkAConstructAtATime) {
    const std::string longText(100, 'x');
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"tags, text and end tags", "<r a='1' b=\"2\"><e c='3'/>text<e d='4' e='5' f='6'>more</e></r>"},
        {"comments with tags and '=' inside", "<r a='1'><!-- <e a='1' b='2' c='3'> x=y --><e b='2'/></r>"},
        {"CDATA with tags inside", "<r><![CDATA[<e a='1' b='2' c='3'> ]] > ]]><e a='1' b='2'/></r>"},
        {"instructions and a declaration", "<?xml version='1.0'?><?pi a=b c=d e=f?><r><?x <e a='1' b='2'>?></r>"},
        {"quotes holding '>', '<', '=' and the other quote",
         "<r a='>=<\"' b=\"'>'\" c='3'><e a='<' b='>'/></r>"},
        {"a document type with defaults", "<!DOCTYPE r [<!ATTLIST r a CDATA 'x' b CDATA '>'>]><r a='1' b='2'/>"},
        {"text past ASCII and long runs", "<r a='\xD0\x96\xE4\xB8\xAD'>\xE4\xB8\xAD\xD0\x96" + longText +
                                              "</r  ><e " + longText + "='1' b='" + longText + "'/>"},
        {"an end tag with blanks and a '>' far on", "<r></r\n\t" + longText + "><e a='1' b='2'/>"},
        {"a tag broken by a '<'", "<r a='1' b='2' <e c='3' d='4' e='5'/></r>"},
        {"'=' with no name, stray quotes, '/' in a tag", "<r =='1' a b / c='2'/ 'x' d=e/>"},
        {"tags that open with markup", "<r><='1' a='2'/><\"x\"=1 b='2'/><'>' c='3' d='4'/></r>"},
        {"a tag cut short by the end", "<r><e a='1' b='2"},
        {"a '<' that ends the text", "<r a='1'>text<"},
        {"an end tag cut short", "<r a='1' b='2'></r"},
        {"a paragraph's tags many times", [] {
             std::string many;
             for (int i = 0; i < 40; ++i) many += "<w:p w:rsidR=\"00A1\" w:val=\"x\"><w:t>t</w:t></w:p>\n";
             return many;
         }()},
    };
    const std::size_t pieces[] = {1, 3, 7, 16, 17, 64, 4000};
    const std::int64_t mosts[] = {0, 1, 2, 3, INT64_MAX};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t piece : pieces) {
            for (const std::int64_t most : mosts) {
                SCOPED_TRACE("piece " + std::to_string(piece) + ", most " + std::to_string(most));
                EXPECT_EQ(stopsInPieces(c.text, piece, most, walkSkimming),
                          stopsInPieces(c.text, piece, most, walkAConstructAtATime));
            }
        }
    }
}

// The byte searches look at 16 bytes at once but for a text's last few: each finds the first byte it
// looks for wherever it stands, in a block, on a block's edge, in the last few bytes, and past bytes over
// 0x7F, as a look at one byte after another does.
TEST(MarkupWalker, ByteSearchesFindWhatALookAtEachByteFinds) {
    const std::string markup = "<>=\"'\n\xE4\xB8\xAD";
    for (std::size_t size = 0; size < 70; ++size) {
        for (std::size_t place = 0; place < size; place += 5) {
            std::string text(size, 'a');
            for (std::size_t at = place; at < size; at += 23) text[at] = markup[(at + size) % markup.size()];
            const MarkupByteUnits units{reinterpret_cast<const unsigned char*>(text.data()), text.size()};
            for (std::size_t from = 0; from <= size + 1; ++from) {
                SCOPED_TRACE(testing::PrintToString(text) + " from " + std::to_string(from));
                for (const char wanted : markup) {
                    const std::size_t found = from < size ? text.find(wanted, from) : std::string::npos;
                    EXPECT_EQ(units.find(wanted, from), found == std::string::npos ? kNoMarkupUnit : found);
                }
                const std::size_t tagMarkup = from < size ? text.find_first_of("=\"'><", from) : std::string::npos;
                EXPECT_EQ(markupwalk::tagPlainEnd(units, from),
                          tagMarkup == std::string::npos ? std::max(from, size) : tagMarkup);
            }
        }
    }
}

}  // namespace
