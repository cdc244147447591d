// The quick Word 2003 signature over any bytes, against the parser library on the same bytes: wherever the
// library finds a root in a text the quick readers read as it starts, the signature takes the text exactly
// when that root is Word 2003's (w:wordDocument in Word's namespace). A text whose declaration names an
// encoding the program does not read is held against the library alone, which decodes it where the
// program's read refuses it. A disagreement traps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "import/wordml/Word2003Signature.h"
#include "package/xml/XmlMarkupEncoding.h"
#include "tests/support/Word2003RootByParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > kWord2003SignatureBytes) return 0;
    std::optional<bool> parser;
    if (foreignMarkupEncodingOf(text).empty())
        parser = testsupport::parserFindsWord2003Root(text);
    else if (foreignTextAsParserReadsIt(text).has_value())
        parser = testsupport::bareParserFindsWord2003Root(text);
    if (parser.has_value() && checkWord2003Start(text) != *parser) __builtin_trap();
    return 0;
}
