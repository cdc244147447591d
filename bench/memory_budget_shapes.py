"""The inputs of bench/memory_budget.sh: each large in the one way that tests whether a conversion keeps to
its memory budget, written deterministically and kept in a folder for the next run.

empty              a .docx of an empty body: what the program peaks at for nothing (the allowance)
paragraphs-48      a .docx of 48 MiB of ordinary paragraphs (plain, bold and italic runs)
paragraphs-190     the same at 190 MiB (a large shape: --quick leaves it out)
short-paragraphs   a .docx of 450,000 short paragraphs of one run each (45 MB of XML): the story's walk
                   gathers a record per paragraph beside the tree
small-doctype      a .docx of some 211 KB whose main part opens with an empty document type and holds
                   141 MiB of empty paragraphs
small-plain        the same without the document type
fan-out-300        a workbook whose one shared string of 1 MiB is shown in 300 cells (a CSV of some 315 MB)
fan-out-12000      the same string in 12,000 cells (a large shape)
cyrillic-fan-out-100  a 1 MiB shared string with a Cyrillic letter every 101 characters in 100 cells
cyrillic-fan-out-400  the same in 400 cells (a large shape)
far-cell           a workbook of one cell at XFD10000: its CSV walks 16384 x 10000 empty cells
million-rows       a workbook of 1,000,000 rows of 5 numbers
blanks-comment-600 a workbook of some 613 KB whose sheet opens with a comment and holds 600 MiB of blanks
                   between its cells, a run of 1 MiB between the two cells of each of 600 rows: the quick
                   scanner hands it to the parser at the comment (a large shape)
blanks-600         the same without the comment: a valid sheet the scanner hands to the parser at its first
                   run of blanks past its lookahead (a large shape)
blanks-comment-150 and blanks-150: the same at a quarter of the size, 150 rows
missing-chunks     a .docx of 200,000 embedded documents (w:altChunk) whose parts the package lacks

    python3 bench/memory_budget_shapes.py FOLDER [--quick] [SHAPE...]

writes the shapes named (every one unless named; --quick leaves out the large ones) into FOLDER, skipping
those already there, and prints each one's path and size. Parts are written in slices, never whole in
memory, so that the largest shape costs the generator little.
"""
import os
import sys
import zipfile

from budget_packages import MAIN, REL, workbook_parts
from long_docx import CONTENT_TYPES, RELATIONSHIPS, paragraph
from memory_shapes import NAMESPACES, relationships
from stop_inputs import wide_sheet

MIB = 1 << 20
DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
# The pieces joined into one write: large enough that writing is quick, small enough to cost little.
PIECES_PER_SLICE = 1 << 14


def write_in_slices(package, name, head, pieces, tail):
    """Writes the part NAME as HEAD, each of PIECES (an iterable of text) and TAIL; answers its bytes."""
    written = 0
    with package.open(name, "w", force_zip64=True) as part:
        batch = [head]
        for piece in pieces:
            batch.append(piece)
            if len(batch) >= PIECES_PER_SLICE:
                data = "".join(batch).encode()
                part.write(data)
                written += len(data)
                batch = []
        data = ("".join(batch) + tail).encode()
        part.write(data)
    return written + len(data)


def pieces_up_to(size, piece_of):
    """piece_of(0), piece_of(1), ... as long as their bytes stay within SIZE (the pieces are ASCII)."""
    total, number = 0, 0
    while True:
        piece = piece_of(number)
        total += len(piece)
        if total > size:
            return
        yield piece
        number += 1


def word_package(path, doctype, body_pieces, document_relationships=None, compresslevel=6):
    """A .docx whose main part holds DOCTYPE before its root and BODY_PIECES in its body; its relationships,
    when given, are (id, type, target) rows."""
    head = f"{DECLARATION}{doctype}<w:document {NAMESPACES}><w:body>"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=compresslevel) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", RELATIONSHIPS)
        if document_relationships is not None:
            package.writestr("word/_rels/document.xml.rels", relationships(document_relationships))
        write_in_slices(package, "word/document.xml", head, body_pieces, "</w:body></w:document>")


def empty_document(path):
    word_package(path, "", [])


def ordinary_paragraphs(mebibytes):
    def write(path):
        word_package(path, "", pieces_up_to(mebibytes * MIB, paragraph))
    return write


def short_paragraphs(path, count=450_000):
    word_package(path, "", (f"<w:p><w:r><w:t>Paragraph {n:06d}, one of many short ones, a line of plain words "
                            f"here.</w:t></w:r></w:p>" for n in range(count)))


def empty_paragraphs(doctype):
    """141 MiB of <w:p/>, packed at the deflate's best (some 211 KB)."""
    def write(path):
        word_package(path, doctype, pieces_up_to(141 * MIB, lambda _: "<w:p/>"), compresslevel=9)
    return write


def one_letter_paragraphs(doctype):
    """145 MB of paragraphs of one letter each: their elements alone fit a 2 GB budget, their tree with its
    text nodes does not."""
    def write(path):
        word_package(path, doctype, pieces_up_to(145_000_000, lambda _: "<w:p><w:r><w:t>a</w:t></w:r></w:p>"),
                     compresslevel=9)
    return write


def missing_chunks(path, chunks=200_000):
    """Each chunk's relationship names a part of its own that the package lacks, as a document whose
    embedded pages were stripped would."""
    rows = [(f"rId{n}", "aFChunk", f"chunk{n}.htm") for n in range(chunks)]
    body = [paragraph(0)] + [f'<w:altChunk r:id="rId{n}"/>' for n in range(chunks)] + [paragraph(1)]
    word_package(path, "", body, rows, compresslevel=9)


def shared_string_text(size):
    """SIZE characters of words and spaces, so that the text is neither one run of a letter nor free of
    the breaks a writer sees."""
    words = "alpha beta gamma delta epsilon "
    return (words * (size // len(words) + 1))[:size]


def with_cyrillic_letters(text, every=101):
    """TEXT with a Cyrillic letter every EVERY characters: a script switch twice a letter."""
    return "".join(text[place:place + every - 1] + "Ж" for place in range(0, len(text), every))[:len(text)]


def shared_string_fan_out(cells, cyrillic=False):
    """One shared string of 1 MiB shown in CELLS cells of column A: the workbook stays small, the CSV
    holds the string CELLS times. CYRILLIC puts a Cyrillic letter in it every 101 characters."""
    def write(path):
        text = shared_string_text(MIB)
        if cyrillic:
            text = with_cyrillic_letters(text)
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
            workbook_parts(package, f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>')
            package.writestr("xl/sharedStrings.xml", f'{DECLARATION}<sst xmlns="{MAIN}" count="{cells}" uniqueCount="1">'
                             f"<si><t>{text}</t></si></sst>")
            write_in_slices(package, "xl/worksheets/sheet1.xml", f'{DECLARATION}<worksheet xmlns="{MAIN}"><sheetData>',
                            (f'<row r="{row}"><c r="A{row}" t="s"><v>0</v></c></row>' for row in range(1, cells + 1)),
                            "</sheetData></worksheet>")
    return write


def million_rows(path, rows=1_000_000):
    columns = "ABCDE"

    def row_of(number):
        cells = "".join(f'<c r="{column}{number}"><v>{number * (index + 1)}</v></c>'
                        for index, column in enumerate(columns))
        return f'<row r="{number}">{cells}</row>'

    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        workbook_parts(package)
        write_in_slices(package, "xl/worksheets/sheet1.xml", f'{DECLARATION}<worksheet xmlns="{MAIN}"><sheetData>',
                        (row_of(number) for number in range(1, rows + 1)), "</sheetData></worksheet>")


def blank_runs(rows, comment):
    """ROWS rows of two cells with a run of 1 MiB of blanks between them, packed at the deflate's best;
    a comment before the sheet's data when COMMENT."""
    blanks = " " * MIB

    def row_of(number):
        return (f'<row r="{number}"><c r="A{number}"><v>{number}</v></c>{blanks}'
                f'<c r="B{number}"><v>{number * 2}</v></c></row>')

    def write(path):
        head = f'{DECLARATION}<worksheet xmlns="{MAIN}">{"<!-- blanks -->" if comment else ""}<sheetData>'
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as package:
            # workbook_parts writes the content types as a spreadsheet program does, so the peers read it too.
            workbook_parts(package)
            # A row a slice: each holds 1 MiB already.
            with package.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as part:
                part.write(head.encode())
                for number in range(1, rows + 1):
                    part.write(row_of(number).encode())
                part.write(b"</sheetData></worksheet>")
    return write


# Name -> (what it is, file name, writer, whether it is large). The file names say the size, so that a
# folder kept from a run of other sizes is never taken for this one's.
SHAPES = {
    "empty": ("empty document", "empty.docx", empty_document, False),
    "paragraphs-48": ("48 MiB of paragraphs", "paragraphs-48MiB.docx", ordinary_paragraphs(48), False),
    "paragraphs-190": ("190 MiB of paragraphs", "paragraphs-190MiB.docx", ordinary_paragraphs(190), True),
    "short-paragraphs": ("450,000 short paragraphs", "short-paragraphs-450000.docx", short_paragraphs, False),
    "small-doctype": ("<w:p/> x 24.6M, DOCTYPE", "empty-paragraphs-141MiB-doctype.docx",
                      empty_paragraphs("<!DOCTYPE w:document [ ]>"), False),
    "small-plain": ("<w:p/> x 24.6M", "empty-paragraphs-141MiB.docx", empty_paragraphs(""), False),
    "letters-doctype": ("one-letter paragraphs, DOCTYPE", "letter-paragraphs-145MB-doctype.docx",
                        one_letter_paragraphs("<!DOCTYPE w:document>"), False),
    "letters-plain": ("one-letter paragraphs", "letter-paragraphs-145MB.docx", one_letter_paragraphs(""), False),
    "fan-out-300": ("1 MiB string x 300 cells", "shared-string-1MiB-x300.xlsx", shared_string_fan_out(300), False),
    "fan-out-12000": ("1 MiB string x 12000", "shared-string-1MiB-x12000.xlsx", shared_string_fan_out(12_000), True),
    "cyrillic-fan-out-100": ("1 MiB string, Cyrillic every 101, x 100", "shared-string-cyrillic-1MiB-x100.xlsx",
                             shared_string_fan_out(100, cyrillic=True), False),
    "cyrillic-fan-out-400": ("1 MiB string, Cyrillic every 101, x 400", "shared-string-cyrillic-1MiB-x400.xlsx",
                             shared_string_fan_out(400, cyrillic=True), True),
    "far-cell": ("one cell at XFD10000", "cell-at-XFD10000.xlsx", wide_sheet, False),
    "million-rows": ("1M rows x 5 columns", "rows-1000000x5.xlsx", million_rows, False),
    "blanks-comment-600": ("600 MiB of blanks, comment", "blanks-600MiB-comment.xlsx", blank_runs(600, True), True),
    "blanks-600": ("600 MiB of blanks", "blanks-600MiB.xlsx", blank_runs(600, False), True),
    "blanks-comment-150": ("150 MiB of blanks, comment", "blanks-150MiB-comment.xlsx", blank_runs(150, True), False),
    "blanks-150": ("150 MiB of blanks", "blanks-150MiB.xlsx", blank_runs(150, False), False),
    "missing-chunks": ("200,000 missing chunks", "missing-chunks-200000.docx", missing_chunks, False),
}


def shape_path(folder, name):
    """The shape's file in FOLDER, written first when it is not there."""
    path = os.path.join(folder, SHAPES[name][1])
    if not os.path.exists(path):
        SHAPES[name][2](path + ".part")
        os.rename(path + ".part", path)
    return path


def chosen_shapes(names, quick):
    """The shapes NAMES (every one when empty), without the large ones when QUICK."""
    unknown = [name for name in names if name not in SHAPES]
    if unknown:
        sys.exit(f"unknown shape: {', '.join(unknown)} (shapes: {', '.join(SHAPES)})")
    return [name for name in (names or SHAPES) if not (quick and SHAPES[name][3])]


if __name__ == "__main__":
    arguments = [argument for argument in sys.argv[1:] if argument != "--quick"]
    if not arguments:
        sys.exit(f"usage: {sys.argv[0]} FOLDER [--quick] [SHAPE...]")
    folder = arguments[0]
    os.makedirs(folder, exist_ok=True)
    for name in chosen_shapes(arguments[1:], "--quick" in sys.argv[1:]):
        path = shape_path(folder, name)
        print(f"{name:<15} {os.path.getsize(path):>13,} bytes  {path}")
