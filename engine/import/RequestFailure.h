#pragma once
// A request a translator (an importer or an exporter) answered with a failure. It may have said why (the block's
// reasonText: the parser's message, a damaged part, the reason it refuses a document or a sheet), what
// went wrong (the block's failureKind: a damaged file, a lack of memory) and where it raised the failure
// (the block's failureUnit and failureLine): the failure raised here carries them all, the reason beside
// the code, unit and line, never in their place, so the message and the log tell each in its own place,
// and a caller decides by the kind, never by the code that several failures share.
#include <cstdint>

#include "foundation/CFail.h"

struct XParamBlock;

// The failure of a request the translator answered with a non-zero code, as throwIfRequestFailed raises
// it: for a caller that decides by it before it raises it (detection, which goes on to the next importer
// after a plain refusal).
CFail requestFailure(std::int32_t answer, const XParamBlock& block, std::int32_t line, const char* unit);

// Returns when the answer is 0; otherwise raises it. A file refused with a reason (a protected document,
// a question answered No) is told by the file's report, alone as in a batch, with the file named.
// unit: the engine's own, named where the translator did not say where it raised the failure.
void throwIfRequestFailed(std::int32_t answer, const XParamBlock& block, std::int32_t line,
                          const char* unit = "BEngineImp");
