#pragma once
// The importer of WordprocessingML: it reads a Word 2003 XML document (one XML file whose root is
// w:wordDocument) and answers the import engine's requests. The Word 2003 importer is this class with
// its own identify test.
//
//   request 0       parse the file into one tree; fill the document tables (properties, fonts,
//                   authors) and gather one list of story nodes per story kind (TNodesArray)
//   requests 2-11   the next node of the kind's list becomes the story: its paragraphs and runs are
//                   gathered into a walk (TParagraphsArray); absent when the list is used up
//   request 13      the walk, played out one run at a time (TextRunProducer.cpp)
//   request 25      the tree is freed
//
// Files: CWordMLImporter.cpp (document and story requests), TextRunProducer.cpp (request 13),
// RunContent.cpp (what a run element holds), DocumentProperties2003.cpp (DocumentProperties and
// docPr), DocumentTables.cpp (fonts, languages, authors, the record defaults, dates),
// CommentInformation.cpp (a comment's author and date), ParagraphContent.cpp (simple fields,
// hyperlinks, bookmarks, comment ranges and annotations around a run), Revisions.cpp (revision marks and field data), FormFields.cpp (form fields), StoryFilters.cpp
// (which paragraphs a story takes, section breaks), SectionProperties.cpp (page setup),
// NoteProperties.cpp (footnote and endnote settings), TableRows.cpp (the row of a table run),
// TableProperties.cpp (table, row and cell properties), StyleSheetReader.cpp and StyleChains.cpp (styles
// and their inheritance), ListsReader.cpp, ListLevelReader.cpp and ListLevelMerge.cpp (lists and
// numbering), PictureGathering.cpp (the pictures of a story), DocumentBackground.cpp (the page colour).
//
// Failures are CFails in unit "BL_WordML(imp)": 22 for a document that is not well-formed or not a
// WordprocessingML document (the parser's message is left in the block's reasonText) and for one larger than
// a package's part may be (the failure's reason gives its size and the cap), 12 for memory.
#include <libxml/tree.h>

#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/translators/CImporter.h"
#include "import/wordml/MainPartTree.h"
#include "import/wordml/SidePartCensuses.h"
#include "import/wordml/TPicturesArray.h"
#include "import/wordml/fonts/DeclaredFonts.h"
#include "import/wordml/lists/LevelTexts.h"
#include "import/wordml/lists/TListDefsArray.h"
#include "import/wordml/properties/PropertyMerges.h"
#include "import/wordml/styles/StyleOverlays.h"
#include "import/wordml/styles/TStylesArray.h"
#include "import/wordml/tables/TTableRowsArray.h"
#include "import/wordml/sections/TSectionsArray.h"
#include "import/wordml/text/BookmarkNames.h"
#include "import/wordml/text/CustomNoteMarks.h"
#include "import/wordml/text/RunEnclosures.h"
#include "import/wordml/text/StoryElementRelease.h"
#include "import/wordml/text/TNodesArray.h"
#include "import/wordml/text/TParagraphsArray.h"
#include "import/wordml/text/UniqueTags.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"
#include "model/tables/CStyleArray.h"
#include "picture/containers/TextBoxNames.h"
#include "picture/shapes/ShapePlacement.h"

class CRelationshipsTable;
struct XFont;
struct TStyle;
struct XStyle;

// A run is delivered in pieces of at most this many units, well within the task's text buffer (32767
// units).
constexpr std::size_t kDeliveryUnits = 8192;

class CWordMLImporter : public CImporter {
public:
    explicit CWordMLImporter(const TranslatorDescriptor* descriptor);
    ~CWordMLImporter() override;

    // The packed date-time of a text "YYYY-MM-DDTHH:MM": minutes in bits 0-5, hours 6-10, day 11-15,
    // month 16-19, years since 1900 from bit 20.
    static std::uint32_t parseDateTime(const char* text);

protected:
    // Requests.
    void readDocument() override;
    void hasMainStory() override;
    void hasHeaderStory() override;
    void hasFooterStory() override;
    void hasCommentStory() override;
    void hasFootnoteStory() override;
    void hasEndnoteStory() override;
    void hasGraphicStory() override;
    void hasTableStory() override;
    void readText() override;
    // Puts the font table in the order of its places once every story is read.
    void endSheet() override;
    void endDocument() override;

    // The walk over one story node.
    virtual void importPart(xmlNode* element, StoryWalk storyWalk);
    virtual bool nextPosition(WalkItem& item);

    // Document tables (DocumentProperties2003.cpp, DocumentTables.cpp).
    virtual void readDocumentProperties();
    virtual void setDefaultLanguages();
    virtual void readFonts(xmlNode* fonts);
    // The declared font's record: its name, character set and family.
    virtual XFont readFont(xmlNode* font);
    virtual std::int16_t addFontNamed(const char* name);
    virtual std::int16_t findFont(const char* name);
    virtual void collectAnnotationAuthors(xmlNode* first);
    virtual xmlNode* findSectionNode(xmlNode* node);
    virtual void resetSectionDefaults();
    // Where a paragraph's record starts: under the default paragraph style, or at the document defaults
    // alone when the paragraph's own style chain or its table row is laid on next.
    enum class ParagraphRuleStart { kDefaultStyle, kDocumentDefaults };
    virtual void resetParagraphDefaults(ParagraphRuleStart start = ParagraphRuleStart::kDefaultStyle);
    // The two halves of resetParagraphDefaults: the paragraph and character records, and the defaults laid
    // on the section record. Neither reads the other's records.
    void resetParagraphRecordDefaults(ParagraphRuleStart start);
    void layDefaultsOnPage();
    virtual void resetCharacterDefaults();
    // Notes in the head the languages the record names (NamedLanguages.h): the document defaults' once
    // the styles are read, and each delivered run's, so that a text writer can choose its one code page.
    void noteNamedLanguages(const XForm& form);

    // Paragraph properties (ParagraphPropertiesReader.cpp). The reader fills rule (and, with an owner
    // style or list level, the owner's form and page from a nested w:rPr and w:sectPr); clear 1 first
    // empties the rule's change bits.
    virtual void applyParagraphProperties(xmlNode* paragraph);
    // The w:pPr that applyParagraphProperties reads: the paragraph's first, unless a simple field holds
    // it (its runs keep the paragraph's formatting); null for none.
    xmlNode* readableParagraphProperties(xmlNode* paragraph);
    virtual void readParagraphProperties(xmlNode* properties, XPage* page, XRule* rule, XForm* form, TStyle* owner,
                                         std::int16_t clear);
    // Run properties (RunPropertiesReader.cpp).
    virtual void applyRunProperties(xmlNode* run);
    virtual void readRunProperties(xmlNode* properties, XForm* form, TStyle* owner, std::int16_t clear);
    // Lists applied by the paragraph reader.
    virtual void mergeListLevel(XRule* rule);

    // The style sheet (StyleSheetReader.cpp): read into `styles`, then handed to the engine's style
    // table after the lists.
    // Fills the fields of the style's record that its formatting leaves (identity, links, name) and hands
    // it each conditional part's record as a sub-style.
    virtual void completeXStyle(TStyle& in);
    virtual void readStyle(xmlNode* element, TStyle* target);
    virtual void readStyles(xmlNode* element);
    // readStyles in steps, for a style sheet read child by child: the styles and defaults of each piece
    // of it, then, once all is read, what the defaults tell of the document.
    void readStyleElements(xmlNode* element);
    void finishStyles();
    virtual void publishStyles();
    // Styles applied through their basedOn chains (StyleChains.cpp). keepTag 1 leaves the record's
    // styleTag; faceMode 1 adds a character style's faces to the run's own.
    virtual void applyStyleChain(const char* styleId, XPage* page, std::int16_t keepTag);
    // The style's based-on chain, gathered once per style (StyleChainMemo.h); the first chain of a file
    // cut at the stack's capacity is told, and so is the first that comes round to a style it holds.
    StyleChain styleChain(const char* styleId);
    void tellStyleChain(const StyleChain& chain, const char* styleId);
    bool styleChainCutTold = false;
    bool styleChainLoopTold = false;
    virtual void applyParagraphStyleChain(const char* styleId, XPage* page, XRule* rule, XForm* form, std::int16_t keepTag);
    virtual void applyCharacterStyleChain(const char* styleId, XForm* form, std::int16_t keepTag, std::int16_t faceMode);
    virtual void applyTableStyleChain(const char* styleId, XRule* rule, XForm* form, XRows* rows, std::int16_t keepTag);
    virtual void applyCellStyleChain(const char* styleId, XRows* rows, std::int16_t cellPosition);
    virtual void applyTableStyleParts(const char* styleId, std::int16_t mask, XRows* rows, std::int16_t cellPosition);
    // The character formatting of the named style's conditional parts that the mask selects, onto the
    // record of a run in such a cell: readers of our output apply no table style's parts themselves.
    void applyTableStyleTextParts(const char* styleId, std::int16_t mask, XForm* form);
    // The index of the identifier's style, -1 when it names none.
    std::int32_t styleTagOf(const char* styleId) const;
    // The style's formatting record: the style's own while it holds it, the style table's once published;
    // null when neither has it (publishing it failed).
    StyleRecord styleRecord(const TStyle& style) const;
    std::unique_ptr<TStylesArray> styles;  // null until the first readStyles
    // The language of each kind (Latin, East Asian, complex script) last noted: runs mostly repeat it.
    static constexpr std::int32_t kNoneNoted = INT32_MIN;
    std::int32_t lastNotedLanguages[3] = {kNoneNoted, kNoneNoted, kNoneNoted};
    // The paragraph and character records every paragraph starts from (the document defaults and the
    // default paragraph style's chain), made at the first paragraph after the styles last changed:
    // merging them afresh for every paragraph cost more than reading the paragraph.
    struct ParagraphDefaults {
        XRule rule;
        XForm form;
        XRule documentRule;  // the document defaults alone
    };
    std::unique_ptr<ParagraphDefaults> paragraphDefaults;
    // Each paragraph style's chain as one overlay of records (StyleOverlays.h), kept once the styles
    // are published.
    StyleOverlays paragraphStyleOverlays;
    // The same of each table style, for the paragraph and character records alone.
    StyleOverlays tableStyleOverlays;
    // Each character style's chain as one record whose faces join a run's (StyleOverlays.h).
    CharacterStyleOverlays characterStyleOverlays;
    // The character style's chain merged style by style onto the record.
    void layCharacterChain(const char* styleId, XForm* form, FaceMerge faces);
    // The overlay of the identifier's style, made when none is kept; null for a style the sheet lacks, and
    // while the sheet may change.
    const XForm* characterStyleOverlay(const char* styleId);
    // The styles change: what was made of them (the defaults, the overlays) is forgotten.
    void forgetWhatStylesMade();
    // The chain of the style (the identifier's) merged style by style onto whichever records are given.
    void layChainStyleByStyle(const char* styleId, XPage* page, XRule* rule, XForm* form);
    // The chain of the style named (the identifier's, found in the sheet) through its overlay among
    // those given, made when they have none for it; merged style by style when none may be kept.
    void layChainThroughOverlay(StyleOverlays& overlays, const char* styleId, const TStyle* named, XPage* page,
                                XRule* rule, XForm* form);
    // How many times a style chain (applyStyleChain and the two above) changed the section record it was given: a paragraph's properties
    // leave its section's record as it was when this stands still (setParagraphRecords).
    std::uint32_t sectionRecordMerges = 0;

    // Lists and numbering (ListsReader.cpp, ListLevelReader.cpp, ListLevelMerge.cpp): the container is
    // the Word 2003 "lists" element or the root of a Word 2007 numbering part, or null.
    // The level a "lvl" element places itself at ("ilvl", 0 to 8), or -1 when it names none of them.
    static int listLevelIndex(xmlNode* element);
    virtual void readListLevel(xmlNode* element, XListLevel& level);
    virtual void readListDef(xmlNode* element);
    virtual void readListOverride(xmlNode* element);
    virtual void readPictureBullet(xmlNode* element);
    virtual void readLists(xmlNode* container);
    // The lists of the container's children, each child freed once read; readLists hands them over after.
    // A numbering part read child by child comes here once for each of its children.
    void readListElements(xmlNode* container);

    // Run content (RunContent.cpp): the children of a run, in document order, onto the item being
    // assembled. withRuns: the runs below the element are read too (a simple field's, a Word 2003
    // revision's); otherwise a run nested in it is left to be a run of its own.
    virtual void readRunContent(xmlNode* run, bool withRuns);
    void markSymbolFont(std::int16_t fontId);

    // Pictures (PictureGathering.cpp): the story's picture table is rebuilt from its element before it
    // is delivered; a run holding a picture container delivers that picture's anchor.
    virtual void gatherStoryPictures(xmlNode* element);
    virtual void collectPictures(xmlNode* first);
    virtual void importPicture(xmlNode* container);
    // The page background: the given element, or else the root's w:background (DocumentBackground.cpp).
    virtual void readBackground(xmlNode* element, xmlNode* root);
    std::unique_ptr<TPicturesArray> pictures;
    // The package whose relationships name the pictures' parts; null for a document without one.
    CRelationshipsTable* pictureRelationships = nullptr;
    // The relationships part whose entries pictureRelationships holds, once a story loaded them: every
    // table, note and text box is a story of its own, and most share their part's relationships.
    std::string pictureRelationshipsPart;
    // The part (its document URL) whose relationships part pictureRelationshipsPart names: a story of
    // the same part as the one before needs no look at its path.
    std::string pictureRelationshipsSource;

    // Stories, paragraphs, fields, sections and notes (StoryFilters.cpp, ParagraphContent.cpp,
    // SectionProperties.cpp, NoteProperties.cpp).
    virtual void readNoteProperties(xmlNode* element, XFootnote* format);
    virtual void readSectionProperties(xmlNode* sectionProperties, XPage* page);
    virtual std::int16_t acceptParagraph(xmlNode* paragraph);
    virtual std::int16_t readParagraphContent(xmlNode* run, const RunEnclosures& enclosures);
    // sectionBreakCode answers kSectionBreakAnswer for a section that opens with a break.
    static constexpr std::int16_t kSectionBreakAnswer = 8;
    virtual std::int16_t sectionBreakCode(xmlNode* section);
    virtual void applySectionProperties(xmlNode* section);
    virtual std::int16_t noteParagraphHook(xmlNode* paragraph);

    // Revision marks and field data (Revisions.cpp). A type of -1 reads the type from the element.
    virtual void readRevision(xmlNode* element, RevisionMark* record, std::int16_t type);
    virtual void readFieldData(xmlNode* field);
    // The form field (w:ffData) of a complex field's begin character (FormFields.cpp).
    virtual void readFormField(xmlNode* field);
    // The target of a relationship of the package part that holds the node; empty for a document read
    // without a package.
    virtual std::string relationshipTarget(const xmlNode* holder, const char* id);
    // Whether the item's cell ends with it, given the cell of the paragraph after it (null outside cells
    // or at the story's end); *lastOfRow tells whether the row ends as well (TableRows.cpp).
    virtual bool checkCellEnd(xmlNode* cell, const xmlNode* nextParagraphCell, bool* lastOfRow);

    // Table, row and cell properties into a row definition. The table reader answers the table style's
    // identifier (empty without one); the row reader the row's conditional-format mask. The cell reader
    // fills entry cellIndex of the cells, or the default cell for -1; its properties may be null.
    virtual std::string readTableProperties(xmlNode* properties, XRule* rule, XForm* form, XRows* rows);
    // Of the table reader's work, only what the paragraph and character records get: the table style's
    // chain. Answers the identifier as the table reader does.
    std::string readTableStyle(xmlNode* properties, XRule* rule, XForm* form);
    // A w:tblStyle with a value: its identifier into styleId and its chain laid on (rows may be null).
    void layTableStyle(xmlNode* tableStyle, XRule* rule, XForm* form, XRows* rows, std::string& styleId);
    virtual std::int16_t readRowProperties(xmlNode* properties, XRows* rows);
    virtual void readCellProperties(const std::string& tableStyleId, std::int32_t rowMask, std::int32_t positionFlags,
                                    xmlNode* properties, XRows* rows, std::int16_t cellIndex);
    // The same over the table style's default cells, laid on the cell already (the row walk keeps them).
    void readCellOverStyleCells(const std::string& tableStyleId, std::int32_t rowMask, std::int32_t positionFlags,
                                xmlNode* properties, XRows* rows, std::int16_t cellIndex);
    // The conditional parts that format a cell: those its own and its row's conditional-format masks
    // name; without either mask, the first and last row and column that the table's look turns on and
    // the cell's position (TTable.h) gives.
    static std::int16_t cellPartMask(xmlNode* properties, std::int32_t rowMask, std::int32_t positionFlags,
                                     std::int16_t look);

    // The document's main part: its tree (whose root and body every request reads), the census of its
    // names and the shelf of its sections, kept true together (MainPartTree.h). Parsed or taken by the
    // document request, freed by the end of the document (or with the importer).
    MainPartTree mainTree;
    // The censuses of the side parts kept whole (notes, comments), each freed with its part's tree.
    SidePartCensuses sideCensuses;
    UniqueTags tags;
    BookmarkNames bookmarkNames;  // of the bookmark starts met, for the ends that name only an id
    CustomNoteMarks customNoteMarks;  // the authors' own note marks, for the notes' own marks
    XFootnote footnoteFormat;
    XFootnote endnoteFormat;
    std::string latinLanguage;
    std::string eastAsianLanguage;
    std::string complexScriptLanguage;
    // The document's table indents place the tables' edges; the stored indent places the first cell's
    // text, a left cell margin further in (the older layout, and the one our writers read).
    bool tableIndentPlacesEdge = false;
    LevelTexts levelTexts;  // the list-level texts that paragraph records and the list table point at
    DeclaredFonts declaredFonts;  // the font table part's fonts, carried as they are used
    std::unique_ptr<TListDefsArray> lists;  // from the first readLists on

    // Makes the walkers of the stories: the paragraph list with its section finder, and the table rows.
    void prepareStoryWalk();
    // Once the tables are gathered: a warning when some hold tables nested deeper than the writers follow,
    // whose text their deepest cells held keep.
    void warnOfTablesTooDeep();
    // The walk of the story being imported, and the story nodes of each kind (the Word 2007 importer
    // gathers them from the package's parts).
    std::unique_ptr<TParagraphsArray> paragraphs;
    std::unique_ptr<TTableRowsArray> tableRows;  // the row of the run being delivered
    std::unique_ptr<TNodesArray> headerNodes;
    std::unique_ptr<TNodesArray> footerNodes;
    std::unique_ptr<TNodesArray> tableNodes;
    std::unique_ptr<TNodesArray> footnoteNodes;
    std::unique_ptr<TNodesArray> endnoteNodes;
    std::unique_ptr<TNodesArray> commentNodes;
    std::unique_ptr<TNodesArray> textboxNodes;
    // The sections with the tags of the headers and footers each shows.
    TSectionsArray sections;
    // The names of the document's text boxes, given as textboxNodes is gathered and read by the pictures
    // that mark the boxes: keyed by the elements of the trees, so forgotten with them.
    TextBoxNames textBoxNames;

    // What of the trees the stories delivered no longer need is freed as the import goes on: the main
    // story's paragraphs behind its walk, a table story's rows behind its walk, and a note, comment or
    // table once its story is delivered (storyToRelease, freed as the next story begins).
    StoryElementRelease elementRelease;
    xmlNode* storyToRelease = nullptr;
    void keepStoryHolders();
    void noteDeliveredStory(const TNodesArray* list, xmlNode* element);
    xmlNode* sectionPropertiesOf(xmlNode* section);

private:
    // The document read whole into bytes (refused for its size first), and the XML text in them.
    std::string_view readInput(std::string& bytes);
    void readListLevelChild(xmlNode* child, XListLevel& level, TStyle& scratch);
    void readLevelOverride(xmlNode* element, XListOvr& ovr);
    bool readParagraphChild(xmlNode* child, XPage* page, XRule* rule, XForm* form, TStyle* owner);
    void readListMembership(xmlNode* list, XRule* rule);
    // The font the RTF writer finds for a list label's font name (addFontByName): the named font, or the
    // theme's typeface for a theme font alias, carried into the font table.
    void carryListLabelFont(const char* name);
    void readStyleFormatting(xmlNode* child, TStyle* style);
    void linkListLevel(TStyle* style);
    void readRunChild(xmlNode* child, XForm* form);
    void readRunFonts(xmlNode* fonts, XForm* form);
    std::string themeTypeface(const char* themeFont) const;
    void refuseDocument(const std::string& problem, std::int32_t line);
    void gatherStories();
    void answerStory(TNodesArray* list, bool withKind, bool withShapeName);
    TableRowReaders tableRowReaders();
    void gatherPicture(xmlNode* container);
    // The page of the section that holds the container (SectionPageFrame.cpp); none when no section
    // gives one.
    std::optional<PageFrame> sectionPageOf(xmlNode* container);
    xmlNode* headerFooterSectionProperties();

    // ParagraphContent.cpp
    // The simple field the run lies in, or null.
    std::int16_t readSimpleField(xmlNode* field);
    void readHyperlink(xmlNode* run, const RunEnclosures& enclosures);
    // Answers true when it ended the link.
    bool closeEndedLink(const WalkItem& item);
    std::int16_t readMarker(xmlNode* node, const RunEnclosures& enclosures);
    std::int16_t readBookmark(xmlNode* node, bool start);
    std::int16_t readAnnotation(xmlNode* annotation);

    // RunContent.cpp
    void readRunChild(xmlNode* child, bool withRuns);
    void readNoteReference(xmlNode* reference);
    void readNoteMark(xmlNode* mark, char16_t code);
    void readSymbol(xmlNode* symbol);
    void readFieldCharacter(xmlNode* character);
    void openLinkField(const std::string& instruction);
    void closeLinkField();

    // TextRunProducer.cpp
    bool produceItem(const WalkItem& item);
    void setParagraphRecords(const WalkItem& item);
    void layParagraphStyles(xmlNode* paragraph, const WalkItem* rowItem);
    void laySectionRecord(xmlNode* section);
    const TStyle* namedParagraphStyle(xmlNode* paragraph);
    // The readable properties namedParagraphStyle found, for the applyParagraphProperties that follows it
    // for the same paragraph: one look for the two, and one climb to tell that no simple field holds them.
    // Forgotten as applyParagraphProperties takes them.
    struct LaidProperties {
        const xmlNode* paragraph = nullptr;
        xmlNode* properties = nullptr;
    };
    LaidProperties laidProperties;
    static void dropAutomaticSpaceAtCellEdges(xmlNode* paragraph, XRule* rule);
    void appendRunItem(const WalkItem& item, const xmlNode* nextParagraphCell);
    void closeEmptyParagraph(const WalkItem& item, const xmlNode* nextParagraphCell);
    void takeParagraphMark(xmlNode* paragraph);
    bool markStandsApart(bool afterLinkEnd);
    void appendText(std::string_view utf8);
    // One mark of a run in its place. A mark that is an anchor ends a field-text stretch: the story
    // keeps an anchor as a run of its own, and the text after it, still marked as a field's, would be
    // read as a new field's instruction.
    void appendRunUnit(char16_t unit);
    void leaveFieldText();
    // The units assembled so far become a stretch of their own, in the record they were assembled in.
    void closeStretch();
    // A mark that needs a record of its own: mark() appends its units and sets its record's fields; the
    // text after it goes on in the run's record.
    template <typename Mark>
    void standApart(Mark&& mark);
    void beginDelivery();
    void deliverNextStretch();
    void startStretch();
    void deliverPiece();
    void deliverUnits();

    // The simple field and the hyperlink whose instruction has been delivered (ParagraphContent.cpp);
    // cleared for each story and each paragraph.
    xmlNode* currentSimpleField = nullptr;
    xmlNode* currentHyperlink = nullptr;
    // The current hyperlink is spelt as a complex field whose end is still to come.
    bool linkFieldOpen = false;

    // The element that names a comment story's author and date (w:comment, or the aml:annotation
    // around a Word 2003 comment's content) while its annotation information is still to be delivered
    // as the story's first run; null otherwise (CommentInformation.cpp).
    xmlNode* commentInformationDue = nullptr;
    void prepareCommentInformation(xmlNode* story);
    void deliverCommentInformation();
    void readCommentInformation(xmlNode* reference);
    // The information run of the comment whose author and date the holder has (none for null).
    void takeCommentInformation(xmlNode* holder);

    // The records every run of one paragraph starts from (defaults, table row, section and paragraph
    // properties), made at the paragraph's first run and copied for its other runs: a paragraph has a
    // dozen runs on average, and making them again for each cost a quarter of a long document's import.
    // Valid only for the item it was made for, within one story.
    //
    // heldByBlock: the block's section and paragraph records are these but for their run heads (and the
    // cell mark that every run of a cell's paragraph sets again). Storing a run, the engine writes only the
    // heads (change bits, position); so while nothing else writes the two records, a run gets the heads
    // back instead of two copies of up to 11 KB. Whatever else writes block->page or block->rule between
    // two runs of a paragraph calls forgetBlockRecords().
    struct ParagraphRecords {
        bool valid = false;
        bool heldByBlock = false;
        const xmlNode* paragraph = nullptr;
        const xmlNode* section = nullptr;
        const xmlNode* row = nullptr;
        const xmlNode* cell = nullptr;
        // The section record before the paragraph's own properties: every paragraph of the section starts
        // from it.
        XPage sectionPage;
        // The paragraph's section record is sectionPage, byte for byte: then page is not kept.
        bool pageIsSectionPage = false;
        XPage page;
        XRule rule;
        XForm form;
        const XPage& ownPage() const;
    };
    std::unique_ptr<ParagraphRecords> paragraphRecords;
    void restoreParagraphRecords(ParagraphRecords& kept);
    void forgetBlockRecords();

    // Whether the story takes the paragraph of the items walked last: every run of a paragraph asks it,
    // and the answer searches up the tree (StoryFilters.cpp). Forgotten with each story.
    struct ParagraphAnswer {
        const xmlNode* paragraph = nullptr;
        std::int16_t accepted = 0;
    };
    ParagraphAnswer lastAccepted;
    bool storyTakes(xmlNode* paragraph);
    // The enclosures of the runs of one parent element, found by a walk up to the root: the runs of a
    // paragraph mostly share their parent. Forgotten at each paragraph, before whose first run the walk
    // may move elements (its stray bookmarks), and with each story.
    struct KeptEnclosures {
        const xmlNode* parent = nullptr;
        RunEnclosures enclosures;
    };
    KeptEnclosures keptEnclosures;
    const RunEnclosures& enclosuresOf(xmlNode* run);

    // The walk's current item, replayed once after a section break.
    WalkItem current{};
    bool replayPosition = false;
    bool rowEndPending = false;
    // The paragraph or cell end that follows a marker run, or a paragraph end that does not look like
    // the paragraph's last run, delivered as the next run; 0 for none.
    char16_t pendingEndMark = 0;
    // The character formatting of the current paragraph's mark, taken at its last run.
    XForm paragraphMark{};

    // The run being assembled, and what is left of it to deliver with its records. An item whose run
    // holds marks that need records of their own is delivered in stretches, each under its own record:
    // those finished wait in `stretches`, runUnits is the last.
    struct RunStretch {
        std::u16string units;
        XForm form;
    };
    std::deque<RunStretch> stretches;
    std::u16string runUnits;
    std::u16string pending;
    std::size_t pendingOffset = 0;
    XForm pendingForm{};
    XRule pendingRule{};
    XPage pendingPage{};
};
