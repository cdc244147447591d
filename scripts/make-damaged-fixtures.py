#!/usr/bin/env python3
"""Writes the damaged documents of tests/data/app/damaged/: each made from one small valid .docx or .xlsx
by one kind of damage (a part whose data fails its checksum, a part that is not well-formed, a part whose
entry claims more than a part may have or more than its packed data can unpack to, a damaged entry of the
zip directory, a package cut inside its end record, a main document without a body, a part whose data
ends before the size both its headers state), plus an intact part with a long attribute, a file of
no known format and a file of an AppleWorks version that is not read; and the .docx protected with the
built-in password (scripts/make-encrypted-fixture.py, which needs python3-cryptography) with one damage
of its compound file (a sector size no compound file has, an allocation table of no sectors or of more
sectors than the file, a root entry that is its own child, a file cut short) or of its encryption (an
agile key of 1 or of 127 bits).

    scripts/make-damaged-fixtures.py [FOLDER]
"""
import importlib.util
import io
import os
import struct
import sys
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RT = R + "/"


def rels(entries):
    body = "".join(f'<Relationship Id="{i}" Type="{RT}{t}" Target="{target}"/>' for i, t, target in entries)
    return f'<?xml version="1.0"?><Relationships xmlns="{PR}">{body}</Relationships>'


def wpart(root, content):
    return f'<?xml version="1.0"?><w:{root} xmlns:w="{W}" xmlns:r="{R}">{content}</w:{root}>'


# A 1x1 PNG.
PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d4944415478da63f8cfc0f01f0005000201a5d5a1b60000000049454e44ae426082")

DOCX = {
    "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/><Default Extension="png" ContentType="image/png"/>'
    '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.'
    'wordprocessingml.document.main+xml"/></Types>',
    "_rels/.rels": rels([("rId1", "officeDocument", "word/document.xml")]),
    "word/_rels/document.xml.rels": rels([
        ("rId1", "styles", "styles.xml"), ("rId2", "numbering", "numbering.xml"),
        ("rId3", "settings", "settings.xml"), ("rId4", "header", "header1.xml"),
        ("rId5", "image", "media/image1.png")]),
    "word/document.xml": wpart("document",
        '<w:body><w:p><w:pPr><w:pStyle w:val="Title"/></w:pPr><w:r><w:t>Body text stays whole</w:t></w:r></w:p>'
        '<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr>'
        '<w:r><w:t>Numbered item</w:t></w:r></w:p>'
        '<w:p><w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" style="width:10pt;height:10pt">'
        '<v:imagedata r:id="rId5"/></v:shape></w:pict></w:r></w:p>'
        '<w:sectPr><w:headerReference w:type="default" r:id="rId4"/></w:sectPr></w:body>'),
    "word/styles.xml": wpart("styles",
        '<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/><w:rPr><w:b/></w:rPr></w:style>'),
    "word/numbering.xml": wpart("numbering",
        '<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="7"/><w:numFmt w:val="decimal"/>'
        '<w:lvlText w:val="%1."/></w:lvl></w:abstractNum><w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>'),
    "word/settings.xml": wpart("settings", '<w:defaultTabStop w:val="720"/>'),
    "word/header1.xml": wpart("hdr", '<w:p><w:r><w:t>Header line</w:t></w:r></w:p>'),
    "word/media/image1.png": PNG,
}

XLSX = {
    "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/></Types>',
    "_rels/.rels": rels([("rId1", "officeDocument", "xl/workbook.xml")]),
    "xl/workbook.xml": f'<?xml version="1.0"?><workbook xmlns="{S}" xmlns:r="{R}"><sheets>'
    '<sheet name="Prices" sheetId="1" r:id="rId1"/></sheets></workbook>',
    "xl/_rels/workbook.xml.rels": rels([
        ("rId1", "worksheet", "worksheets/sheet1.xml"), ("rId2", "sharedStrings", "sharedStrings.xml"),
        ("rId3", "styles", "styles.xml"), ("rId4", "theme", "theme/theme1.xml")]),
    "xl/worksheets/sheet1.xml": f'<?xml version="1.0"?><worksheet xmlns="{S}"><sheetData>'
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.5</v></c></row></sheetData></worksheet>',
    "xl/sharedStrings.xml": f'<?xml version="1.0"?><sst xmlns="{S}" count="1" uniqueCount="1"><si><t>Tea</t></si></sst>',
    "xl/styles.xml": f'<?xml version="1.0"?><styleSheet xmlns="{S}"><fonts count="1"><font><name val="Arial"/></font>'
    '</fonts><cellXfs count="1"><xf numFmtId="0" fontId="0"/></cellXfs></styleSheet>',
    "xl/theme/theme1.xml": '<?xml version="1.0"?><a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
    'name="T"><a:themeElements/></a:theme>',
}


def package(parts, stored=(), last=None, claims=None):
    """The zip bytes; parts named in stored are not compressed, and the part named last is written last.
    claims maps a part to the unpacked size its directory entry states instead of its own (a claim past
    4 GiB is written in the entry's zip64 field)."""
    names = [n for n in parts if n != last] + ([last] if last else [])
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name in names:
            data = parts[name]
            data = data.encode() if isinstance(data, str) else data
            info = zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0))
            z.writestr(info, data, zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED)
            # The directory is written when the package is closed, from the entry as it stands then.
            if claims and name in claims:
                info.file_size = claims[name]
    return out.getvalue()


def bad_checksum(parts, name):
    """The part's stored data with one byte changed: it no longer matches its checksum."""
    data = bytearray(package(parts, stored=(name,)))
    original = parts[name].encode() if isinstance(parts[name], str) else parts[name]
    at = data.find(original)
    data[at + len(original) // 2] ^= 0x01
    return bytes(data)


def replaced(parts, name, text):
    changed = dict(parts)
    changed[name] = text
    return package(changed)


def damaged_directory_entry(parts, name):
    """The directory entry of the part, written last, with its signature broken."""
    data = bytearray(package(parts, last=name))
    at = data.rfind(b"PK\x01\x02")
    data[at + 3] = 0x07
    return bytes(data)


def cut_short(parts, name, missing):
    """The part's data as it is, under sizes in both its headers that state missing bytes more: its data
    ends before the size its package states for it, as a member whose end was lost."""
    data = bytearray(package(parts))
    encoded = name.encode()
    for signature, name_at, size_at in ((b"PK\x03\x04", 30, 22), (b"PK\x01\x02", 46, 24)):
        at = data.find(signature)
        while data[at + name_at:at + name_at + len(encoded)] != encoded:
            at = data.find(signature, at + 1)
        stated = struct.unpack_from("<I", data, at + size_at)[0]
        struct.pack_into("<I", data, at + size_at, stated + missing)
    return bytes(data)


def cut_in_end_record(parts):
    data = package(parts)
    return data[:-10]


def encryption_script():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-encrypted-fixture.py")
    spec = importlib.util.spec_from_file_location("make_encrypted_fixture", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def with_number(data, offset, value, width):
    changed = bytearray(data)
    changed[offset:offset + width] = value.to_bytes(width, "little")
    return bytes(changed)


def protected_damages():
    """The whole .docx protected with the built-in password, each copy with one damage."""
    encryption = encryption_script()
    document = package(DOCX)
    password = encryption.BUILT_IN_PASSWORD
    standard = encryption.protect(document, False, password)
    directory_sector = struct.unpack_from("<I", standard, 0x30)[0]
    root_child = (directory_sector + 1) * 512 + 76

    def agile_with_key_bits(bits):
        info, data = encryption.agile_encrypt(document, password, "SHA512", 1000, 256, stated_key_bits=bits)
        return encryption.compound_file([("EncryptionInfo", info), ("EncryptedPackage", data)])

    return {
        "protected-whole.docx": standard,
        "protected-sector-size.docx": with_number(standard, 0x1E, 10, 2),
        "protected-no-allocation-table.docx": with_number(standard, 0x2C, 0, 4),
        "protected-allocation-table-past-end.docx": with_number(standard, 0x2C, 5000, 4),
        "protected-root-its-own-child.docx": with_number(standard, root_child, 0, 4),
        "protected-cut-short.docx": standard[:-200],
        "protected-agile-1-bit-key.docx": agile_with_key_bits(1),
        "protected-agile-127-bit-key.docx": agile_with_key_bits(127),
    }


def claris_works_4():
    header = bytes([0x04, 0x81, 0xAD, 0x00]) + b"BOBO" + bytes(12)
    return header + bytes(480)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "data",
                                                                 "app", "damaged")
    os.makedirs(folder, exist_ok=True)
    files = {
        "whole.docx": package(DOCX),
        "directory-entry.docx": damaged_directory_entry(DOCX, "word/styles.xml"),
        "numbering-checksum.docx": bad_checksum(DOCX, "word/numbering.xml"),
        "header-not-well-formed.docx": replaced(DOCX, "word/header1.xml", wpart("hdr", "<w:p>")[:-8]),
        # Whole lists first, then the break: a part read child by child has handed those over already.
        "numbering-not-well-formed.docx": replaced(DOCX, "word/numbering.xml",
                                                   DOCX["word/numbering.xml"][:-len("</w:numbering>")] + "<w:num"),
        "relationships-not-well-formed.docx": replaced(DOCX, "word/_rels/document.xml.rels", "<Relationships"),
        "picture-checksum.docx": bad_checksum(DOCX, "word/media/image1.png"),
        "settings-checksum.docx": bad_checksum(DOCX, "word/settings.xml"),
        "styles-not-well-formed.docx": replaced(DOCX, "word/styles.xml", "<w:styles"),
        # Whole styles first, then the break: none of them is kept, as none is when the break comes first.
        "styles-not-well-formed-after-a-style.docx": replaced(DOCX, "word/styles.xml",
                                                              DOCX["word/styles.xml"][:-len("</w:styles>")] + "<w:style"),
        "cut-in-end-record.docx": cut_in_end_record(DOCX),
        "document-without-body.docx": replaced(DOCX, "word/document.xml", wpart("document", "")),
        "document-cut-short.docx": cut_short(DOCX, "word/document.xml", 300),
        "not-a-package.docx": b"These are notes, not a document package.\n",
        "package-relationships-checksum.docx": bad_checksum(DOCX, "_rels/.rels"),
        "document-claims-beyond-its-data.docx": package(DOCX, claims={"word/document.xml": 100 << 20}),
        "whole.xlsx": package(XLSX),
        "shared-strings-checksum.xlsx": bad_checksum(XLSX, "xl/sharedStrings.xml"),
        "shared-strings-huge-attribute.xlsx": replaced(
            XLSX, "xl/sharedStrings.xml",
            f'<?xml version="1.0"?><sst xmlns="{S}" x="' + "a" * (8 << 20) + '"><si><t>Tea</t></si></sst>'),
        "styles-checksum.xlsx": bad_checksum(XLSX, "xl/styles.xml"),
        "workbook-relationships-not-well-formed.xlsx": replaced(XLSX, "xl/_rels/workbook.xml.rels", "<Rel"),
        "package-relationships-not-well-formed.xlsx": replaced(XLSX, "_rels/.rels", "<Relationships"),
        "shared-strings-claims-5-GiB.xlsx": package(XLSX, claims={"xl/sharedStrings.xml": 5 << 30}),
        "theme-not-well-formed.xlsx": replaced(XLSX, "xl/theme/theme1.xml", "<a:theme"),
        "cut-in-end-record.xlsx": cut_in_end_record(XLSX),
        "sheet-cut-short.xlsx": cut_short(XLSX, "xl/worksheets/sheet1.xml", 300),
        "notes.xyz": b"Plain notes in no format the program reads.\n",
        "version-4.cwk": claris_works_4(),
    }
    files.update(protected_damages())
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
