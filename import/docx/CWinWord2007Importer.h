#pragma once
// The Word 2007 importer ("Word2007"): a .docx package, zipped or unpacked in a folder, read by the
// WordprocessingML importer. This class finds the package's parts, parses each into a tree of its own
// and hands the trees to the same core; the story requests are the core's.
//
// Parts are found through the relationships: the main part through the package's own (_rels/.rels, at
// word/document.xml when they name none), the properties parts likewise, and every other part through
// the main part's relationships by type (at its conventional name beside the main part when none is
// named). The document request reads, in this order:
//   the main part               root w:document with a w:body (relationships loaded)
//   app.xml, core.xml, settings.xml, webSettings.xml   the properties pass
//   theme/theme1.xml            the theme, read with the theme-font languages of the settings
//   fontTable.xml               the fonts, then "Symbol" in every case
//   the body's revision authors, the first section's page setup
//   header and footer parts     by the sections' references (HeaderFooterReferences.h)
//   footnotes.xml, endnotes.xml, comments.xml (and the comments' authors)
// A missing part leaves its defaults, unless the document needs it: a header, footer, note, comment or
// numbering part that something refers to fails the file, named; a part without text that a relationship
// names is warned of, saying what went with it (a styles part the paragraphs take styles from: their list
// labels). The parsed parts that hold stories live until the
// importer goes; closing the importer closes the package.
//
// Identification refuses a package that is ours but damaged (cut short, a checksum that does not
// match, a main part that is not well-formed) with the reason in the block; one without a main part
// is refused without one. Failures are CFails in unit "BL_WinWord2007(imp)": the package reader's code
// for a missing or unreadable main part, 32003 for a main part whose root is not w:document, 12 for one without a body.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "import/PartProblems.h"
#include "import/docx/PartDocument.h"
#include "import/wordml/CWordMLImporter.h"
#include "package/RelationshipTypes.h"
#include "package/xml/StoppableXmlRead.h"

class AltChunks;
class CRelationshipsTable;

// A part the main part names by kind (named), or its conventional name beside the main part.
struct RelatedPart {
    PartKind kind;
    std::string path;
    bool named;
};

class CWinWord2007Importer : public CWordMLImporter {
public:
    explicit CWinWord2007Importer(const TranslatorDescriptor* descriptor);
    ~CWinWord2007Importer() override;

protected:
    void identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t isQuick) override;
    void readDocument() override;
    void readDocumentProperties() override;
    void collectAnnotationAuthors(xmlNode* first) override;
    std::string relationshipTarget(const xmlNode* holder, const char* id) override;

private:
    // The package's main part, parsed into the main tree (found through the package relationships,
    // MainPartLookup.h), with its folder made the package's base folder.
    void openMainPart();
    void findRelatedParts();
    // The part of the kind that the main part names, or its conventional name beside the main part.
    const RelatedPart& relatedPart(PartKind kind) const;
    void readTheme();
    void readFontTable();
    // What a lost styles part takes with it for this document: list labels too, or formatting alone.
    PartRole stylesPartRole(bool listsTakeStyles) const;
    // The styles part read child by child, with the embedded documents' styles after it; the numbering
    // part's read code tells whether lists the styles name are missing.
    void readStylesPart(PartRole role, AltChunks& chunks, std::int16_t numberingCode);
    // Tells once a document that its lists lost their labels to the missing numbering part.
    void warnListLabelsOnce();
    void readFirstSection();
    void readHeadersAndFooters();
    // The kind's part's tree, kept for the stories; null when the part is missing or unreadable.
    xmlNode* keepPart(PartKind kind);
    void readNotesAndComments();
    // Fails the file when the document refers to a part of missingParts (PartReferences.h).
    void failOnReferencesToMissingParts();
    void gatherTablesAndTextBoxes();

    std::unique_ptr<CRelationshipsTable> package;
    std::string mainPartName = "document.xml";  // within its folder
    std::vector<RelatedPart> relatedParts;
    // The parts of content found by kind that the package lacks, with the code their read answered.
    std::vector<std::pair<PartKind, std::int16_t>> missingParts;
    bool listLabelsWarned = false;
    std::vector<PartDocument> partDocuments;  // header, footer, note and comment parts
    // The relationships of each part a link was looked up in, by the part's path; null for a part whose
    // relationships cannot be read.
    std::map<std::string, std::unique_ptr<CRelationshipsTable>> partRelationships;
};

// The registry's factory: a new importer, or null without memory.
CBaseTranslator* makeWord2007Importer(const TranslatorDescriptor* descriptor);
