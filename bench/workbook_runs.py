"""What the workbook benchmarks share: a one-sheet workbook written from its sheet data, and the program
run on it three times, each in a fresh folder with a home of its own, under GNU time."""
import os, shutil, statistics, subprocess, time, zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
TYPES = "http://schemas.openxmlformats.org/package/2006/content-types"


def write_workbook(path, sheet_name, sheet_data, shared_strings=None):
    """A workbook of one sheet whose sheetData holds sheet_data; shared_strings, when given, is the text
    of the shared-strings part."""
    strings_relationship = (f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
                            if shared_strings is not None else "")
    strings_type = ('<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
                    'officedocument.spreadsheetml.sharedStrings+xml"/>' if shared_strings is not None else "")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        # The content types are there for the peers that find the workbook by them (xlsx2csv).
        package.writestr("[Content_Types].xml", f'<Types xmlns="{TYPES}"><Default Extension="rels" '
                         'ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                         '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
                         'officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" '
                         'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                         f'{strings_type}</Types>')
        package.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        package.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                         f'<sheet name="{sheet_name}" sheetId="1" r:id="rId1"/></sheets></workbook>')
        package.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                         f'Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>{strings_relationship}'
                         '</Relationships>')
        if shared_strings is not None:
            package.writestr("xl/sharedStrings.xml", shared_strings)
        package.writestr("xl/worksheets/sheet1.xml",
                         f'<worksheet xmlns="{MAIN}"><sheetData>{sheet_data}</sheetData></worksheet>')


class Runs:
    """Three conversions of one workbook: their status, times (s), peaks (MB) and the CSV's size."""

    def __init__(self, program, work, name, source):
        self.times, self.peaks, self.csv_bytes, self.status = [], [], 0, 0
        for attempt in range(3):
            folder = os.path.join(work, f"{name}-{attempt}")
            home = os.path.join(folder, "home")
            os.makedirs(home)
            book = os.path.join(folder, "book.xlsx")
            shutil.copyfile(source, book)
            environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                               XDG_CACHE_HOME=os.path.join(home, "cache"))
            environment.pop("DISPLAY", None)
            report = os.path.join(folder, "time.txt")
            start = time.perf_counter()
            self.status = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, program, book],
                                         env=environment, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL).returncode
            self.times.append(time.perf_counter() - start)
            with open(report) as lines:
                self.peaks.append(int(lines.read().split()[-1]) / 1024)
            csv = os.path.join(folder, "book.csv")
            self.csv_bytes = os.path.getsize(csv) if os.path.exists(csv) else 0

    def median_time(self):
        return statistics.median(self.times)
