#pragma once
// The kinds of story a storage holds and the names of their elements. A story element is named after
// its kind and its mark: "footnoteStory0012" for mark 12, or the bare kind name ("tableStory") for
// mark -1, so several unmarked stories of one kind share a name and are told apart by their
// "StoryName" or "StoryMark" attribute.
//
// A kind is numbered once, here: StoryKind's number is the one the storage keeps (the "StoryType"
// attribute, the block's storyNumber) and the import engine asks by. The requests of the export engine
// and the preferences' story options count the kinds from 2 instead (exportBeginCode in
// TranslatorRequest.h gives a kind's code there).
#include <cstdint>

enum class StoryKind : std::int16_t {
    none = 0,
    header = 1,
    footer = 2,
    field = 3,
    comment = 4,
    bookmark = 5,
    footnote = 6,
    endnote = 7,
    graphic = 8,
    table = 9,
    main = 10,
};

// The number a kind is stored under, for the records and attributes that keep it as a 16-bit number.
constexpr std::int16_t storyNumberOf(StoryKind kind) {
    return static_cast<std::int16_t>(kind);
}

// The stored numbers of the kinds, by name.
namespace storykind {
constexpr std::int16_t kNull = storyNumberOf(StoryKind::none);
constexpr std::int16_t kHeader = storyNumberOf(StoryKind::header);
constexpr std::int16_t kFooter = storyNumberOf(StoryKind::footer);
constexpr std::int16_t kField = storyNumberOf(StoryKind::field);
constexpr std::int16_t kComment = storyNumberOf(StoryKind::comment);
constexpr std::int16_t kBookmark = storyNumberOf(StoryKind::bookmark);
constexpr std::int16_t kFootnote = storyNumberOf(StoryKind::footnote);
constexpr std::int16_t kEndnote = storyNumberOf(StoryKind::endnote);
constexpr std::int16_t kGraphic = storyNumberOf(StoryKind::graphic);
constexpr std::int16_t kTable = storyNumberOf(StoryKind::table);
constexpr std::int16_t kMain = storyNumberOf(StoryKind::main);
constexpr std::int16_t kCount = kMain + 1;
}  // namespace storykind

// The element names of the kinds, indexed by kind.
extern const char* const storyKindNames[storykind::kCount];

// Room for the longest element name: a kind name and a mark of eleven characters.
constexpr int kStoryElementNameBytes = 32;
// The name of the story element of a kind and mark ("%s%04d", or "%s" for mark -1). A kind outside
// 0 to 10 raises CFail 22 in unit "BStory". Answers name.
char* storyElementName(char (&name)[kStoryElementNameBytes], std::int16_t kind, std::int32_t mark);

// The story text's control codes: units 1 to 31 stand for things that are not text. Tab, paragraph end
// and a cell's own tab are ordinary text; every other code becomes an anchor of its character run. A
// character of the content that is one of these units is kept as an escaped unit (EscapedUnit.h).
namespace storycode {
constexpr char16_t kPicture = 1;
constexpr char16_t kFootnoteMark = 2;
constexpr char16_t kEndnoteMark = 3;
constexpr char16_t kMergeBreak = 4;
// A tab that a workbook's cell holds. In a sheet's story the tab separates the cells, so a cell's own tab
// takes a code of its own, for which the sheet writers write a tab inside the cell. It shares its value
// with the merge break, which no document importer writes: in a document the code never occurs, and the
// writers drop it. It is text, as the tab is, and no anchor: a sheet may hold one in every cell.
constexpr char16_t kCellTab = 4;
constexpr char16_t kLineBreak = 5;
constexpr char16_t kColumnBreak = 6;
constexpr char16_t kPageBreak = 7;
constexpr char16_t kSectionBreak = 8;
constexpr char16_t kTab = 9;
constexpr char16_t kTable = 10;
constexpr char16_t kHeader = 11;
constexpr char16_t kFooter = 12;
constexpr char16_t kParagraphEnd = 13;
constexpr char16_t kComment = 14;
constexpr char16_t kBookmark = 15;
constexpr char16_t kCellEnd = 16;
constexpr char16_t kGraphic = 17;
constexpr char16_t kOptionalHyphen = 18;
constexpr char16_t kNonBreakingHyphen = 19;
constexpr char16_t kFieldStart = 20;
constexpr char16_t kFieldSeparator = 21;
constexpr char16_t kFieldEnd = 22;
constexpr char16_t kFootnoteReference = 23;
constexpr char16_t kEndnoteReference = 24;
constexpr char16_t kSpecialCharacter = 25;
constexpr char16_t kTableStart = 26;
constexpr char16_t kTableEnd = 27;
// A character of the content that the story takes for one of its own codes (1 to 31): the text holds
// this code, in an anchor run of its own, and the run's txtData the character (EscapedUnit.h).
constexpr char16_t kEscapedUnit = 28;
// A run of a sheet's empty places: the text holds this code, in an anchor run of its own, for the tabs of
// the run's txtData empty places of one row (EmptyPlaces.h). Not 29, which the Word 2003 importer writes
// for a bookmark's end, in a run whose txtData is a count of empty places' shape.
constexpr char16_t kEmptyPlaces = 30;
// A later showing of a long text of a sheet: the text holds this code, in an anchor run of its own, for the
// story's units that the first showing holds, which the run's record names (RepeatedText.h).
constexpr char16_t kRepeatedText = 31;
constexpr char16_t kLastControl = 31;

constexpr bool isControl(char16_t unit) {
    return unit >= 1 && unit <= kLastControl;
}
// A line, column, page or section break: each ends a line of the text.
constexpr bool isBreak(char16_t unit) {
    return unit >= kLineBreak && unit <= kSectionBreak;
}
// The anchor of a run: the code in the high 16 bits, the anchor id in the low 16 bits.
constexpr std::int32_t anchor(char16_t code, std::int32_t id) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(code) << 16) | (static_cast<std::uint32_t>(id) & 0xFFFFu));
}
}  // namespace storycode
