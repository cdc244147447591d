#pragma once
// Text in the Symbol font, as the characters a reader sees. A document stores such text by the font's
// own codes: a symbol character as its code from 0x20 to 0xFF ("\xDE" shows "⇒"), typed text as the
// letters the font draws as Greek and mathematical signs ("a" shows "α"), and now and then a code in
// its private-use form U+F020 to U+F0FF. Only the font says what such a code shows, and a text file
// keeps no font, so the plain-text and UTF-16 writers put the codes of a run in the Symbol font through
// the font's code page (resources/fonts/Symbol.txt), and so does a list bullet drawn from the font.
// The RTF writer keeps the font and the code: its readers draw them with the font.
//
// The table is the Symbol font's alone. Other fonts of the symbol character set (Wingdings, Webdings
// and the like) draw other pictures at the same codes; their text is written as it is stored.
#include <cstddef>
#include <string>

struct XFont;
struct XForm;
struct XParamBlock;

// Whether the font is the Symbol font: its name is "Symbol", in any letter case, whatever character
// set the font table gives it. A null font is not.
bool drawsSymbolCodePage(const XFont* font);
// The same for a font known by its name alone (the first `length` bytes, or up to a 0 byte).
bool drawsSymbolCodePage(const char* name, std::size_t length);

// The character the Symbol font shows for one unit of its text. The units 0x20 to 0xFF are its codes,
// and so are U+F020 to U+F0FF by their low byte; a code at which the font shows nothing becomes its
// private-use form U+F0xx, which a code page lacks. Every other unit (the story's control codes below
// 0x20, text already in Unicode's own characters) stays as it is.
char16_t symbolFontCharacter(char16_t unit);

// Each unit of the text as the Symbol font shows it.
void showAsSymbolFont(std::u16string& text);

// The run's text as a reader sees it: when the run's font (RunFont.h) is the Symbol font, each of its
// codes becomes the character shown; any other run's text stays as it is.
void showRunFontCharacters(const XForm& form, const XParamBlock& block, std::u16string& text);
