#pragma once
// A comment's range marks and its information run carry the comment's id, which ties the range to its
// comment; this one stands for a comment the document gives no id.
#include <cstdint>

constexpr std::int32_t kNoCommentId = -333;
