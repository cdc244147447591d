"""The small documents and workbooks of the desktop soak, written once into its fixtures folder:
a Word 2003 XML letter and a one-sheet workbook that convert, a .docx and a workbook that are no
packages (each fails with a message that waits), and a long .docx for the batches that Stop ends.
    desktop_soak_fixtures.py FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from long_docx import long_docx  # noqa: E402
from workbook_runs import write_workbook  # noqa: E402

LETTER = ('<?xml version="1.0"?>\n<w:wordDocument xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml">'
          '<w:body><w:p><w:r><w:t>Soaked</w:t></w:r></w:p></w:body></w:wordDocument>')


def main(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "letter.xml"), "w") as letter:
        letter.write(LETTER)
    rows = "".join(f'<row r="{r}"><c r="A{r}"><v>{r}</v></c><c r="B{r}"><v>{r * 2.5}</v></c></row>' for r in range(1, 21))
    write_workbook(os.path.join(folder, "book.xlsx"), "Figures", rows)
    for name in ("broken.docx", "broken.xlsx"):
        with open(os.path.join(folder, name), "w") as broken:
            broken.write("not a package")
    long_docx(os.path.join(folder, "long.docx"), 2)


if __name__ == "__main__":
    main(sys.argv[1])
