#pragma once
// Reading the number attributes of the style sheet's elements into the styles' 16-bit fields.
#include <libxml/tree.h>

#include <cstdint>

// The whole-number attribute into *field when the element has it and it fits 16 bits; otherwise *field
// keeps its value.
void readShortAttribute(const xmlNode* element, const char* name, std::int16_t* field);
