#pragma once
// The export engine as an exporter sees it while it writes: it names the sheet being written, hands over
// the document's stored text before any of it is written (a writer that chooses its file's code page
// counts it), and it delivers a stored graphic story by its name, or a stored table story by its mark,
// to the exporter at once, as a nested begin request, text runs and an end request. The engine of an export binds itself for its run; with none bound, tables
// and text boxes at their anchors are left out.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CPicture;
class CharacterCensus;

class StoryOnDemand {
public:
    // 1 when the story was delivered, 0 when it was not found or failed.
    virtual std::int16_t exportStoryByName(const char* name) = 0;
    virtual std::int16_t exportStoryByMark(std::int32_t mark) = 0;
    // A side-story kind (header, footer, comment, footnote, endnote) the exporter writes where the main
    // text refers to it, asked while it handles the begin of a sheet: the engine then delivers none of the
    // sheet's stories of that kind before the main text, and the exporter asks for each where it writes
    // it, so that it never has to hold a story whole until its reference comes. A kind the exporter does
    // not take as a story is delivered as it always is.
    virtual void holdStoriesForReferences(std::int16_t exportKind) { (void)exportKind; }
    // Of a held kind: the next story that has text, in the order the storage numbers them (the order they
    // would have come in before the main text), delivered at once as a nested begin request, text runs
    // and an end request. 1 when one was delivered, 0 when none is left.
    virtual std::int16_t exportNextHeldStory(std::int16_t exportKind) {
        (void)exportKind;
        return 0;
    }
    // Of a held kind: the first story stored with that mark (a header by the mark its sections refer to),
    // delivered at once. 1 when it was delivered, 0 when none is stored or it has no text.
    virtual std::int16_t exportHeldStoryByMark(std::int16_t exportKind, std::int32_t mark) {
        (void)exportKind;
        (void)mark;
        return 0;
    }
    // The name of the sheet being written, as its workbook names it (UTF-8); empty for the one sheet of
    // a word-processing document, which has no name.
    virtual std::string currentSheetName() const { return {}; }
    // Counts into the census the stored text of every story that reaches the output (the main text and
    // its tables and text boxes, and the side stories the exporter takes or the preferences put in place
    // or list, of every sheet), control codes included; an engine without a stored document counts
    // nothing.
    virtual void readDocumentText(CharacterCensus& census) { (void)census; }
    // Hands visit each picture the sheet will draw more than once, with its number of drawings, before any
    // of it is written, so that a writer that writes a picture at every drawing knows what they will add:
    // the main text's repeated pictures (CStory::visitRepeatedPictures), and every picture of a header or
    // footer held for its references, times the sections that name it. An engine without a stored
    // document hands nothing.
    virtual void visitRepeatedPictures(const std::function<void(const CPicture&, std::int64_t drawings)>& visit) {
        (void)visit;
    }

protected:
    ~StoryOnDemand() = default;
};

// The engine that delivers stories on demand during the current export, or null.
StoryOnDemand* currentStoryOnDemand();
// Binds (or with null, unbinds) the engine; the engine of an export binds itself for its run.
void setCurrentStoryOnDemand(StoryOnDemand* engine);
