#pragma once
// A suite whose one body is written as a .docx (STEM.docx) and as Word 2003 XML (STEM2003.xml) and
// converted by the program, once for the suite, to plain text, to UTF-16 text and to RTF, which LibreOffice
// reads back: what every writer makes of the same body, from either importer.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/app/oracle/OfficeReadBack.h"
#include "tests/support/FileBytes.h"

namespace apptest {

struct WriterOutputs : OfficeReadBack {
    std::map<std::string, std::vector<std::string>> plainText;    // by stem, a line each, as the file's bytes
    std::map<std::string, std::vector<std::string>> unicodeText;  // by stem, a line each, in UTF-8
};

template <typename Suite>
class EveryWriterSuite : public testsupport::OracleSuite<Suite, WriterOutputs, ProgramRunTest> {
protected:
    using Base = testsupport::OracleSuite<Suite, WriterOutputs, ProgramRunTest>;

    static const WriterOutputs& outputs() { return *Base::shared; }
    // The stems of the two documents: the .docx's and the Word 2003 document's.
    static std::vector<std::string> stemsOf(const std::string& stem) { return {stem, stem + "2003"}; }

    // The suite's stem and the content of its document's body (w: elements, either format).
    virtual std::string stem() const = 0;
    virtual std::string body() const = 0;

private:
    void prepare(WriterOutputs& work) override {
        const std::vector<std::string> stems = stemsOf(stem());
        const std::vector<std::string> documents = {stems[0] + ".docx", stems[1] + ".xml"};
        if (!writeDocuments(documents)) {
            work.problem = "the documents could not be written";
            return;
        }
        for (const char* exporter : {"Text", "Unicode"}) {
            this->convertDocumentsTo(exporter);
            const RunResult conversion = this->run(documents);
            if (conversion.status != 0) {
                work.problem = std::string(exporter) + ": the program said " + conversion.errors;
                return;
            }
            const bool unicode = std::string(exporter) == "Unicode";
            for (const std::string& name : stems) {
                const std::string path = this->temporary.file(name + ".txt");
                const std::string bytes = testsupport::readBytes(path);
                (unicode ? work.unicodeText : work.plainText)[name] = textLines(unicode ? unicodeText(bytes) : bytes);
                std::filesystem::remove(path);
            }
        }
        const std::vector<std::string> rtfFiles = this->convertToRtfInto(documents, stems, work.folder, work.problem);
        if (!rtfFiles.empty()) work.read(rtfFiles, stems);
    }

    bool writeDocuments(const std::vector<std::string>& documents) const {
        if (!authored::writeDocx(this->temporary.file(documents[0]), body(), "")) return false;
        return testsupport::writeBytes(this->temporary.file(documents[1]),
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:wordDocument xmlns:w=\""
                                       "http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>" +
                                           body() + "</w:body></w:wordDocument>");
    }
};

}  // namespace apptest
