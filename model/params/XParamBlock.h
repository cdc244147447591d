#pragma once
// The document-parameter block: the one record that passes between an engine and a translator. Every
// request carries a pointer to one: the request code goes in `selector` and the answer comes back there;
// the text run, the current character, paragraph and section records, the document settings, the
// document tables, the list arrays, the theme and the file to open live in the block or hang off it.
//
// Ownership: the block owns `theme`, the four tables, the three list arrays (blocks of the memory layer)
// with every `levelText` of their levels and every bullet's `picture`, `reasonText` (a block of the memory
// layer) and `warnings`. It borrows `textBuffer`, `backgroundText` (the task's two buffers), `progressWindow` and
// `identifySpec`. A member-wise copy shares all of these and is never disposed.
//
// Life: whoever sets a block up with initXParamBlock disposes it once with disposeXParamBlock; a disposed
// block is set up again before any further use.
#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/FailureKind.h"
#include "foundation/files/FileSpec.h"
#include "model/records/XHead.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"
#include "model/tables/ListRecords.h"
#include "model/warnings/WarningKinds.h"

class CAuthorArray;
class CColorArray;
class CFontArray;
class CStyleArray;
class CTheme;
class FileWarnings;
class ParamBlockHost;
class ProgressSink;

// textEncoding of UTF-16 text; any other value is the text-encoding code of 8-bit text.
constexpr std::int32_t kUtf16TextEncoding = 65535;
constexpr int kMarkBytes = 256;
constexpr int kStoryNameBytes = 128;

struct XParamBlock {
    std::int16_t selector;     // request code in, answer out
    std::int16_t sheetIndex;   // sheet being begun, from 0
    std::int16_t storyNumber;  // 1 header ... 9 table, 10 main
    std::int32_t textEncoding;  // kUtf16TextEncoding: textLength counts units; else 8-bit text, bytes
    std::int32_t textLength;
    char16_t* textBuffer;  // borrowed: the task's text-run buffer, or a run of a loaded story
    std::int32_t backgroundLength;  // bytes of backgroundText before its 0; 0 = no page background
    char* backgroundText;           // borrowed: the task's side buffer
    CTheme* theme;            // owned
    CColorArray* colors;      // owned
    CFontArray* fonts;        // owned
    CStyleArray* styles;      // owned
    CAuthorArray* authors;    // owned
    ProgressSink* progressWindow;  // borrowed, or null: where an importer shows its progress and learns of Stop
    std::int16_t listDefCount;
    XListDef* listDefs;  // owned, or null
    std::int16_t listOvrCount;
    XListOvr* listOvrs;  // owned, or null
    std::int16_t listPicCount;
    XListPic* listPics;  // owned, or null
    XForm form;  // the records of the current run
    XRule rule;
    XPage page;
    XHead head;  // document settings and facts about the input file
    std::uint8_t mark[kMarkBytes];  // length-prefixed; carried, never set
    FileSpec* identifySpec;  // borrowed: the item of identify requests
    const char* exporterName;  // borrowed: the name of the exporter this conversion writes, or null
    // borrowed: the one sheet of a workbook to convert, as the person gave it (--sheet NAME-OR-NUMBER,
    // UTF-8); null or empty for every sheet. Importers of documents pass it over.
    const char* chosenSheet;
    FileSpec fileSpec;       // the file the translator opens
    std::int32_t storyType;  // header of the story being stored or read back
    std::int32_t storyMark;
    char storyName[kStoryNameBytes];
    std::int32_t expectedLength;  // estimated units of the main story, 0 = none
    // The main story's walk as the importer counts it: the top-level elements of its body, and how many
    // of them it has delivered so far. A count of 0: the importer counts no walk, and the engine paces
    // the main story by its text against the file's size or expectedLength instead.
    std::int32_t mainStoryElements;
    std::int32_t mainStoryElementsWalked;
    std::int32_t sheetCount;
    std::int32_t storyRows;   // table rows of the story being exported
    char16_t* reasonText;     // owned: why a translator refused an item, or null
    // owned: what of the document was left out though it converts, or null; the file's result carries
    // it as its warning.
    FileWarnings* warnings;
    // Where the failure a request answered with was raised, when the translator raised one: its unit
    // ("" when none) and line, for the message's detail line.
    char failureUnit[64];
    std::int16_t failureLine;
    // What went wrong, as the translator's failure knew it (a damaged part, a lack of memory), since the
    // code answered may stand for several; unspecified when it raised none or did not say.
    FailureKind failureKind;
};

static_assert(std::is_trivially_copyable_v<XParamBlock>, "the block travels between the engines as plain bytes");

// Sets a block up for one phase: every byte zero, UTF-16 text, default records (the page of the task's
// page-size code, or the letter page without a task), a theme and four empty tables; with a task, the
// task's buffers are cleared and linked in. Each object is stored before it is checked, so when one cannot
// be made (CFail 12, unit "BEngine", or the object's own failure) the block holds exactly the objects made
// before it, and disposeXParamBlock releases them.
void initXParamBlock(ParamBlockHost* task, XParamBlock* block);
// initXParamBlock without a task for a story that the export plays on its own (a note, a comment): the
// paragraph record holds the fresh record's bytes in use alone (startXRuleInUse), the rest as before.
void initStoryParamBlock(XParamBlock* block);

// What disposing a block released, for diagnostics and tests.
struct ParamBlockRelease {
    std::int32_t levelTexts;
    std::int32_t pictures;
    std::int32_t arrays;
};

// Releases everything the block owns and nulls each owned pointer: the level texts and pictures of the
// list arrays (counts taken within the arrays' capacities, null arrays skipped), the arrays, the theme,
// the four tables, the reason text and the warnings. Counts, borrowed pointers and the embedded records stay.
// Disposing twice releases nothing the second time.
ParamBlockRelease disposeXParamBlock(XParamBlock* block);

// Adds a warning of the kind at its place to those the block carries (FileWarnings.h), making their
// record with the first.
void addWarning(XParamBlock& block, WarningKind kind, std::string place, std::u16string line);
