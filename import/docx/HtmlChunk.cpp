/*
 * Turns the bytes of an HTML chunk into a list of plain text paragraphs. htmlChunkText settles the
 * charset, has the bytes parsed into a tree and sends a ParagraphGatherer over it. The gatherer
 * collects text in one running paragraph, which block elements, line breaks and line ends in
 * preformatted text close; finish must come last to close the one still open. Formatting, links
 * and pictures leave nothing but their text, if they have any.
 */
#include "import/docx/HtmlChunk.h"

#include <libxml/HTMLparser.h>

#include <array>
#include <string_view>

#include "import/docx/PartDocument.h"
#include "package/xml/HtmlCharset.h"
#include "package/xml/StoppableXmlRead.h"

namespace {

// The elements that stand apart from the text around them, and those whose content is no text.
constexpr std::array<std::string_view, 30> kBlockElements = {
    "p",     "div",     "li",     "h1",         "h2",      "h3",     "h4",     "h5",      "h6",     "tr",
    "ul",    "ol",      "dl",     "dt",         "dd",      "table",  "thead",  "tbody",   "tfoot",  "caption",
    "pre",   "section", "article", "blockquote", "address", "header", "footer", "nav",     "aside",  "hr",
};
constexpr std::array<std::string_view, 6> kNoTextElements = {"script", "style", "head", "template", "noscript",
                                                              "object"};

template <std::size_t N>
bool isAmong(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view entry : names)
        if (entry == name) return true;
    return false;
}

// Only these ASCII characters collapse. A no-break space is two other bytes in the UTF-8 that
// libxml2 keeps, so it passes as text.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Holds the finished paragraphs, the one begun and the depth of pre elements. The running
// paragraph spans text nodes and inline elements, so spaces collapse across their borders too.
class ParagraphGatherer {
public:
    void walk(const xmlNode* node) {
        for (; node != nullptr; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                addText(reinterpret_cast<const char*>(node->content));
            } else if (node->type == XML_ELEMENT_NODE) {
                element(node);
            }
        }
    }

    // Text after the last block would be lost without this closing step. The list is moved out, so
    // call it once.
    std::vector<std::string> finish() {
        endParagraph(false);
        return std::move(paragraphs);
    }

private:
    void element(const xmlNode* node) {
        const std::string_view name(reinterpret_cast<const char*>(node->name));
        if (isAmong(kNoTextElements, name)) return;
        if (name == "br") {
            // True keeps empty lines: two breaks in a row after "a" give "a" and an empty
            // paragraph.
            endParagraph(true);
            return;
        }
        // A tab parts the cells of a row: "a" and "b" become "a", tab, "b". Nothing is added while
        // the paragraph is empty, as before the first cell.
        if ((name == "td" || name == "th") && !current.empty()) current += '\t';
        const bool block = isAmong(kBlockElements, name);
        const bool preformatted = name == "pre";
        // Closed before insidePre goes up, so the text ahead of a pre still loses its trailing
        // spaces.
        if (block) endParagraph(false);
        // A count and not a flag, so that leaving an inner pre does not end the outer one.
        if (preformatted) ++insidePre;
        walk(node->children);
        if (preformatted) --insidePre;
        if (block) endParagraph(false);
    }

    void addText(const char* text) {
        if (text == nullptr) return;
        for (const char* c = text; *c != '\0'; ++c) {
            if (insidePre > 0) {
                // Each line of preformatted text is a paragraph, empty ones included; the carriage
                // return of a line end is dropped.
                if (*c == '\n') endParagraph(true);
                else if (*c != '\r') current += *c;
            } else if (isSpace(*c)) {
                // A run of spaces and line ends becomes one space, and none is added at the start
                // or after a tab: " a \n b" gives "a b".
                if (!current.empty() && current.back() != ' ' && current.back() != '\t') current += ' ';
            } else {
                current += *c;
            }
        }
    }

    // Ends the paragraph begun; an empty one is kept only where a line end asks for it.
    void endParagraph(bool evenEmpty) {
        while (insidePre == 0 && !current.empty() && current.back() == ' ') current.pop_back();
        // Block borders pass false, so nested blocks such as a div around a p leave no empty
        // paragraphs.
        if (!current.empty() || evenEmpty) paragraphs.push_back(current);
        current.clear();
    }

    std::vector<std::string> paragraphs;
    std::string current;
    int insidePre = 0;
};

}  // namespace

HtmlChunkText htmlChunkText(std::span<const std::uint8_t> bytes, const std::string& charset) {
    HtmlChunkText text;
    const std::string chosen =
        htmlCharsetToRead(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), charset);
    const PartDocument document(readHtmlStoppably(reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                                                  chosen.c_str(), &text.refusal));
    // No tree means no paragraphs; the caller finds what the read put into refusal.
    if (document == nullptr) return text;
    ParagraphGatherer gatherer;
    gatherer.walk(xmlDocGetRootElement(document.get()));
    text.paragraphs = gatherer.finish();
    return text;
}
