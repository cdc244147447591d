#pragma once
// Opened iconv descriptors kept for reuse on the thread that opened them. Opening one loads the charset's
// conversion module and closing the last one unloads it again: a writer that converts each run of text on
// its own would otherwise load and unload a module for every run (a page of Cyrillic words between spaces
// took seconds). A descriptor is only ever used by one converter at a time.
#include <iconv.h>

namespace platform {

inline const iconv_t kNoIconvDescriptor = reinterpret_cast<iconv_t>(-1);

// A descriptor from toCode to fromCode: a kept one when there is one, else newly opened (errno tells why
// kNoIconvDescriptor came back).
iconv_t takeIconvDescriptor(const char* toCode, const char* fromCode);

// Gives a descriptor back for reuse; the oldest kept one is closed when too many are kept.
void keepIconvDescriptor(const char* toCode, const char* fromCode, iconv_t descriptor);

}  // namespace platform
