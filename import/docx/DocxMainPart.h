#pragma once
// Where a document package (.docx) keeps its main part when its package relationships name none: the
// host's and an embedded document's alike.
constexpr const char* kDocxMainPart = "word/document.xml";
