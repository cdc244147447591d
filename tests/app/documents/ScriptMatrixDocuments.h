#pragma once
// One document per input format holding a word of every script in every place a document's text can
// stand (body, table cell, footnote, header, text box, comment) and in every wrapper a run can have there
// (a plain run, a link to an address, a link to a bookmark alone, a simple HYPERLINK field, a complex
// one, and links as Word splits them: of two and three runs of mixed formatting, with a picture first,
// with a symbol, tab and break inside, inside a field, and with a field inside). Each cell of that matrix
// is one marker word: the script's own letters first, as the run's first characters, then the cell's
// number in three ASCII digits, so that a word lost, doubled or moved out of its link names its cell,
// and no marker is part of another. A link of several runs splits its marker between them, letters and
// digits apart, so that the marker stands whole in the link's result only when every run of it does.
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

enum class Wrapper {
    plainRun,
    linkToAddress,
    linkToBookmark,
    simpleField,
    complexField,
    twoRunLink,
    threeRunLink,
    pictureFirstLink,
    tabAndBreakLink,
    linkInField,
    fieldInLink,
};
inline constexpr Wrapper kWrappers[] = {Wrapper::plainRun,         Wrapper::linkToAddress,   Wrapper::linkToBookmark,
                                        Wrapper::simpleField,      Wrapper::complexField,    Wrapper::twoRunLink,
                                        Wrapper::threeRunLink,     Wrapper::pictureFirstLink, Wrapper::tabAndBreakLink,
                                        Wrapper::linkInField,      Wrapper::fieldInLink};

// The wrapper as the format writes it.
inline const char* wrapperName(Format format, Wrapper wrapper) {
    const bool docx = format == Format::docx;
    switch (wrapper) {
        case Wrapper::plainRun: return "plain run";
        case Wrapper::linkToAddress: return docx ? "w:hyperlink by r:id" : "w:hlink by w:dest";
        case Wrapper::linkToBookmark: return docx ? "w:hyperlink by w:anchor" : "w:hlink by w:bookmark";
        case Wrapper::simpleField: return "w:fldSimple HYPERLINK";
        case Wrapper::complexField: return "w:fldChar HYPERLINK";
        case Wrapper::twoRunLink: return "link of bold letters and plain digits";
        case Wrapper::threeRunLink: return "link of the letters, a digit in their formatting and italic digits";
        case Wrapper::pictureFirstLink: return "link of a picture, then the word";
        case Wrapper::tabAndBreakLink: return "link of a symbol, a tab, the word and a break";
        case Wrapper::linkInField: return "link of two runs in a REF field's result";
        case Wrapper::fieldInLink: return "REF field in a link";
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
inline const char* const kPictureId = "rIdMatrixPicture";

// One red pixel as a PNG: the bytes of a .docx's media part, and the base64 text Word 2003 embeds.
inline std::string pictureBytes() {
    return std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00"
                       "\x90wS\xDE\x00\x00\x00\x0CIDATx\x9C\x63\xF8\xCF\xC0\x00\x00\x03\x01\x01\x00\xC9\xFE\x92\xEF"
                       "\x00\x00\x00\x00IEND\xAE\x42\x60\x82",
                       69);
}
inline const char* const kPictureBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC";

// A run holding a picture: a .docx names its media part, Word 2003 carries the bytes, named after the
// word so that each picture of the document has a name of its own.
inline std::string pictureRun(Format format, const std::string& word) {
    if (format == Format::docx)
        return "<w:r><w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"254000\"/>"
               "<wp:docPr id=\"1\" name=\"Picture 1\"/>"
               "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill>"
               "<a:blip r:embed=\"" + std::string(kPictureId) +
               "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
    const std::string name = "wordml://" + word.substr(word.size() - 3) + ".png";
    return "<w:r><w:pict><w:binData w:name=\"" + name + "\">" + kPictureBase64 +
           "</w:binData><v:shape style=\"width:20pt;height:20pt\"><v:imagedata src=\"" + name +
           "\"/></v:shape></w:pict></w:r>";
}

// A run of text in the run properties given.
inline std::string formattedRun(const std::string& properties, const std::string& text) {
    return "<w:r><w:rPr>" + properties + "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

inline std::string linkToAddress(Format format, const std::string& runs) {
    if (format == Format::docx) return "<w:hyperlink r:id=\"" + std::string(kLinkId) + "\">" + runs + "</w:hyperlink>";
    return "<w:hlink w:dest=\"http://example.com/address\">" + runs + "</w:hlink>";
}
inline std::string linkToBookmark(Format format, const std::string& runs) {
    if (format == Format::docx)
        return "<w:hyperlink w:anchor=\"" + std::string(kBookmark) + "\">" + runs + "</w:hyperlink>";
    return "<w:hlink w:bookmark=\"" + std::string(kBookmark) + "\">" + runs + "</w:hlink>";
}

// The runs of a link of several runs: the word's letters and its digits in runs apart.
inline std::string splitWordRuns(Wrapper wrapper, const std::string& word) {
    const std::string letters = word.substr(0, word.size() - 3);
    const std::string digits = word.substr(word.size() - 3);
    if (wrapper == Wrapper::threeRunLink) {
        // Two runs of one formatting, as a revision id splits them, then an italic one. A language of
        // its own would change the code page plain text is written in.
        return authored::textRun(letters) + authored::textRun(digits.substr(0, 1)) +
               formattedRun("<w:i/>", digits.substr(1));
    }
    return formattedRun("<w:b/>", letters) + authored::textRun(digits);
}

// One run holding the word, in its wrapper.
inline std::string wrappedRun(Format format, Wrapper wrapper, const std::string& word) {
    const std::string run = authored::textRun(word);
    switch (wrapper) {
        case Wrapper::plainRun: return run;
        case Wrapper::linkToAddress: return linkToAddress(format, run);
        case Wrapper::linkToBookmark: return linkToBookmark(format, run);
        case Wrapper::simpleField:
            return "<w:fldSimple w:instr=\" HYPERLINK &quot;http://example.com/simple&quot; \">" + run +
                   "</w:fldSimple>";
        case Wrapper::complexField: return fielddocs::field(" HYPERLINK \"http://example.com/complex\" ", run);
        case Wrapper::twoRunLink:
        case Wrapper::threeRunLink: return linkToAddress(format, splitWordRuns(wrapper, word));
        case Wrapper::pictureFirstLink: return linkToBookmark(format, pictureRun(format, word) + run);
        case Wrapper::tabAndBreakLink:
            return linkToAddress(format, "<w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/><w:tab/></w:r>" + run +
                                             "<w:r><w:br/></w:r>");
        case Wrapper::linkInField:
            return fielddocs::field(" REF MatrixTarget ", linkToBookmark(format, splitWordRuns(wrapper, word)));
        case Wrapper::fieldInLink:
            return linkToAddress(format, fielddocs::field(" REF MatrixTarget ", run));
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
    // Each part names the link's address and the picture by the same ids in relationships of its own.
    const std::string link = authored::relationship(kLinkId, "hyperlink", "http://example.com/address", true) +
                             authored::relationship(kPictureId, "image", "media/matrix.png");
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
         {"word/_rels/comments.xml.rels", authored::relationships(link)},
         {"word/media/matrix.png", pictureBytes()}});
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
