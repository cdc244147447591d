#pragma once
// What the program's XML read refuses in text that is otherwise well-formed, and how it is told.
//
// Entities: the program never expands one (no DTD is loaded, nothing is fetched), so a declared entity, or a
// reference to one that is not declared, would leave its text out of the converted file without a word.
// The read refuses the document instead, naming the entity and its line.
// Depth: the program's walkers recurse into elements, so nesting deeper than kDeepestXmlNesting is refused.
#include <cstdint>
#include <string>

// Elements open around an element that starts, at most; one more ends the read.
constexpr std::int32_t kDeepestXmlNesting = 256;

// The code a part's read answers for XML it refuses (the system's "the data is invalid").
constexpr std::int16_t kXmlRefusedCode = 13;

struct XmlReadRefusal {
    enum class Kind : std::int8_t { none, declaresEntity, usesEntity, nestsTooDeep };
    Kind kind = Kind::none;
    std::string entity;    // the entity's name, for the entity kinds
    std::int32_t line = 0;  // the line of the text where the read stopped

    bool refused() const { return kind != Kind::none; }
};

// "it declares the entity 'lol' (line 3), and Vostrandimeko does not read entities: ...": the reason for a
// whole document (a Word 2003 document, a storage file).
std::u16string xmlRefusalReason(const XmlReadRefusal& refusal);

// The same reason for a part of a package, naming the part: "the part 'word/document.xml' of the document
// declares the entity 'lol' (line 3), ...".
std::u16string xmlPartRefusalReason(const std::string& part, const XmlReadRefusal& refusal);
