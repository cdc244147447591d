"""Workbooks whose rich-text cells test that a conversion is the same whatever becomes of their runs' fonts.

    python3 bench/rich_text_cases.py FOLDER

writes into FOLDER one workbook per case: runs in the Symbol font and cells in it, runs holding tabs,
line breaks and control characters, a string under a format with a text section, a long rich string
shown in many cells, inline rich strings, and empty runs and runs without properties. Used by
bench/rich_text_outputs.sh, which converts them with two programs to every output and compares.
"""
import os
import sys

from lookup_shapes import DECLARATION, SHEET, write_workbook

RUN = '<r><rPr>{}<sz val="11"/><rFont val="{}"/></rPr><t xml:space="preserve">{}</t></r>'
STYLES = (f'<styleSheet xmlns="{SHEET}"><numFmts count="1"><numFmt numFmtId="164" formatCode="&quot;[&quot;@&quot;]&quot;"/>'
          '</numFmts><fonts count="3"><font><sz val="10"/><name val="Arial"/></font>'
          '<font><b/><sz val="12"/><name val="Symbol"/></font><font><i/><sz val="9"/><name val="Calibri"/></font></fonts>'
          '<cellXfs count="4"><xf numFmtId="0" fontId="0"/><xf numFmtId="0" fontId="1"/>'
          '<xf numFmtId="164" fontId="2"/><xf numFmtId="49" fontId="2"/></cellXfs></styleSheet>')


def rich(*runs, plain=None):
    head = f'<t xml:space="preserve">{plain}</t>' if plain is not None else ""
    return head + "".join(RUN.format(change, font, text) for change, font, text in runs)


ITEMS = [
    rich(("<b/>", "Symbol", "abc \u00de"), ("", "Arial", "plain after"), plain="lead "),
    rich(("<i/>", "Arial", "tab\there"), ("<b/>", "Arial", "line\nbreak"), ("", "Arial", "cr\r\nlf")),
    rich(("<u/>", "Arial", "ctrl _x0001_ and _x001F_ end"), ("<b/>", "Symbol", "\u00b7\u00b7\u00b7")),
    rich(("<b/>", "Arial", "x" * 3000), ("<i/>", "Arial", "tail of a long string"), plain="long: "),
    rich(("<b/>", "Arial", ""), ("", "Arial", "after an empty run")) + "<r><t>no properties</t></r>",
    rich(("<strike/>", "Arial", "\"quoted\", with comma"), ("<vertAlign val=\"superscript\"/>", "Arial", "2")),
]


def cells(row):
    """Every string in each style, shown twice, beside a number and an inline rich string."""
    out = []
    column = 0
    for style in range(4):
        for index in range(len(ITEMS)):
            for _ in range(2):
                column += 1
                out.append(f'<c r="{ref(column, row)}" t="s" s="{style}"><v>{index}</v></c>')
        column += 1
        out.append(f'<c r="{ref(column, row)}" s="{style}"><v>{row}.5</v></c>')
        column += 1
        out.append(f'<c r="{ref(column, row)}" t="inlineStr" s="{style}"><is>{ITEMS[(row + style) % len(ITEMS)]}</is></c>')
    return "".join(out)


def ref(column, row):
    letters = ""
    while column > 0:
        column, rest = divmod(column - 1, 26)
        letters = chr(65 + rest) + letters
    return f"{letters}{row}"


def main(folder):
    os.makedirs(folder, exist_ok=True)
    strings = (f'{DECLARATION}<sst xmlns="{SHEET}" count="{len(ITEMS)}" uniqueCount="{len(ITEMS)}">'
               + "".join(f"<si>{item}</si>" for item in ITEMS) + "</sst>")
    rows = "".join(f'<row r="{row}">{cells(row)}</row>' for row in range(1, 40))
    write_workbook(os.path.join(folder, "rich-cases.xlsx"), 2, styles=STYLES, shared_strings=strings, sheet_data=rows)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} FOLDER")
    main(sys.argv[1])
