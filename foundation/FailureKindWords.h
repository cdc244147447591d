#pragma once
// The words a failure's kind is told by where a script reads it (the report's "kind"): one word-phrase
// each, lower case and stable, so that a script tells a damaged file from a protected one without
// parsing sentences. The kinds that only say more about damage (XML that does not parse, data cut
// short) are told "damaged"; a failure raised without a kind is told "other".
#include <optional>
#include <string_view>

#include "foundation/FailureKind.h"

std::string_view failureKindWord(FailureKind kind);
// The kind the word tells (a damaged file's is FailureKind::damaged); none for a word of no kind.
std::optional<FailureKind> failureKindOfWord(std::string_view word);
