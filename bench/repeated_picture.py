"""A .docx that draws one picture many times: every drawing refers to the same media part.

    python3 bench/repeated_picture.py COPIES OUTPUT.docx [PICTURE-MiB [PER-PARAGRAPH]]
    python3 bench/repeated_picture.py --header SECTIONS OUTPUT.docx [PICTURE-MiB]

With --header the picture is drawn once, in a header that each of SECTIONS sections names: a writer that
writes a section's header at every section writes the picture as often.

The picture is a PNG of noise (compressed by zlib, which cannot shrink noise) of about PICTURE-MiB
mebibytes, 1 by default, so that what a converter keeps per drawing shows in its memory and its output.
The drawings come PER-PARAGRAPH to a paragraph (10 by default): a writer that holds a paragraph's runs
until its end holds all of them when they share one paragraph.
Each drawing has a width of its own, so that a picture written in another drawing's place shows. Only the
standard library is used.
"""
import random
import struct
import sys
import zipfile
import zlib

from count_shapes import DECLARATION, W, WORD, inline_drawing, relationships, write_docx

MEBIBYTE = 1 << 20


def noise_png(mebibytes, seed=7):
    """A valid RGB PNG of random pixels whose file is about MEBIBYTES mebibytes."""
    side = int((mebibytes * MEBIBYTE / 3) ** 0.5)
    rows = random.Random(seed)
    raw = b''.join(b'\x00' + rows.randbytes(side * 3) for _ in range(side))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 1))
            + chunk(b'IEND', b''))


def drawing(i):
    return inline_drawing(i, widths=97)


def write_repeated_picture(copies, path, mebibytes=1.0, per_paragraph=10):
    """Writes COPIES drawings of one picture of about MEBIBYTES MiB, PER_PARAGRAPH to a paragraph;
    answers the picture's bytes."""
    picture = noise_png(mebibytes)
    paragraphs = []
    for first in range(1, copies + 1, per_paragraph):
        last = min(first + per_paragraph, copies + 1)
        paragraphs.append('<w:p>' + ''.join(drawing(i) for i in range(first, last)) + '</w:p>')
    body = ''.join(paragraphs) + '<w:sectPr/>'
    write_docx(path, body, {'word/media/image1.png': picture}, [], [('rIdP', 'image', 'media/image1.png')],
               '<Default Extension="png" ContentType="image/png"/>')
    return len(picture)


def write_header_picture(sections, path, mebibytes=1.0):
    """Writes SECTIONS sections that all name one header drawing a picture of about MEBIBYTES MiB;
    answers the picture's bytes."""
    picture = noise_png(mebibytes)
    section = '<w:sectPr><w:headerReference w:type="default" r:id="rIdH"/></w:sectPr>'
    body = ''.join(f'<w:p><w:pPr>{section}</w:pPr><w:r><w:t>Section {i}</w:t></w:r></w:p>' for i in range(sections - 1))
    body += f'<w:p><w:r><w:t>Last section</w:t></w:r></w:p>{section}'
    header = f'{DECLARATION}<w:hdr {W}><w:p>{drawing(1)}</w:p></w:hdr>'
    write_docx(path, body, {'word/header1.xml': header, 'word/media/image1.png': picture,
                            'word/_rels/header1.xml.rels': relationships([('rIdP', 'image', 'media/image1.png')])},
               [('word/header1.xml', f'{WORD}.header+xml')], [('rIdH', 'header', 'header1.xml')],
               '<Default Extension="png" ContentType="image/png"/>')
    return len(picture)


if __name__ == '__main__':
    if len(sys.argv) in (4, 5) and sys.argv[1] == '--header':
        print(write_header_picture(int(sys.argv[2]), sys.argv[3], float(sys.argv[4]) if len(sys.argv) > 4 else 1.0))
        sys.exit(0)
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(f'usage: {sys.argv[0]} COPIES OUTPUT.docx [PICTURE-MiB [PER-PARAGRAPH]]')
    print(write_repeated_picture(int(sys.argv[1]), sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 1.0,
                                 int(sys.argv[4]) if len(sys.argv) > 4 else 10))
