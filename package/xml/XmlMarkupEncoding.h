#pragma once
// Whether the XML parser reads a text's markup in the form the quick readers look at it in: ASCII bytes, or
// UTF-16 units of the byte order the text starts with (XmlTextStart.h). The quick readers (the attribute
// counter, the root and signature scanners) find '<', '=' and quotes in that form through the markup walker
// (MarkupWalker.h) before the parser is handed the text, so a text the parser decodes otherwise would pass
// them unseen.
//
// The parser decodes by what the text's first bytes show and by the encoding its XML declaration names,
// switching to it right after the name. A text is read as the quick readers see it unless:
//   - its first bytes are "<?xm" in EBCDIC or '<' in UCS-4 (the parser's own detection, which the quick
//     readers do not follow);
//   - its declaration names UTF-16 while the text starts as ASCII bytes;
//   - its declaration names an encoding in which some ASCII byte is not that character (UTF-7, EBCDIC
//     code pages, UTF-32 and UCS-2 or UTF-16 of either order over ASCII bytes, ISO-2022's escapes), or in
//     which a byte past ASCII may take the next ASCII byte into one character (Shift_JIS, Big5, GBK and
//     GB18030, whose second bytes include '[' and ']'); or, over UTF-16, any encoding but UTF-16 of the
//     text's own byte order and UTF-8 (which the parser takes to mean the text's own UTF-16).
// UTF-8, ISO-8859-x, Windows-125x, KOI8, EUC and the other encodings that keep every ASCII byte itself stay
// readable. Which names mean UTF-8 and UTF-16 to the parser, and which decoder any other name gets, the
// library tells (its converters take loose names: ICU reads "UTF8-" as UTF-8); a decoder that passes over
// a byte past ASCII it cannot decode, or reads one as ASCII, is refused too, since the parser then joins
// the ASCII around the byte where the quick readers keep it. The declaration is read as the parser reads it (it is the walker's first construct), leniently:
// a declaration with a fault before its encoding still switches the parser. A name the parser knows no
// decoder for stops it at once, so it needs no refusal here.
#include <optional>
#include <string>
#include <string_view>

// The encoding, as the text names it (or "EBCDIC", "UCS-4" for a text that shows one by its first bytes),
// in which the parser would read the text's markup otherwise than the quick readers; empty when it reads
// it as they do.
std::string foreignMarkupEncodingOf(std::string_view text);

// The charset named, when the parser reading the text in it (an HTML text handed over in a charset) would
// find its markup otherwise than the quick readers; empty when it reads it as they do, or knows no decoder
// for the name.
std::string foreignCharsetOf(std::string_view text, const std::string& charset);

// The encoding name the text's XML declaration gives, read as the parser reads it; none when the parser
// would take none from it (no declaration, or one whose fault comes before the name or in it).
std::optional<std::string> declaredXmlEncodingOf(std::string_view text);

// A text whose declaration, written in ASCII bytes, names an encoding foreignMarkupEncodingOf refuses, as
// the parser reads it: the declaration as far as the name's closing quote, then the rest through the
// parser's decoder for that name as far as it decodes, all in UTF-8, for a quick reader to find the markup
// the parser would find. None for any other text, and for one the parser tells EBCDIC or UCS-4 by its first
// bytes or reads as UTF-16, and for one that names UTF-16 itself over ASCII bytes (the parser stops there).
std::optional<std::string> foreignTextAsParserReadsIt(std::string_view text);
