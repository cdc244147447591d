/*
 * Reads typed values out of libxml2 tree nodes: an attribute is found by name and optional
 * namespace, its text is borrowed from the tree or assembled by the library, and a parser turns it
 * into a flag, number, date or string. The typed attribute getters share that path, and the
 * first-of-several getters run them name by name until one reports its attribute present. Node
 * text is instead collected from the whole subtree and then narrowed to one byte per character or
 * parsed as an integer. Element tags live either in an attribute the document wrote or in the
 * node's application pointer, and the written one wins.
 */
#include "package/xml/XmlNodeHelpers.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "foundation/CRandom.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/NameCompare.h"
#include "package/xml/XmlNamespaces.h"

namespace {

// The longest value the shared buffer takes, not counting its terminator.
constexpr std::size_t kSharedTextCapacity = 2048;

const char* text(const xmlChar* value) {
    return reinterpret_cast<const char*>(value);
}

// Frees the library text on every path out.
class LibraryText {
public:
    explicit LibraryText(xmlChar* owned) : value(owned) {}
    ~LibraryText() { xmlFree(value); }
    // A copy would free the same library text twice.
    LibraryText(const LibraryText&) = delete;
    LibraryText& operator=(const LibraryText&) = delete;
    const char* get() const { return text(value); }

private:
    xmlChar* value;
};

// The attribute of the element with that name (and namespace, when a prefix is given), or null.
const xmlAttr* findAttribute(const xmlNode* element, const char* prefix, const char* name) {
    // Only element nodes have a property list, so the type is checked before properties is read.
    // Null elements end here too, which lets the getters pass theirs on unchecked.
    if (!element || element->type != XML_ELEMENT_NODE || !name) return nullptr;
    for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
        // The library keeps the local name apart from the prefix, so "val" is compared here even
        // where the document writes w:val.
        if (!attribute->name || std::strcmp(text(attribute->name), name) != 0) continue;
        // Without a prefix the first attribute of that local name wins, whatever its namespace.
        if (prefix && !namespaceMatchesPrefix(attribute->ns, prefix)) continue;
        return attribute;
    }
    return nullptr;
}

// An attribute's value as the library's xmlNodeListGetString puts it together, read where it lies when the
// value is the one text node nearly every attribute has: the getters below read every property of every
// run, and a copy of each value was a tenth of a long document's allocations.
class AttributeText {
public:
    AttributeText(const xmlNode* element, const char* prefix, const char* name, std::int16_t* present) {
        const xmlAttr* attribute = findAttribute(element, prefix, name);
        if (attribute != nullptr) {
            // The pointer leads into the tree itself, so it holds only while the attribute's text
            // is left unchanged, and it must not be freed.
            value = soleTextOf(attribute->children);
            if (value == nullptr) {
                // Several nodes, such as text around an entity reference, have to be joined. The
                // last argument asks for entities to be substituted, and the new text is kept in
                // owned for the destructor.
                owned = xmlNodeListGetString(element->doc, attribute->children, 1);
                value = text(owned);
            }
        }
        // Presence is settled here, before any parsing. A getter that rejects the value afterwards
        // has to reset the flag itself, as the string and integer getters do.
        if (present) *present = value ? 1 : 0;
    }
    ~AttributeText() { xmlFree(owned); }
    AttributeText(const AttributeText&) = delete;
    AttributeText& operator=(const AttributeText&) = delete;
    const char* get() const { return value; }

private:
    const char* value = nullptr;
    xmlChar* owned = nullptr;
};

// Reads exactly count digits and leaves p after them. A terminator is not a digit, so a text that
// ends early fails without being read past its end.
bool readDigits(const char*& p, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
    }
    return true;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the end of the counted year.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Days since 1 March: March gives (0 + 2) / 5 = 0 and April (153 + 2) / 5 = 31, to which day -
    // 1 is added.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days. For 1970-01-01 the counted year is 1969, so the era is
    // 4 and the day of the era 135080; 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// Takes a date alone or with a time, whose seconds, fraction and zone may each be missing. seconds
// is written only on success.
bool parseDate(const char* p, std::int64_t& seconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The checks must stay in this order: each moves p on, and the first failure stops the rest
    // from reading further.
    if (!readDigits(p, 4, year) || *p++ != '-' || !readDigits(p, 2, month) || *p++ != '-' || !readDigits(p, 2, day)) return false;
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    std::int64_t offset = 0;
    if (*p == 'T') {
        ++p;
        if (!readDigits(p, 2, hour) || *p++ != ':' || !readDigits(p, 2, minute)) return false;
        if (*p == ':') {
            ++p;
            if (!readDigits(p, 2, second)) return false;
            if (*p == '.') {
                ++p;
                while (*p >= '0' && *p <= '9') ++p;
            }
        }
        // Second 60 is let through for leap seconds and counts as the first second of the next
        // minute.
        if (hour > 23 || minute > 59 || second > 60) return false;
        if (*p == 'Z') {
            ++p;
        } else if (*p == '+' || *p == '-') {
            const int sign = *p++ == '-' ? -1 : 1;
            int zoneHours = 0, zoneMinutes = 0;
            if (!readDigits(p, 2, zoneHours) || *p++ != ':' || !readDigits(p, 2, zoneMinutes)) return false;
            // The offset is subtracted below to reach UTC: 14:05:00+02:00 has an offset of 7200
            // and becomes 12:05:00. A time without a zone is taken as UTC.
            offset = sign * (zoneHours * 3600 + zoneMinutes * 60);
        }
    }
    // Anything left over, such as a space after the date, makes the whole value no date.
    if (*p != '\0') return false;
    seconds = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
              minute * 60 + second - offset;
    return true;
}

}  // namespace

const char* soleTextOf(const xmlNode* list) {
    if (list == nullptr || list->next != nullptr || list->content == nullptr) return nullptr;
    if (list->type != XML_TEXT_NODE && list->type != XML_CDATA_SECTION_NODE) return nullptr;
    return text(list->content);
}

xmlChar* xmlGetAttr(const xmlNode* element, const char* name) {
    return xmlGetAttrNs(element, nullptr, name);
}

xmlChar* xmlGetAttrNs(const xmlNode* element, const char* prefix, const char* name) {
    const xmlAttr* attribute = findAttribute(element, prefix, name);
    return attribute != nullptr ? xmlNodeListGetString(element->doc, attribute->children, 1) : nullptr;
}

std::int16_t xmlGetAttrBool(const xmlNode* element, const char* prefix, const char* name, std::int16_t* present) {
    AttributeText value(element, prefix, name, present);
    // Only a missing value stops here. One that matches none of the words below also answers 0,
    // but with present left at 1.
    if (!value.get()) return 0;
    for (const char* yes : {"true", "t", "on", "1", "yes"}) {
        if (compareNames(value.get(), yes) == 0) return 1;
    }
    return 0;
}

const char* xmlGetAttrString(const xmlNode* element, const char* prefix, const char* name, std::int16_t* present) {
    static char shared[kSharedTextCapacity + 1];
    AttributeText value(element, prefix, name, present);
    if (!value.get()) return nullptr;
    const std::size_t length = std::strlen(value.get());
    if (length > kSharedTextCapacity) {
        if (present) *present = 0;
        return nullptr;
    }
    // The extra byte copies the terminator. Callers must use or copy the result before the next
    // string getter call, including one through xmlGetFirstAttrString.
    std::memcpy(shared, value.get(), length + 1);
    return shared;
}

std::int32_t xmlGetAttrInt(const xmlNode* element, const char* prefix, const char* name, std::int16_t* present) {
    AttributeText value(element, prefix, name, present);
    if (!value.get()) return 0;
    const std::size_t length = std::strlen(value.get());
    const std::optional<std::int32_t> number =
        parseCheckedInteger(value.get(), length > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(length), 0);
    if (!number) {
        if (present) *present = 0;
        return 0;
    }
    return *number;
}

double xmlGetAttrDouble(const xmlNode* element, const char* prefix, const char* name, std::int16_t* present) {
    AttributeText value(element, prefix, name, present);
    return value.get() ? parseDouble(value.get()) : 0.0;
}

std::int32_t xmlGetAttrDate(const xmlNode* element, const char* prefix, const char* name, std::int16_t* present) {
    AttributeText value(element, prefix, name, present);
    std::int64_t seconds = 0;
    if (!value.get() || !parseDate(value.get(), seconds)) return 0;
    // Dates past 2038-01-19T03:14:07 UTC do not fit in 32 bits and are held at the limit rather
    // than wrapped.
    if (seconds > INT32_MAX) return INT32_MAX;
    if (seconds < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(seconds);
}

namespace {

// Runs one getter over the names in order until one finds its attribute.
template <typename Answer, typename Getter>
Answer firstPresent(std::int16_t* present, std::initializer_list<const char*> names, Answer none, Getter getter) {
    Answer answer = none;
    for (const char* name : names) {
        std::int16_t found = 0;
        answer = getter(name, &found);
        if (present) *present = found;
        // A value its getter counts as absent, such as an integer out of range, does not end the
        // search: the next name is tried.
        if (found) return answer;
    }
    return answer;
}


}  // namespace

std::int16_t xmlGetFirstAttrBool(const xmlNode* element, std::int16_t* present, std::initializer_list<const char*> names) {
    return firstPresent<std::int16_t>(present, names, 0, [element](const char* name, std::int16_t* found) {
        return xmlGetAttrBool(element, nullptr, name, found);
    });
}

const char* xmlGetFirstAttrString(const xmlNode* element, std::int16_t* present, std::initializer_list<const char*> names) {
    return firstPresent<const char*>(present, names, nullptr, [element](const char* name, std::int16_t* found) {
        return xmlGetAttrString(element, nullptr, name, found);
    });
}

std::int32_t xmlGetFirstAttrInt(const xmlNode* element, std::int16_t* present, std::initializer_list<const char*> names) {
    return firstPresent<std::int32_t>(present, names, 0, [element](const char* name, std::int16_t* found) {
        return xmlGetAttrInt(element, nullptr, name, found);
    });
}

char* xmlGetText(const xmlNode* node) {
    if (!node) return nullptr;
    LibraryText content(xmlNodeGetContent(node));
    if (!content.get()) return nullptr;
    const std::size_t length = std::strlen(content.get());
    // The upper bound keeps length + 2 within the allocator's 32-bit size.
    if (length == 0 || length > INT32_MAX - 2) return nullptr;
    // Each character takes at least one byte of UTF-8 and becomes one byte, so the result is never
    // longer than the input. Even an output that filled its allowance of length + 1 would leave a
    // byte for the terminator.
    auto* block = static_cast<char*>(allocMemory(static_cast<std::int32_t>(length) + 2));
    if (!block) return nullptr;
    std::int32_t outputSize = static_cast<std::int32_t>(length) + 1;
    std::int32_t inputSize = static_cast<std::int32_t>(length);
    utf8ToLatin1(reinterpret_cast<std::uint8_t*>(block), &outputSize,
                 reinterpret_cast<const std::uint8_t*>(content.get()), &inputSize);
    if (outputSize <= 0) {
        freeMemory(block);
        return nullptr;
    }
    block[outputSize] = '\0';
    return block;
}

std::int32_t xmlGetTextInt(const xmlNode* node) {
    if (!node) return 0;
    LibraryText content(xmlNodeGetContent(node));
    if (!content.get()) return 0;
    const std::size_t length = std::strlen(content.get());
    // Nothing is skipped before the number, so text that starts with white space gives 0, as does
    // a number out of range.
    return parseInteger(content.get(), length > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(length), 0);
}

std::int32_t xmlGetUniqueTag(xmlNode* element) {
    // A number the document wrote comes first, even 0. One outside the 32-bit range counts as not
    // written, and the element then gets a tag of its own.
    if (const std::optional<std::int32_t> written = xmlWrittenUniqueTag(element)) return *written;
    if (!element || element->type != XML_ELEMENT_NODE) return 0;
    if (const std::int32_t given = xmlGivenTag(element); given != 0) return given;
    // The range starts above 0 because xmlGivenTag uses 0 for no tag.
    const std::int32_t drawn = randomInRange(32767, INT32_MAX);
    xmlGiveTag(element, drawn);
    return drawn;
}

std::optional<std::int32_t> xmlWrittenUniqueTag(const xmlNode* element) {
    std::int16_t present = 0;
    const std::int32_t tag = xmlGetAttrInt(element, nullptr, kUniqueTagName, &present);
    if (!present) return std::nullopt;
    return tag;
}

void xmlFreeElement(xmlNode* element) {
    if (element == nullptr) return;
    // xmlFreeNode does not detach the node, so without this step the parent and siblings would
    // keep pointers to freed memory.
    xmlUnlinkNode(element);
    xmlFreeNode(element);
}

std::int32_t xmlGivenTag(const xmlNode* element) {
    if (element == nullptr || element->type != XML_ELEMENT_NODE) return 0;
    // The pointer holds the number itself and not an address, so it must never be followed or
    // freed.
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(element->_private));
}

void xmlGiveTag(xmlNode* element, std::int32_t tag) {
    // Trees the program parses leave the pointer to the application; the storage's own elements, which
    // use it for their attributes, are never given a tag.
    if (element != nullptr && element->type == XML_ELEMENT_NODE)
        element->_private = reinterpret_cast<void*>(static_cast<std::intptr_t>(tag));
}

std::int16_t xmlGetToggle(const xmlNode* element) {
    std::int16_t present = 0;
    const std::int16_t value = xmlGetAttrBool(element, nullptr, "val", &present);
    // A bare element switches its property on; a val that is present but not a yes word switches
    // it off.
    return present ? value : 1;
}

void xmlSetFlagFromVal(const xmlNode* element, std::uint32_t* flags, std::uint32_t mask) {
    if (!flags) return;
    // A null element counts as one without val, so it sets the bits.
    if (xmlGetToggle(element) == 1) *flags |= mask;
    else *flags &= ~mask;
}

std::optional<std::int32_t> parseCheckedInteger(const char* digits, std::int32_t length, std::int16_t hexadecimal) {
    // Nothing to read counts as 0 and not as out of range, so xmlGetAttrInt leaves such a value
    // present.
    if (!digits || length <= 0) return 0;
    const std::int64_t radix = hexadecimal == 1 ? 16 : 10;
    std::int32_t i = 0;
    const bool negative = digits[0] == '-';
    if (negative) ++i;
    // 64 bits hold every 32-bit value and one more digit, so the range check comes before any overflow.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    std::int64_t value = 0;
    for (; i < length; ++i) {
        const char c = digits[i];
        std::int64_t digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        // Documents write hexadecimal colours in either case ("4f81bd" as often as "4F81BD").
        else if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else break;
        value = value * radix + digit;
        // Checked after every digit, so value never grows far past 32 bits. "2147483648" exceeds
        // the positive limit at its last digit and gives no value, while "-2147483648" just fits.
        // "12px" stops at the p and gives 12.
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t parseInteger(const char* digits, std::int32_t length, std::int16_t hexadecimal) {
    return parseCheckedInteger(digits, length, hexadecimal).value_or(0);
}

double parseDouble(const char* text) {
    if (!text) return 0.0;
    // Leading white space and a plus sign are allowed, as the C library's reading allows them; the
    // number itself is read without the process's locale, which a window toolkit may have changed.
    const char* start = text;
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r') ++start;
    // from_chars accepts no plus sign, so it is skipped here. In "+-5" it is left in place, which
    // makes the reading fail and answer 0.
    if (*start == '+' && start[1] != '-') ++start;
    double value = 0.0;
    const char* end = start + std::strlen(start);
    const std::from_chars_result read = std::from_chars(start, end, value);
    // Text after the number is ignored, so "2.5pt" gives 2.5. A number too large for a double is
    // an error and gives 0.
    return read.ec == std::errc() ? value : 0.0;
}
