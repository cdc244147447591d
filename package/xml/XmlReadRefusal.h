#pragma once
// What the program's XML read refuses in text that is otherwise well-formed, and how it is told.
//
// Entities: the program never expands one (no DTD is loaded, nothing is fetched), so a reference to an
// entity, declared or not, would leave its text out of the converted file without a word. The read refuses
// the document at the first reference instead, naming the entity and its line; a declaration alone loses
// nothing and is passed over.
// Limits (XmlReadLimits.h): an element nested too deep, a start tag with too many attributes, or an
// internal subset that declares too many attribute defaults.
// Encodings (XmlMarkupEncoding.h): a text the parser would decode so that its markup is not in its bytes
// as the guards count them (UTF-7, EBCDIC, UTF-32...) is refused, naming the encoding.
#include <cstdint>
#include <string>

#include "package/xml/XmlReadLimits.h"

// The code a part's read answers for XML it refuses (the system's "the data is invalid").
constexpr std::int16_t kXmlRefusedCode = 13;

struct XmlReadRefusal {
    enum class Kind : std::int8_t {
        none,
        usesDeclaredEntity,
        usesEntity,
        nestsTooDeep,
        hasTooManyAttributes,
        declaresTooManyDefaults,
        hasForeignEncoding,
    };
    Kind kind = Kind::none;
    // What the reason names: the entity's name for the entity kinds (usesEntity: one the text does not
    // declare), the encoding's for hasForeignEncoding.
    std::string name;
    std::int32_t line = 0;  // the line of the text where the read stopped

    bool refused() const { return kind != Kind::none; }
};

// "it uses the entity 'lol' (line 3) that it declares, and Vostrandimeko does not read entities: ...": the
// reason for a whole document (a Word 2003 document, a storage file).
std::u16string xmlRefusalReason(const XmlReadRefusal& refusal);

// The same reason for a part of a package, naming the part: "the part 'word/document.xml' of the document
// uses the entity 'lol' (line 3) that it declares, ...".
std::u16string xmlPartRefusalReason(const std::string& part, const XmlReadRefusal& refusal);
