// Form fields of Word 2003 complex fields as they reach the storage: the field type and the form-field
// record of the run that holds the field's begin character.
#include <cstring>
#include <string>

#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

class FormFieldsTest : public WordMLImportTest {
protected:
    // The character record of the first run of a paragraph holding one form field.
    XForm fieldBegin(const std::string& formField, const std::string& instruction = " FORMTEXT ") {
        // A whole complex field in the order begin, instruction, separator, result, end, with the
        // form data inside the begin character's element.
        const std::string body = "<w:p><w:r><w:fldChar w:fldCharType=\"begin\">" + formField +
                                 "</w:fldChar></w:r><w:r><w:instrText>" + instruction +
                                 "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                                 "<w:r><w:t>result</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
        EXPECT_EQ(import(wordDocument(body)), 0);
        const auto main = story();
        EXPECT_NE(main, nullptr);
        if (main == nullptr) return XForm{};
        // The paragraph has nothing before the field, so the story's first unit is the begin
        // character and the first record is the run that holds it. The callers' checks rest on
        // this.
        EXPECT_EQ(main->textString().substr(0, 1), u"\x14") << "the field's begin character opens the story";
        return main->forms[0];
    }
};

// The text goes into the attribute as it is, so it must hold no quotes, ampersands or angle
// brackets.
std::string value(const char* element, const std::string& text) {
    return std::string("<w:") + element + " w:val=\"" + text + "\"/>";
}

TEST_F(FormFieldsTest, ACheckBoxKeepsItsStateSizeAndName) {
    // On/off elements come in their three spellings here: without a value (enabled, checked),
    // "off" (calcOnExit, sizeAuto) and "on" (default).
    const XForm form = fieldBegin(
        "<w:ffData>" + value("name", "Agree") + "<w:enabled/><w:calcOnExit w:val=\"off\"/>" +
        value("entryMacro", "OnEnter") + value("exitMacro", "OnLeave") + value("helpText", "ignored") +
        "<w:checkBox>" + value("size", "24") + "<w:sizeAuto w:val=\"off\"/><w:default w:val=\"on\"/><w:checked/>"
        "</w:checkBox></w:ffData>",
        " FORMCHECKBOX ");
    EXPECT_EQ(form.fieldType, 3);
    const XffData data = xformFormFieldData(form);
    EXPECT_STREQ(data.name, "Agree");
    EXPECT_EQ(data.enabled, 1);
    EXPECT_EQ(data.calcOnExit, 0) << "val off";
    EXPECT_STREQ(data.entryMacro, "OnEnter");
    EXPECT_STREQ(data.exitMacro, "OnLeave");
    EXPECT_STREQ(data.cb_checkBoxSize, "24");
    EXPECT_EQ(data.cb_checkBoxSizeAuto, 0);
    EXPECT_EQ(data.cb_defaultState, 1);
    EXPECT_EQ(data.cb_checked, 1) << "an on/off element without a value is on";
}

// Word's longest texts, in a script of three bytes a character.
std::string cjk(int characters) {
    std::string text;
    // Each pass adds one character as three UTF-8 bytes, so 40 characters make 120 bytes and 255
    // make 765.
    for (int i = 0; i < characters; ++i) text += "\xE8\xA1\xA8";
    return text;
}

TEST_F(FormFieldsTest, ATextInputKeepsTheLongestTextsWordWrites) {
    // Limits are counted in bytes: the name takes 120 of 123 and the default text 765 of 767, so
    // one more character in the default text would not fit.
    const XForm form = fieldBegin("<w:ffData>" + value("name", cjk(40)) + "<w:textInput>" + value("type", "date") +
                                  value("maxLength", "1000") + value("default", cjk(255)) +
                                  value("format", cjk(64)) + "</w:textInput></w:ffData>");
    EXPECT_EQ(form.fieldType, 4);
    const XffData data = xformFormFieldData(form);
    EXPECT_EQ(data.ti_type, 2) << "a date input";
    EXPECT_STREQ(data.ti_maxLength, "1000");
    EXPECT_EQ(std::string(data.ti_defaultText), cjk(255));
    EXPECT_EQ(std::string(data.ti_format), cjk(64));
    EXPECT_EQ(std::string(data.name), cjk(40));
}

TEST_F(FormFieldsTest, ADropDownListKeepsAllTwentyFiveEntriesOfWordsLongest) {
    std::string entries;
    // The leading number makes each entry different, so a lost or misplaced one shows. The longest
    // are two digits and 48 characters, 2 + 144 = 146 bytes, below the limit of 151.
    for (int i = 1; i <= kDropDownEntries; ++i) entries += value("listEntry", std::to_string(i) + cjk(48));
    // The default index and the result differ, so the test notices if the two are swapped.
    const XForm form = fieldBegin("<w:ffData><w:ddList>" + value("defaultIndex", "2") + value("result", "1") + entries +
                                      "</w:ddList></w:ffData>",
                                  " FORMDROPDOWN ");
    EXPECT_EQ(form.fieldType, 5);
    const XffData data = xformFormFieldData(form);
    EXPECT_EQ(data.dd_defaultIndex, 2);
    EXPECT_EQ(data.dd_resultValue, 1);
    // Fatal on purpose, as the loop below reads that many entries.
    ASSERT_EQ(data.dd_listEntryNum, 25);
    for (int i = 0; i < kDropDownEntries; ++i) EXPECT_EQ(std::string(data.dd_listEntry[i]), std::to_string(i + 1) + cjk(48));
}

// Past what Word writes, the document is refused with what did not fit, never converted without it.
TEST_F(FormFieldsTest, MoreThanAFieldHoldsRefusesTheDocumentWithItsReason) {
    std::string entries;
    // Counting from 0 up to and including the limit gives one entry too many.
    for (int i = 0; i <= kDropDownEntries; ++i) entries += value("listEntry", "e");
    // Each case goes just past its limit. A text of exactly kDropDownEntryBytes or kFormNameBytes
    // bytes is already too long, and 256 characters make 768 bytes, one more than the 767 a
    // default text can hold.
    const struct {
        std::string formData;
        const char16_t* reason;
    } cases[] = {
        {"<w:ddList>" + entries + "</w:ddList>", u"has a drop-down list of more than 25 entries, the most one can hold"},
        {"<w:ddList>" + value("listEntry", std::string(kDropDownEntryBytes, 'e')) + "</w:ddList>",
         u"has a drop-down entry longer than 151 bytes, the most it can hold"},
        {"<w:textInput>" + value("default", cjk(256)) + "</w:textInput>",
         u"has a default text longer than 767 bytes, the most it can hold"},
        {value("name", std::string(kFormNameBytes, 'n')), u"has a name longer than 123 bytes, the most it can hold"},
    };
    for (const auto& c : cases) {
        // The trace needs a narrow string, and copying unit by unit is enough because the reasons
        // are plain ASCII.
        SCOPED_TRACE(std::string(c.reason, c.reason + std::char_traits<char16_t>::length(c.reason)));
        // The document is built here because fieldBegin expects the import to succeed. The field
        // needs no instruction or result, since the form data alone must cause the refusal.
        const std::string body = "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData>" + c.formData +
                                 "</w:ffData></w:fldChar></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
        ASSERT_EQ(import(wordDocument(body)), result::kNullObject);
        ASSERT_NE(lastFailure->reason, nullptr);
        // The table holds only the part of the message that varies, and the common opening is put
        // before it here.
        EXPECT_EQ(*lastFailure->reason, std::u16string(u"a form field of the document ") + c.reason);
    }
}

TEST_F(FormFieldsTest, AComplexFieldWithoutFormDataStaysAComplexField) {
    // Empty form data leaves the begin character's element without content, so the type stays 2
    // and does not become 3, 4 or 5 as in the tests above.
    const XForm form = fieldBegin("", " PAGE ");
    EXPECT_EQ(form.fieldType, 2);
    EXPECT_EQ(form.ffData.number, 0u) << "no form-field data held";
}

}  // namespace
}  // namespace wordmltest
