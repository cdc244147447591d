#!/usr/bin/env python3
"""Writes the damaged AppleWorks files of the importer tests (tests/data/import/appleworks/).

Each is made from one small whole word-processing document of our own (version 5 or 6: a text zone with
one paragraph, a style section with one font, the end marker) by one kind of damage: cut short, a length
or an offset that reaches past the end, a zone too short for its kind, the end marker away from where the
sections end, a picture object naming a block that is not there, a document kind no document has; plus a
spreadsheet, a kind that is refused with its own reason. The whole documents are written too. The damaged
files also stand as seeds of the AppleWorks fuzz target (fuzz/corpus/appleworks/aw5-damaged-*, aw6-damaged-*).

    scripts/make-appleworks-fixtures.py [FOLDER]
"""
import os
import struct
import sys

TEXT = b"The quick brown fox jumps over the lazy dog. " * 4
END_MARKER = bytes.fromhex("fffefdfcfbfaf9f8f0f1f2f3f4f5f6f7")
FAMILIES = {
    5: {"record": 324, "kind_at": 248, "globals_skip": 2, "doc_info": 362, "style_root": 80, "tables": 4},
    6: {"record": None, "kind_at": 178, "globals_skip": 0, "doc_info": 364, "style_root": 86, "tables": 5},
}


def be16(value):
    return struct.pack(">H", value & 0xFFFF)


def be32(value):
    return struct.pack(">I", value & 0xFFFFFFFF)


def block(data):
    return be32(len(data)) + data


EMPTY = be32(0)


def put(data, offset, packed):
    data[offset:offset + len(packed)] = packed


def text_zone(text, pages=0):
    """"DSET", the zone data (kind 1, the text's length, one text block, page records), no runs, no
    variables, the text block's entry and its text, no sections."""
    data = bytearray(max(78, 54 + 30 * pages))
    data[12] = 1
    put(data, 0, be16(pages))
    put(data, 20, be32(len(text)))
    put(data, 24, be16(1))
    entry = bytearray(10)
    put(entry, 4, be16(len(text)))
    return b"DSET" + block(bytes(data)) + EMPTY + EMPTY + EMPTY + block(bytes(entry)) + block(text) + EMPTY


def style_section(version):
    family = FAMILIES[version]
    names = bytearray(16)
    put(names, 0, be16(1))
    entry = bytearray(68)
    entry[4] = len(b"Helvetica")
    entry[5:5 + 9] = b"Helvetica"
    names += entry
    empty_lists = 1 + family["tables"] + 1 + 3 + 2
    return b"STYL" + bytes(8) + block(bytes(family["style_root"])) + EMPTY * empty_lists + block(bytes(names))


def document(version, kind=1, zones=None, sections=None, record_fields=()):
    """A whole file: header, document record, the document-wide blocks, the zones, the sections and the
    end marker; record_fields are (offset in the version-5 record, u16) pairs."""
    family = FAMILIES[version]
    data = bytes([version, 0x07, 0xE1, 0]) + b"BOBO" + bytes(12)
    if version == 5:
        record = bytearray(324)
        put(record, 0, be16(1))
        record[family["kind_at"]] = kind
        for offset, value in record_fields:
            put(record, offset, be16(value))
        data += bytes(record)
    else:
        head = bytearray(76)
        put(head, 0, be16(1))
        tail = bytearray(242)
        tail[family["kind_at"]] = kind
        data += bytes(head) + block(b"") + bytes(tail) + be16(2)
    data += EMPTY * 7
    data += be32(len(data) + 4) + be32(0) + bytes(family["globals_skip"])
    data += bytes(28) + EMPTY + EMPTY + EMPTY + EMPTY
    data += bytes(family["doc_info"] + 8)
    zones = [text_zone(TEXT)] if zones is None else zones
    data += be16(len(zones) + 1) + b"".join(zones)
    data += EMPTY  # the per-zone extras
    data += style_section(version) if sections is None else sections
    return data + END_MARKER


def text_block_length_at(data):
    """The file offset of the length of the first zone's text block."""
    return data.index(TEXT) - 4


def dangling_picture():
    """Version 5: the record names zone 2 as the drawing layer of the pages; its one object is typed as a
    picture of version 6 (type 18, a picture format byte set), whose picture slot version 5 never reads:
    the slot keeps a value from the file that names no block."""
    picture = bytearray(46)
    picture[0] = 18
    picture[38] = 9
    put(picture, 30, be32(0x7FFFFFFF))
    drawing = bytearray(84)
    put(drawing, 0, be16(1))
    drawing_zone = b"DSET" + block(bytes(drawing) + bytes(picture)) + block(bytes(16))
    return document(5, zones=[text_zone(TEXT, pages=1), drawing_zone], record_fields=[(54, 2)])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "data",
                                                                 "import", "appleworks")
    os.makedirs(folder, exist_ok=True)
    whole5 = document(5)
    whole6 = document(6)

    length_past_end = bytearray(whole5)
    put(length_past_end, text_block_length_at(whole5), be32(0x7FFFFFF0))

    record_length_past_end = bytearray(whole6)
    put(record_length_past_end, 96, be32(0x00FFFFFF))  # the variable piece of the version-6 record

    settings_past_end = bytearray(whole5)
    offset_at = 20 + 324 + 7 * 4  # the offset of the rest of the document-wide data
    put(settings_past_end, offset_at, be32(len(whole5)))

    files = {
        "whole-5.cwk": whole5,
        "whole-6.cwk": whole6,
        "cut-short.cwk": whole6[:text_block_length_at(whole6) + 4 + len(TEXT) // 2],
        "record-cut-short.cwk": whole6[:150],
        "length-past-end.cwk": bytes(length_past_end),
        "record-length-past-end.cwk": bytes(record_length_past_end),
        "settings-past-end.cwk": bytes(settings_past_end),
        "zone-too-short.cwk": document(6, zones=[b"DSET" + block(bytes(11))]),
        # The sections end ("ETBL" of its own length) four bytes before the end marker.
        "end-marker-misplaced.cwk": document(5, sections=style_section(5) + b"ETBL" + be32(16) + b"????"),
        "dangling-picture.cwk": dangling_picture(),
        "unknown-kind.cwk": document(6, kind=9),
        "spreadsheet-kind.cwk": document(5, kind=2),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
