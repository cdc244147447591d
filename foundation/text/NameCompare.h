#pragma once
// The name rule of XML element names, keys and switches: ASCII letters compare without regard to
// case and a single '-' at the current place of either text is stepped over, so "TargetMode" equals
// "targetmode" and "-1" equals "1".

// 0 when equal under the rule, else the difference of the first differing folded bytes (a minus b).
int compareNames(const char* a, const char* b);

// True when compareNames(a, b) is 0, answered byte by byte for names spelled alike or differing in a
// plain character (nearly every name an element test meets): while two texts agree byte for byte the
// rule steps through them alike, so at the first differing byte it compares the same two bytes, and
// only a difference of letter case or at a '-' needs the full rule. Neither may be null.
bool sameName(const char* a, const char* b);

// True when the two bytes are one ASCII letter in two cases.
inline bool sameLetterInTwoCases(unsigned char x, unsigned char y) {
    const auto lower = static_cast<unsigned char>(x | 0x20);
    return lower >= 'a' && lower <= 'z' && lower == (y | 0x20);
}

// True when the first bytes alone show the two names differ under the rule: they are not alike, neither is
// a '-' the rule may step over, and they are not one letter in two cases. Inline, for the tests of element
// names that run millions of times and nearly all meet another element. Neither may be null.
inline bool namesDifferAtFirstByte(const char* a, const char* b) {
    const auto x = static_cast<unsigned char>(a[0]);
    const auto y = static_cast<unsigned char>(b[0]);
    return x != y && x != '-' && y != '-' && !sameLetterInTwoCases(x, y);
}
