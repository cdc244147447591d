#pragma once
// The RTF emitter: every byte of an RTF output file passes through it.
//
// The body is written before the head. While the stories are delivered, every write goes to a temporary
// body file; at the end of the sheet the emitter switches to the output file, writes the head, appends
// the body and closes the document group, so the head's tables can describe everything the body uses:
//
//   writeDocumentStart     "{\rtf1\ansi\uc1\deff0\deflang<language>" CR LF   (switches to the output)
//   writeFontTable, writeColorTable, writeRevisionTable, writeStyleSheet, writeListTables,
//   writeInfo, writeBackground, writeDocumentProperties (with the first section and its headers),
//   finishHeader, copyBody (the body as written), writeDocumentEnd ("}" CR LF)
//
// The operations below "head" and "body" are the writers of the document head and of the body's
// properties and control codes, each defined in the file named after what it writes (RTFHeadTables,
// RTFCharacterRun, RTFParagraph, RTFControlCode, RTFNoteGroup, RTFFieldRun, RTFBookmark,
// CRTFFileInformationGroup, CRTFFileDocumentProperties, CRTFFileSectionProperties,
// CRTFFileRowDefinition, CRTFFileCellMark, CRTFFileBorderAndColor, CRTFFileStyleSheet,
// CRTFFileListTables, CRTFFilePicture, CRTFFileShape, RTFListPictures).
//
// Every name the emitter writes (fonts, authors, bookmarks, form fields) is escaped (RTFNameText.h).
//
// Failures raise CFail in unit "BL_RTF(exp)": 12 without memory, a file operation's own code otherwise.
// The body file is deleted when the emitter goes, on every path.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/rtf/RTFStoryPlacer.h"
#include "export/rtf/fields/RTFFieldState.h"
#include "export/rtf/head/RTFListContinuation.h"
#include "export/rtf/head/RTFListMarks.h"
#include "export/rtf/text/RTFKeptOpening.h"
#include "export/rtf/text/RTFUnsaidWords.h"
#include "export/rtf/text/StyleChainNumbering.h"
#include "foundation/CBase.h"
#include "model/params/ListNumberIndex.h"

class CFile;
class CPicture;
struct BorderSpec;
struct RGBColor;
struct ShadingSpec;
struct XForm;
struct XHead;
struct XListDef;
struct XListLevel;
struct XListOvr;
struct XPage;
struct XParamBlock;
struct XRule;
struct XRows;
struct XStyle;

class CRTFUnicode;

class CRTFFile : public CBase {
public:
    // Creates and opens the body file in the temporary-files folder. The block, the output file (open)
    // and the placer (the exporter) are borrowed for the emitter's life.
    CRTFFile(XParamBlock* block, CFile* output, RTFStoryPlacer* placer);
    ~CRTFFile() override;
    CRTFFile(const CRTFFile&) = delete;
    CRTFFile& operator=(const CRTFFile&) = delete;

    // The empty text for -1, else the decimal text of the value; one static buffer, overwritten by the
    // next call.
    static const char* numberText(std::int16_t value);

    // Printf-style; the result is written whole, however long.
    virtual void writeFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Text written as it stands ("\\pard", "\\cell"), and a control word followed by its number
    // ("\\fs", 24 writes "\\fs24"). Every paragraph and run writes dozens of these: they skip the
    // formatter's reading of a format, which cost more than putting the bytes.
    void writeWord(std::string_view text);
    void writeWord(std::string_view word, long long value);
    // Story text, each unit escaped in the character set of the text-encoding code (a run's txtCode).
    virtual void writeText(const char16_t* units, std::int32_t count, std::int32_t textEncoding);
    // Gathers the bytes and writes them in large blocks; flush ends what waits (a run group's "}") and
    // hands what is gathered to the file, as the switch to the output file and writeDocumentEnd do. An
    // emitter that goes before then leaves the rest unwritten: the document failed.
    virtual void writeBytes(const void* bytes, std::int32_t count);
    void flush();

    virtual void writeDocumentStart();
    virtual void writeDocumentEnd();
    virtual void finishHeader();
    // Appends the body file to the output file.
    virtual void copyBody();

    // Head.
    virtual void writeFontTable();
    virtual void writeColorTable();
    virtual void writeRevisionTable();
    virtual void writeStyleSheet();
    virtual void writeListTables();
    virtual void writeInfo(const XHead& head);
    virtual void writeBackground();
    virtual void writeDocumentProperties(const XPage& firstSection, const XHead& head);
    // The footnote and endnote properties of a section: level 1 the document's words, level 0 the
    // section's (each prefixed with "s").
    virtual void writeNoteProperties(const XPage& section, std::int16_t level);
    // The footnote separator and continuation separator, once a footnote was written: without them
    // readers draw no line between the text and the notes.
    void writeNoteSeparators();

    // Body. A note or comment story's group: openNoteGroup answers 1 when it opened one (selectors 5,
    // 7 and 8), 0 for any other story.
    virtual std::int16_t openNoteGroup(std::int16_t storySelector);
    // The initials and author of a comment, which stand before the comment's group: from the revision
    // record of its annotation information. Nothing for an author the table does not hold.
    virtual void writeCommentIdentity(const XForm& information);
    virtual void closeNoteGroup();
    // "\sectd", the section's page set-up, columns, numbering and borders, then its headers and footers.
    // sectionKind is the break kind of the section break mark (0 for the first section: no break word).
    virtual void writeSectionProps(const XPage& page, std::int16_t sectionKind);
    virtual void endSection();
    // The whole definition of a table row. With advance 1 the exporter's row counter of the current table
    // level moves on.
    virtual void writeRowDefinition(const XRows& rows, std::int16_t advance);
    // A row of an outer table starts here, before its first cell's paragraph: its definition is written
    // now and not again at its end. Nothing for a nested row.
    virtual void beginTableRow(const XRows& rows);
    virtual void writeCellShading(const ShadingSpec& shading);
    // A border's style, colour, width and space; an art border's number, colour, width and space.
    virtual void writeBorder(const BorderSpec& border);
    virtual void writeArtBorder(const BorderSpec& border, std::int16_t art);
    // The colour-table index of a colour; -1 for the automatic colour.
    virtual std::int16_t colorIndex(const RGBColor& color);
    // A colour word ("\\cf", "\\cbpat"...) with the colour's index; nothing for the automatic colour.
    void writeColorWord(const char* word, const RGBColor& color);
    virtual void writeParagraphProps(const XRule& rule, std::int16_t flags);
    virtual void endParagraph();
    // A run's group with its formatting in full. A run of text whose opening is the same as that of the
    // run of text just ended goes on in that group: the group's "}" waits for whatever is written next,
    // and is written first by it unless it is such a run.
    virtual void beginCharacterRun(const XForm& form, std::int16_t flags);
    virtual void endCharacterRun(RTFFieldState& fields);
    // A buffered run of exactly one control unit. Answers 1 when the unit is to be written as text, 0
    // when it was handled by a call or needs no output, else the length of the literal written.
    virtual std::int16_t writeControlCode(char16_t code, const XForm& form, const XRule& rule, RTFFieldState& fields);
    // Closes the groups of every field of the story still open, innermost first: a field never ended
    // (a damaged document) ends where its story or table cell does, so no group of it reaches past them.
    void closeOpenFields(RTFFieldState& fields);
    // A picture anchor's or picture bullet's picture (CRTFFilePicture.cpp): a shape's text with its
    // picture and text boxes put in, or one picture group; then CR LF. Null writes nothing.
    virtual void writePicture(const CPicture* picture);
    // One picture group, for the picture written as the given type; nothing for a type that is not
    // written or a picture that cannot be converted to the form its type is written in.
    virtual void writePict(const CPicture* picture, std::int16_t type);
    // The picture's shape text, the picture group put after its picture property (CRTFFileShape.cpp).
    virtual void writeShape(const CPicture* picture);
    // position is that of a text-box marker in text: has the placer write the named text box and answers
    // the position just after the marker's end; a position without a whole marker is answered unchanged.
    virtual std::int32_t expandGraphicMarker(std::string_view text, std::int32_t position);
    // kind 28 starts the bookmark of that name, 29 ends it.
    virtual void writeBookmark(const char16_t* name, std::int32_t count, std::int16_t kind);
    // A whole field from a run of field text: its instruction, then "{" and its result, if any.
    virtual void writeFieldRun(const XForm& form, const char16_t* units, std::int32_t count);
    // A field for a special character: the low 16 bits give its kind (page number, date, file name...),
    // the high 16 bits its number format. A kind without a field writes nothing.
    virtual void writeSpecialField(std::int32_t value);

    // 1 once writeDocumentStart switched to the output file.
    std::int16_t writesToOutput() const { return toOutput; }

    // The paragraph record an extruder kept last, for the next to share: the stories waiting to be placed
    // (a document's thousands of notes) mostly hold one same record, kept once.
    std::shared_ptr<const XRule> keptParagraph;
    // The paragraph records extruders made last, taken again once nothing else holds them: a table's
    // cells mostly carry records of their own, each some 11 KB made and freed again.
    std::array<std::shared_ptr<XRule>, 4> madeParagraphs;
    std::size_t nextMadeParagraph = 0;
    // The character records likewise (those without a picture): the last few, since a note's runs take
    // turns between the reference mark's and the text's.
    std::array<std::shared_ptr<const XForm>, 8> keptForms;
    std::size_t nextKeptForm = 0;
    // The slot that answered or was filled last: a run's pieces and the runs after it mostly ask for its
    // record again. No two slots hold records alike, so asking it first finds the slot any order finds.
    std::size_t lastKeptForm = 0;
    // Which paragraph styles number their paragraphs, answered once per style.
    StyleChainNumbering styleNumbering;
    // The list number a body paragraph of list number `listNumber` is written with: the number that
    // restarted its list before it, when the paragraph counts on from there (RTFListContinuation.h).
    std::int32_t writtenListNumber(std::int32_t listNumber);

protected:
    XParamBlock* block;
    CFile* output;
    RTFStoryPlacer* placer;

private:
    // The run group of text: open with only text in it so far, or closed but for its "}", which waits to
    // see whether the next run's text goes on in it.
    enum class RunGroup : std::uint8_t { kNone, kText, kClosing };

    void createBodyFile();
    // Hands the gathered bytes to the file in use.
    void writePending();
    // Adds the bytes to those gathered, handing them to the file in use once the block is full.
    void gather(const char* bytes, std::size_t count);
    // gather for bytes that do not fit the room left: what is gathered goes first, then the bytes are
    // gathered, or handed on at once when they would fill the block by themselves.
    void gatherBeyondRoom(const char* bytes, std::size_t count);
    // Hands bytes to the file in use (body, then output), raising its failure.
    void writeToFile(const char* bytes, std::size_t count);
    // Every formatted write and text write goes through here: into the capture when one is set, else
    // after the waiting "}" of a run group.
    void put(const char* bytes, std::int32_t count);
    // Before any output: a run's text that comes right after the text of a group whose opening is the
    // run's own goes on in that group; anything else writes the waiting "}" and the run's opening first.
    void settleRunGroups(bool text);
    // Whether settleRunGroups has anything to do. Mostly nothing waits: the bytes go straight on.
    bool runGroupsWait(bool text) const {
        return !settling && (openingIsDue || runGroup == RunGroup::kClosing || (!text && runGroup == RunGroup::kText));
    }
    // The converter of a text encoding's character set, made at its first use.
    CRTFUnicode& textConverter(std::int32_t textEncoding);
    // The opening of a run group ("{", the formatting, a blank) as beginCharacterRun writes it, made in
    // composedOpening; the opening just made is there until the next is made.
    const std::string& runGroupOpening(const XForm& form);
    // The words a run group opened now may leave out (RTFUnsaidWords).
    RTFUnsaidWords wordsLeftUnsaid();
    // A paragraph mark whose run is begun goes on in the group of text just ended, when the two differ
    // only in what a mark does not show.
    void shareGroupWithMark(const XForm& mark);
    // expandGraphicMarker, with the text box written inside a shape or in the line of text.
    std::int32_t placeTextBox(std::string_view text, std::int32_t position, RTFStoryPlacer::TextBoxPlace place);
    // The number of a list paragraph, written once at its first run.
    void writeListText(const XRule& rule);
    // One style of the style sheet, with the conditional parts of a table style.
    void writeStyle(const XStyle& style);
    // One list definition of the list table, with its levels, under the list id given. A list number that
    // restarts the numbering passes itself: its start values (a value of 0 keeps the level's own start)
    // and the levels it replaces go into its copy of the definition, which defines no list style.
    void writeListDefinition(XListDef& definition, std::int32_t listId, const XListOvr* restarting);
    // One entry of the list override table, with the levels it replaces when it names its definition
    // (null for a list number written as a list of its own or naming none).
    void writeListOverride(const XListOvr& entry, std::int32_t listId, bool restarted, XListDef* definition);
    // Level `index` of a list whose levels `resolved` holds; a level that names no font, size or colour
    // for its number takes those of its paragraphs' marks (RTFListMarks.h).
    void writeListLevel(const XListLevel& level, const XListDef& resolved, int index, std::int16_t startAt);
    // Notes the look of a list paragraph's mark, for its level in the list table.
    void noteListMark(const XForm& form, const XRule& rule);
    // The index of the block's list tables and numbering styles, made again when the block holds other
    // arrays than it was made over.
    const ListNumberIndex& listNumbers();
    // The picture bullets of the list table ("{\*\listpicture" and each bullet's picture); nothing
    // without any (RTFListPictures.cpp).
    void writeListPictures();
    // A table cell's end mark: answers as writeControlCode does.
    std::int16_t writeCellMark(const XRule& rule);
    void writeSpecialCharacter(const XForm& form);
    // Closes the field opened last, in its instruction or its result.
    void closeInnermostField(RTFFieldState& fields);
    // Picture bytes as hexadecimal digits, CR LF after every 65 bytes; the last, shorter line without.
    void writeHexLines(const std::uint8_t* bytes, std::int32_t length);
    // Has the placer write a story in place; the paragraph state of the story around it is kept. A story
    // placed inside a run's group (a note or comment at its reference) counts as a group around runs.
    template <typename Placing>
    void placeStory(bool insideRunGroup, Placing&& placing);
    // Counts a group around runs (groupsAroundRuns) while it lives.
    class GroupAroundRuns {
    public:
        explicit GroupAroundRuns(std::int32_t& counter) : count(counter) { ++count; }
        ~GroupAroundRuns() { --count; }
        GroupAroundRuns(const GroupAroundRuns&) = delete;
        GroupAroundRuns& operator=(const GroupAroundRuns&) = delete;

    private:
        std::int32_t& count;
    };
    // Sets one of the emitter's flags (settling, writingText) while it lives.
    class RaisedFlag {
    public:
        explicit RaisedFlag(bool& raised) : flag(raised) { flag = true; }
        ~RaisedFlag() { flag = false; }
        RaisedFlag(const RaisedFlag&) = delete;
        RaisedFlag& operator=(const RaisedFlag&) = delete;

    private:
        bool& flag;
    };

    [[noreturn]] void raiseBodyFailure(std::int16_t code, std::int32_t line);
    CFile* body = nullptr;
    std::int16_t toOutput = 0;
    // Bytes not yet written to the file in use (body, then output), in a block of kPendingRoom bytes made
    // with the emitter. A document is hundreds of thousands of small tokens; a system call for each cost
    // more than all the rest of the writing, and a growing string's checks at each token more than copying
    // it.
    static constexpr std::size_t kPendingRoom = 65536;
    std::unique_ptr<char[]> pending;
    std::size_t pendingCount = 0;
    // The converters of the texts written, one for each text encoding, each kept with what it learnt
    // for the next text in its character set: opening one for every run cost as much as converting the
    // run, and a document that mixes scripts goes back and forth between a few of them.
    std::vector<std::pair<std::int32_t, std::unique_ptr<CRTFUnicode>>> textConverters;
    RunGroup runGroup = RunGroup::kNone;
    // The opening of the run group of text, and the opening of the run begun, not written until its
    // content comes.
    std::string runGroupOpened;
    std::string openingDue;
    // Where runGroupOpening makes each opening. Every run begun makes one: made in a string kept for the
    // document, and swapped with openingDue, its bytes take no new block once the longest is met.
    std::string composedOpening;
    RTFKeptOpening keptOpening;
    // The escaped bytes of the text being written (writeText): kept for the next run, which mostly fits in
    // the room the runs before took, unless a long run took more than kKeptEscapedTextBytes.
    std::string escapedText;
    static constexpr std::size_t kKeptEscapedTextBytes = std::size_t{1} << 16;
    bool openingIsDue = false;
    // While set, the waiting group ends and openings are being written.
    bool settling = false;
    // What a paragraph mark does not show, of the run begun and of the run group of text: the language
    // (with the script hint that picks it) and the bold and italic faces.
    struct UnshownByMarks {
        std::int16_t latinLanguage = 0;
        std::int16_t eastAsianLanguage = 0;
        std::int16_t complexLanguage = 0;
        std::int16_t hint = 0;
        std::uint32_t face = 0;
    };
    UnshownByMarks dueUnshown;
    UnshownByMarks runGroupUnshown;
    // Groups of ours open around the runs being written that may hold character formatting (a note's or
    // comment's reference run, a field, a text box's shape): a run group inside them says every word.
    std::int32_t groupsAroundRuns = 0;  // one a field start too: as many as a story has units
    // The words no style of the document states, found at the first run group, and whether a paragraph
    // may leave its words at their defaults out (rtfParagraphDefaultsGoUnsaid), found at the first one.
    std::optional<RTFUnsaidWords> wordsNoStyleStates;
    std::optional<bool> paragraphDefaultsUnsaid;
    // The number of fallback bytes that the last "\uc" inside the run group announced: the text of a run
    // that goes on in the group goes on from there.
    std::int16_t runGroupFallbackBytes = 1;
    // While set, formatted writes go here instead of the file (runGroupOpening).
    std::string* capture = nullptr;
    // While set, the bytes written are story text (writeText).
    bool writingText = false;
    // The paragraph being written has not stated its list number yet: set at the start of each story and
    // after each paragraph, cell and section end, cleared once the number is written.
    std::int16_t listTextDue = 1;
    // The look of the list paragraphs' marks written so far, by list and level.
    RTFListMarks listMarks;
    // The restarting list numbers met so far, whose lists later paragraphs count on in.
    RTFListContinuation listContinuation;
    // The block's list tables by number, made at the first look-up (listNumbers()).
    ListNumberIndex listNumberIndex;
    // A footnote was written: the head names the separators that readers draw above the notes.
    bool footnoteWritten = false;
    // The outer table row being written stated its definition before its first cell.
    std::int16_t rowDefinedAhead = 0;
};
