#pragma once
// One document per input format holding a word of every script in every place a document's text can
// stand (body, table cell, footnote, header, text box, comment) and in every wrapper a run can have there
// (a plain run, a link to an address, a link to a bookmark alone, a simple HYPERLINK field, a complex
// one). Each cell of that matrix is one marker word: the script's own letters first, as the run's first
// characters, then the cell's number in three ASCII digits, so that a word lost, doubled or moved out of
// its link names its cell, and no marker is part of another.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/FieldDocuments.h"
#include "tests/support/TextBoxDocuments.h"

namespace apptest {

namespace scriptmatrix {

enum class Format { docx, word2003 };

struct Script {
    const char* name;
    const char* word;  // a word of the script's letters alone, in UTF-8
};

// Scripts with a code page of their own (Windows-125x, 874, 932, 936, 949) and scripts that have none.
inline const std::vector<Script>& scripts() {
    static const std::vector<Script> all = {
        {"Latin", "Zebra"},
        {"Latin Extended (Baltic)", "Ābols"},
        {"Latin Extended (Central European)", "Őrző"},
        {"Cyrillic", "Слово"},
        {"Greek", "Λέξη"},
        {"Hebrew", "מילה"},
        {"Arabic", "كلمة"},
        {"Thai", "คำ"},
        {"Korean", "단어"},
        {"Chinese", "汉字"},
        {"Japanese", "ことば"},
        {"Armenian", "Բառ"},
        {"Devanagari", "शब्द"},
    };
    return all;
}

enum class Place { body, tableCell, footnote, header, textBox, comment };
inline constexpr Place kPlaces[] = {Place::body,   Place::tableCell, Place::footnote,
                                    Place::header, Place::textBox,   Place::comment};

inline const char* placeName(Place place) {
    switch (place) {
        case Place::body: return "body";
        case Place::tableCell: return "table cell";
        case Place::footnote: return "footnote";
        case Place::header: return "header";
        case Place::textBox: return "text box";
        case Place::comment: return "comment";
    }
    return "";
}

enum class Wrapper { plainRun, linkToAddress, linkToBookmark, simpleField, complexField };
inline constexpr Wrapper kWrappers[] = {Wrapper::plainRun, Wrapper::linkToAddress, Wrapper::linkToBookmark,
                                        Wrapper::simpleField, Wrapper::complexField};

// The wrapper as the format writes it.
inline const char* wrapperName(Format format, Wrapper wrapper) {
    const bool docx = format == Format::docx;
    switch (wrapper) {
        case Wrapper::plainRun: return "plain run";
        case Wrapper::linkToAddress: return docx ? "w:hyperlink by r:id" : "w:hlink by w:dest";
        case Wrapper::linkToBookmark: return docx ? "w:hyperlink by w:anchor" : "w:hlink by w:bookmark";
        case Wrapper::simpleField: return "w:fldSimple HYPERLINK";
        case Wrapper::complexField: return "w:fldChar HYPERLINK";
    }
    return "";
}

struct Cell {
    std::size_t script;  // in scripts()
    Place place;
    Wrapper wrapper;
    std::string word;
};

// The marker of the cell numbered `number`: the script's word, then the number in three digits.
inline std::string markerWord(std::size_t script, std::size_t number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03zu", number % 1000);
    return scripts()[script].word + std::string(digits);
}

// Every cell, place by place, then script by script, then wrapper by wrapper: within a place, the order
// its words stand in the document.
inline std::vector<Cell> cells() {
    std::vector<Cell> all;
    for (Place place : kPlaces) {
        for (std::size_t script = 0; script < scripts().size(); ++script) {
            for (Wrapper wrapper : kWrappers) all.push_back({script, place, wrapper, markerWord(script, all.size())});
        }
    }
    return all;
}

// ---- the markup ----

inline const char* const kLinkId = "rIdMatrixLink";
inline const char* const kBookmark = "MatrixTarget";

// One run holding the word, in its wrapper.
inline std::string wrappedRun(Format format, Wrapper wrapper, const std::string& word) {
    const std::string run = authored::textRun(word);
    const bool docx = format == Format::docx;
    switch (wrapper) {
        case Wrapper::plainRun: return run;
        case Wrapper::linkToAddress:
            return docx ? "<w:hyperlink r:id=\"" + std::string(kLinkId) + "\">" + run + "</w:hyperlink>"
                        : "<w:hlink w:dest=\"http://example.com/address\">" + run + "</w:hlink>";
        case Wrapper::linkToBookmark:
            return docx ? "<w:hyperlink w:anchor=\"" + std::string(kBookmark) + "\">" + run + "</w:hyperlink>"
                        : "<w:hlink w:bookmark=\"" + std::string(kBookmark) + "\">" + run + "</w:hlink>";
        case Wrapper::simpleField:
            return "<w:fldSimple w:instr=\" HYPERLINK &quot;http://example.com/simple&quot; \">" + run +
                   "</w:fldSimple>";
        case Wrapper::complexField: return fielddocs::field(" HYPERLINK \"http://example.com/complex\" ", run);
    }
    return run;
}

// The cells of one place, script by script, each script's wrappers in the order of kWrappers.
class PlaceCells {
public:
    PlaceCells(Format format, Place place) : format(format), place(place) {}

    // The runs of one script's cells with a space between two.
    std::string scriptRuns(std::size_t script) const {
        std::string runs;
        for (const Cell* cell : cellsOf(script)) {
            if (!runs.empty()) runs += authored::textRun(" ");
            runs += wrappedRun(format, cell->wrapper, cell->word);
        }
        return runs;
    }
    // A paragraph a script, holding its cells.
    std::string paragraphs() const {
        std::string text;
        for (std::size_t script = 0; script < scripts().size(); ++script)
            text += fielddocs::paragraph(scriptRuns(script));
        return text;
    }
    // A table of a row a script and a column a wrapper, each cell holding one marker.
    std::string table() const {
        std::string rows;
        for (std::size_t script = 0; script < scripts().size(); ++script) {
            rows += "<w:tr>";
            for (const Cell* cell : cellsOf(script))
                rows += authored::cell(fielddocs::paragraph(wrappedRun(format, cell->wrapper, cell->word)));
            rows += "</w:tr>";
        }
        return "<w:tbl>" + rows + "</w:tbl>";
    }

private:
    std::vector<const Cell*> cellsOf(std::size_t script) const {
        std::vector<const Cell*> found;
        for (const Cell& cell : matrixCells)
            if (cell.place == place && cell.script == script) found.push_back(&cell);
        return found;
    }

    Format format;
    Place place;
    std::vector<Cell> matrixCells = cells();
};

// The body both formats share: the body's paragraphs, the table, then the paragraphs that anchor the
// notes, the text box and the comments (made by the format), then the bookmark the links name.
inline std::string sharedBody(Format format, const std::string& notes, const std::string& box,
                              const std::string& comments, const std::string& bookmark) {
    return PlaceCells(format, Place::body).paragraphs() + PlaceCells(format, Place::tableCell).table() +
           fielddocs::paragraph(authored::textRun("Notes") + notes) +
           fielddocs::paragraph(authored::textRun("Box") + box) +
           fielddocs::paragraph(authored::textRun("Comments") + comments) + fielddocs::paragraph(bookmark);
}

// The document's language, as w:lang names it ("ru-RU"): its code page is the one a plain text of it is
// written in.
inline bool writeDocx(const std::string& path, const std::string& language) {
    const Format format = Format::docx;
    const PlaceCells footnotes(format, Place::footnote);
    const PlaceCells comments(format, Place::comment);
    std::string noteMarks, noteParts, commentMarks, commentParts;
    for (std::size_t script = 0; script < scripts().size(); ++script) {
        const std::string id = std::to_string(script + 1);
        noteMarks += "<w:r><w:footnoteReference w:id=\"" + id + "\"/></w:r>";
        noteParts += "<w:footnote w:id=\"" + id + "\"><w:p><w:r><w:footnoteRef/></w:r>" + footnotes.scriptRuns(script) +
                     "</w:p></w:footnote>";
        commentMarks += "<w:r><w:commentReference w:id=\"" + id + "\"/></w:r>";
        commentParts += "<w:comment w:id=\"" + id +
                        "\" w:author=\"Matrix\" w:initials=\"M\"><w:p><w:r><w:annotationRef/></w:r>" +
                        comments.scriptRuns(script) + "</w:p></w:comment>";
    }
    const std::string box =
        "<w:r>" +
        textboxdocs::drawingWithFallback(1, " id=\"MatrixBox\"", PlaceCells(format, Place::textBox).paragraphs()) +
        "</w:r>";
    const std::string bookmark = "<w:bookmarkStart w:id=\"0\" w:name=\"" + std::string(kBookmark) + "\"/>" +
                                 authored::textRun("Target") + "<w:bookmarkEnd w:id=\"0\"/>";
    const std::string section = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdMatrixHeader\"/></w:sectPr>";
    // Each part names the link's address by the same id in relationships of its own.
    const std::string link = authored::relationship(kLinkId, "hyperlink", "http://example.com/address", true);
    return authored::writeDocx(
        path, sharedBody(format, noteMarks, box, commentMarks, bookmark) + section,
        link + authored::relationship("rIdMatrixHeader", "header", "header1.xml") +
            authored::relationship("rIdMatrixNotes", "footnotes", "footnotes.xml") +
            authored::relationship("rIdMatrixComments", "comments", "comments.xml") +
            authored::relationship("rIdMatrixStyles", "styles", "styles.xml"),
        {{"word/styles.xml", authored::part("styles", "<w:docDefaults><w:rPrDefault><w:rPr><w:lang w:val=\"" +
                                                          language + "\"/></w:rPr></w:rPrDefault></w:docDefaults>")},
         {"word/header1.xml", authored::part("hdr", PlaceCells(format, Place::header).paragraphs())},
         {"word/_rels/header1.xml.rels", authored::relationships(link)},
         {"word/footnotes.xml", authored::part("footnotes", noteParts)},
         {"word/_rels/footnotes.xml.rels", authored::relationships(link)},
         {"word/comments.xml", authored::part("comments", commentParts)},
         {"word/_rels/comments.xml.rels", authored::relationships(link)}});
}

// The document's language is its default paragraph style's, as Word 2003 keeps it.
inline std::string word2003Document(const std::string& language) {
    const Format format = Format::word2003;
    const PlaceCells footnotes(format, Place::footnote);
    const PlaceCells comments(format, Place::comment);
    std::string notes, commentMarks;
    for (std::size_t script = 0; script < scripts().size(); ++script) {
        notes += "<w:r><w:footnote>" + fielddocs::paragraph(footnotes.scriptRuns(script)) + "</w:footnote></w:r>";
        commentMarks += "<w:r><aml:annotation aml:id=\"" + std::to_string(script + 1) +
                        "\" w:type=\"Word.Comment\" aml:author=\"Matrix\" w:initials=\"M\"><aml:content>" +
                        fielddocs::paragraph(comments.scriptRuns(script)) + "</aml:content></aml:annotation></w:r>";
    }
    const std::string box =
        "<w:r>" + textboxdocs::vmlBox(" id=\"MatrixBox\"", PlaceCells(format, Place::textBox).paragraphs()) + "</w:r>";
    const std::string bookmark = "<aml:annotation aml:id=\"0\" w:type=\"Word.Bookmark.Start\" w:name=\"" +
                                 std::string(kBookmark) + "\"/>" + authored::textRun("Target") +
                                 "<aml:annotation aml:id=\"0\" w:type=\"Word.Bookmark.End\"/>";
    const std::string section =
        "<w:sectPr><w:hdr w:type=\"odd\">" + PlaceCells(format, Place::header).paragraphs() + "</w:hdr></w:sectPr>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><?mso-application progid=\"Word.Document\"?>"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
           "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\"><w:styles><w:style w:type=\"paragraph\" "
           "w:default=\"on\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:rPr><w:lang w:val=\"" +
           language + "\"/></w:rPr></w:style></w:styles><w:body>" +
           sharedBody(format, notes, box, commentMarks, bookmark) + section + "</w:body></w:wordDocument>";
}

}  // namespace scriptmatrix

}  // namespace apptest
