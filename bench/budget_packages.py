#!/usr/bin/env python3
"""Packages that pass every size check of a package and still ask for gigabytes: 250 MiB of document XML
packed into less than 1 MB (under the 256 MiB a part read whole may unpack to and the 1032:1 a part may be
packed at), as empty paragraphs, as one-letter paragraphs and as one-letter shared strings; and a workbook of
as much worksheet XML (in about 30 MB) whose cells stand out of row order, which the reader keeps in
containers of its own rather than in an XML tree. A worksheet is read as a stream and has no cap of its own:
on demand (--packages big-sheet, big-cells) the same worksheet is 1 GiB of XML, its cells in row order (read
as they come, in little memory) or out of it (gathered, so the budget decides). Each is converted with the memory budget at its default (2 GB) and at
200 MiB, by one program or two in turn, and each run prints its status, the reason it gave, its time and
its peak memory (GNU time's maximum resident size).

    bench/budget_packages.py FOLDER [PROGRAM [OTHER-PROGRAM]] [--budgets 2GB,200MiB] [--packages empty,letters,strings,cells,big-sheet,big-cells]

FOLDER receives the packages (made once, kept for the next run) and the runs' outputs. PROGRAM is
build-release/bin/vostrandimeko unless given. Each run has a home of its own, so the preferences are the
defaults (documents to RTF, workbooks to CSV).
"""
import argparse
import os
import shutil
import subprocess
import sys
import time
import zipfile

MIB = 1 << 20
XML_BYTES = 250 * MIB
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
BUDGETS = {"2GB": ("2 GB", None), "200MiB": ("200 MiB", "200")}


def write_repeated(package, name, head, unit, tail):
    """A part of XML_BYTES: HEAD, UNIT as often as fits, TAIL, written in slices (never whole in memory)."""
    count = (XML_BYTES - len(head) - len(tail)) // len(unit)
    slice_units = 1 << 16
    with package.open(name, "w", force_zip64=True) as part:
        part.write(head.encode())
        block = (unit * slice_units).encode()
        for _ in range(count // slice_units):
            part.write(block)
        part.write((unit * (count % slice_units)).encode())
        part.write(tail.encode())
    return count


def document_package(path, unit):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as package:
        package.writestr("[Content_Types].xml",
                         '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
                         'package/2006/content-types"><Default Extension="rels" ContentType="application/'
                         'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType='
                         '"application/xml"/></Types>')
        package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/officeDocument" Target="word/document.xml"/></Relationships>')
        write_repeated(package, "word/document.xml",
                       f'<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="{W}"><w:body>', unit,
                       "</w:body></w:document>")


SPREADSHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml"


def workbook_content_types(with_shared_strings):
    """The package's content types, which other readers (xlsx2csv) need to find the workbook."""
    shared = (f'<Override PartName="/xl/sharedStrings.xml" ContentType="{SPREADSHEET_TYPE}.sharedStrings+xml"/>'
              if with_shared_strings else "")
    return ('<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>'
            f'<Override PartName="/xl/workbook.xml" ContentType="{SPREADSHEET_TYPE}.sheet.main+xml"/>'
            f'<Override PartName="/xl/worksheets/sheet1.xml" ContentType="{SPREADSHEET_TYPE}.worksheet+xml"/>'
            f'{shared}</Types>')


def workbook_parts(package, extra_relationships=""):
    """The content types, the package relationships, the workbook of one sheet and the workbook's
    relationships."""
    package.writestr("[Content_Types].xml", workbook_content_types("sharedStrings" in extra_relationships))
    package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                     f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    package.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                     '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>')
    package.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                     f'Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>{extra_relationships}</Relationships>')


def shared_strings_package(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as package:
        workbook_parts(package, f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>')
        package.writestr("xl/worksheets/sheet1.xml", f'<worksheet xmlns="{MAIN}"><sheetData><row r="1">'
                         '<c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>')
        write_repeated(package, "xl/sharedStrings.xml", f'<?xml version="1.0" encoding="UTF-8"?><sst xmlns="{MAIN}">',
                       "<si><t>a</t></si>", "</sst>")


def column_names(count):
    """The names of the first columns: A to Z, then AA, AB, ..."""
    names = []
    for index in range(1, count + 1):
        name = ""
        while index:
            index, rest = divmod(index - 1, 26)
            name = chr(65 + rest) + name
        names.append(name)
    return names


def out_of_order_cells_package(path, xml_bytes=XML_BYTES, columns="JIHGFEDCBA"):
    """A workbook whose one worksheet lists each row's cells (ten unless other columns are given) in the
    order of columns, by default last column first (J1 before A1): the
    reader gathers such a part's cells before it walks them, so its memory lies in the gathered cells, not
    in an XML tree. Given its columns in order, the cells are read as they come instead."""
    head = f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}"><sheetData>'
    tail = "</sheetData></worksheet>"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as package:
        workbook_parts(package)
        with package.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as part:
            part.write(head.encode())
            written, row, rows = len(head) + len(tail), 1, []
            while True:
                text = f'<row r="{row}">' + "".join(f'<c r="{c}{row}"><v>1</v></c>' for c in columns) + "</row>"
                if written + len(text) > xml_bytes:
                    break
                rows.append(text)
                written += len(text)
                row += 1
                if len(rows) == 1 << 14:
                    part.write("".join(rows).encode())
                    rows = []
            part.write(("".join(rows) + tail).encode())


PACKAGES = {
    "empty": ("empty paragraphs", "empty-paragraphs.docx", lambda path: document_package(path, "<w:p/>")),
    "letters": ("one-letter paragraphs", "one-letter-paragraphs.docx",
                lambda path: document_package(path, "<w:p><w:r><w:t>a</w:t></w:r></w:p>")),
    "strings": ("one-letter shared strings", "one-letter-shared-strings.xlsx", shared_strings_package),
    "cells": ("cells out of row order", "cells-out-of-order.xlsx", out_of_order_cells_package),
    # A hundred columns a row keep 1 GiB of cells within the rows a sheet may have.
    "big-sheet": ("1 GiB sheet, cells in order", "cells-in-order-1GiB.xlsx",
                  lambda path: out_of_order_cells_package(path, 1024 * MIB, column_names(100))),
    "big-cells": ("1 GiB sheet, out of order", "cells-out-of-order-1GiB.xlsx",
                  lambda path: out_of_order_cells_package(path, 1024 * MIB, column_names(100)[::-1])),
}
# What a run without --packages makes and converts.
DEFAULT_PACKAGES = "empty,letters,strings,cells"


def make_packages(folder, keys):
    for _, name, make in (PACKAGES[key] for key in keys):
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            make(path + ".part")
            os.rename(path + ".part", path)
        with zipfile.ZipFile(path) as package:
            largest = max(package.infolist(), key=lambda info: info.file_size)
        print(f"{name}: {os.path.getsize(path):,} bytes; {largest.filename} {largest.file_size / MIB:.0f} MiB "
              f"unpacked, {largest.file_size / largest.compress_size:.0f}:1")


def reason_of(stderr_text):
    """The line that tells why the file failed, else the last line."""
    lines = [line.strip() for line in stderr_text.splitlines() if line.strip()]
    told = [line for line in lines if line.startswith("Could not convert")]
    return (told or lines or [""])[-1]


def convert(program, source, work, budget):
    """One conversion in a fresh folder with a home of its own; answers status, reason, seconds, peak MiB."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"))
    copy = os.path.join(work, os.path.basename(source))
    os.link(source, copy) if os.stat(source).st_dev == os.stat(work).st_dev else shutil.copy(source, copy)
    environment = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "home"))
    environment.pop("DISPLAY", None)
    environment.pop("VOSTRANDIMEKO_MEMORY_BUDGET", None)
    if budget is not None:
        environment["VOSTRANDIMEKO_MEMORY_BUDGET"] = budget
    report = os.path.join(work, "time.txt")
    start = time.perf_counter()
    run = subprocess.run(["/usr/bin/time", "-v", "-o", report, program, copy], env=environment,
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=1800)
    seconds = time.perf_counter() - start
    peak_kb = 0
    with open(report) as figures:
        for line in figures:
            if "Maximum resident set size" in line:
                peak_kb = int(line.split(":")[1])
    reason = reason_of(run.stderr) or reason_of(run.stdout)
    shutil.rmtree(work, ignore_errors=True)
    return run.returncode, reason, seconds, peak_kb / 1024


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("programs", nargs="*", default=[os.path.join(root, "build-release", "bin", "vostrandimeko")])
    parser.add_argument("--budgets", default=",".join(BUDGETS))
    parser.add_argument("--packages", default=DEFAULT_PACKAGES, help=",".join(PACKAGES))
    arguments = parser.parse_intermixed_args()
    folder = os.path.abspath(arguments.folder)
    os.makedirs(folder, exist_ok=True)
    make_packages(folder, arguments.packages.split(","))
    print(f"{'package':<26} {'budget':<8} {'program':<40} {'status':>6} {'time s':>7} {'peak MiB':>9}  reason")
    for label, name, _ in (PACKAGES[key] for key in arguments.packages.split(",")):
        for budget_label, budget in (BUDGETS[key] for key in arguments.budgets.split(",")):
            for program in arguments.programs:
                status, reason, seconds, peak = convert(program, os.path.join(folder, name),
                                                        os.path.join(folder, f"run-{os.getpid()}"), budget)
                print(f"{label:<26} {budget_label:<8} {program[-40:]:<40} {status:>6} {seconds:7.1f} {peak:9.0f}  "
                      f"{reason[:160]}", flush=True)


if __name__ == "__main__":
    main()
