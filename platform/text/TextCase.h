#pragma once
// Simple Unicode case folding, for comparisons that ignore case.

namespace platform {

// foldCase beyond ASCII, through the C library's case tables.
char32_t foldCaseBeyondAscii(char32_t codePoint);

// The simple lower-case mapping of a code point (the code point itself when it has none). ASCII, nearly every
// name the program compares (styles, fonts, keys), is folded here without a call.
inline char32_t foldCase(char32_t codePoint) {
    if (codePoint < 0x80) return (codePoint >= 'A' && codePoint <= 'Z') ? codePoint + 32 : codePoint;
    return foldCaseBeyondAscii(codePoint);
}

}  // namespace platform
