#pragma once
// The one code page an 8-bit text file is written in, by the plain-text writer, which converts the
// runs into it itself. A file whose runs each went
// out in the code page of their own language mixed encodings that no reader can decode; the whole file
// takes one, chosen before its first run is written, and what that code page lacks is left out.
//
// The choice: among the candidate code pages, the one that can write the most of the text's characters.
// A document's candidates are the code pages of the languages it names (its defaults' and its runs',
// NamedLanguages.h); a tie goes to the code page of the defaults' Latin language (Windows Latin 1 when
// the defaults name none), or, when that is not among the tied, to the one named first. A workbook, and a
// document that names no language (an AppleWorks document, a Word document without any w:lang), has
// every code page the writer writes as candidates (everyLanguageEncoding, Windows Latin 1 first); a tie
// goes to the one that writes the text in the fewest bytes, then to the one listed first, so Windows
// Latin 1 wins every tie it is in.
//
// A document's text is read only when there is a choice to make: most documents name languages of one
// code page. Then each character is counted once (CharacterCensus.h; plain ASCII not at all when every
// candidate writes it alike), and each distinct character is tried once per code page, so a long
// document costs one pass over its stored text.
#include <cstdint>
#include <functional>

#include "engine/export/CharacterCensus.h"
#include "model/records/XHead.h"

// Windows Latin 1: the code page a text file starts in, and that wins every tie it is in.
constexpr std::int32_t kWindowsLatin1Encoding = 1280;

// Counts the document's text into the census it is given (StoryOnDemand::readDocumentText).
using DocumentTextReader = std::function<void(CharacterCensus&)>;

// The text-encoding number of a document's code page. readText is called once at most: not at all when
// the document names the languages of one code page.
std::int32_t chooseFileEncoding(const XHead& head, const DocumentTextReader& readText);
// The text-encoding number of a workbook's code page. readText is called once.
std::int32_t chooseWorkbookEncoding(const DocumentTextReader& readText);
