#include "package/xml/XmlMarkupEncoding.h"

#include <libxml/encoding.h>
#include <libxml/globals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlstring.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlTextStart.h"

namespace {

// First bytes by which the parser reads a text as EBCDIC ("<?xm") or as UCS-4 ('<' big-endian, or in the
// unusual order 2143). '<' as UCS-4 little-endian or in order 3412 starts as UTF-16 to the quick readers,
// which lay a UTF-16 byte order mark before it, and the parser then reads UTF-16 as they do.
constexpr std::string_view kEbcdicStart = "\x4C\x6F\xA7\x94";
constexpr std::string_view kUcs4Starts[] = {{"\0\0\0<", 4}, {"\0\0<\0", 4}};

// The ASCII bytes the quick readers take as markup: none may be taken into a character by a byte before it.
constexpr std::string_view kMarkupBytes = "<>=\"'?!-[]\n";

// The sequences that shift the stateful encodings the system's decoders know (ISO-2022's designations and
// shifts, HZ's "~{") into sets where ASCII bytes stand for other characters: a decoder that honours one is
// refused, though each ASCII byte alone is itself in it.
constexpr std::string_view kShiftSequences[] = {
    "\x1B$@", "\x1B$A", "\x1B$B", "\x1B$(D", "\x1B$(Q", "\x1B$(O", "\x1B$)C\x0E", "\x1B$)A\x0E",
    "\x1B$)G\x0E", "\x1B$)E\x0E", "\x1B$*H\x1BN", "\x1B$+I\x1BO", "\x1B(J", "\x1B(I", "~{",
};

// The encoding a declaration names, and where in the text's bytes the parser switches to it.
struct Declared {
    std::string name;
    std::size_t switchByte = 0;  // counted in the text's units from after its byte order mark
};

// The declaration is the first construct of the text when it is one: the walk reads it as the parser does.
std::optional<Declared> declarationOf(std::string_view text) {
    return visitMarkupUnits(text, MarkupReach::whole, [](const auto& units) -> std::optional<Declared> {
        MarkupWalker walker(units, MarkupDialect::xml);
        const MarkupDeclaredEncoding declared = walker.declaredEncoding(walker.next());
        if (!declared.named) return std::nullopt;
        return Declared{walker.asciiOf(declared.name), declared.switchUnit};
    });
}

}  // namespace

std::optional<std::string> declaredXmlEncodingOf(std::string_view text) {
    const std::optional<Declared> declared = declarationOf(text);
    if (!declared) return std::nullopt;
    return declared->name;
}

namespace {

// The names the parser reads UTF-8 or UTF-16 by without a decoder of its own, as the library itself tells
// them. Any other name goes to a decoder: the library's own or one of its converters (iconv, ICU), which
// take far looser names ("UTF8-", "utf_8") and may decode otherwise (decoderKeepsMarkup).
bool namesUtf8(const std::string& name) {
    return xmlParseCharEncoding(name.c_str()) == XML_CHAR_ENCODING_UTF8;
}

bool namesUtf16(const std::string& name) {
    return xmlParseCharEncoding(name.c_str()) == XML_CHAR_ENCODING_UTF16LE;
}

struct HandlerClose {
    void operator()(xmlCharEncodingHandler* handler) const { xmlCharEncCloseFunc(handler); }
};
struct BufferFree {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
using OwnedBuffer = std::unique_ptr<xmlBuffer, BufferFree>;

void tellNothing(void*, const char*, ...) {}
void hearNothing(void*, xmlErrorPtr) {}

// The library tells a decoding error on this thread's structured channel when one is set (a caller's error
// capture, model/storage/XmlErrors.h, which takes it for a fault of the document it reads), else on the
// generic one. A probe's errors are expected: neither channel hears them.
class QuietDecodingErrors {
public:
    QuietDecodingErrors()
        : channel(xmlGenericError),
          context(xmlGenericErrorContext),
          structuredChannel(xmlStructuredError),
          structuredContext(xmlStructuredErrorContext) {
        xmlSetGenericErrorFunc(nullptr, tellNothing);
        xmlSetStructuredErrorFunc(nullptr, hearNothing);
    }
    ~QuietDecodingErrors() {
        xmlSetStructuredErrorFunc(structuredContext, structuredChannel);
        xmlSetGenericErrorFunc(context, channel);
    }
    QuietDecodingErrors(const QuietDecodingErrors&) = delete;
    QuietDecodingErrors& operator=(const QuietDecodingErrors&) = delete;

private:
    xmlGenericErrorFunc channel;
    void* context;
    xmlStructuredErrorFunc structuredChannel;
    void* structuredContext;
};

// What the parser's decoder makes of some bytes: its UTF-8, and whether it took them all.
struct Decoded {
    bool failed = false;  // the decoder found the bytes in error before it gave any character
    std::string characters;
    // The bytes at the end it took for the start of a character, or stopped at; what it took before them
    // and gave no character for, it passed over.
    std::size_t keptBack = 0;
};

// The bytes through the parser's decoder for an encoding.
class Decoder {
public:
    explicit Decoder(xmlCharEncodingHandler* handler)
        : handler(handler), in(xmlBufferCreate()), out(xmlBufferCreate()) {}

    bool ready() const { return in != nullptr && out != nullptr; }

    Decoded decode(std::string_view bytes) {
        Decoded decoded;
        xmlBufferEmpty(in.get());
        xmlBufferEmpty(out.get());
        // The library answers an error only when it converted nothing before it.
        if (xmlBufferAdd(in.get(), reinterpret_cast<const xmlChar*>(bytes.data()), static_cast<int>(bytes.size())) != 0) {
            decoded.failed = true;
            decoded.keptBack = bytes.size();
            return decoded;
        }
        if (xmlCharEncInFunc(handler, out.get(), in.get()) < 0) {
            decoded.failed = true;
            decoded.keptBack = static_cast<std::size_t>(xmlBufferLength(in.get()));
            return decoded;
        }
        decoded.characters.assign(reinterpret_cast<const char*>(xmlBufferContent(out.get())),
                                  static_cast<std::size_t>(xmlBufferLength(out.get())));
        decoded.keptBack = static_cast<std::size_t>(xmlBufferLength(in.get()));
        return decoded;
    }

    // The bytes' UTF-8 as far as the parser would read them: to a byte in error, or to the bytes of a
    // character the text ends inside.
    std::string decodeAsFarAsItReads(std::string_view bytes) {
        std::string characters;
        while (!bytes.empty()) {
            const Decoded decoded = decode(bytes);
            if (decoded.failed) break;
            characters += decoded.characters;
            const std::size_t taken = bytes.size() - decoded.keptBack;
            if (taken == 0) break;
            bytes.remove_prefix(taken);
        }
        return characters;
    }

private:
    xmlCharEncodingHandler* handler;
    OwnedBuffer in;
    OwnedBuffer out;
};

// Every ASCII character written in the text's form: a byte each, or a UTF-16 unit of its byte order.
std::string asciiInTextForm(const XmlTextStart& start) {
    std::string bytes;
    for (int c = 1; c <= 0x7F; ++c) {
        if (start.encoding == XmlTextEncoding::utf16BigEndian) bytes += '\0';
        bytes += static_cast<char>(c);
        if (start.encoding == XmlTextEncoding::utf16LittleEndian) bytes += '\0';
    }
    return bytes;
}

std::string asciiCharacters() {
    std::string characters;
    for (int c = 1; c <= 0x7F; ++c) characters += static_cast<char>(c);
    return characters;
}

bool isPastAscii(std::string_view characters) {
    return !characters.empty() &&
           std::all_of(characters.begin(), characters.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// How the decoder reads a byte past ASCII with a byte of markup after it, as the walk reads them: as a
// character past ASCII then the markup, or not at all (the parser stops at a byte its decoder cannot
// take). A decoder that takes the byte into the markup's character, reads it as ASCII, or passes over it
// without a character (some converters do at a byte in error, and the parser reads on after it) joins the
// ASCII around it otherwise than the walk and the quick readers see it.
bool keepsMarkupAfter(Decoder& decoder, char high, char markup) {
    const char pair[] = {high, markup};
    const Decoded decoded = decoder.decode(std::string_view(pair, 2));
    if (decoded.keptBack == 2) return true;
    if (decoded.failed || decoded.keptBack != 0 || !decoded.characters.ends_with(markup)) return false;
    return isPastAscii(std::string_view(decoded.characters).substr(0, decoded.characters.size() - 1));
}

// Whether the decoder reads every ASCII character of the text's form as itself, and, over bytes, whether
// every byte past ASCII stays apart from the markup after it (keepsMarkupAfter).
bool keepsMarkup(Decoder& decoder, const XmlTextStart& start) {
    const Decoded ascii = decoder.decode(asciiInTextForm(start));
    if (ascii.failed || ascii.keptBack != 0 || ascii.characters != asciiCharacters()) return false;
    if (start.encoding != XmlTextEncoding::asciiBytes) return true;
    for (int high = 0x80; high <= 0xFF; ++high) {
        for (const char markup : kMarkupBytes)
            if (!keepsMarkupAfter(decoder, static_cast<char>(high), markup)) return false;
    }
    for (const std::string_view shift : kShiftSequences) {
        const Decoded decoded = decoder.decode(std::string(shift) + std::string(kMarkupBytes));
        if (decoded.failed || decoded.keptBack == shift.size() + kMarkupBytes.size()) continue;
        if (decoded.keptBack != 0 || !decoded.characters.ends_with(kMarkupBytes)) return false;
    }
    return true;
}

using OwnedHandler = std::unique_ptr<xmlCharEncodingHandler, HandlerClose>;

bool decoderKeepsMarkup(const std::string& name, const XmlTextStart& start) {
    const OwnedHandler handler(xmlFindCharEncodingHandler(name.c_str()));
    if (handler == nullptr) return true;  // the parser stops at a name it has no decoder for
    const QuietDecodingErrors quiet;
    Decoder decoder(handler.get());
    return decoder.ready() && keepsMarkup(decoder, start);
}

}  // namespace

namespace {

// The encoding the parser tells by the text's first bytes alone, EBCDIC or UCS-4; empty for any other.
std::string encodingShownByFirstBytes(std::string_view text) {
    if (text.starts_with(kEbcdicStart)) return "EBCDIC";
    for (const std::string_view ucs4 : kUcs4Starts)
        if (text.starts_with(ucs4)) return "UCS-4";
    return {};
}

}  // namespace

std::string foreignMarkupEncodingOf(std::string_view text) {
    if (std::string shown = encodingShownByFirstBytes(text); !shown.empty()) return shown;
    const XmlTextStart start = xmlTextStartOf(text.substr(0, 4));
    const std::optional<std::string> name = declaredXmlEncodingOf(text);
    if (!name || namesUtf8(*name)) return {};
    // The parser keeps the UTF-16 it found by the first bytes, and finds none in ASCII bytes.
    if (namesUtf16(*name)) return start.encoding == XmlTextEncoding::asciiBytes ? *name : std::string();
    return decoderKeepsMarkup(*name, start) ? std::string() : *name;
}

std::string foreignCharsetOf(std::string_view text, const std::string& charset) {
    const XmlTextStart start = xmlTextStartOf(text.substr(0, 4));
    if (charset.empty() || (start.encoding == XmlTextEncoding::asciiBytes && namesUtf8(charset)))
        return {};
    return decoderKeepsMarkup(charset, start) ? std::string() : charset;
}

std::optional<std::string> foreignTextAsParserReadsIt(std::string_view text) {
    if (!encodingShownByFirstBytes(text).empty()) return std::nullopt;
    const XmlTextStart start = xmlTextStartOf(text.substr(0, 4));
    if (start.encoding != XmlTextEncoding::asciiBytes) return std::nullopt;
    const std::optional<Declared> declared = declarationOf(text);
    // UTF-16 named over ASCII bytes is a fault the parser stops at, switching to nothing.
    if (!declared || namesUtf16(declared->name) || foreignMarkupEncodingOf(text).empty())
        return std::nullopt;
    const OwnedHandler handler(xmlFindCharEncodingHandler(declared->name.c_str()));
    if (handler == nullptr) return std::nullopt;
    const QuietDecodingErrors quiet;
    Decoder decoder(handler.get());
    if (!decoder.ready()) return std::nullopt;
    const std::size_t switchByte = std::min(start.markBytes + declared->switchByte, text.size());
    return std::string(text.substr(start.markBytes, switchByte - start.markBytes)) +
           decoder.decodeAsFarAsItReads(text.substr(switchByte));
}
