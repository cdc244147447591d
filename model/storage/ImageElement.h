#pragma once
// One element of a storage document kept in binary form while a conversion runs (ElementImage.h tells
// how images are made, read and made the library's).
#include <cstddef>
#include <cstdint>

struct ImageElement {
    // A bit for each attribute's name number modulo 64: a name whose bit is clear is not among them, and
    // setting it needs no look for one to replace.
    std::uint64_t nameBits = 0;
    // Its name: the number among the document's names (DictionaryNames) of the name, or of its start when
    // the name ends in a number ("Form" of "Form012"), which is then kept apart with its digits: the runs
    // of a long story would otherwise crowd the names with hundreds of thousands of their own.
    std::uint32_t name = 0;
    std::uint32_t number = 0;
    std::uint8_t digits = 0;  // 0: the name has no number kept apart
    // The attributes, one after the other: the name's number (4 bytes), the letter, then the binary value
    // (binaryValueBytes of the letter) or, for a text letter, the address of its stored text.
    std::uint32_t attributeBytes = 0;
    std::uint32_t attributeRoom = 0;
    unsigned char* attributes = nullptr;
    // The content in order: child elements, and pieces of text as they were written (in their stored
    // form), each piece an ImageElement of its own whose `text` is set.
    ImageElement* firstChild = nullptr;
    ImageElement* lastChild = nullptr;
    ImageElement* next = nullptr;
    const char* text = nullptr;  // a piece of text, NUL-terminated; null for an element
    std::size_t textSize = 0;
};
