/*
 * Checks the readers that turn attributes and element text into booleans, numbers, dates, strings
 * and tags, and the number parsers. Attribute readers report through a present flag whether a
 * usable value was found, so a 0 or null result can be told from a real one. The tests preset that
 * flag to a value the reader must change, or leave alone where nothing is looked up. The last part
 * runs the floating-point cases again under a locale with a decimal comma, set for the calling
 * thread and restored at scope end.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <clocale>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>
#include <utility>

#include "foundation/CRandom.h"
#include "foundation/memory/Memory.h"
#include "package/xml/XmlNamespaces.h"
#include "package/xml/XmlNodeHelpers.h"
#include "tests/package/XmlDocument.h"

namespace {

using testsupport::XmlDocument;

TEST(XmlAttributes, BooleansByTheNameRule) {
    XmlDocument d(R"(<e a="Yes" b="maybe" c="T" d="-1" e="off" f="ON"/>)");
    // "maybe" is no known word for on, so it reads 0 while still counting as present; a missing
    // attribute also reads 0 but clears the flag.
    const std::pair<const char*, std::int16_t> cases[] = {{"a", 1}, {"b", 0}, {"c", 1}, {"d", 1}, {"e", 0}, {"f", 1}};
    for (const auto& [name, expected] : cases) {
        std::int16_t present = -1;
        EXPECT_EQ(xmlGetAttrBool(d.root(), nullptr, name, &present), expected) << name;
        EXPECT_EQ(present, 1);
    }
    std::int16_t present = -1;
    EXPECT_EQ(xmlGetAttrBool(d.root(), nullptr, "missing", &present), 0);
    EXPECT_EQ(present, 0);
}

TEST(XmlAttributes, StringsIntsDoublesAndTheSharedBufferBound) {
    // One character over the limit: 2048 characters still fit, as the "full" attribute shows, and
    // 2049 do not.
    const std::string longValue(2049, 'x');
    XmlDocument d("<e s=\"caf&#233; &amp; co\" n=\"-12x\" h=\"2147483648\" x=\"2.5e3\" full=\"" + std::string(2048, 'y') +
               "\" long=\"" + longValue + "\"/>");
    std::int16_t present = 0;
    // Attribute strings stay in UTF-8, so character 233 takes two bytes here, whereas xmlGetText
    // yields one.
    EXPECT_STREQ(xmlGetAttrString(d.root(), nullptr, "s", &present), "caf\xC3\xA9 & co");
    EXPECT_EQ(xmlGetAttrInt(d.root(), nullptr, "n", &present), -12);
    EXPECT_EQ(xmlGetAttrInt(d.root(), nullptr, "h", &present), 0);  // out of range: absent, never wrapped
    EXPECT_EQ(present, 0);
    EXPECT_EQ(xmlGetAttrDouble(d.root(), nullptr, "x", &present), 2500.0);
    EXPECT_EQ(std::strlen(xmlGetAttrString(d.root(), nullptr, "full", &present)), 2048u);
    // Too long for the shared buffer: absent, never a null that claims to be present.
    EXPECT_EQ(xmlGetAttrString(d.root(), nullptr, "long", &present), nullptr);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(xmlGetAttrString(nullptr, nullptr, "s", &present), nullptr);
    EXPECT_EQ(present, 0);
}

TEST(XmlAttributes, DatesAsSecondsSince1970) {
    XmlDocument d(R"(<e a="1970-01-01" b="2026-12-10T14:05:30Z" c="2026-12-10T15:05:30+01:00" d="2026-12-10T14:05:30.25Z"
                   e="yesterday" f="2026-13-01" g="2100-01-01T00:00:00Z"/>)");
    // The value for "b" is 20797 days * 86400 + 50730 seconds. "c" is the same instant an hour
    // ahead of UTC, and the fraction in "d" is dropped. Unreadable text and month 13 give 0 yet
    // count as present, and a date past the 32-bit range stops at INT32_MAX.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"a", 0}, {"b", 1796911530}, {"c", 1796911530}, {"d", 1796911530}, {"e", 0}, {"f", 0}, {"g", INT32_MAX}};
    for (const auto& [name, expected] : cases) {
        std::int16_t present = 0;
        EXPECT_EQ(xmlGetAttrDate(d.root(), nullptr, name, &present), expected) << name;
        EXPECT_EQ(present, 1);
    }
}

TEST(XmlAttributes, NamesAreExactAndPrefixesNameNamespaces) {
    XmlDocument d(R"(<w:p xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"
                      xmlns:ns9="http://schemas.openxmlformats.org/wordprocessingml/2006/main"
                      xmlns:q="urn:unknown" w:Val="1" ns9:val="7" q:tag="x"/>)");
    std::int16_t present = 0;
    // w:Val comes first in the element but differs in case, so the match is ns9:val, whose prefix
    // is bound to the same URI.
    EXPECT_EQ(xmlGetAttrInt(d.root(), "w", "val", &present), 7);  // the namespace counts, not its spelling
    EXPECT_EQ(present, 1);
    EXPECT_EQ(xmlGetAttrInt(d.root(), "r", "val", &present), 0);
    EXPECT_EQ(present, 0);
    // A namespace we do not know is found by no prefix, not even the one it is written with; only a
    // search of any namespace finds its attribute.
    EXPECT_EQ(xmlGetAttrString(d.root(), "q", "tag", &present), nullptr);
    EXPECT_EQ(present, 0);
    // The element has a tag attribute, but in another namespace than the one "w" stands for.
    EXPECT_EQ(xmlGetAttrString(d.root(), "w", "tag", &present), nullptr);
    EXPECT_STREQ(xmlGetAttrString(d.root(), nullptr, "tag", &present), "x");
}

TEST(XmlAttributes, TheFirstPresentOfSeveralNames) {
    XmlDocument d(R"(<e b="off" c="12" d="9" s="text"/>)");
    std::int16_t present = -1;
    // The order of the list decides: "a" is missing and "c" comes before "d", so the result is 12.
    EXPECT_EQ(xmlGetFirstAttrInt(d.root(), &present, {"a", "c", "d"}), 12);
    EXPECT_EQ(present, 1);
    // Presence ends the search, not a true value: "b" is there and off, so "c" is not consulted.
    EXPECT_EQ(xmlGetFirstAttrBool(d.root(), &present, {"b", "c"}), 0);
    EXPECT_EQ(present, 1);
    EXPECT_STREQ(xmlGetFirstAttrString(d.root(), &present, {"x", "s"}), "text");
    EXPECT_EQ(xmlGetFirstAttrString(d.root(), &present, {"x", "y"}), nullptr);
    EXPECT_EQ(present, 0);
    present = -1;
    EXPECT_EQ(xmlGetFirstAttrInt(d.root(), &present, {}), 0);
    // With no names to try, the flag is not written at all, so a caller must set it beforehand.
    EXPECT_EQ(present, -1);
}

TEST(XmlText, OneBytePerCharacterOrNull) {
    XmlDocument d("<r><t>\xC3\xA9</t><t/><t>a<b>b\xE2\x82\xAC</b>c</t><t> -42 px</t><t>17</t></r>");
    xmlNode* t = d.root()->children;
    char* text = xmlGetText(t);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "\xE9");
    // The text is a fresh allocation that the caller releases with freeMemory.
    freeMemory(text);
    // An element without text gives null rather than an empty string.
    EXPECT_EQ(xmlGetText(t->next), nullptr);
    text = xmlGetText(t->next->next);
    EXPECT_STREQ(text, "ab?c");  // descendants' text, a character above 255 as '?'
    freeMemory(text);
    EXPECT_EQ(xmlGetTextInt(t->next->next->next), 0);  // no blank before the number
    EXPECT_EQ(xmlGetTextInt(t->next->next->next->next), 17);
    EXPECT_EQ(xmlGetText(nullptr), nullptr);
}

TEST(XmlToggles, ValReadsAsOnWhenAbsent) {
    XmlDocument d(R"(<r><b/><b val="0"/><b val="true"/></r>)");
    xmlNode* b = d.root()->children;
    const std::int16_t expected[] = {1, 0, 1};
    // The bits of 0xF0 lie outside the mask 0x3 and must survive. The flags carry over between
    // rounds, so they go to 0xF3, back to 0xF0 and to 0xF3 again, which tests clearing as well as
    // setting.
    std::uint32_t flags = 0xF0;
    for (std::int16_t on : expected) {
        EXPECT_EQ(xmlGetToggle(b), on);
        xmlSetFlagFromVal(b, &flags, 0x3);
        EXPECT_EQ(flags, on ? 0xF3u : 0xF0u);
        b = b->next;
    }
}

TEST(XmlUniqueTag, DrawnOnceAndKeptOnTheElement) {
    // A fixed seed makes the drawn tag the same on each run.
    seedSharedRandomForTesting(1802, 9373);
    XmlDocument d(R"(<r><a/><b AutoUniqueTag="5"/></r>)");
    xmlNode* a = d.root()->children;
    const std::int32_t first = xmlGetUniqueTag(a);
    EXPECT_GE(first, 32767);
    // The second call must return the stored tag instead of drawing another.
    EXPECT_EQ(xmlGetUniqueTag(a), first);
    EXPECT_EQ(xmlGivenTag(a), first) << "the element keeps it";
    EXPECT_EQ(a->properties, nullptr) << "without an attribute";
    // A tag written in the document is returned as it is, even below the 32767 that drawn tags
    // start from.
    EXPECT_EQ(xmlGetUniqueTag(a->next), 5);
    EXPECT_EQ(xmlGivenTag(a->next), 0) << "a tag the document carries is its own";
}

struct IntegerCase {
    const char* text;
    std::int16_t hexadecimal;
    std::int32_t expected;
};

TEST(ParseInteger, DigitsUpToTheFirstNonDigit) {
    // The same "1f" is 31 in hexadecimal and 1 in decimal, where f ends the number. A leading plus
    // is not accepted, so "+5" has no digits to read and gives 0.
    const IntegerCase cases[] = {
        {"-12x", 0, -12}, {"1f", 1, 31}, {"1F", 1, 31}, {"1g", 1, 1}, {"1f", 0, 1}, {"", 0, 0}, {"1:2", 0, 1}, {"+5", 0, 0}, {"-", 0, 0}, {"FF", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInteger(c.text, static_cast<std::int32_t>(std::strlen(c.text)), c.hexadecimal), c.expected) << c.text;
    }
    // The length bounds the reading: two characters of "12345" give 12.
    EXPECT_EQ(parseInteger("12345", 2, 0), 12);
    EXPECT_EQ(parseInteger(nullptr, 3, 0), 0);
}

// Numbers are read in 64 bits and checked before they are narrowed: a number outside the 32-bit range has
// no value (its attribute counts as absent), where 32-bit accumulation read "4294967297" as 1.
TEST(ParseInteger, NumbersOutsideThe32BitRangeHaveNoValue) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"2147483647", INT32_MAX},  {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt}, {"4294967297", std::nullopt}, {"99999999999999999999999", std::nullopt},
    };
    for (const auto& [digits, expected] : cases) {
        const auto length = static_cast<std::int32_t>(std::strlen(digits));
        EXPECT_EQ(parseCheckedInteger(digits, length, 0), expected) << digits;
        // parseInteger turns a missing value into 0, so a caller that must tell overflow from a
        // real 0 needs parseCheckedInteger.
        EXPECT_EQ(parseInteger(digits, length, 0), expected.value_or(0)) << digits;
    }
    EXPECT_EQ(parseCheckedInteger("7FFFFFFF", 8, 1), INT32_MAX);
    // Nine hexadecimal digits here make 2^32 + 1, which would be 1 if cut to 32 bits.
    EXPECT_EQ(parseCheckedInteger("100000001", 9, 1), std::nullopt);

    XmlDocument d(R"(<e big="4294967297" small="-12"/>)");
    std::int16_t present = -1;
    EXPECT_EQ(xmlGetAttrInt(d.root(), nullptr, "big", &present), 0);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(xmlGetAttrInt(d.root(), nullptr, "small", &present), -12);
    EXPECT_EQ(present, 1);
}

// Switches the calling thread to a locale that writes a decimal comma, for one scope; unavailable when
// the machine has none of them installed.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8", "de_DE", "fr_FR"}) {
            // Only the numeric category is taken from the named locale; with a null base the
            // others come from the "C" locale.
            comma = newlocale(LC_NUMERIC_MASK, name, nullptr);
            if (comma != nullptr) break;
        }
        // uselocale switches this thread alone and returns the locale it had, which the destructor
        // needs.
        if (comma != nullptr) previous = uselocale(comma);
    }
    ~CommaDecimalLocale() {
        if (comma == nullptr) return;
        // The previous locale goes back first, because a locale must not be freed while a thread
        // still uses it.
        uselocale(previous);
        freelocale(comma);
    }
    // A copy would restore and free the same locale a second time.
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;
    bool available() const { return comma != nullptr; }

private:
    locale_t comma = nullptr;
    locale_t previous = nullptr;
};

TEST(ParseDouble, ReadsTheSameInEveryLocale) {
    // "3,5" must give 3 under both locales; a locale-aware parser would read 3.5 under a decimal
    // comma and would stop "2.5e3" at 2. Unlike parseInteger, this parser takes a leading blank
    // and a plus.
    const std::pair<const char*, double> cases[] = {
        {"2.5e3", 2500.0}, {"-0.125", -0.125}, {" +1.5", 1.5}, {"3,5", 3.0}, {"x", 0.0}, {"", 0.0}, {"+-1", 0.0},
    };
    const auto check = [&cases] {
        for (const auto& [text, expected] : cases) EXPECT_EQ(parseDouble(text), expected) << text;
        XmlDocument d(R"(<e x="0.75"/>)");
        std::int16_t present = 0;
        EXPECT_EQ(xmlGetAttrDouble(d.root(), nullptr, "x", &present), 0.75);
    };
    // The first run is under the locale the test started with, so these results count even where
    // the comma locale is missing and the rest is skipped.
    check();
    CommaDecimalLocale comma;
    if (!comma.available()) {
        GTEST_SKIP() << "no locale with a decimal comma is installed (de_DE or fr_FR; scripts/install-deps.sh "
                        "generates de_DE.UTF-8)";
    }
    // Proves the switch took effect; without a comma in force the second run would merely repeat
    // the first.
    ASSERT_STREQ(localeconv()->decimal_point, ",");
    check();
}

}  // namespace
