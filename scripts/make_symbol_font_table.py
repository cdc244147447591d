#!/usr/bin/env python3
"""Writes resources/fonts/Symbol.txt, the Symbol font's code page: the character each byte 0x20 to 0xFF
shows, which the text writers write for text in that font (export/SymbolFontText.h). The build compiles
the table in (cmake/SymbolFontTable.cmake).

The source is the table "AdobeSymbol" of Perl's Encode module, as Debian 12 ships it (libperl5.36,
Encode 3.17): each byte is decoded with it. Where that table answers with a code of Adobe's
corporate-use area (U+F6xx, U+F8xx: the sans-serif and serif registered, copyright and trademark
signs, and the pieces from which tall brackets, braces, integrals and arrows are built), the table
written here gives the standard character instead, and names Adobe's code in a comment; a byte the
source leaves undefined (U+FFFD) is written "none".

The table was checked by hand against Tcl's symbol.enc (/usr/share/tcltk/tcl8.6/encoding/). They differ
at 0x27 (Tcl: U+220D, the small "contains as member"), 0x6D (Tcl: U+03BC, Greek mu, where Adobe gives
the micro sign U+00B5, its compatibility twin, which Windows-1252 also holds), 0xA0 (Tcl: nothing,
Adobe: the euro sign, which the font gained later), 0xE0 (Tcl: U+22C4, the diamond operator, Adobe:
U+25CA, the lozenge the glyph is named after) and 0xF0 (Tcl: U+F8FF, the Mac's corporate-use logo).
Adobe's answers are kept.

This is a one-time generator: its output is committed, and the build does not run it.
Usage: scripts/make_symbol_font_table.py [output file]
"""
import subprocess
import sys
import unicodedata
from pathlib import Path

# Adobe's corporate-use codes and the standard characters they stand for.
STANDARD_TWINS = {
    0xF6D9: 0x00A9,  # copyright sign, serif
    0xF6DA: 0x00AE,  # registered sign, serif
    0xF6DB: 0x2122,  # trade mark sign, serif
    0xF8E5: 0x203E,  # radical extender: the overline
    0xF8E6: 0x23D0,  # arrow vertical extender
    0xF8E7: 0x23AF,  # arrow horizontal extender
    0xF8E8: 0x00AE,  # registered sign, sans-serif
    0xF8E9: 0x00A9,  # copyright sign, sans-serif
    0xF8EA: 0x2122,  # trade mark sign, sans-serif
    0xF8EB: 0x239B,  # left parenthesis, top
    0xF8EC: 0x239C,  # left parenthesis, extension
    0xF8ED: 0x239D,  # left parenthesis, bottom
    0xF8EE: 0x23A1,  # left bracket, top
    0xF8EF: 0x23A2,  # left bracket, extension
    0xF8F0: 0x23A3,  # left bracket, bottom
    0xF8F1: 0x23A7,  # left brace, top
    0xF8F2: 0x23A8,  # left brace, middle
    0xF8F3: 0x23A9,  # left brace, bottom
    0xF8F4: 0x23AA,  # brace extension
    0xF8F5: 0x23AE,  # integral extension
    0xF8F6: 0x239E,  # right parenthesis, top
    0xF8F7: 0x239F,  # right parenthesis, extension
    0xF8F8: 0x23A0,  # right parenthesis, bottom
    0xF8F9: 0x23A4,  # right bracket, top
    0xF8FA: 0x23A5,  # right bracket, extension
    0xF8FB: 0x23A6,  # right bracket, bottom
    0xF8FC: 0x23AB,  # right brace, top
    0xF8FD: 0x23AC,  # right brace, middle
    0xF8FE: 0x23AD,  # right brace, bottom
}

HEADER = """\
# The Symbol font's code page: the character each byte 0x20 to 0xFF of the font shows. Text in the font
# is written as these characters by the plain-text and UTF-16 writers (export/SymbolFontText.h).
# Each line: the byte and the code point, both in hexadecimal, or "none" where the font shows nothing;
# a '#' starts a comment. The build compiles the table in (cmake/SymbolFontTable.cmake).
#
# Made once by scripts/make_symbol_font_table.py from the table "AdobeSymbol" of Perl's Encode module
# (Encode 3.17, Debian 12's libperl5.36), and checked by hand against Tcl's symbol.enc. Where Adobe's
# table gives a code of its corporate-use area (U+F6xx, U+F8xx), the line gives the standard character
# and its comment names Adobe's code.
"""


def adobe_symbol():
    """What each byte 0x20 to 0xFF decodes to with Encode's AdobeSymbol, as code points."""
    program = 'binmode STDOUT; for my $b (0x20..0xFF) { printf("%04X\\n", ord(decode("AdobeSymbol", chr($b)))) }'
    output = subprocess.run(["perl", "-MEncode", "-e", program], check=True, capture_output=True, text=True).stdout
    codes = [int(line, 16) for line in output.split()]
    if len(codes) != 0xE0:
        sys.exit(f"perl gave {len(codes)} characters, not 224")
    return codes


def line_of(byte, code):
    if code == 0xFFFD:
        return f"{byte:02X} none"
    if code in STANDARD_TWINS:
        twin = STANDARD_TWINS[code]
        return f"{byte:02X} {twin:04X}  # Adobe: {code:04X}, {unicodedata.name(chr(twin)).lower()}"
    if 0xE000 <= code <= 0xF8FF:
        sys.exit(f"byte {byte:02X} decodes to U+{code:04X}, a private-use code without a standard twin here")
    return f"{byte:02X} {code:04X}"


def main():
    output = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources/fonts/Symbol.txt")
    lines = [line_of(byte, code) for byte, code in zip(range(0x20, 0x100), adobe_symbol())]
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text(HEADER + "\n".join(lines) + "\n", encoding="ascii")
    print(f"wrote {output}")


if __name__ == "__main__":
    main()
