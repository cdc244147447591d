"""A .docx of N paragraphs, each with a footnote and (with comments) a comment on a word of it:

    python3 bench/notes_document.py N {notes|notes-and-comments} OUT.docx

bench/notes_and_comments.sh makes them at several sizes to show how time and memory grow with the number
of notes and comments.
"""
import sys
import zipfile

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')
DECLARATION = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
MAIN = 'application/vnd.openxmlformats-officedocument.wordprocessingml'
RELATIONSHIP = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'


def paragraph(n, comments):
    text = (f'<w:p><w:r><w:t xml:space="preserve">Paragraph {n} with a note </w:t></w:r>'
            f'<w:r><w:rPr><w:rStyle w:val="FootnoteReference"/></w:rPr><w:footnoteReference w:id="{n}"/></w:r>')
    if comments:
        text += (f'<w:commentRangeStart w:id="{n}"/><w:r><w:t>commented</w:t></w:r><w:commentRangeEnd w:id="{n}"/>'
                 f'<w:r><w:commentReference w:id="{n}"/></w:r>')
    return text + '</w:p>'


def main():
    count, kind, out = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    comments = kind == 'notes-and-comments'
    body = ''.join(paragraph(n, comments) for n in range(1, count + 1))
    notes = ('<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
             '<w:footnote w:type="continuationSeparator" w:id="0"><w:p><w:r><w:continuationSeparator/></w:r>'
             '</w:p></w:footnote>')
    notes += ''.join(f'<w:footnote w:id="{n}"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space="preserve"> '
                     f'Note number {n}.</w:t></w:r></w:p></w:footnote>' for n in range(1, count + 1))
    remarks = ''.join(f'<w:comment w:id="{n}" w:author="A" w:initials="A"><w:p><w:r><w:t>Comment {n}</w:t></w:r>'
                      f'</w:p></w:comment>' for n in range(1, count + 1))
    overrides = (f'<Override PartName="/word/document.xml" ContentType="{MAIN}.document.main+xml"/>'
                 f'<Override PartName="/word/footnotes.xml" ContentType="{MAIN}.footnotes+xml"/>'
                 f'<Override PartName="/word/comments.xml" ContentType="{MAIN}.comments+xml"/>')
    types = (f'{DECLARATION}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             f'<Default Extension="xml" ContentType="application/xml"/>{overrides}</Types>')
    package_rels = (f'{DECLARATION}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                    f'relationships"><Relationship Id="rId1" Type="{RELATIONSHIP}/officeDocument" '
                    'Target="word/document.xml"/></Relationships>')
    document_rels = (f'{DECLARATION}<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                     f'relationships"><Relationship Id="rId1" Type="{RELATIONSHIP}/footnotes" Target="footnotes.xml"/>')
    if comments:
        document_rels += f'<Relationship Id="rId2" Type="{RELATIONSHIP}/comments" Target="comments.xml"/>'
    document_rels += '</Relationships>'
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as package:
        package.writestr('[Content_Types].xml', types)
        package.writestr('_rels/.rels', package_rels)
        package.writestr('word/_rels/document.xml.rels', document_rels)
        package.writestr('word/document.xml', f'{DECLARATION}<w:document {W}><w:body>{body}<w:sectPr/></w:body></w:document>')
        package.writestr('word/footnotes.xml', f'{DECLARATION}<w:footnotes {W}>{notes}</w:footnotes>')
        if comments:
            package.writestr('word/comments.xml', f'{DECLARATION}<w:comments {W}>{remarks}</w:comments>')


if __name__ == '__main__':
    main()
