#pragma once
// WordprocessingML text as a word processor writes it, for the benchmarks of reading it: a document of
// `paragraphs` paragraphs, each with properties carrying attributes and one run of short text.
#include <string>

inline std::string wordText(int paragraphs) {
    std::string text = "<w:document xmlns:w=\"urn:w\"><w:body>";
    for (int n = 0; n < paragraphs; ++n)
        text += "<w:p w:rsidR=\"00A1B2C3\" w:rsidRDefault=\"00D4E5F6\"><w:pPr><w:spacing w:after=\"120\" w:line=\"276\" "
                "w:lineRule=\"auto\"/></w:pPr><w:r><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr><w:t xml:space=\"preserve\">"
                "Paragraph " + std::to_string(n) + " of the document, with some words in it. </w:t></w:r></w:p>";
    return text + "</w:body></w:document>";
}
