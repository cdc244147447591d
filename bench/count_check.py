"""What of a count shape (bench/count_shapes.py) arrived in one output:

    python3 bench/count_check.py SHAPE N FORMAT OUTPUT

FORMAT is rtf, text or csv; OUTPUT the file written (a folder for a workbook's CSV). Prints two figures,
tab-separated: the items whose own text arrived, each once ("foot 40000." for footnote 40,000; a picture
whose width is its own, in its place), and what carries them: the RTF groups of the kind ("{\\footnote",
"{\\header", "{\\pict", "{\\fldrslt", the comment's "\\annotation"), or in text the distinct numbers of the references
("(footnote: 40000)"), or the CSV files. An item counts only when its number lies in 1 to N.
"""
import os
import re
import sys

from count_shapes import style_name_of

ITEM = {
    'footnotes': r'foot (\d+)\.',
    'endnotes': r'end (\d+)\.',
    'comments': r'comment (\d+)\.',
    'comment-authors': r'comment (\d+)\.',
    'sections': r'head (\d+)\.',
    'sheets': r'sheet (\d+)\.',
    'open-fields': r'field (\d+)\.',
    'list-instances': r'item (\d+)\.',
    'dropdown-entries': r'x+entry (\d+)\.',
}
RTF_GROUP = {
    'footnotes': '{\\footnote ',
    'endnotes': '{\\footnote\\ftnalt ',
    'comments': '{\\*\\annotation ',
    'comment-authors': '{\\*\\annotation ',
    'sections': '{\\header',
    'pictures': '{\\pict',
    'open-fields': '{\\fldrslt ',
    'list-instances': '{\\listoverride',
    'dropdown-entries': '{\\*\\ffl ',
}
TEXT_REFERENCE = {
    'footnotes': r'\(footnote: (\d+)\)',
    'endnotes': r'\(endnote: (\d+)\)',
    'comments': r'\(comment: (\d+)\)',
    'comment-authors': r'\(comment: (\d+)\)',
}


def distinct_numbers(pattern, text, n):
    return len({int(m) for m in re.findall(pattern, text) if 1 <= int(m) <= n})


def pictures_in_place(text, n):
    """The pictures whose width (count_shapes.pictures: (i % 997 + 1) points) is the one of their place."""
    widths = [int(w) for w in re.findall(r'\\picwgoal(\d+)', text)]
    return sum(1 for i, width in enumerate(widths[:n], start=1) if width == (i % 997 + 1) * 20)


def read(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data.startswith(b'\xff\xfe'):
        return data[2:].decode('utf-16-le', 'replace')
    return data.decode('latin-1')


def main():
    shape, n, form, output = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
    if os.path.isdir(output):
        files = [os.path.join(output, name) for name in sorted(os.listdir(output))]
        text = ''.join(read(path) for path in files)
        carriers = len(files)
    else:
        text = read(output)
        carriers = None
    if shape == 'pictures':
        found = pictures_in_place(text, n) if form == 'rtf' else 0
    elif shape == 'style-name':
        found = 1 if style_name_of(n) in text else 0
    else:
        found = distinct_numbers(ITEM[shape], text, n)
    if carriers is None:
        if form == 'rtf' and shape in RTF_GROUP:
            carriers = text.count(RTF_GROUP[shape])
        elif shape in TEXT_REFERENCE:
            carriers = distinct_numbers(TEXT_REFERENCE[shape], text, n)
        else:
            carriers = '-'
    print(f'{found}\t{carriers}')


if __name__ == '__main__':
    main()
