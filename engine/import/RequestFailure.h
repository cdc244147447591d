#pragma once
// A request the importer answered with a failure. The importer may have said why (the block's
// reasonText: the parser's message, a damaged part, the reason it refuses a document or a sheet) and
// where it raised the failure (the block's failureUnit and failureLine): the failure raised here
// carries both, the reason beside the code, unit and line, never in their place, so the message and the
// log tell each in its own place.
#include <cstdint>

struct XParamBlock;
class UserQuestions;

// Returns when the answer is 0; otherwise raises it. A file cancelled with a reason (the importer asked
// and was told No) shows the reason to the asker first, when one is given.
void throwIfRequestFailed(std::int32_t answer, const XParamBlock& block, UserQuestions* asker, std::int32_t line);
