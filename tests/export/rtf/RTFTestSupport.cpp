/*
 * Plays ready-made stories to an RTF exporter and logs what its emitter is asked to write. The
 * player fills a parameter block and sends requests through dispatch, while the recording exporter
 * hands out emitters that append to one log owned by the test. When the exporter asks for a story
 * while another is being played, the player finds it in its own lists and plays it in a second
 * block, so the outer request stays intact. The player registers itself as the source of such
 * stories when built and withdraws when destroyed, so it has to live as long as the export runs.
 */
#include "tests/export/rtf/RTFTestSupport.h"

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/translators/TranslatorDescriptors.h"
#include "engine/translators/TranslatorRequest.h"
#include "export/rtf/RTFStoryPlacer.h"
#include "foundation/files/AppFolders.h"
#include "foundation/text/PascalWString.h"
#include "model/story/StoryKinds.h"
#include "platform/files/Folders.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"

namespace rtftest {

// The root is replaced before the set-up call, so that the set-up works inside the fresh folder.
TemporaryFilesScope::TemporaryFilesScope() {
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, root.path());
    setUpTemporaryFilesFolder();
    temporaryFiles = root.file("Vostrandimeko temporary files/");
}

TemporaryFilesScope::~TemporaryFilesScope() {
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, "");
}

// Lists one level, in no fixed order, so a test should sort before comparing. Opening through the
// error code means that a missing folder gives an empty list, not an exception.
std::vector<std::string> TemporaryFilesScope::files() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(temporaryFiles, error))
        names.push_back(entry.path().filename().string());
    return names;
}

std::string utf8(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t c = units[i];
        // A high half takes the next unit with it, and the increment of i keeps that unit from
        // being encoded again: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below
        // as F0 9F 98 80. A half at the very end of the text goes through as a three-byte value.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size()) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The log is held by reference, so it must outlive the emitter.
RecordingEmitter::RecordingEmitter(XParamBlock* block, CFile* output, RTFStoryPlacer* placer,
                                   std::vector<std::string>& log, std::string textBoxName)
    : CRTFFile(block, output, placer), log(log), textBoxName(std::move(textBoxName)) {}

// The entry goes in before the base method runs, so anything logged by calls made from there comes
// after it. The units need no terminator, since count alone sets the length.
void RecordingEmitter::writeText(const char16_t* units, std::int32_t count, std::int32_t textEncoding) {
    log.push_back("text:" + utf8(std::u16string(units, static_cast<std::size_t>(count))));
    CRTFFile::writeText(units, count, textEncoding);
}

void RecordingEmitter::writeDocumentStart() {
    log.push_back("writeDocumentStart");
    CRTFFile::writeDocumentStart();
}

void RecordingEmitter::writeDocumentEnd() {
    log.push_back("writeDocumentEnd");
    CRTFFile::writeDocumentEnd();
}

// Records the call and goes no further. The table methods below, writeInfo and writeBackground do
// the same, so a test can see through them when a step was asked for, but not what the step would
// write.
void RecordingEmitter::finishHeader() {
    log.push_back("finishHeader");
}

void RecordingEmitter::copyBody() {
    log.push_back("copyBody");
    CRTFFile::copyBody();
}

void RecordingEmitter::writeFontTable() {
    log.push_back("writeFontTable");
}

void RecordingEmitter::writeColorTable() {
    log.push_back("writeColorTable");
}

void RecordingEmitter::writeRevisionTable() {
    log.push_back("writeRevisionTable");
}

void RecordingEmitter::writeStyleSheet() {
    log.push_back("writeStyleSheet");
}

void RecordingEmitter::writeListTables() {
    log.push_back("writeListTables");
}

void RecordingEmitter::writeInfo(const XHead&) {
    log.push_back("writeInfo");
}

void RecordingEmitter::writeBackground() {
    log.push_back("writeBackground");
}

void RecordingEmitter::writeDocumentProperties(const XPage& firstSection, const XHead& head) {
    log.push_back("writeDocumentProperties");
    CRTFFile::writeDocumentProperties(firstSection, head);
}

// The base runs first because only its answer tells whether a group was opened: the entry, such as
// "openNoteGroup:7", is made for an answer of 1 and for no other.
std::int16_t RecordingEmitter::openNoteGroup(std::int16_t storySelector) {
    const std::int16_t opened = CRTFFile::openNoteGroup(storySelector);
    if (opened == 1) log.push_back("openNoteGroup:" + std::to_string(storySelector));
    return opened;
}

void RecordingEmitter::closeNoteGroup() {
    log.push_back("closeNoteGroup");
    CRTFFile::closeNoteGroup();
}

void RecordingEmitter::writeSectionProps(const XPage& page, std::int16_t sectionKind) {
    log.push_back("writeSectionProps");
    CRTFFile::writeSectionProps(page, sectionKind);
}

void RecordingEmitter::writeParagraphProps(const XRule& rule, std::int16_t flags) {
    log.push_back("writeParagraphProps");
    CRTFFile::writeParagraphProps(rule, flags);
}

void RecordingEmitter::beginCharacterRun(const XForm& form, std::int16_t flags) {
    log.push_back("beginCharacterRun");
    CRTFFile::beginCharacterRun(form, flags);
}

void RecordingEmitter::endCharacterRun(RTFFieldState& fields) {
    log.push_back("endCharacterRun");
    CRTFFile::endCharacterRun(fields);
}

std::int16_t RecordingEmitter::writeControlCode(char16_t code, const XForm& form, const XRule& rule,
                                                RTFFieldState& fields) {
    log.push_back("code:" + std::to_string(static_cast<int>(code)));
    // The code is logged before this choice, so a diverted picture shows in the log too. With an
    // empty textBoxName the picture takes the ordinary path through the base method.
    if (code == storycode::kPicture && !textBoxName.empty()) {
        placer->writeGraphic(textBoxName.c_str(), RTFStoryPlacer::TextBoxPlace::inShape);
        return 0;
    }
    return CRTFFile::writeControlCode(code, form, rule, fields);
}

// Logs the kind before the name, so the name "a" of kind 0 becomes "bookmark:0:a". The base method
// is not called.
void RecordingEmitter::writeBookmark(const char16_t* name, std::int32_t count, std::int16_t kind) {
    log.push_back("bookmark:" + std::to_string(kind) + ":" + utf8(std::u16string(name, static_cast<std::size_t>(count))));
}

RecordingRTFExporter::RecordingRTFExporter(std::vector<std::string>& log, std::string textBoxName)
    : CRTFExporter(&exporterDescriptors[exporter::kRTF]), log(log), textBoxName(std::move(textBoxName)) {}

// The emitter is not kept here, so its deletion falls to the caller. It gets this exporter as its
// placer and must not be used after the exporter is gone.
CRTFFile* RecordingRTFExporter::makeEmitter(XParamBlock* sheetBlock, CFile* output) {
    return new RecordingEmitter(sheetBlock, output, this, log, textBoxName);
}

// Without a records function playStory leaves the freshly initialised records as they are.
Run text(const std::u16string& units) {
    return Run{units, nullptr};
}

// The lambda holds code and data by value, so the run can be stored and played more than once.
Run anchor(char16_t code, std::int32_t data) {
    return Run{std::u16string(1, code), [code, data](XParamBlock& b) {
                   b.form.txtType = storycode::anchor(code, 0);
                   b.form.txtData = data;
               }};
}

RequestPlayer::RequestPlayer(CExporter& exporter, std::string outputPath)
    : exporter(exporter), outputPath(std::move(outputPath)) {
    initXParamBlock(nullptr, &block);
    // The parameter has been moved from by now, so the member has to be read.
    const std::filesystem::path path(this->outputPath);
    assignCString(block.fileSpec.name, path.filename().string().c_str());
    // The folder is stored with a closing slash: "/tmp/out/a.rtf" splits into "a.rtf" and
    // "/tmp/out/". The output path is expected to name a folder.
    assignCString(block.fileSpec.folder, (path.parent_path().string() + "/").c_str());
    setCurrentStoryOnDemand(this);
}

// Withdraws first, so that no request for a story can reach a player that is being destroyed.
RequestPlayer::~RequestPlayer() {
    setCurrentStoryOnDemand(nullptr);
    disposeXParamBlock(&block);
}

// The block's selector works both ways: it carries the request in, and the exporter may leave its
// reply there, which playStory reads after the begin request.
std::int32_t RequestPlayer::send(std::int16_t selector, XParamBlock& requestBlock) {
    requestBlock.selector = selector;
    return exporter.dispatch(&requestBlock);
}

std::int32_t RequestPlayer::playStory(const Story& story, XParamBlock& requestBlock) {
    requestBlock.storyNumber = static_cast<std::int16_t>(story.selector - 1);
    requestBlock.storyType = story.type;
    requestBlock.storyMark = story.mark;
    requestBlock.storyRows = story.rows;
    // Clearing the whole field and copying at most its size less one keeps the name terminated; a
    // longer name is cut.
    std::memset(requestBlock.storyName, 0, sizeof requestBlock.storyName);
    std::memcpy(requestBlock.storyName, story.name.data(), std::min(story.name.size(), sizeof requestBlock.storyName - 1));
    if (std::int32_t answer = send(story.selector, requestBlock); answer != 0) return answer;
    if (requestBlock.selector != request::kAnswerYes) return 0;  // refused: no runs, no end
    for (const Run& run : story.runs) {
        // The block takes a pointer to writable text, so the exporter gets a copy and the story
        // can be played again. The copy lives until the end of this pass.
        std::u16string units = run.text;
        // All three records are reset for each run, before its own changes go in, so that nothing
        // set for one run carries over to the next.
        initXForm(&requestBlock.form);
        initXRule(&requestBlock.rule);
        initXPage(&requestBlock.page, 2);
        if (run.records) run.records(requestBlock);
        requestBlock.textBuffer = units.data();
        requestBlock.textLength = static_cast<std::int32_t>(units.size());
        // Set again after the records function and for each run, whatever earlier steps left in
        // the block.
        requestBlock.storyNumber = static_cast<std::int16_t>(story.selector - 1);
        // The block is complete at this point but not yet sent. A stop here leaves the story
        // without its end request, as a failed text request does.
        if (beforeRun)
            if (std::int32_t stop = beforeRun(run); stop != 0) return stop;
        if (std::int32_t answer = send(request::kSelText, requestBlock); answer != 0) return answer;
    }
    return send(static_cast<std::int16_t>(story.selector + request::kEndStoryOffset), requestBlock);
}

std::int32_t RequestPlayer::play(const std::vector<Story>& sideStories, const Story& mainStory) {
    std::int32_t answer = 0;
    // The engine creates the output file empty before the sheet begins.
    testsupport::writeBytes(outputPath, "");
    if ((answer = send(request::kSelDocument, block)) != 0) return answer;
    // Cleared before the sheet begins, not after, so that kinds the exporter asks to hold during
    // that request are still listed when the loop below looks them up.
    heldKinds.clear();
    heldTaken.clear();
    if ((answer = send(request::kSelBeginSheet, block)) != 0) return answer;
    heldStories.clear();
    for (const Story& story : sideStories) {
        // Tested story by story, so a kind that is asked for while an earlier side story plays is
        // held from then on.
        if (held(story.selector)) {
            heldStories.push_back(story);
            continue;
        }
        if ((answer = playStory(story, block)) != 0) return answer;
    }
    if ((answer = playStory(mainStory, block)) != 0) return answer;
    if ((answer = send(request::kSelEndSheet, block)) != 0) return answer;
    return send(request::kSelEndDocument, block);
}

// Turns playStory's convention round: 0 there means success and becomes 1 here. A story the
// exporter refuses still counts as delivered, while a failure gives the same 0 as a story that was
// not found.
std::int16_t RequestPlayer::deliverStored(const Story* story) {
    if (story == nullptr) return 0;
    XParamBlock nested{};
    initXParamBlock(nullptr, &nested);
    const std::int32_t answer = playStory(*story, nested);
    disposeXParamBlock(&nested);
    return answer == 0 ? 1 : 0;
}

// Looks only at stories with selector 9, as the search by mark looks only at selector 10; the
// first match wins.
std::int16_t RequestPlayer::exportStoryByName(const char* name) {
    for (const Story& story : storedStories)
        if (story.selector == 9 && story.name == name) return deliverStored(&story);
    return 0;
}

std::int16_t RequestPlayer::exportStoryByMark(std::int32_t mark) {
    for (const Story& story : storedStories)
        if (story.selector == 10 && story.mark == mark) return deliverStored(&story);
    return 0;
}

bool RequestPlayer::held(std::int16_t selector) const {
    return std::find(heldKinds.begin(), heldKinds.end(), selector) != heldKinds.end();
}

// Does nothing unless holdsSideStories is set, which leaves heldKinds empty and lets play send
// every side story first. A kind asked for twice is listed once.
void RequestPlayer::holdStoriesForReferences(std::int16_t exportKind) {
    if (holdsSideStories && !held(exportKind)) heldKinds.push_back(exportKind);
}

std::int16_t RequestPlayer::exportNextHeldStory(std::int16_t exportKind) {
    if (!held(exportKind)) return 0;
    auto taken = std::find_if(heldTaken.begin(), heldTaken.end(), [&](const auto& kind) { return kind.first == exportKind; });
    if (taken == heldTaken.end()) taken = heldTaken.insert(heldTaken.end(), {exportKind, 0});
    std::size_t seen = 0;
    for (const Story& story : heldStories) {
        // The count moves only for stories of the wanted kind, because the first test
        // short-circuits. With kinds 2, 7, 7 and one 7 already taken, the 2 is passed uncounted,
        // the first 7 is skipped as 0 < 1, and the second is delivered.
        if (story.selector != exportKind || seen++ < taken->second) continue;
        // Counted before delivery, because playing the story can lead back into this method: the
        // inner call then moves on to the next story, and an insertion there may invalidate the
        // iterator.
        ++taken->second;
        return deliverStored(&story);
    }
    return 0;
}

// Takes no account of what was delivered in order, so the same story can be fetched by its mark
// repeatedly.
std::int16_t RequestPlayer::exportHeldStoryByMark(std::int16_t exportKind, std::int32_t mark) {
    if (!held(exportKind)) return 0;
    for (const Story& story : heldStories)
        if (story.selector == exportKind && story.mark == mark) return deliverStored(&story);
    return 0;
}

}  // namespace rtftest
