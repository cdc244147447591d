"""The large generated document and the program's settings that the desktop benchmarks share.

long_docx(path, megabytes) writes a .docx of about MEGABYTES of WordprocessingML: paragraphs of plain,
bold and italic runs. program_settings(folder) writes preferences of the program's own layout (documents
to RTF, nothing opened afterwards, no summary) and answers the environment that makes the program use
them, with no display and no running program to hand files to. desktop_bench(work, megabytes) does both
in a work folder (or takes the caller's document) for a script that runs the program from the command line
and with its windows.
"""
import os
import zipfile

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
    'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
    'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName='
    '"/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.'
    'document.main+xml"/></Types>')
RELATIONSHIPS = (
    '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
    'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
    'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')


def paragraph(n):
    return (f'<w:p><w:r><w:t xml:space="preserve">Paragraph {n} of the long document, plain text, </w:t></w:r>'
            f'<w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">bold words {n}, </w:t></w:r>'
            f'<w:r><w:rPr><w:i/></w:rPr><w:t>and italic ones to end it.</w:t></w:r></w:p>')


def body(megabytes):
    """Paragraphs of about MEGABYTES; answers (their XML, how many)."""
    parts, size, n = [], 0, 0
    while size < megabytes * 1e6:
        p = paragraph(n)
        parts.append(p)
        size += len(p)
        n += 1
    return "".join(parts), n


def long_docx(path, megabytes):
    """Writes the document; answers (bytes of XML, paragraphs)."""
    paragraphs, n = body(megabytes)
    document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>'
                + paragraphs + '</w:body></w:document>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", RELATIONSHIPS)
        z.writestr("word/document.xml", document)
    return len(document), n


def long_word2003(path, megabytes):
    """The same paragraphs as a Word 2003 XML document; answers (bytes of XML, paragraphs)."""
    paragraphs, n = body(megabytes)
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<?mso-application progid="Word.Document"?>\n'
                '<w:wordDocument xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml"><w:body>'
                + paragraphs + '</w:body></w:wordDocument>')
    with open(path, "w", encoding="utf-8") as f:
        f.write(document)
    return len(document), n


def program_settings(folder, exporter="RTF"):
    """Writes the preferences under folder, converting word-processing documents with EXPORTER; answers
    the environment (without display) that uses them."""
    config = os.path.join(folder, "config")
    os.makedirs(config, exist_ok=True)
    record = bytearray(10540)
    record[24:24 + len(exporter)] = exporter.encode()  # word processing: convert to
    record[4190:4193] = b"CSV"       # spreadsheet: convert to
    with open(os.path.join(config, "Vostrandimeko (3).ini"), "wb") as f:
        f.write(record)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "VOSTRANDIMEKO_WINDOWS", "XDG_RUNTIME_DIR")}
    env.update(HOME=folder, XDG_CONFIG_HOME=config, XDG_CACHE_HOME=os.path.join(folder, "cache"),
               XDG_DATA_HOME=os.path.join(folder, "data"))
    return env


class DesktopBench:
    """The document written in the work folder (or the one given), and the two environments a run takes:
    the command line without windows, and the desktop program on the display in force."""

    def __init__(self, work, megabytes, document=None):
        if document is None:
            self.source = os.path.join(work, "long.docx")
            self.xml_bytes, self.paragraphs = long_docx(self.source, megabytes)
        else:
            self.source = document
        # No running program to hand the file to: each run converts it itself.
        base = program_settings(os.path.join(work, "settings"))
        self.terminal_env = dict(base, VOSTRANDIMEKO_WINDOWS="headless")
        self.window_env = dict(base, DISPLAY=os.environ["DISPLAY"], VOSTRANDIMEKO_WINDOWS="desktop")
