// Which encodings leave a text's markup in the form the quick readers count it in, each against what the
// parser library does with the same bytes: the declaration is read as the parser reads it (the same name,
// or none, faults and all), and a text refused for its encoding is one whose markup the parser would find
// elsewhere than the counter.
#include <gtest/gtest.h>
#include <libxml/xmlerror.h>

#include <string>

#include "package/xml/XmlMarkupEncoding.h"
#include "package/xml/XmlRootStart.h"
#include "tests/support/EncodedText.h"
#include "tests/support/XmlParserCounts.h"
#include "tests/support/XmlTextBytes.h"

namespace {

using testsupport::declaredThenEncoded;
using testsupport::utf16Bytes;

const std::string kElement = "<r a=\"1\" b=\"2\"/>";

bool isAscii(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string declared(const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + kElement;
}

struct EncodingCase {
    const char* name;
    std::string text;
    const char* foreign;  // "" for a text read as it starts
};

TEST(XmlMarkupEncoding, EncodingsThatKeepAsciiBytesOrTheTextsUtf16AreRead) {
    const std::string utf16Declaration = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + kElement;
    const EncodingCase cases[] = {
        {"no declaration", kElement, ""},
        {"UTF-8", declared("UTF-8"), ""},
        {"utf8, any case", declared("utf8"), ""},
        {"UTF-8 after its byte order mark", "\xEF\xBB\xBF" + declared("UTF-8"), ""},
        {"ISO-8859-1", declared("ISO-8859-1"), ""},
        {"ISO-8859-15", declared("ISO-8859-15"), ""},
        {"Windows-1252", declared("windows-1252"), ""},
        {"Windows-1251", declared("Windows-1251"), ""},
        {"KOI8-R", declared("KOI8-R"), ""},
        {"EUC-JP", declared("EUC-JP"), ""},
        {"US-ASCII", declared("US-ASCII"), ""},
        {"UTF-16 declared in UTF-16 LE with its mark", "\xFF\xFE" + utf16Bytes(utf16Declaration, true), ""},
        {"UTF-16 declared in UTF-16 BE without a mark", utf16Bytes(utf16Declaration, false), ""},
        {"UTF-16LE declared in UTF-16 LE", "\xFF\xFE" + utf16Bytes(declared("UTF-16LE"), true), ""},
        {"UTF-8 declared in UTF-16 (the parser keeps the UTF-16)", utf16Bytes(declared("UTF-8"), true), ""},
        {"a name the parser knows no decoder for (it stops there)", declared("x-no-such"), ""},
        {"encoding in another instruction", "<?xml-model encoding=\"UTF-7\"?>" + kElement, ""},
        {"a declaration not at the start", " " + declared("UTF-7"), ""},
        {"an encoding name that starts with a digit", declared("7bit"), ""},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(foreignMarkupEncodingOf(c.text), c.foreign);
    }
}

TEST(XmlMarkupEncoding, EncodingsWhoseMarkupIsNotInTheBytesAreRefusedByName) {
    const std::string many(1000, ' ');
    const EncodingCase cases[] = {
        {"UTF-7", declaredThenEncoded("UTF-7", kElement), "UTF-7"},
        {"UTF-7 after a UTF-8 byte order mark", "\xEF\xBB\xBF" + declaredThenEncoded("UTF-7", kElement), "UTF-7"},
        {"EBCDIC named", declaredThenEncoded("IBM037", kElement), "IBM037"},
        {"EBCDIC by its first bytes", testsupport::encodedText("<?xml version=\"1.0\"?>" + kElement, "IBM037"), "EBCDIC"},
        {"UTF-32LE", declaredThenEncoded("UTF-32LE", kElement), "UTF-32LE"},
        {"UCS-4 by its first bytes", testsupport::encodedText(kElement, "UTF-32BE"), "UCS-4"},
        {"UCS-2", declaredThenEncoded("UCS-2", kElement), "UCS-2"},
        {"UTF-16LE declared over ASCII bytes", declaredThenEncoded("UTF-16LE", kElement), "UTF-16LE"},
        {"UTF-16 declared over ASCII bytes", declared("UTF-16"), "UTF-16"},
        {"UTF-16BE declared in UTF-16 LE", "\xFF\xFE" + utf16Bytes(declared("UTF-16BE"), true), "UTF-16BE"},
        {"ISO-8859-1 declared in UTF-16 LE", "\xFF\xFE" + utf16Bytes(declared("ISO-8859-1"), true), "ISO-8859-1"},
        {"ISO-2022-JP, whose escapes change what bytes mean", declared("ISO-2022-JP"), "ISO-2022-JP"},
        {"Shift_JIS, whose second bytes may be '[' or ']'", declared("Shift_JIS"), "Shift_JIS"},
        {"Big5", declared("Big5"), "Big5"},
        {"GB18030", declared("GB18030"), "GB18030"},
        // The parser switches on a declaration with a fault before its encoding: so is it refused.
        {"no version", "<?xml encoding=\"UTF-7\"?>" + kElement, "UTF-7"},
        {"a version without '='", "<?xml version encoding='UTF-7'?>" + kElement, "UTF-7"},
        {"no blank before the encoding", "<?xml version=\"1.0\"encoding=\"UTF-7\"?>" + kElement, "UTF-7"},
        {"a thousand blanks", "<?xml" + many + "version = '1.0'" + many + "encoding" + many + "=" + many + "'utf-7'?>" +
                                  kElement,
         "utf-7"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.text.empty()) << "the system's converter lacks the encoding";
        EXPECT_EQ(foreignMarkupEncodingOf(c.text), c.foreign);
    }
}

// Telling an encoding probes its decoder with bytes some code pages have no character for (0x81 in
// Windows-1252, 0x98 in Windows-1251): the decoder's errors are the probe's own, and a reader that listens
// for errors on this thread (as the Word 2003 and storage reads do) must hear none of them, or it would
// take a well-formed document for a faulty one.
int heardErrors = 0;
void countError(void*, xmlErrorPtr) {
    ++heardErrors;
}

TEST(XmlMarkupEncoding, TheProbeLeavesTheThreadsErrorListenerUnheard) {
    const xmlStructuredErrorFunc listener = xmlStructuredError;
    void* const listenerContext = xmlStructuredErrorContext;
    xmlSetStructuredErrorFunc(nullptr, countError);
    heardErrors = 0;
    for (const char* encoding : {"windows-1252", "Windows-1251", "Shift_JIS", "UTF-7"}) {
        SCOPED_TRACE(encoding);
        foreignMarkupEncodingOf(declared(encoding));
        EXPECT_EQ(heardErrors, 0);
        EXPECT_EQ(xmlStructuredError, countError);
    }
    xmlSetStructuredErrorFunc(listenerContext, listener);
}

// The library's converters take looser names than the parser's own list ("UTF8-" is UTF-8 to ICU), and
// some pass over a byte they cannot decode where the parser's own UTF-8 stops: the parser then reads an
// ASCII namespace where the bytes hold another. Whatever a name turns out to mean to the library, a text
// that names it is refused, or its root is read as the parser reads it; a refused one's root is read as
// the parser reads it once decoded (foreignTextAsParserReadsIt).
TEST(XmlMarkupEncoding, AnyNameTheLibraryTakesIsReadAsTheParserReadsItOrRefused) {
    const char* const names[] = {"UTF8-", "utf_8", "U-T-F-8", "UTF-8", "ISO-8859-1", "latin1", "windows-1252", "cp1252"};
    const char* const roots[] = {"<sst xmlns=\"\xD0\"></sst>", "<r xmlns=\"a\xD0\"/>", "<r xmlns=\"\xD0\x80\xD0\"/>"};
    for (const char* const name : names) {
        for (const char* const root : roots) {
            const std::string text = "<?xml version=\"1.\" encoding=\"" + std::string(name) + "\"?>" + root;
            SCOPED_TRACE(text);
            const testsupport::XmlParserCounts parser = testsupport::countWithParser(text);
            if (!parser.sawRoot || !isAscii(parser.rootNamespace)) continue;
            if (foreignMarkupEncodingOf(text).empty()) {
                EXPECT_EQ(xmlRootStartOf(text).namespaceUri, parser.rootNamespace);
            } else {
                const std::optional<std::string> decoded = foreignTextAsParserReadsIt(text);
                ASSERT_TRUE(decoded.has_value());
                EXPECT_EQ(xmlRootStartOf(*decoded).namespaceUri, parser.rootNamespace);
            }
        }
    }
}

// The declaration is read as the parser reads it: the same name, or none, for declarations whole and
// faulty alike.
TEST(XmlMarkupEncoding, TheDeclarationGivesTheNameTheParserTakes) {
    const char* const declarations[] = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
        "<?xml version='1.0' encoding='windows-1252' standalone='yes'?>",
        "<?xml encoding=\"ISO-8859-2\"?>",
        "<?xml version=1.0 encoding=\"ISO-8859-3\"?>",
        "<?xml version=\"1.0\"encoding=\"ISO-8859-4\"?>",
        "<?xml version=\"x\" encoding=\"ISO-8859-5\"?>",
        "<?xml version=\"\" encoding=\"ISO-8859-5\"?>",
        "<?xml version='1x' encoding=\"ISO-8859-5\"?>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-6'?>",
        "<?xml version=\"1.0\" encoding=ISO-8859-7?>",
        "<?xml version=\"1.0\" encoding = \"-bad\"?>",
        "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"ISO-8859-8\"?>",
        "<?xml  version = \"1.0\"  encoding = \"ISO-8859-9\" ?>",
        "<?xml version=\"1.0\"?>",
        "<?xmlversion=\"1.0\" encoding=\"ISO-8859-1\"?>",
    };
    for (const char* const declaration : declarations) {
        SCOPED_TRACE(declaration);
        const std::string text = declaration + kElement;
        const testsupport::XmlParserCounts parser = testsupport::countWithParser(text);
        EXPECT_EQ(declaredXmlEncodingOf(text).value_or(""), parser.declaredEncoding);
    }
}

}  // namespace
