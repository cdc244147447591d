// Which first bytes start a Word 2003 XML document: a byte-order mark, UTF-16 either way round, the XML
// declaration or its absence, what may stand before the root, and the root and the mso-application
// instruction that decide.
#include <gtest/gtest.h>

#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "import/wordml/Word2003Signature.h"
#include "tests/import/WordNamespaces.h"
#include "tests/support/XmlTextBytes.h"

namespace {

using importtest::kWord2003Namespace;

// Each text piece below keeps its own line end, so cases can join them in any order. This
// declaration is used only where the bytes are UTF-8.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
// The encoding named has to agree with the units the text is turned into, so the UTF-16 cases use
// this declaration in place of the one above.
const std::string kUtf16Declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n";
// This names the program but not the root. It settles the answer only while the root's own tag
// cannot be read.
const std::string kWordInstruction = "<?mso-application progid=\"Word.Document\"?>\r\n";
// The root's start tag as Word writes it, with more namespaces than the one that decides.
const std::string kRoot = "<w:wordDocument xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\" xmlns:w=\"" +
                          kWord2003Namespace + "\" xmlns:v=\"urn:schemas-microsoft-com:vml\" xml:space=\"preserve\">" +
                          "<w:body><w:p><w:r><w:t>Привет, 你好</w:t></w:r></w:p></w:body></w:wordDocument>";

const std::string kUtf8Mark = "\xEF\xBB\xBF";
// The two UTF-16 marks are the same character, U+FEFF, with its low byte first here and its high
// byte first below.
const std::string kLittleEndianMark = "\xFF\xFE";
const std::string kBigEndianMark = "\xFE\xFF";

// The UTF-8 text in UTF-16, its units little- or big-endian.
std::string utf16(const std::string& utf8, bool littleEndian) {
    // No mark is added here. A case that wants one puts it in front, and it must match the flag:
    // true goes with FF FE, false with FE FF.
    return testsupport::utf16Bytes(utf8, littleEndian);
}

// The bytes are held in a std::string because ASCII text in UTF-16 has a zero byte in every unit,
// where a plain C string would end.
struct StartCase {
    const char* title;
    std::string bytes;
    bool taken;
};

void expectDecisions(const std::initializer_list<StartCase>& cases) {
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.title);
        // EXPECT rather than ASSERT lets the remaining cases run after a wrong answer, and the
        // trace above names the one that failed.
        EXPECT_EQ(checkWord2003Start(c.bytes), c.taken);
    }
}

// The cut at 31 bytes leaves fifteen whole units, exactly "<w:wordDocument", and half of the blank
// after it, so no namespace is bound and the text is refused. In the last case the mark makes the
// UTF-8 bytes pair up: "<?" is read as the one unit 3F3C, and no markup is found.
TEST(Word2003Signature, AByteOrderMarkOrUtf16IsReadThroughWithOrWithoutADeclaration) {
    expectDecisions({
        {"declaration, instruction and root", kDeclaration + kWordInstruction + kRoot, true},
        {"no declaration", kRoot, true},
        {"UTF-8 mark and declaration", kUtf8Mark + kDeclaration + kRoot, true},
        {"UTF-8 mark, no declaration", kUtf8Mark + kWordInstruction + kRoot, true},
        {"UTF-16 LE mark and declaration", kLittleEndianMark + utf16(kUtf16Declaration + kRoot, true), true},
        {"UTF-16 LE mark, no declaration", kLittleEndianMark + utf16(kRoot, true), true},
        {"UTF-16 BE mark and declaration", kBigEndianMark + utf16(kUtf16Declaration + kRoot, false), true},
        {"UTF-16 BE mark, no declaration", kBigEndianMark + utf16(kWordInstruction + kRoot, false), true},
        {"UTF-16 LE without a mark, declaration", utf16(kUtf16Declaration + kRoot, true), true},
        {"UTF-16 LE without a mark or declaration", utf16(kRoot, true), true},
        {"UTF-16 BE without a mark, declaration", utf16(kUtf16Declaration + kRoot, false), true},
        {"UTF-16 BE without a mark or declaration", utf16(kRoot, false), true},
        {"UTF-16 cut in the middle of a unit", utf16(kRoot, true).substr(0, 31), false},
        {"a UTF-16 mark before UTF-8 text", kLittleEndianMark + kDeclaration + kRoot, false},
    });
}

TEST(Word2003Signature, WhatXmlAllowsBeforeTheRootIsSteppedOver) {
    // The filling alone is as long as the bytes read, so whatever follows this comment lies beyond
    // them. The same comment gives true after Word's instruction and false after a bare
    // declaration, since then nothing in sight speaks for Word.
    const std::string longComment = "<!--" + std::string(kWord2003SignatureBytes, '-').replace(0, 1, " ") + "-->";
    // The two cuts of the root differ in one thing. Forty characters end inside the value of
    // xmlns:aml, before w is bound, and the text is refused. The cut at xmlns:v leaves w bound,
    // and that is enough although the tag never closes.
    expectDecisions({
        {"white space and comments", "\r\n  <!-- saved by an editor -->\n<!---->" + kRoot, true},
        {"a comment holding markup", "<!-- <other/> <?mso-application progid=\"Excel.Sheet\"?> -->" + kRoot, true},
        {"a document type with an internal subset",
         kDeclaration + "<!DOCTYPE w:wordDocument [\n<!-- ]> -->\n<!ENTITY gt2 \"]>\">\n<?pi ]>?>\n]>\n" + kRoot,
         true},
        {"a document type with an identifier", "<!DOCTYPE w:wordDocument SYSTEM 'x>y.dtd'>" + kRoot, true},
        {"other instructions", "<?xml-stylesheet href=\"a.xsl\" type=\"text/xsl\"?>" + kWordInstruction + kRoot, true},
        {"the namespace as the default", "<wordDocument xmlns=\"" + kWord2003Namespace + "\"><body/></wordDocument>",
         true},
        {"another prefix", "<ns0:wordDocument xmlns:ns0='" + kWord2003Namespace + "'/>", true},
        {"text before the root", "text" + kRoot, false},
        {"a comment never closed", "<!-- " + kRoot, false},
        {"the root's start tag cut before it binds its prefix", kRoot.substr(0, 40), false},
        {"the root's start tag cut after it binds its prefix", kRoot.substr(0, kRoot.find("xmlns:v")), true},
        {"instruction, then a comment past the bytes read", kWordInstruction + longComment + kRoot, true},
        {"declaration, then a comment past the bytes read", kDeclaration + longComment + kRoot, false},
    });
}

TEST(Word2003Signature, TheRootDecidesAndTheInstructionOnlyWhenTheRootIsNotInSight) {
    // The blanks push the root out of the bytes read, so the text is taken on its instruction
    // although the root is html.
    const std::string farRoot = kWordInstruction + std::string(kWord2003SignatureBytes, ' ') + "<html/>";
    // Twenty characters of the root end at "<w:wordDocument xmln", which leaves the instruction to
    // decide. Above a package the instruction is overruled, because that root's tag is complete
    // and names something else, even when the text is cut after it. The zip case passes its length
    // of 8, as the literal holds zero bytes and would otherwise end after five characters.
    expectDecisions({
        {"root only", "<w:wordDocument xmlns:w=\"" + kWord2003Namespace + "\"/>", true},
        {"instruction only, the root cut off", kWordInstruction + kRoot.substr(0, 20), true},
        {"instruction only, the root past the bytes read", farRoot, true},
        {"a spreadsheet's instruction, the root cut off", "<?mso-application progid=\"Excel.Sheet\"?><Workbook", false},
        {"instruction above a package of parts, cut short",
         kWordInstruction + "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\"><pkg:part",
         false},
        {"instruction above a package of parts",
         kWordInstruction + "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\"/>", false},
        {"neither: another root", kDeclaration + "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>", false},
        {"a Word 2007 main part",
         kDeclaration + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>", false},
        {"the root's name in another known namespace",
         kDeclaration + "<w:wordDocument xmlns:w=\"urn:schemas-microsoft-com:vml\"/>", false},
        {"the root's prefix bound to nothing", kDeclaration + "<w:wordDocument><w:body/></w:wordDocument>", false},
        {"the namespace bound to another prefix than the root's",
         "<w:wordDocument xmlns:wx=\"" + kWord2003Namespace + "\"/>", false},
        {"a package in zip form", std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml", false},
        {"empty", "", false},
        {"the declaration's first three bytes", "<?x", false},
        {"not XML after the declaration's start", "<?xml \x01\x02\x03", false},
    });
}

}  // namespace
