#pragma once
// Whether a file is a Word 2003 XML document, told from its first bytes alone: identification asks every
// importer about every file, so none of it is read whole to answer.
//
// The text may start with a byte-order mark and be UTF-8 or UTF-16 either way round, with or without one
// (XmlTextStart.h), or be in an encoding whose markup is not ASCII bytes named by its declaration (UTF-7,
// EBCDIC, UTF-16 over ASCII bytes...; XmlMarkupEncoding.h): such a text is looked at as the parser decodes
// it, and Word 2003's is taken, so that its conversion fails naming the encoding the program does not read,
// as any part's read in it does. What comes before the root is stepped over as XML allows it there: the optional XML
// declaration, other processing instructions, comments, a document type and white space. Then:
//   - the root's start tag decides once it binds the prefix of its name: w:wordDocument in the Word 2003
//     namespace (matched by namespace as the importer matches it, package/xml/XmlNamespaces.h) is taken, any
//     other root is not, whatever instruction came before it: later Word versions write the same instruction
//     above a package of parts in one XML file, which this importer does not read;
//   - when the bytes end before that, the instruction <?mso-application progid="Word.Document"?> decides;
//   - bytes that are not XML markup there are not taken.
// A document that goes wrong later (not well-formed past its root's start tag, cut short, declaring an
// entity) is still taken, so that its conversion fails with the reason.
#include <cstddef>
#include <string_view>

// How many of a file's first bytes the decision reads: a root's start tag with every namespace Word declares
// takes about 1 KB, twice that in UTF-16, so this leaves room for long comments before it.
constexpr std::size_t kWord2003SignatureBytes = 64 * 1024;

// Whether the first bytes (at most kWord2003SignatureBytes are looked at) start a Word 2003 XML document.
bool checkWord2003Start(std::string_view firstBytes);
