#pragma once
// The Symbol font's code page, compiled in at build time from resources/fonts/Symbol.txt
// (cmake/SymbolFontTable.cmake): the character that each code from 0x20 to 0xFF shows, at index
// code - 0x20; 0 where the font shows nothing. Read it through SymbolFontText.h.

constexpr char16_t kFirstSymbolFontCode = 0x20;
constexpr int kSymbolFontCodes = 0x100 - kFirstSymbolFontCode;

extern const char16_t kSymbolFontCharacters[kSymbolFontCodes];
