#pragma once
// Word-processing files of our own with what the plain samples lack: a labelled (listed) paragraph, notes
// whose texts stand in zones of their own (one of them missing), a picture anchored to the first page in
// the document's root drawing layer, and a header showing the page number and the page count.
#include <string>

#include "tests/import/appleworks/AppleWorksFileBuilder.h"

namespace awfixture {

inline std::string storiesDocument() {
    const appleworks::AppleWorksFamily& family = appleworks::kAppleWorks5;
    FileBuilder file{family};
    TextZoneParts main;
    main.text = "Listed item\rNoted\x02 text.\r";
    main.paragraphRuns = {{0, 0}, {12, 1}};
    main.entries = {{17, 0, 2}};
    main.pageStarts = {0};
    std::string listed(108, '\0');
    put16(listed, 6, 0x0300);  // defines its label and level
    listed[10] = 1;
    std::string plain(108, '\0');
    put16(plain, 6, 0x0300);
    file.zones = {textZone(family, main), textZone("\x07 The note's text."),
                  drawingZone(family, {pictureObject("PICTBYTES", 100, 100, 200, 300)})};
    file.recordFields = {{10, 792}, {12, 612}, {54, 3}};
    file.sections = rulerStyleSection({listed, plain});
    return file.build();
}

// Record offsets of the notes' placement and first number, as the reader keeps the record.
inline std::int32_t endnotesOffset(const appleworks::AppleWorksFamily& family) {
    return family.version == 5 ? 310 : 306;
}

// A main text with three note references (byte 2): the first and the last note stand in zones 2 and 3,
// each beginning with its number mark (byte 7); the middle note's entry names a zone the file lacks.
inline std::string notedDocument(const appleworks::AppleWorksFamily& family, bool endnotes, std::uint16_t firstNote) {
    FileBuilder file{family};
    TextZoneParts main;
    main.text = "One\x02 two\x02 three\x02.\r";
    main.entries = {{3, 0, 2}, {5, 1, 0}, {8, 0, 40}, {15, 0, 3}};
    file.zones = {textZone(family, main), textZone("\x07 first note"), textZone("\x07 second note")};
    // The flag is a byte; the 16-bit write puts it in the high half.
    file.recordFields = {{endnotesOffset(family), static_cast<std::uint16_t>(endnotes ? 0x0100 : 0)},
                         {endnotesOffset(family) + 2, firstNote}};
    file.sections = styleSection(family, {{0, "Helvetica"}});
    return file.build();
}

// A version-6 document whose header (zone 2, the section's first header reference) says "Page N of M":
// the first page-number byte has no variable entry (the page number), the second one an entry of the
// pages of the document.
inline std::string pageFieldsDocument() {
    const appleworks::AppleWorksFamily& family = appleworks::kAppleWorks6;
    FileBuilder file{family};
    TextZoneParts main;
    main.text = "Body text.\r";
    std::string section = sectionEntry(0, 1, 1);
    put32(section, 62, 2);
    main.sections = {section};
    TextZoneParts header;
    header.text = "Page \x06 of \x06\r";
    header.entries = {{10, 2, 0, be16(3) + be16(0)}};
    file.zones = {textZone(family, main), textZone(family, header)};
    file.sections = styleSection(family, {{0, "Helvetica"}});
    return file.build();
}

}  // namespace awfixture
