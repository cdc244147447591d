#pragma once
// An embedded HTML document read as text paragraphs, through libxml2's HTML parser under the guards every
// XML text is read with (package/xml/StoppableXmlRead.h). Block elements (p, div, li, h1-h6, tr, a table,
// a list, a quotation...) end a paragraph and start another; br ends one; the cells of a row are one
// paragraph, separated by tabs. Script, style and the head (title and all) are no text. Outside pre, runs
// of white space are one space and a paragraph's leading and trailing spaces go; inside pre, the text is
// kept as written, one paragraph a line. The text is read in the charset its content type names, else (but
// for a UTF-16 text, read as its byte order mark says) the one a meta element of its own declares, else in
// UTF-8 (package/xml/HtmlCharset.h).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "package/xml/XmlReadRefusal.h"

struct HtmlChunkText {
    std::vector<std::string> paragraphs;  // UTF-8
    XmlReadRefusal refusal;               // what the guards refused, when the text was refused
};

// The paragraphs of the HTML text; charset (empty: none) is the content type's.
HtmlChunkText htmlChunkText(std::span<const std::uint8_t> bytes, const std::string& charset);
