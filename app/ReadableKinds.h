#pragma once
// Every kind of file the program reads, once: its extension, the type the desktop knows it by, and the
// family the Open chooser lists it under. The Open chooser's filters and the desktop entry "/install"
// writes are made from this table; the files the package installs (the desktop entry, the MIME
// definitions, the AppStream metadata, the completion) and the README are held to it by
// tests/app/ProgramDocumentationTest.cpp.
//
// A kind is listed by what the importers read, never by something broader: the desktop must not offer
// the program for XML or zip files at large, so Word 2003 XML has a type of its own
// (application/vnd.ms-word.2003+xml), which the desktop package defines and tells apart from other XML
// by its content (resources/install/vostrandimeko-mime.xml).
#include <cstdint>

#include "resources/UIStringIds.h"

// The families, each with the string id of its name in the Open chooser.
enum class ReadableFamily : std::uint16_t {
    wordDocuments = uistring::kWordDocumentsFilter,
    word2003Xml = uistring::kWord2003XmlFilter,
    workbooks = uistring::kWorkbooksFilter,
    appleWorks = uistring::kAppleWorksFilter,
};

struct ReadableKind {
    const char* extension;  // without the dot, in lower case
    const char* mimeType;
    ReadableFamily family;  // rows of one family stand together
};

inline constexpr ReadableKind kReadableKinds[] = {
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", ReadableFamily::wordDocuments},
    {"docm", "application/vnd.ms-word.document.macroEnabled.12", ReadableFamily::wordDocuments},
    {"dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template", ReadableFamily::wordDocuments},
    {"dotm", "application/vnd.ms-word.template.macroEnabled.12", ReadableFamily::wordDocuments},
    {"xml", "application/vnd.ms-word.2003+xml", ReadableFamily::word2003Xml},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", ReadableFamily::workbooks},
    {"xlsm", "application/vnd.ms-excel.sheet.macroEnabled.12", ReadableFamily::workbooks},
    {"xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template", ReadableFamily::workbooks},
    {"xltm", "application/vnd.ms-excel.template.macroEnabled.12", ReadableFamily::workbooks},
    {"cwk", "application/x-appleworks-document", ReadableFamily::appleWorks},
};
