/*
 * Builds one CFail from a translator's answer and its block, either returned to the caller or
 * thrown.
 */
#include "engine/import/RequestFailure.h"

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "model/params/XParamBlock.h"

CFail requestFailure(std::int32_t answer, const XParamBlock& block, std::int32_t line, const char* engineUnit) {
    // Unit and line go as a pair: with failureUnit empty, failureLine is ignored and the caller's
    // line is used.
    const bool placed = block.failureUnit[0] != '\0';
    const char* unit = placed ? block.failureUnit : engineUnit;
    const std::int32_t where = placed ? block.failureLine : line;
    if (block.reasonText != nullptr) return failureOfKind(answer, block.failureKind, where, unit, block.reasonText);
    CFail failure(answer, where, unit);
    failure.kind = block.failureKind;
    return failure;
}

void throwIfRequestFailed(std::int32_t answer, const XParamBlock& block, std::int32_t line, const char* engineUnit) {
    // Only the low 16 bits of the answer are compared.
    if (static_cast<std::int16_t>(answer) == result::kSuccess) return;
    throw requestFailure(answer, block, line, engineUnit);
}
