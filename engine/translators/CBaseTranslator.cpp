#include "engine/translators/CBaseTranslator.h"

#include <cstring>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"

CBaseTranslator::~CBaseTranslator() {
    releaseFile();
}

std::int32_t CBaseTranslator::dispatch(XParamBlock*) {
    return 1;
}

std::int32_t CBaseTranslator::dispatchRequest(XParamBlock* requestBlock, std::int16_t openCode) {
    if (requestBlock == nullptr) return dispatchResultOf(result::kNullObject);
    // A request sent while the translator handles another (a story it asks for while it writes a run)
    // comes with a block of its own, which ends when it returns: the outer request's block is the
    // translator's again from then on.
    struct NestedRequest {
        XParamBlock*& current;
        XParamBlock* const outer;
        std::int32_t& depth;
        ~NestedRequest() {
            if (--depth > 0) current = outer;
        }
    } nested{block, block, ++requestDepth};
    block = requestBlock;
    const std::int16_t code = block->selector;
    if (code == request::kSelStart) return answerOf([this] { start(); });
    if (code == request::kSelIdentifyQuick || code == request::kSelIdentifyFull)
        return answerOf([this, code] { identify(code == request::kSelIdentifyQuick ? 1 : 0); });

    std::int32_t answer = 0;
    if (code == openCode) answer = answerOf([this] { openFile(); });
    if (answer == 0) answer = answerOf([this] { handleSelector(); });
    if (answer != 0) releaseFile();
    return answer;
}

void CBaseTranslator::keepFailure(const CFail& failure) {
    if (block == nullptr) return;
    std::strncpy(block->failureUnit, failure.fileName != nullptr ? failure.fileName : "", sizeof block->failureUnit - 1);
    block->failureUnit[sizeof block->failureUnit - 1] = '\0';
    block->failureLine = failure.line;
    block->failureKind = failure.kind;
    if (failure.reason == nullptr || block->reasonText != nullptr) return;
    // Without memory for its copy the reason is lost, not the failure.
    block->reasonText = duplicateWString(failure.reason->c_str());
}

// The standard library says nothing of where memory ran out: the engine names its own unit and line.
void CBaseTranslator::keepLackOfMemory() {
    if (block == nullptr) return;
    block->failureUnit[0] = '\0';
    block->failureKind = FailureKind::outOfMemory;
}

void CBaseTranslator::start() {
    onStart1();
    onStart2();
    onStart3();
}

void CBaseTranslator::identify(std::int16_t) {}

void CBaseTranslator::identifyFile(const PascalWString&, const PascalWString&, std::int16_t) {}

void CBaseTranslator::answerYes() {
    block->selector = request::kAnswerYes;
}

void CBaseTranslator::releaseFile() {
    disposeObject(file);
}
