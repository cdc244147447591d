// The group of one run of story text: opened with the run's full character formatting, closed after
// its text or control code. A field literal may take the group over (RTFFieldState).
//
// Runs of text whose openings are the same share one group: a document in one script is mostly such
// runs, cut where a buffered run was full or where something that is not written changed (the text
// encoding of a word), and a group for each cost more bytes than their text. So a run's opening is
// written only when its content comes, and a group of text only leaves its "}" waiting: the next run's
// text goes on in it when that run's opening is the same, and anything else writes the "}" first.
//
// A paragraph's mark is a run of its own, mostly of the paragraph's plain formatting in the document's
// language, after runs of another language or face: its own group cost as much as the words of a short
// line. What a mark shows is its font and size (the height of its line), its colour and the like, never
// its language nor its bold or italic face; so a mark that differs from the run of text before it in
// those alone ends the paragraph in that run's group.
//
// At the body's own level, with no group of ours around (RTFUnsaidWords), an opening leaves out the words
// whose value the reader has already.
#include <string>

#include "export/rtf/CRTFFile.h"
#include "export/rtf/text/RTFCharacterProperties.h"
#include "export/rtf/text/RTFCharacterPropertyChanges.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/params/XParamBlock.h"
#include "model/records/character/XForm.h"

namespace {

constexpr std::int16_t kAnnotationReference = 5;
// The faces a paragraph mark does not show.
constexpr std::uint32_t kFacesOfLetters = kFaceBold | kFaceItalic;

// Sends the emitter's formatted writes into a string while it lives.
class CapturedWrites {
public:
    CapturedWrites(std::string*& target, std::string& into) : capture(target) { capture = &into; }
    ~CapturedWrites() { capture = nullptr; }
    CapturedWrites(const CapturedWrites&) = delete;
    CapturedWrites& operator=(const CapturedWrites&) = delete;

private:
    std::string*& capture;
};

}  // namespace

RTFUnsaidWords CRTFFile::wordsLeftUnsaid() {
    if (groupsAroundRuns != 0) return {};
    if (!wordsNoStyleStates) wordsNoStyleStates = rtfWordsNoStyleStates(*block);
    return *wordsNoStyleStates;
}

const std::string& CRTFFile::runGroupOpening(const XForm& form) {
    const bool inGroup = groupsAroundRuns != 0;
    const RTFUnsaidWords unsaid = wordsLeftUnsaid();
    const XForm shown = RTFKeptOpening::shownPart(form);
    composedOpening.clear();
    if (const std::optional<std::string_view> kept = keptOpening.find(shown, inGroup, unsaid)) {
        appendRaisingOutOfMemory(composedOpening, kept->data(), kept->size(), __LINE__, unit::kRtfExport);
        return composedOpening;
    }
    {
        const CapturedWrites captured(capture, composedOpening);
        // Inside a group of ours that states formatting of its own (the run that starts a field, a note's
        // reference), the run starts from plain text: a property the run lacks would be inherited from it,
        // and a field begun in bold would show its whole result bold.
        writeWord(inGroup ? "{\\plain" : "{");
        writeRTFCharacterProperties(*this, *block, form, true, unsaid);
        writeWord(" ");
    }
    keptOpening.keep(shown, inGroup, unsaid, composedOpening);
    return composedOpening;
}

void CRTFFile::shareGroupWithMark(const XForm& mark) {
    if (!openingIsDue || runGroup != RunGroup::kClosing) return;
    XForm looks = mark;
    looks.txtLangVal = runGroupUnshown.latinLanguage;
    looks.txtLangEa = runGroupUnshown.eastAsianLanguage;
    looks.txtLangCs = runGroupUnshown.complexLanguage;
    looks.txtHint = runGroupUnshown.hint;
    looks.txtFace = (mark.txtFace & ~kFacesOfLetters) | (runGroupUnshown.face & kFacesOfLetters);
    if (runGroupOpening(looks) != runGroupOpened) return;
    // The mark goes on in the group, which its run's end closes.
    openingIsDue = false;
    runGroup = RunGroup::kNone;
}

void CRTFFile::settleRunGroups(bool text) {
    if (settling) return;
    const RaisedFlag settlingScope(settling);
    if (openingIsDue) {
        openingIsDue = false;
        if (text && runGroup == RunGroup::kClosing && openingDue == runGroupOpened) {
            runGroup = RunGroup::kText;
            return;
        }
        if (runGroup == RunGroup::kClosing) writeBytes("}", 1);
        writeBytes(openingDue.data(), static_cast<std::int32_t>(openingDue.size()));
        runGroup = text ? RunGroup::kText : RunGroup::kNone;
        runGroupFallbackBytes = 1;
        if (text) {
            runGroupOpened.swap(openingDue);
            runGroupUnshown = dueUnshown;
        }
        return;
    }
    if (runGroup == RunGroup::kClosing) {
        runGroup = RunGroup::kNone;
        writeBytes("}", 1);
        return;
    }
    // A group of text that gets anything else keeps its "}" to itself.
    if (!text) runGroup = RunGroup::kNone;
}

void CRTFFile::beginCharacterRun(const XForm& form, std::int16_t flags) {
    const bool newRun = flags == 0;
    if (form.revision.type != kAnnotationReference && newRun) {
        // A run begun and never ended has its opening written; the "}" of the run of text before stays
        // waiting, and so does this run's opening.
        if (openingIsDue) settleRunGroups(false);
        runGroupOpening(form);
        openingDue.swap(composedOpening);
        openingIsDue = true;
        dueUnshown = {form.txtLangVal, form.txtLangEa, form.txtLangCs, form.txtHint, form.txtFace};
        return;
    }
    if (form.revision.type == kAnnotationReference) {
        // The annotation's own group stands in for the run's group.
        writeFormat("\\chatn {\\*\\annotation");
        if (form.revision.date != 0) writeFormat("{\\*\\atndate %d}", form.revision.date);
    }
    writeRTFCharacterProperties(*this, *block, form, newRun);
    writeWord(" ");
}

void CRTFFile::endCharacterRun(RTFFieldState& fields) {
    // Inside a field, a field literal may have closed this run's group itself.
    if (fields.fieldDepth != 0 && fields.runGroupClosed != 0) {
        fields.runGroupClosed = 0;
        runGroup = RunGroup::kNone;
        return;
    }
    if (!openingIsDue && runGroup == RunGroup::kText) {
        runGroup = RunGroup::kClosing;
        return;
    }
    writeFormat("}");
}
