/*
 * Puts a script between the engine and a real importer. Each request is logged on its way into the
 * base class's dispatch, and the two overridden handlers first look for a scripted answer to the
 * block's selector, falling back to the base class when there is none. The script belongs to the
 * test and must outlive the importer, whose destructor still counts in it.
 */
#include "tests/support/ScriptedImporter.h"

#include <algorithm>
#include <new>

#include "engine/translators/DetectionFlag.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/files/FileSpec.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"

namespace testsupport {

std::vector<std::int16_t> ImporterScript::selectors() const {
    std::vector<std::int16_t> codes;
    for (const ImporterCall& call : calls) codes.push_back(call.selector);
    return codes;
}

ScriptedImporter::ScriptedImporter(const TranslatorDescriptor* descriptor, ImporterScript& script)
    : CImporter(descriptor), script(script) {
    ++script.made;
}

ScriptedImporter::~ScriptedImporter() {
    ++script.destroyed;
}

std::int32_t ScriptedImporter::dispatch(XParamBlock* requestBlock) {
    if (requestBlock != nullptr) {
        // Logged before dispatching, since an answer may overwrite the selector in the block.
        ImporterCall call{requestBlock->selector, requestBlock->sheetIndex, requestBlock->storyNumber,
                          detectionActive, "", false};
        if (requestBlock->identifySpec != nullptr) call.itemName = pstringToUtf8(requestBlock->identifySpec->name);
        script.calls.push_back(call);
    }
    const std::int32_t answer = CImporter::dispatch(requestBlock);
    // Known only after the request; if the dispatch throws, the entry keeps false.
    if (requestBlock != nullptr) script.calls.back().fileOpen = file != nullptr;
    return answer;
}

// Queued answers go first, one a call, then the standing one: with two queued, the third call gets
// the standing answer. False means nothing was changed.
bool ScriptedImporter::answerFromScript() {
    ImporterAnswer answer;
    auto queued = script.answers.find(block->selector);
    const auto standing = script.standing.find(block->selector);
    if (queued != script.answers.end() && !queued->second.empty()) {
        answer = queued->second.front();
        queued->second.pop_front();
    } else if (standing != script.standing.end()) {
        answer = standing->second;
    } else {
        return false;
    }
    if (!answer.reason.empty()) {
        // The reason is replaced before the failure is thrown, so that the block already holds it
        // when the failure is caught.
        freeMemory(block->reasonText);
        block->reasonText = duplicateWString(answer.reason.c_str());
    }
    if (answer.failure != 0) {
        CFail failure(answer.failure, __LINE__, "ScriptedImporter");
        failure.kind = answer.failureKind;
        throw failure;
    }
    if (answer.sheetCount != -1) block->sheetCount = answer.sheetCount;
    if (answer.cellOfRow != -1) block->rule.cellOfRow = answer.cellOfRow;
    if (block->selector == request::kSelText || block->selector == request::kSelBeginSheet) {
        // Longer text is cut to the buffer's size; no terminator is added, so the length tells
        // where it ends. Without a buffer the length is 0.
        const std::size_t units = std::min<std::size_t>(answer.text.size(), kTaskTextBufferUnits);
        if (block->textBuffer != nullptr) std::copy_n(answer.text.begin(), units, block->textBuffer);
        block->textLength = block->textBuffer != nullptr ? static_cast<std::int32_t>(units) : 0;
    }
    // Comes last, because the steps above still compare the selector with the request's code.
    if (answer.answer != kKeepCode) block->selector = answer.answer;
    return true;
}

void ScriptedImporter::handleSelector() {
    if (!answerFromScript()) CImporter::handleSelector();
}

void ScriptedImporter::identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t isQuick) {
    if (!answerFromScript()) CImporter::identifyFile(name, folder, isQuick);
}

CBaseTranslator* makeScriptedImporter(const TranslatorDescriptor* descriptor) {
    // A descriptor with no script bound to it gets the plain importer.
    ImporterScript* script = ImporterScriptBinding::find(descriptor);
    if (script == nullptr) return new (std::nothrow) CImporter(descriptor);
    return new (std::nothrow) ScriptedImporter(descriptor, *script);
}

}  // namespace testsupport
