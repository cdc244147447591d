#include "model/storage/IndexedName.h"

#include <cstdarg>
#include <cstddef>

#include "foundation/text/PlainFormat.h"
#include "foundation/text/TextFormat.h"

namespace {

// Names are made tens of thousands of times for a long document's runs and cells: the quick formatter
// writes the patterns' own forms, and the general one anything it declines.
int formatQuickly(char* text, std::size_t room, const char* pattern, ...) {
    va_list arguments;
    va_start(arguments, pattern);
    const int length = formatPlainVa(text, room, pattern, arguments);
    va_end(arguments);
    return length;
}

}  // namespace

IndexedName::IndexedName(const char* pattern, int index) {
    if (formatQuickly(text, sizeof text, pattern, index, index) < 0)
        formatStringInto(text, static_cast<int>(sizeof text), pattern, index, index);
}
