// The tag scan tells the tags the markup walker tells when it skims a part ahead of the parser, and stops
// where the walker leaves a text to the parser: both read the same unusual texts, whole and cut at every
// length, and must tell the same tags, in the same order, and the same stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlReadLimits.h"
#include "package/xml/XmlTagScan.h"

namespace {

struct TagsTold {
    std::vector<std::string> tags;  // "<open-end" for a start tag, "</open" for an end tag
    bool ended = false;             // the text ended, rather than the walk stopping before

    bool operator==(const TagsTold&) const = default;
};

MarkupByteUnits unitsOf(std::string_view text) {
    return MarkupByteUnits{reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string startTagSeen(std::size_t open, std::size_t end) {
    return "<" + std::to_string(open) + "-" + std::to_string(end);
}

std::string endTagSeen(std::size_t open) {
    return "</" + std::to_string(open);
}

// The walker's reading: its skim over tags and character data, and one construct at a time where the skim
// stops, stopping itself where a split leaves the text whole.
TagsTold walkerTags(std::string_view text, std::int64_t mostAttributes) {
    MarkupWalker<MarkupByteUnits> walker(unitsOf(text), MarkupDialect::xml);
    TagsTold told;
    const auto startTag = [&told](std::size_t open, std::size_t end) { told.tags.push_back(startTagSeen(open, end)); };
    const auto endTag = [&told](std::size_t open) { told.tags.push_back(endTagSeen(open)); };
    for (;;) {
        std::size_t pastMost = 0;
        if (walker.skimXmlTagsTelling(kNoMarkupUnit, mostAttributes, pastMost, startTag, endTag)) return told;
        const MarkupConstruct construct = walker.next();
        if (construct.ambiguous || construct.cutShort) return told;
        switch (construct.kind) {
        case MarkupKind::end:
            told.ended = true;
            return told;
        case MarkupKind::startTag:
            if (walker.countAttributesInTag(mostAttributes, pastMost) > mostAttributes) return told;
            startTag(construct.begin, walker.position());
            break;
        case MarkupKind::endTag:
            endTag(construct.begin);
            break;
        case MarkupKind::documentType:
        case MarkupKind::declaration:
        case MarkupKind::rawText:
            return told;
        default:
            break;
        }
    }
}

TagsTold scannedTags(std::string_view text, std::int64_t mostAttributes) {
    TagsTold told;
    told.ended = scanXmlTags(
        unitsOf(text), mostAttributes,
        [&told](std::size_t open, std::size_t end) {
            told.tags.push_back(startTagSeen(open, end));
            return true;
        },
        [&told](std::size_t open) {
            told.tags.push_back(endTagSeen(open));
            return true;
        });
    return told;
}

std::string repeatedPart(std::string_view part, int times) {
    std::string made;
    for (int n = 0; n < times; ++n) made += part;
    return made;
}

struct ScanCase {
    const char* title;
    std::string text;
};

TEST(XmlTagScan, TellsTheTagsAndTheStopOfTheWalkerOverTextsWholeAndCutAtEveryLength) {
    const ScanCase cases[] = {
        {"a small document", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:document xmlns:w=\"urn:w\"><w:body>"
                             "<w:p w:a=\"1\" w:b='2'><w:t xml:space=\"preserve\"> a </w:t></w:p><w:p/>\r\n"
                             "</w:body></w:document>\n"},
        {"'>', '<' and the other quote in values", "<a x=\"1>2\" y='say \"/>\"' z=\"it's\"><b q='\"<'/>\"'</a>"},
        {"markup in comments, CDATA and instructions",
         "<a><!-- <b> </a> --><![CDATA[</a><b x='>]]><?pi </a> '?><b/><?x?></a><!---->"},
        {"'#' and '&' in values, names and text", "<a h=\"&amp;#1\" k='&#38;'>&lt;#&amp;<b#c/>&</a#></a>"},
        {"broken tags", "<a><b c=\"1\"<d></a></b <c>></a><<e>>"},
        {"declarations", "<!DOCTYPE a [<!ATTLIST a b CDATA \"x\">]><a/>"},
        {"another declaration", "<a><b/><!ELEMENT a ANY></a>"},
        {"a '<' that opens nothing", "<a>x < y</a>"},
        {"values and text across many blocks",
         "<a v=\"" + repeatedPart(">", 150) + "\" w='" + repeatedPart("\"<", 40) + "'>" + repeatedPart("text ", 40) +
             repeatedPart("<b c=\"d\">e</b>", 12) + "</a>"},
        {"attributes about the limit, outside and inside quotes",
         "<r><a" + repeatedPart(" b=", 3) + "/><a" + repeatedPart("=", 4) + "/><a v='" + repeatedPart("=", 9) + "'/><a v=\"=\"" +
             repeatedPart(" =", 3) + "/></r>"},
    };
    for (const ScanCase& one : cases) {
        SCOPED_TRACE(one.title);
        for (const std::int64_t mostAttributes : {std::int64_t{3}, std::int64_t{kMostXmlAttributes}}) {
            for (std::size_t length = 0; length <= one.text.size(); ++length) {
                const std::string_view text = std::string_view(one.text).substr(0, length);
                ASSERT_EQ(scannedTags(text, mostAttributes), walkerTags(text, mostAttributes))
                    << "cut at " << length << " of " << one.text.size() << ", at most " << mostAttributes
                    << " attributes";
            }
        }
    }
}

// The attribute count of a tag long enough to pass the read guard's limit, about the limit.
TEST(XmlTagScan, StopsAtTheTagWithMoreAttributesThanTheLimitAsTheWalkerDoes) {
    const auto limit = static_cast<int>(kMostXmlAttributes);
    for (const int attributes : {limit - 1, limit, limit + 1}) {
        // As values, as '=' alone, and as '=' after a value that holds many more of them.
        const std::string tags[] = {"<w:p" + repeatedPart(" a=\"1\"", attributes) + "/>",
                                    "<w:p" + repeatedPart("=", attributes) + ">",
                                    "<w:p v='" + repeatedPart("=", 2 * limit) + "'" + repeatedPart("=", attributes - 1) + ">"};
        for (const std::string& tag : tags) {
            SCOPED_TRACE(std::to_string(attributes) + " attributes in " + tag.substr(0, 16));
            const std::string text = "<w:body><w:p/>" + tag + "<w:p/></w:body>";
            const TagsTold scanned = scannedTags(text, kMostXmlAttributes);
            EXPECT_EQ(scanned, walkerTags(text, kMostXmlAttributes));
            EXPECT_EQ(scanned.ended, attributes <= limit);
        }
    }
}

}  // namespace
