#pragma once
// The one code page an 8-bit text file is written in, by the plain-text writer, which converts the
// runs into it itself. A file whose runs each went
// out in the code page of their own language mixed encodings that no reader can decode; the whole file
// takes one, chosen before its first run is written, and what that code page lacks is left out.
//
// The choice: among the code pages of the languages the document names (its defaults' and its runs',
// NamedLanguages.h), the one that can write the most of the document's characters. A tie goes to the
// code page of the defaults' Latin language (Windows Latin 1 when the defaults name none), or, when that
// is not among the tied, to the one named first. A document that names none, as no workbook does, is written in Windows Latin 1 (1252).
//
// The text is read only when there is a choice to make, which is rare: most documents name languages of
// one code page. Then each character is counted once, and each distinct character is tried once per
// code page, so a long document costs one pass over its text.
#include <cstdint>
#include <functional>
#include <string_view>

#include "model/records/XHead.h"

// Windows Latin 1: the code page of a document that names no language.
constexpr std::int32_t kWindowsLatin1Encoding = 1280;

// Hands each piece of the document's text to the function it is given (StoryOnDemand::readDocumentText).
using DocumentTextReader = std::function<void(const std::function<void(std::u16string_view)>&)>;

// The text-encoding number of the file's code page. readText is called once at most.
std::int32_t chooseFileEncoding(const XHead& head, const DocumentTextReader& readText);
