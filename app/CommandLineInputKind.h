#pragma once
// The kind of an input told from its bytes, for standard input, which has no name to go by: the importers
// detect a file by the extension of its name first. A zip package is a workbook when its
// part names hold "xl/workbook", a document otherwise; a compound file is a protected package, whose kind
// only its decryption tells (the importer decrypts it and reads what it holds); XML is Word 2003 XML to
// be; "BOBO" at offset 4 is AppleWorks, whose document and spreadsheet files are told apart only by
// their reader. The importers decide in the end: a name of the kind found only leads the input to them.
#include <cstdint>
#include <functional>
#include <string>

enum class InputFamily { documents, workbooks, either };

struct InputKind {
    const char* extension;  // ".docx", ".xlsx", ".xml", ".cwk", or "" for none known
    InputFamily family;
};

// read(offset, count): up to count bytes of the input at offset; size: its length in bytes.
InputKind inputKindOfBytes(const std::function<std::string(std::uint64_t, std::size_t)>& read, std::uint64_t size);
