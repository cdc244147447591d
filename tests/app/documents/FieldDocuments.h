#pragma once
// Small .docx documents whose fields, links and comment ranges a reader must see as the author meant
// them: a table of contents whose entries are links holding page-number fields, a field nested in
// another's instruction, a citation whose long instruction is split over runs, fields without a
// result, simple fields; two links with nothing between them; a comment on part of a paragraph; a link
// and a simple field whose results are longer than the runs they travel in; fields never ended, in a
// table cell and at the document's end; a field begun in bold whose result is not.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/documents/AuthoredDocuments.h"

namespace apptest {

namespace fielddocs {

inline std::string run(const std::string& text) {
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
inline std::string fieldMark(const char* type) {
    return "<w:r><w:fldChar w:fldCharType=\"" + std::string(type) + "\"/></w:r>";
}
inline std::string instruction(const std::string& text) {
    return "<w:r><w:instrText xml:space=\"preserve\">" + text + "</w:instrText></w:r>";
}
// A complex field: its instruction in one run, its result (runs as given) after the separator.
inline std::string field(const std::string& code, const std::string& resultRuns) {
    return fieldMark("begin") + instruction(code) + fieldMark("separate") + resultRuns + fieldMark("end");
}

// A citation record as reference managers write it: kilobytes of JSON, braces and quotes included.
inline std::string citationRecord() {
    std::string items;
    for (int item = 0; item < 12; ++item) {
        if (item > 0) items += ",";
        items += "{\"id\":" + std::to_string(item) +
                 ",\"itemData\":{\"type\":\"article-journal\",\"title\":\"A long study of things, part " +
                 std::to_string(item) + "\",\"author\":[{\"family\":\"Smith\",\"given\":\"Jo\"}],"
                 "\"issued\":{\"date-parts\":[[\"2020\"]]},\"container-title\":\"Journal of Examples\"}}";
    }
    return " ADDIN CSL_CITATION {\"citationID\":\"a1b2\",\"properties\":{\"formattedCitation\":\"(Smith, 2020)\"},"
           "\"citationItems\":[" + items + "]} ";
}

// The instruction cut into pieces of at most `piece` bytes, each in a run of its own.
inline std::string splitInstruction(const std::string& code, std::size_t piece) {
    std::string runs;
    for (std::size_t at = 0; at < code.size(); at += piece) runs += instruction(code.substr(at, piece));
    return runs;
}

inline std::string paragraph(const std::string& content) {
    return "<w:p>" + content + "</w:p>";
}

// The text a reader sees of writeFields, a line a paragraph; the paragraph that ends the table of
// contents holds nothing else.
inline const std::vector<std::string>& fieldLines() {
    static const std::vector<std::string> lines = {
        "Contents", "Introduction\t2", "Method\t5", "", "Page check: first", "As shown (Smith, 2020) today.",
        "Before and after.", "Dated 2024-01-02 by Ann.", "End"};
    return lines;
}

inline bool writeFields(const std::string& path) {
    // A table of contents as word processors write it: the outer field opens in its first entry's
    // paragraph and ends in a paragraph of its own; each entry is a link to its heading's bookmark
    // holding the page number as a field of its own.
    const auto entry = [](const std::string& opening, const char* title, const char* bookmark, const char* page) {
        return paragraph(opening + "<w:hyperlink w:anchor=\"" + std::string(bookmark) + "\">" + run(title) +
                         "<w:r><w:tab/></w:r>" + field(" PAGEREF " + std::string(bookmark) + " \\h ", run(page)) +
                         "</w:hyperlink>");
    };
    const std::string contents =
        paragraph(run("Contents")) +
        entry(fieldMark("begin") + instruction(" TOC \\o \"1-3\" \\h \\z \\u ") + fieldMark("separate"), "Introduction",
              "_Toc74303302", "2") +
        entry("", "Method", "_Toc74303303", "5") + paragraph(fieldMark("end"));
    // IF's condition is a field inside its instruction.
    const std::string nested =
        paragraph(run("Page check: ") + fieldMark("begin") + instruction(" IF ") + field(" PAGE ", run("1")) +
                  instruction(" = 1 \"first\" \"other\" ") + fieldMark("separate") + run("first") + fieldMark("end"));
    const std::string citation =
        paragraph(run("As shown ") + fieldMark("begin") + splitInstruction(citationRecord(), 255) +
                  fieldMark("separate") + run("(Smith, 2020)") + fieldMark("end") + run(" today."));
    // A field with no separator, and one whose result is empty: neither shows anything.
    const std::string resultless =
        paragraph(run("Before") + fieldMark("begin") + instruction(" NUMPAGES ") + fieldMark("end") + run(" and") +
                  field(" AUTHOR ", "") + run(" after."));
    const std::string simple = paragraph(run("Dated ") + "<w:fldSimple w:instr=\" DATE \\@ &quot;yyyy-MM-dd&quot; \">" +
                                         run("2024-01-02") + "</w:fldSimple>" + run(" by ") +
                                         "<w:fldSimple w:instr=\" AUTHOR \">" + run("Ann") + "</w:fldSimple>" + run("."));
    const std::string headings =
        paragraph("<w:bookmarkStart w:id=\"1\" w:name=\"_Toc74303302\"/>" + run("End") + "<w:bookmarkEnd w:id=\"1\"/>");
    return authored::writeDocx(path, contents + nested + citation + resultless + simple + headings, "");
}

// Two links with nothing between them, then a third after a word.
inline bool writeAdjacentLinks(const std::string& path) {
    const auto link = [](const char* id, const char* text) {
        return "<w:hyperlink r:id=\"" + std::string(id) + "\">" + run(text) + "</w:hyperlink>";
    };
    const std::string body = paragraph(link("rIdA", "Alpha") + link("rIdB", "Beta") + run(" then ") + link("rIdC", "Gamma"));
    return authored::writeDocx(path, body,
                               authored::relationship("rIdA", "hyperlink", "http://example.com/alpha", true) +
                                   authored::relationship("rIdB", "hyperlink", "http://example.com/beta", true) +
                                   authored::relationship("rIdC", "hyperlink", "http://example.com/gamma", true));
}

// Numbered words ("w0000 w0001 ...") making a text of at least `length` characters.
inline std::string numberedWords(char letter, std::size_t length) {
    std::string text;
    for (int word = 0; text.size() < length; ++word) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%c%04d ", letter, word);
        text += buffer;
    }
    return text;
}
// A link whose text is a long sentence (300 characters), and a simple field whose result is longer than
// any run a writer is handed (40,000 characters).
inline std::string longLinkText() { return numberedWords('w', 300); }
inline std::string longFieldResult() { return numberedWords('f', 40000); }
inline bool writeLongResults(const std::string& path) {
    const std::string body =
        paragraph(run("See ") + "<w:hyperlink r:id=\"rIdL\">" + run(longLinkText()) + "</w:hyperlink>" + run("end.")) +
        paragraph("<w:fldSimple w:instr=\" AUTHOR \">" + run(longFieldResult()) + "</w:fldSimple>" + run("done."));
    return authored::writeDocx(path, body, authored::relationship("rIdL", "hyperlink", "http://example.com/long", true));
}

// A comment on the middle words of a paragraph; its mark follows the range.
inline bool writeCommentRange(const std::string& path) {
    const std::string body = paragraph(run("Plain start ") + "<w:commentRangeStart w:id=\"7\"/>" + run("marked words") +
                                       "<w:commentRangeEnd w:id=\"7\"/><w:r><w:commentReference w:id=\"7\"/></w:r>" +
                                       run(" plain end."));
    return authored::writeDocx(
        path, body, authored::relationship("rIdC", "comments", "comments.xml"),
        {{"word/comments.xml",
          authored::part("comments", "<w:comment w:id=\"7\" w:author=\"Ann Author\" w:initials=\"AA\">"
                                     "<w:p><w:r><w:annotationRef/></w:r>" + run("Check these.") + "</w:p></w:comment>")}});
}

// Fields a damaged document never ends: one in the first cell of a table, whose text goes on in the
// next cell and after the table, and one in the last paragraph of the document.
inline bool writeUnendedFields(const std::string& path) {
    const auto cell = [](const std::string& content) {
        return "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>" + paragraph(content) + "</w:tc>";
    };
    const std::string table =
        "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr>" +
        cell(run("Cell ") + fieldMark("begin") + instruction(" ADDIN ONE ") + fieldMark("separate") + run("one")) +
        cell(run("Second cell")) + "</w:tr></w:tbl>";
    const std::string last =
        paragraph(run("After table ") + fieldMark("begin") + instruction(" ADDIN TWO ") + fieldMark("separate") + run("two"));
    return authored::writeDocx(path, table + last, "");
}

// A field begun in bold whose result run is not bold.
inline bool writeBoldBegunField(const std::string& path) {
    const std::string bold = "<w:rPr><w:b/></w:rPr>";
    const auto boldMark = [&](const char* type) {
        return "<w:r>" + bold + "<w:fldChar w:fldCharType=\"" + std::string(type) + "\"/></w:r>";
    };
    const std::string body =
        paragraph(boldMark("begin") + "<w:r>" + bold + "<w:instrText xml:space=\"preserve\"> ADDIN NOTE </w:instrText></w:r>" +
                  boldMark("separate") + run("Plain result") + boldMark("end") + run(" after"));
    return authored::writeDocx(path, body, "");
}

}  // namespace fielddocs

}  // namespace apptest
