// Story text: appending chunks of text with their formatting, anchors for the control codes, and the
// script hint and font that follow the characters.
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/CFail.h"
#include "foundation/CRandom.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/CUnicode.h"
#include "foundation/language/CLanguage.h"
#include "foundation/text/TextBoundary.h"
#include "model/story/BookmarkRuns.h"
#include "model/story/CStory.h"
#include "model/story/StoryKeys.h"
#include "model/story/StoryUnitLimit.h"

namespace {

// Room for the name of a sheet as the import engine stores it: 255 bytes of UTF-8 and the terminator.
constexpr std::int32_t kSheetNameBytes = 256;

// The text appended is stored once this many units are kept (storePendingText).
constexpr std::size_t kPendingTextUnits = std::size_t{1} << 14;

// Anchor ids of one chunk start at a random value in this range and grow by one per anchor.
constexpr std::int32_t kFirstAnchorIdLow = 100;
constexpr std::int32_t kFirstAnchorIdHigh = 300;

// ---- 8-bit chunks ----

// The Mac text encodings that importers send 8-bit text in.
constexpr std::array<std::int32_t, 8> kStoryEncodings = {0, 1, 2, 3, 4, 5, 7, 29};

// The converters of the story encodings, made together when the first 8-bit chunk arrives and kept for
// the life of the process. A converter that could not be made stays null.
std::array<std::unique_ptr<CUnicode>, kStoryEncodings.size()>& storyConverters() {
    static std::array<std::unique_ptr<CUnicode>, kStoryEncodings.size()> converters;
    static bool made = false;
    if (!made) {
        made = true;
        for (std::size_t i = 0; i < kStoryEncodings.size(); ++i) {
            try {
                converters[i].reset(new (std::nothrow) CUnicode(kStoryEncodings[i], CUnicode::kToUtf16));
            } catch (const CFail&) {
                converters[i].reset();
            }
        }
    }
    return converters;
}

// The whole chunk in UTF-16: characters that cannot be converted are skipped, the rest comes through
// however long the chunk is (no fixed buffer cuts it). An encoding outside the table is read with a
// converter of its own for this chunk (Mac Roman for a code that names no charset), so that its text is
// not lost.
std::u16string convertChunk(std::int32_t encoding, const char* bytes, std::int32_t count) {
    std::u16string units;
    if (bytes == nullptr || count <= 0) return units;
    CUnicode* converter = nullptr;
    std::unique_ptr<CUnicode> ownConverter;
    for (std::size_t i = 0; i < kStoryEncodings.size(); ++i) {
        if (kStoryEncodings[i] == encoding) converter = storyConverters()[i].get();
    }
    if (converter == nullptr) {
        ownConverter.reset(new (std::nothrow) CUnicode(encoding, CUnicode::kToUtf16));
        throwIfNull(ownConverter.get(), __LINE__, unit::kStory);
        converter = ownConverter.get();
    }
    // One byte gives at most two units; a result that comes near the end of the room may have been cut,
    // so it is converted again with twice the room.
    std::int64_t room = static_cast<std::int64_t>(count) * 2 + 8;
    for (;;) {
        if (room * 2 > INT32_MAX) throwFail(result::kOutOfMemory, __LINE__, unit::kStory);
        units.resize(static_cast<std::size_t>(room));
        const std::int32_t capacity = static_cast<std::int32_t>(room * 2);
        const std::int32_t written = converter->convert(bytes, count, units.data(), capacity);
        if (written <= capacity - 8) {
            units.resize(static_cast<std::size_t>(written / 2));
            return units;
        }
        room *= 2;
    }
}

// ---- script hint and font ----

// The DOS code pages of Japanese, Chinese and Korean.
bool isEastAsianEncoding(std::int32_t encoding) {
    return encoding >= kEncodingDosJapanese && encoding <= kEncodingDosChineseTraditional;
}

// The script hint that a text encoding asks for; encodings of no script keep the current hint.
std::int16_t hintForEncoding(std::int32_t encoding, std::int16_t current) {
    if (isEastAsianEncoding(encoding)) return 4;
    if (encoding == 1280) return 1;                       // ASCII
    if ((encoding >= 1281 && encoding <= 1284) || encoding == 1287) return 2;  // high ANSI
    if (encoding == 1285 || encoding == 1286) return 3;  // complex script
    return current;
}

// The Windows code pages of one byte a character, from Latin 1 to Vietnamese: each holds the ASCII
// characters and the common typographic punctuation at the same places.
bool isSingleByteWindowsEncoding(std::int32_t encoding) {
    return encoding >= kEncodingWindowsLatin1 && encoding <= kEncodingWindowsLatin1 + 8;
}

bool isAsciiLetter(char16_t unit) {
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

// Punctuation outside ASCII that every single-byte Windows code page holds: no-break space, guillemets,
// dashes, quotation marks, bullet, ellipsis.
bool isCommonPunctuation(char16_t unit) {
    switch (unit) {
        case 0x00A0: case 0x00AB: case 0x00BB: case 0x2013: case 0x2014: case 0x2018: case 0x2019:
        case 0x201A: case 0x201C: case 0x201D: case 0x201E: case 0x2022: case 0x2026: return true;
        default: return false;
    }
}

// A unit that looks the same in every script (a space, a tab, a digit, punctuation, the paragraph end)
// and that the run's encoding writes as it is: it stays in the run of the letters around it, in their
// encoding and script. Starting a run of its own at every space cost a run in the story and a group in
// the RTF for each word of every text that is not written in ASCII letters. The East Asian code pages
// put other signs at the places of the backslash and the tilde, so those two leave such a run.
bool keepsRunEncoding(char16_t unit, std::int32_t runEncoding) {
    if (runEncoding == 0) return false;
    if (unit < 0x80) {
        if (isAsciiLetter(unit)) return false;
        if (unit < 0x20) return unit == storycode::kTab || unit == storycode::kParagraphEnd;
        if (unit == u'\\' || unit == u'~') return isSingleByteWindowsEncoding(runEncoding);
        return isSingleByteWindowsEncoding(runEncoding) || isEastAsianEncoding(runEncoding);
    }
    return isCommonPunctuation(unit) && isSingleByteWindowsEncoding(runEncoding);
}

// The text encoding of a unit in a language; without language tables every unit counts as Windows Latin 1.
std::int32_t encodingOfUnit(const CLanguage* tables, char16_t unit, std::uint16_t language) {
    return tables != nullptr ? tables->encodingOfChar(unit, language) : kEncodingWindowsLatin1;
}

// The unit's text encoding in the run's language goes into txtCode; when it asks for another script,
// the hint follows and the font in force moves into the new script's font field. A unit that looks the
// same in every script keeps the encoding and script of the run it is in, when the record's hint is the
// one that encoding asks for. Without language tables every unit counts as Windows Latin 1.
//
// A character whose encoding depends on the language (an ideograph, say) is looked up again in the
// language of the script it moves into: looked up in the language of the script it leaves, the first
// ideograph of every Chinese run would take the Japanese code page, and a run of its own.
void followScript(char16_t unit, XForm& form) {
    if (keepsRunEncoding(unit, form.txtCode) && hintForEncoding(form.txtCode, form.txtHint) == form.txtHint) return;
    const CLanguage* tables = languageTables();
    const auto encodingIn = [&](const XForm& record) {
        return encodingOfUnit(tables, unit, static_cast<std::uint16_t>(selectLanguageByHint(record)));
    };
    std::int32_t encoding = encodingIn(form);
    const std::int16_t hint = hintForEncoding(encoding, form.txtHint);
    if (hint != form.txtHint) {
        fontFieldOfHint(form, hint) = selectFontByHint(form);
        form.txtHint = hint;
        const std::int32_t inItsScript = encodingIn(form);
        if (hintForEncoding(inItsScript, hint) == hint) encoding = inItsScript;
    }
    form.txtCode = encoding;
}

// ---- field-text runs ----

// A field-text run (FieldRunText.h) is stored as one run whatever scripts its text holds: a run split off
// it would be read back as a field of its own, its text taken for an instruction, and readers would lose
// it. A bookmark's mark (BookmarkRuns.h) is one run for the same reason: its text is the bookmark's name,
// which split by script would become two bookmarks. So the run keeps the script (encoding, hint and
// fonts) its first unit took, and the units after that one, in later chunks too, take it rather than
// their own.
void takeUnsplitRunScript(XForm& form, const XForm& fieldRun) {
    form.txtCode = fieldRun.txtCode;
    form.txtHint = fieldRun.txtHint;
    form.txtFontAscii = fieldRun.txtFontAscii;
    form.txtFontHAnsi = fieldRun.txtFontHAnsi;
    form.txtFontEa = fieldRun.txtFontEa;
    form.txtFontCs = fieldRun.txtFontCs;
}

// ---- change detection within a chunk ----

// The character fields that appending sets unit by unit. Within one chunk the records passed in change
// only there: after each unit the story's last runs equal the records (a run was written, or nothing
// differed), so a unit whose fields here equal the previous unit's cannot start a run, and the full
// comparison is skipped.
struct UnitFormatting {
    std::int32_t txtType;
    std::int32_t txtCode;
    // The four font fields side by side in one word: compared at each unit, four narrow fields read back
    // as one wide load stalled the loop on every unit.
    std::uint64_t fonts;
    const CPicture* picData;
    std::int16_t txtHint;

    explicit UnitFormatting(const XForm& form)
        : txtType(form.txtType),
          txtCode(form.txtCode),
          fonts(packed(form.txtFontAscii) | packed(form.txtFontHAnsi) << 16 | packed(form.txtFontEa) << 32 |
                packed(form.txtFontCs) << 48),
          picData(form.picData),
          txtHint(form.txtHint) {}

    static std::uint64_t packed(std::int16_t font) { return static_cast<std::uint16_t>(font); }

    bool operator==(const UnitFormatting& other) const {
        return txtType == other.txtType && txtCode == other.txtCode && txtHint == other.txtHint &&
               fonts == other.fonts && picData == other.picData;
    }
};

// A unit that anchors nothing and sets no field but its encoding: every unit but the control codes, and of
// those the tab, the paragraph end and a cell's own tab, which markAnchor passes over. A sheet's story is
// one of these between every two cells, and a sheet may hold a tab in every cell: an anchor each would
// make a run of every cell.
bool marksNothing(char16_t unit) {
    return !storycode::isControl(unit) || unit == storycode::kTab || unit == storycode::kParagraphEnd ||
           unit == storycode::kCellTab;
}

// The text encodings of the ASCII units in one language, each looked up once per language: most story text
// is ASCII, and the look-up costs more than the rest of a unit's handling.
class AsciiEncodings {
public:
    explicit AsciiEncodings(const CLanguage* tables) : tables(tables) {}

    // Whether the answers kept are those of these language tables.
    bool uses(const CLanguage* languageTables) const { return tables == languageTables; }

    std::int32_t of(char16_t unit, std::uint16_t language) {
        if (unit >= known.size()) return lookUp(unit, language);
        if (language != knownLanguage) {
            known.fill(false);
            knownLanguage = language;
        }
        if (!known[unit]) {
            encodings[unit] = lookUp(unit, language);
            known[unit] = true;
        }
        return encodings[unit];
    }

    // The end of the stretch of units from start on that mark nothing and have the encoding `code`
    // in the language: the units that continue a run of that encoding. The answers for ASCII units are
    // kept for one language and code at a time, which is all that the loop over a run's units asks.
    std::int32_t continuingEnd(const char16_t* text, std::int32_t start, std::int32_t length, std::uint16_t language,
                               std::int32_t code) {
        if (language != answeredLanguage || code != answeredCode) {
            answers.fill(Answer::kUnknown);
            answeredLanguage = language;
            answeredCode = code;
        }
        std::int32_t end = start;
        for (; end < length; ++end) {
            const char16_t unit = text[end];
            if (unit < answers.size() && answers[unit] == Answer::kYes) continue;
            if (!continues(unit, language, code)) break;
        }
        return end;
    }

    // The unit has the run's encoding, or looks the same in every script and stays in the run.
    bool continuesEncoding(char16_t unit, std::uint16_t language, std::int32_t code) {
        return of(unit, language) == code || keepsRunEncoding(unit, code);
    }

private:
    enum class Answer : std::uint8_t { kUnknown, kYes, kNo };

    // The answer for one unit, found and kept when it is not known yet.
    bool continues(char16_t unit, std::uint16_t language, std::int32_t code) {
        if (unit >= answers.size()) return marksNothing(unit) && continuesEncoding(unit, language, code);
        Answer& answer = answers[unit];
        if (answer == Answer::kUnknown) {
            const bool yes = marksNothing(unit) && continuesEncoding(unit, language, code);
            answer = yes ? Answer::kYes : Answer::kNo;
        }
        return answer == Answer::kYes;
    }

    std::int32_t lookUp(char16_t unit, std::uint16_t language) const { return encodingOfUnit(tables, unit, language); }

    const CLanguage* tables;
    std::int32_t knownLanguage = -1;
    std::array<bool, 128> known{};
    std::array<std::int32_t, 128> encodings{};
    std::int32_t answeredLanguage = -1;
    std::int32_t answeredCode = 0;
    std::array<Answer, 128> answers{};
};

// The thread's answers for the language tables: they follow from the tables alone, so they are kept
// across chunks and stories. Looked up afresh for each chunk, they cost more than the chunk's own units:
// most chunks are a word or two.
AsciiEncodings& asciiEncodingsFor(const CLanguage* tables) {
    thread_local AsciiEncodings encodings(nullptr);
    if (!encodings.uses(tables)) encodings = AsciiEncodings(tables);
    return encodings;
}

// Most units of a chunk are characters of the script of the unit before: nothing about them can start a
// run, and appendText takes them in a few steps. That holds, with every kind's last run stored (no kind
// waits to be stored whole), for a unit that marks nothing, after a unit of this chunk that was no
// anchor (so the record's encoding and script hint are that unit's), when its encoding equals the one
// the record holds: the script hint, and with it the fonts, follow from the encoding and stay as they
// are, so the unit's fields equal the previous unit's and the full path would neither mark nor write.
bool continuesRun(std::int32_t index, char16_t unit, const XForm& form, AsciiEncodings& encodings, bool scriptRuns) {
    if (index == 0 || !marksNothing(unit) || form.txtType != 0) return false;
    if (!scriptRuns) return true;
    const auto language = static_cast<std::uint16_t>(selectLanguageByHint(form));
    return encodings.continuesEncoding(unit, language, form.txtCode);
}

// The end of the stretch of units from start on that mark nothing.
std::int32_t unmarkedEnd(const char16_t* text, std::int32_t start, std::int32_t length) {
    std::int32_t end = start;
    while (end < length && marksNothing(text[end])) ++end;
    return end;
}

template <typename Record>
void clearRunHead(Record* record) {
    std::memset(record->changeBits, 0, sizeof record->changeBits);
    record->position = 0;
}

}  // namespace

void CStory::appendChunk(XParamBlock* block) {
    throwIfNullObject(block, __LINE__, unit::kStory);
    if (block->textEncoding == kUtf16TextEncoding) {
        appendText(block->textBuffer, block->textLength, &block->form, &block->rule, &block->page, 0);
        return;
    }
    std::u16string units;
    try {
        units = convertChunk(block->textEncoding, reinterpret_cast<const char*>(block->textBuffer), block->textLength);
    } catch (const std::bad_alloc&) {
        throwFail(result::kOutOfMemory, __LINE__, unit::kStory);
    }
    appendText(units.data(), static_cast<std::int32_t>(units.size()), &block->form, &block->rule, &block->page, 0);
}

// The unit goes on the field-text run stored last: it belongs to a field-text run with the same tag (the
// importers tag each field's run with its element, so two fields side by side stay two runs).
bool CStory::continuesUnsplitRun(const XForm& form) const {
    const bool unsplit = form.txtData == storycode::kFieldStart || form.txtData == kBookmarkStartRun ||
                         form.txtData == kBookmarkEndRun;
    return unsplit && currentForm.txtData == form.txtData && form.uniqueBits == currentForm.uniqueBits;
}

void CStory::markAnchor(char16_t unit, XForm* form, std::int16_t tableId, std::int32_t& counter) {
    if (!storycode::isControl(unit)) return;
    switch (unit) {
    case storycode::kPicture:
        // Without a picture in the run the code stays a plain unit.
        if (form->picData == nullptr) return;
        writePicture(form->picData, -1);
        form->txtType = storycode::anchor(unit, pictureCount);
        form->picData = nullptr;  // the picture stays with the caller
        return;
    case storycode::kTable:
        form->txtType = storycode::anchor(unit, tableId);
        return;
    case storycode::kTab:
    case storycode::kParagraphEnd:
    case storycode::kCellTab:
        return;
    default:
        // Every other code anchors its run with an id of its own, an escaped unit's, a run of empty
        // places' and a repeated text's too (EscapedUnit.h, EmptyPlaces.h, RepeatedText.h): its record
        // keeps what it stands for in its fields, as the caller gave it.
        form->txtType = storycode::anchor(unit, counter);
        lastAnchorId = counter;
        ++counter;
        return;
    }
}

void CStory::refuseLength() {
    std::string sheetName;
    if (parentStream != nullptr) {
        char name[kSheetNameBytes] = {};
        if (parentStream->readAttribute(storykey::kSheetName.name, storykey::kSheetName.letter,
                                        StorageTarget::textBuffer(name, kSheetNameBytes)))
            sheetName = name;
    }
    throwFailWithReason(result::kNullObject, __LINE__, unit::kStory, storyTooLongReason(sheetName, storyUnitLimit()));
}

void CStory::appendText(const char16_t* text, std::int32_t length, XForm* form, XRule* rule, XPage* page,
                        std::int16_t tableId) {
    throwIfNullObject(form, __LINE__, unit::kStory);
    throwIfNullObject(rule, __LINE__, unit::kStory);
    throwIfNullObject(page, __LINE__, unit::kStory);
    if (text == nullptr || length <= 0) {
        traceRuns(form, 1, rule, 1, page, 1);
        return;
    }
    // Positions are 32-bit: a story never grows past them, and says why it stops.
    if (length > storyUnitLimit() - unitCount) refuseLength();

    std::int32_t counter = randomInRange(kFirstAnchorIdLow, kFirstAnchorIdHigh);
    // Each chunk draws its first anchor id afresh. The id of the anchor just before would make two
    // anchors of one kind (two field ends, say) look like one run continued: they were stored as one
    // run of two units, and the exporter, which takes a control code only from a run of one, lost the
    // second anchor and with it a whole paragraph group, once in a couple of hundred conversions.
    if (counter == lastAnchorId) ++counter;
    UnitFormatting previous(*form);
    AsciiEncodings& encodings = asciiEncodingsFor(languageTables());
    for (std::int32_t i = 0; i < length; ++i) {
        const char16_t unit = text[i];
        clearRunHead(form);
        clearRunHead(rule);
        clearRunHead(page);
        const bool allStored = formAllChanged == 0 && ruleAllChanged == 0 && pageAllChanged == 0;
        if (allStored && continuesRun(i, unit, *form, encodings, scriptRuns)) {
            // Nothing the fast path passes over changes the records: the units after it that continue
            // the run as well are counted on the spot.
            const auto language = static_cast<std::uint16_t>(selectLanguageByHint(*form));
            const std::int32_t end = scriptRuns ? encodings.continuingEnd(text, i + 1, length, language, form->txtCode)
                                                : unmarkedEnd(text, i + 1, length);
            unitCount += end - i;
            rowCount.plainUnits(end - i);
            i = end - 1;
            continue;
        }
        form->txtType = 0;
        markAnchor(unit, form, tableId, counter);
        if (continuesUnsplitRun(*form)) {
            takeUnsplitRunScript(*form, currentForm);
        } else if (scriptRuns) {
            followScript(unit, *form);
        }

        const UnitFormatting now(*form);
        const bool first = i == 0;
        if ((first || formAllChanged == 1 || !(now == previous)) && markFormChanges(form) != 0) writeForm(form);
        if ((first || ruleAllChanged == 1) && markRuleChanges(rule) != 0) writeRule(rule);
        if ((first || pageAllChanged == 1) && markPageChanges(page) != 0) writePage(page);
        rowCount.unit(unit);
        previous = now;
        ++unitCount;
    }
    keepText(text, length);
    traceRuns(form, 1, rule, 1, page, 1);
}

void CStory::keepText(const char16_t* text, std::int32_t length) {
    // Text kept for a story whose element is gone would never be stored: refused here, as storing it is.
    throwIfNull(textStream != nullptr && textStream->isElement() ? textStream : nullptr, __LINE__, unit::kStory);
    // The storage encodes a surrogate pair whole: a pair that came cut between two chunks is stored as
    // the two halves it came as, each with its own chunk.
    if (!pendingText.empty() && isHighSurrogate(pendingText.back()) && isLowSurrogate(text[0])) storePendingText();
    appendRaisingOutOfMemory(pendingText, text, static_cast<std::size_t>(length), __LINE__, unit::kStory);
    if (pendingText.size() >= kPendingTextUnits) storePendingText();
}

void CStory::storePendingText() {
    if (pendingText.empty()) return;
    struct PendingTextDrop {
        std::u16string& text;
        ~PendingTextDrop() { text.clear(); }
    } const drop{pendingText};
    throwIfNull(textStream, __LINE__, unit::kStory);
    throwIfError(textStream->writeValues(pendingText.data(), static_cast<std::int32_t>(pendingText.size()), nullptr),
                 __LINE__, unit::kStory);
}
