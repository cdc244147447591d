#include "model/storage/StorageValues.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <tuple>
#include <type_traits>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/UrlCodec.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/ByteWords.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/PascalText.h"
#include "model/records/ChangeMask.h"

namespace {

// A letter given an argument that does not suit it.
[[noreturn]] void wrongArgument(int line) {
    throwFail(result::kNullObject, line, unit::kStorage);
}

struct RecordForm {
    char letter;
    StorageKind kind;
    const char* keys;  // one key letter per sub-value, in the record's order
    std::uint32_t size;  // the record's size, which a field-table member of the letter must have
};

constexpr RecordForm kRecordForms[] = {
    {'B', StorageKind::kBorder, "strgbp", sizeof(BorderSpec)},
    {'C', StorageKind::kColor, "rgb", sizeof(RGBColor)},
    {'H', StorageKind::kHeight, "hv", sizeof(HeightSpec)},
    {'O', StorageKind::kLongPoint, "vh", sizeof(LongPoint)},
    {'P', StorageKind::kShortPoint, "vh", sizeof(ShortPoint)},
    {'Q', StorageKind::kLongRect, "tlbr", sizeof(LongRect)},
    {'R', StorageKind::kShortRect, "tlbr", sizeof(ShortRect)},
    {'S', StorageKind::kShading, "trgbshc", sizeof(ShadingSpec)},
    {'V', StorageKind::kRevision, "itad", sizeof(RevisionMark)},
    {'W', StorageKind::kWidth, "tw", sizeof(WidthSpec)},
    {'t', StorageKind::kFontFace, "ar", sizeof(FontFaceSpec)},
};

// The place in kRecordForms of each ASCII letter's form, -1 for a letter that names no record: every
// attribute asks whether its letter is a record's, and most are not.
constexpr std::array<std::int8_t, 128> kRecordFormPlaces = [] {
    std::array<std::int8_t, 128> places{};
    places.fill(-1);
    for (std::size_t i = 0; i < std::size(kRecordForms); ++i)
        places[static_cast<unsigned char>(kRecordForms[i].letter)] = static_cast<std::int8_t>(i);
    return places;
}();

const RecordForm* recordForm(char letter) {
    const auto code = static_cast<unsigned char>(letter);
    if (code >= kRecordFormPlaces.size() || kRecordFormPlaces[code] < 0) return nullptr;
    return &kRecordForms[kRecordFormPlaces[code]];
}

// The sub-values of each value record in the order of their key letters (kRecordForms), one list per
// record, which the writer and the reader both walk. A colour member stands for its three channels.
template <typename Record>
struct SubValueList;

#define VDK_SUB_VALUES(Record, ...)                                                   \
    template <>                                                                       \
    struct SubValueList<Record> {                                                     \
        using R = Record;                                                             \
        static constexpr auto members() { return std::tuple{__VA_ARGS__}; }           \
    }

VDK_SUB_VALUES(BorderSpec, &R::borderSize, &R::borderType, &R::borderTint, &R::borderSpace);
VDK_SUB_VALUES(RGBColor, &R::red, &R::green, &R::blue);
VDK_SUB_VALUES(HeightSpec, &R::h, &R::v);
VDK_SUB_VALUES(LongPoint, &R::v, &R::h);
VDK_SUB_VALUES(ShortPoint, &R::v, &R::h);
VDK_SUB_VALUES(LongRect, &R::top, &R::left, &R::bottom, &R::right);
VDK_SUB_VALUES(ShortRect, &R::top, &R::left, &R::bottom, &R::right);
VDK_SUB_VALUES(ShadingSpec, &R::patternType, &R::patternTint, &R::patternFill);
VDK_SUB_VALUES(RevisionMark, &R::id, &R::type, &R::author, &R::date);
VDK_SUB_VALUES(WidthSpec, &R::type, &R::w);
VDK_SUB_VALUES(FontFaceSpec, &R::a, &R::r);

#undef VDK_SUB_VALUES

// Calls visit with each integer member of the record (const or not, as the record is), in key order.
template <typename Record, typename Visit>
void forEachSubValue(Record& record, Visit&& visit) {
    std::apply(
        [&](auto... members) {
            const auto one = [&](auto& member) {
                if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(member)>>) visit(member);
                else forEachSubValue(member, visit);
            };
            (one(record.*members), ...);
        },
        SubValueList<std::remove_const_t<Record>>::members());
}

using ValueRecordTypes = std::tuple<BorderSpec, RGBColor, HeightSpec, LongPoint, ShortPoint, LongRect, ShortRect,
                                    ShadingSpec, RevisionMark, WidthSpec, FontFaceSpec>;

// Calls visit with a null pointer of the value record type of the kind; CFail 22 for a kind that is no
// record.
template <typename Visit>
void visitRecordType(StorageKind kind, Visit&& visit) {
    bool found = false;
    [&]<typename... Record>(std::tuple<Record...>*) {
        const auto tryOne = [&]<typename One>(One*) {
            if (found || storagevalues::recordKind<One>() != kind) return;
            found = true;
            visit(static_cast<One*>(nullptr));
        };
        (tryOne(static_cast<Record*>(nullptr)), ...);
    }(static_cast<ValueRecordTypes*>(nullptr));
    if (!found) wrongArgument(__LINE__);
}

bool isScalarLetter(char letter) {
    return letter == 'b' || letter == 'd' || letter == 'h' || letter == 'l' || letter == 'u' || letter == 'v';
}

std::int16_t radixOf(char letter) {
    switch (letter) {
    case 'b':
        return 2;
    case 'h':
        return 16;
    default:
        return 10;
    }
}

// Writes the decimal digits (and sign) of a number at `at`, which has room for 21 characters; answers
// where they end. The standard conversion writes the same digits as the general one at a fraction of
// its cost, and nearly every stored number is decimal.
char* writeDecimal(char* at, std::int64_t value, bool asUnsigned) {
    // Flags and small codes, a good share of a record's keys, are one digit.
    if (value >= 0 && value < 10) {
        *at = static_cast<char>('0' + value);
        return at + 1;
    }
    char* const end = at + 21;
    return asUnsigned ? std::to_chars(at, end, static_cast<std::uint64_t>(value)).ptr : std::to_chars(at, end, value).ptr;
}

// ---- writing ----

bool isInteger(const StorageSource& source) {
    return source.kind == StorageKind::kInt64 || source.kind == StorageKind::kUInt64;
}

// The integer of a source, checked against the range that a letter takes.
std::int64_t integerInRange(const StorageSource& source, std::int64_t lowest, std::int64_t highest) {
    if (!isInteger(source)) wrongArgument(__LINE__);
    const bool beyondSigned = source.kind == StorageKind::kUInt64 && source.number < 0;
    if (beyondSigned || source.number < lowest || source.number > highest) wrongArgument(__LINE__);
    return source.number;
}

std::string encodeText(char letter, const StorageSource& source) {
    if (letter == 'p') {
        if (source.kind != StorageKind::kPascal || source.at == nullptr) wrongArgument(__LINE__);
        char text[kPascalTextSize];
        return encodeStoredText(pascalToText(text, static_cast<const std::uint8_t*>(source.at)));
    }
    if (source.kind != StorageKind::kText) wrongArgument(__LINE__);
    const auto* text = static_cast<const char*>(source.at);
    if (text == nullptr) {
        if (letter != 'r') wrongArgument(__LINE__);
        return encodeStoredText(std::string_view(kStorageNullMarker, 3));
    }
    const std::size_t length =
        source.capacity < 0 ? std::strlen(text) : strnlen(text, static_cast<std::size_t>(source.capacity));
    return encodeStoredText(std::string_view(text, length));
}

// ---- reading ----

template <typename T>
void store(void* target, T value) {
    std::memcpy(target, &value, sizeof value);
}

// b, h and u hold a 32-bit pattern that the writer widened with its sign: a number up to 2^32 - 1 is
// the pattern itself, a widened negative pattern gives its low 32 bits, anything between is clamped.
std::uint32_t patternOf(std::uint64_t magnitude) {
    if (magnitude <= UINT32_MAX || magnitude >= 0xFFFFFFFF80000000u) return static_cast<std::uint32_t>(magnitude);
    return UINT32_MAX;
}

// The number at the start of a stored text as textToNumber reads it: a leading '-' sets the sign, then
// the digits of the radix are taken up to the first other character. Decimal numbers, nearly every one
// stored, are read here without its general digit test; only a 20th digit, which may pass 64 bits, is
// left to it.
std::uint64_t readMagnitude(const char* text, std::int16_t radix, std::int16_t& sign) {
    if (radix != 10) return textToNumber(text, radix, '0', &sign);
    sign = 1;
    const char* at = text;
    if (*at == '-') {
        sign = -1;
        ++at;
    }
    constexpr int kDigitsWithin64Bits = 19;
    std::uint64_t value = 0;
    for (int count = 0; count < kDigitsWithin64Bits; ++count, ++at) {
        const unsigned digit = static_cast<unsigned char>(*at) - unsigned{'0'};
        if (digit > 9) return value;
        value = value * 10 + digit;
    }
    if (static_cast<unsigned>(static_cast<unsigned char>(*at) - unsigned{'0'}) > 9) return value;
    return textToNumber(text, radix, '0', &sign);
}

// The number is read up to the first character that is no digit, the text's end at the latest.
void decodeScalarText(char letter, const char* text, const StorageTarget& target) {
    std::int16_t sign = 1;
    const std::uint64_t magnitude = readMagnitude(text, radixOf(letter), sign);
    switch (letter) {
    case 'd':
        if (target.kind != StorageKind::kInt16) wrongArgument(__LINE__);
        store(target.at, clampNumber<std::int16_t>(applyNumberSign(magnitude, sign)));
        return;
    case 'l':
        if (target.kind != StorageKind::kInt32) wrongArgument(__LINE__);
        store(target.at, clampNumber<std::int32_t>(applyNumberSign(magnitude, sign)));
        return;
    case 'v':
        if (target.kind == StorageKind::kChangeMask) {
            setChangeMaskNumber(*static_cast<std::uint8_t(*)[8]>(target.at), magnitude);
        } else if (target.kind == StorageKind::kInt64 || target.kind == StorageKind::kUInt64) {
            store(target.at, magnitude);
        } else {
            wrongArgument(__LINE__);
        }
        return;
    default:
        if (target.kind != StorageKind::kInt32 && target.kind != StorageKind::kUInt32) wrongArgument(__LINE__);
        store(target.at, patternOf(magnitude));
        return;
    }
}

void decodeScalar(char letter, std::string_view stored, const StorageTarget& target) {
    const std::string text(stored);
    decodeScalarText(letter, text.c_str(), target);
}

void decodeHeapText(const std::string& text, char** variable) {
    if (text == std::string_view(kStorageNullMarker, 3)) {
        freeMemory(*variable);
        return;
    }
    if (text.size() >= static_cast<std::size_t>(INT32_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    const auto needed = static_cast<std::int32_t>(text.size() + 1);
    if (*variable == nullptr) {
        *variable = static_cast<char*>(allocMemory(needed));
        throwIfNull(*variable, __LINE__, unit::kStorage);
    } else if (memorySize(*variable) < needed) {
        // The variable's buffer is too small for the text: grow it rather than write past it.
        char* grown = static_cast<char*>(resizeMemory(*variable, needed));
        throwIfNull(grown, __LINE__, unit::kStorage);
        *variable = grown;
    }
    std::memcpy(*variable, text.data(), text.size());
    (*variable)[text.size()] = '\0';
}

void decodeText(char letter, std::string_view stored, const StorageTarget& target) {
    const std::string text = decodeStoredText(stored);
    switch (letter) {
    case 's': {
        if (target.kind != StorageKind::kText || target.at == nullptr || target.capacity < 1) wrongArgument(__LINE__);
        auto* buffer = static_cast<char*>(target.at);
        const std::size_t length = boundedTextLength(text, static_cast<std::size_t>(target.capacity));
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
        return;
    }
    case 'p':
        if (target.kind != StorageKind::kPascal || target.at == nullptr || target.capacity < kPascalTextSize)
            wrongArgument(__LINE__);
        textToPascal(static_cast<std::uint8_t*>(target.at), text.c_str());
        return;
    default:
        if (target.kind != StorageKind::kHeapText || target.at == nullptr) wrongArgument(__LINE__);
        decodeHeapText(text, static_cast<char**>(target.at));
        return;
    }
}

// The sub-values of a record value, taken by position between its key letters.
class SubValues {
public:
    SubValues(std::string_view stored, const char* keys) : SubValues(std::string(stored).c_str(), keys) {}

    // The tokens are those splitToken cuts at the key letters, read where they lie: the key letters are
    // no digits, so a number read from a token's start ends within the token.
    SubValues(const char* text, const char* keys) {
        const KeyLetters keyLetters(keys);
        const char* at = text;
        for (std::size_t i = 0; i < magnitude.size(); ++i) {
            while (*at != '\0' && keyLetters.holds(*at)) ++at;
            if (*at == '\0') break;
            magnitude[i] = readMagnitude(at, 10, sign[i]);
            while (*at != '\0' && !keyLetters.holds(*at)) ++at;
        }
    }

    // A signed member keeps its sign; an unsigned one (a colour channel) takes the digits alone.
    template <typename T>
    T get(std::size_t i) const {
        if constexpr (std::is_signed_v<T>) {
            return clampNumber<T>(applyNumberSign(magnitude[i], sign[i]));
        } else {
            constexpr auto highest = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
            return static_cast<T>(magnitude[i] > highest ? highest : magnitude[i]);
        }
    }

private:
    // A record's key letters as a set of bytes, each character of a value told in or out at once.
    class KeyLetters {
    public:
        explicit KeyLetters(const char* keys) {
            for (const char* key = keys; *key != '\0'; ++key) {
                const auto code = static_cast<unsigned char>(*key);
                bits[code / 64] |= std::uint64_t{1} << (code % 64);
            }
        }
        bool holds(char character) const {
            const auto code = static_cast<unsigned char>(character);
            return ((bits[code / 64] >> (code % 64)) & 1U) != 0;
        }

    private:
        std::array<std::uint64_t, 4> bits{};
    };

    std::array<std::uint64_t, 8> magnitude{};
    std::array<std::int16_t, 8> sign{1, 1, 1, 1, 1, 1, 1, 1};
};

// Each member of the record takes the sub-value at its place.
template <typename Stored>
void decodeRecord(const RecordForm& form, Stored stored, const StorageTarget& target) {
    if (target.kind != form.kind || target.at == nullptr) wrongArgument(__LINE__);
    const SubValues values(stored, form.keys);
    std::size_t next = 0;
    visitRecordType(form.kind, [&]<typename Record>(Record*) {
        forEachSubValue(*static_cast<Record*>(target.at),
                        [&]<typename Member>(Member& member) { member = values.get<Member>(next++); });
    });
}

}  // namespace

StorageTarget StorageTarget::textBuffer(char* buffer, std::int32_t capacity) {
    return StorageTarget(StorageKind::kText, buffer, capacity);
}

StorageTarget StorageTarget::pascalBuffer(std::uint8_t* buffer, std::int32_t capacity) {
    return StorageTarget(StorageKind::kPascal, buffer, capacity);
}

// A field-table member's letter gives its kind, and its size must be the kind's: a table slip is a
// CFail 22, never a read or write of the wrong bytes. Every key a record writer or reader stores goes
// through here, scalars first as nearly all keys are.
StorageTarget StorageTarget::forMember(char letter, void* member, std::uint32_t size) {
    if (member == nullptr) wrongArgument(__LINE__);
    switch (letter) {
    case 'd':
        if (size != sizeof(std::int16_t)) wrongArgument(__LINE__);
        return StorageTarget(StorageKind::kInt16, member, 0);
    case 'l':
        if (size != sizeof(std::int32_t)) wrongArgument(__LINE__);
        return StorageTarget(StorageKind::kInt32, member, 0);
    case 'u':
    case 'b':
    case 'h':
        if (size != sizeof(std::uint32_t)) wrongArgument(__LINE__);
        return StorageTarget(StorageKind::kUInt32, member, 0);
    case 'v':
        if (size != sizeof(std::uint64_t)) wrongArgument(__LINE__);
        return StorageTarget(StorageKind::kChangeMask, member, 0);
    case 's':
        return StorageTarget(StorageKind::kText, member, static_cast<std::int32_t>(size));
    default: {
        const RecordForm* form = recordForm(letter);
        if (form == nullptr || size != form->size) wrongArgument(__LINE__);
        return StorageTarget(form->kind, member, 0);
    }
    }
}

StorageSource StorageSource::text(const char* text, std::int32_t capacity) {
    StorageSource source;
    source.kind = StorageKind::kText;
    source.at = text;
    source.capacity = capacity;
    return source;
}

StorageSource StorageSource::forMember(char letter, const void* member, std::uint32_t size) {
    if (member == nullptr) wrongArgument(__LINE__);
    StorageSource source;
    source.at = member;
    switch (letter) {
    case 'd': {
        if (size != sizeof(std::int16_t)) wrongArgument(__LINE__);
        std::int16_t value;
        std::memcpy(&value, member, sizeof value);
        source.number = value;
        return source;
    }
    case 'l': {
        if (size != sizeof(std::int32_t)) wrongArgument(__LINE__);
        std::int32_t value;
        std::memcpy(&value, member, sizeof value);
        source.number = value;
        return source;
    }
    case 'u':
    case 'b':
    case 'h': {
        if (size != sizeof(std::uint32_t)) wrongArgument(__LINE__);
        std::uint32_t value;
        std::memcpy(&value, member, sizeof value);
        source.number = value;
        return source;
    }
    case 'v':
        if (size != sizeof(std::uint64_t)) wrongArgument(__LINE__);
        source.kind = StorageKind::kChangeMask;
        return source;
    case 's':
        source.kind = StorageKind::kText;
        source.capacity = static_cast<std::int32_t>(size);
        return source;
    default: {
        const RecordForm* form = recordForm(letter);
        if (form == nullptr || size != form->size) wrongArgument(__LINE__);
        source.kind = form->kind;
        return source;
    }
    }
}

bool isValueLetter(char letter) {
    return isScalarLetter(letter) || letter == 's' || letter == 'r' || letter == 'p' || recordForm(letter) != nullptr;
}

EncodedValue::EncodedValue(char letter, const StorageSource& source) {
    if (isScalarLetter(letter)) {
        encodeScalar(letter, source);
    } else if (letter == 's' || letter == 'r' || letter == 'p') {
        text = encodeText(letter, source);
        data = text.c_str();
        size = text.size();
    } else {
        encodeRecord(letter, source);
    }
}

void EncodedValue::encodeScalar(char letter, const StorageSource& source) {
    char* end = local;
    switch (letter) {
    case 'd':
        end = writeDecimal(local, integerInRange(source, INT16_MIN, INT16_MAX), false);
        break;
    case 'l':
        end = writeDecimal(local, integerInRange(source, INT32_MIN, INT32_MAX), false);
        break;
    case 'v':
        if (source.kind == StorageKind::kChangeMask) {
            const auto* mask = static_cast<const std::uint8_t(*)[8]>(source.at);
            end = writeDecimal(local, static_cast<std::int64_t>(changeMaskNumber(*mask)), true);
        } else {
            if (!isInteger(source)) wrongArgument(__LINE__);
            end = writeDecimal(local, source.number, true);
        }
        break;
    default: {
        // b, h, u: the 32-bit pattern widened with its sign, written as an unsigned 64-bit number.
        const std::int64_t value = integerInRange(source, INT32_MIN, UINT32_MAX);
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        const std::int16_t radix = radixOf(letter);
        if (radix == 10) {
            end = writeDecimal(local, pattern, true);
        } else {
            static_assert(kLocalBytes >= kNumberTextSize, "a number in any radix fits");
            end = local + std::strlen(numberToTextRadix(local, pattern, radix, '0', 1));
        }
        break;
    }
    }
    *end = '\0';
    size = static_cast<std::size_t>(end - local);
}

void EncodedValue::encodeRecord(char letter, const StorageSource& source) {
    const RecordForm* form = recordForm(letter);
    if (form == nullptr) wrongArgument(__LINE__);
    if (source.kind != form->kind || source.at == nullptr) wrongArgument(__LINE__);
    char* end = local;
    const char* keys = form->keys;
    visitRecordType(form->kind, [&]<typename Record>(Record*) {
        forEachSubValue(*static_cast<const Record*>(source.at), [&](auto value) {
            static_assert(sizeof value <= 4, "a sub-value's text fits its share of the room");
            *end++ = *keys++;
            end = writeDecimal(end, value, false);
        });
    });
    *end = '\0';
    size = static_cast<std::size_t>(end - local);
}

// ---- the binary form ----

namespace {

// The members of a value record copied one by one: the binary form holds a record with its padding zero.
template <typename Record>
void copyRecordMembers(const Record& from, Record& to) {
    std::array<std::int64_t, 8> values{};
    std::size_t count = 0;
    forEachSubValue(from, [&](auto value) { values[count++] = static_cast<std::int64_t>(value); });
    count = 0;
    forEachSubValue(to, [&]<typename Member>(Member& member) { member = static_cast<Member>(values[count++]); });
}

template <typename T>
T loadBinary(const unsigned char* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A binary value that reads back as it was: stores it and answers true; false for those that go by way
// of their text.
bool readBinaryInPlace(char letter, const unsigned char* bytes, const StorageTarget& target) {
    switch (letter) {
    case 'd':
        if (target.kind != StorageKind::kInt16) wrongArgument(__LINE__);
        std::memcpy(target.at, bytes, sizeof(std::int16_t));
        return true;
    case 'l':
        if (target.kind != StorageKind::kInt32) wrongArgument(__LINE__);
        std::memcpy(target.at, bytes, sizeof(std::int32_t));
        return true;
    case 'u':
        // A pattern past INT32_MAX is written widened with its sign, in 20 digits, which the reading takes
        // whole (textToNumber) and cuts back to the pattern.
        if (target.kind != StorageKind::kInt32 && target.kind != StorageKind::kUInt32) wrongArgument(__LINE__);
        store(target.at, loadBinary<std::uint32_t>(bytes));
        return true;
    case 'v': {
        // Every 64-bit number reads back whole, its 20th digit too (textToNumber).
        const auto number = loadBinary<std::uint64_t>(bytes);
        if (target.kind == StorageKind::kChangeMask) {
            setChangeMaskNumber(*static_cast<std::uint8_t(*)[8]>(target.at), number);
        } else if (target.kind == StorageKind::kInt64 || target.kind == StorageKind::kUInt64) {
            store(target.at, number);
        } else {
            wrongArgument(__LINE__);
        }
        return true;
    }
    default:
        break;
    }
    const RecordForm* form = recordForm(letter);
    if (form == nullptr) return false;
    if (target.kind != form->kind) wrongArgument(__LINE__);
    visitRecordType(form->kind, [&]<typename Record>(Record*) {
        copyRecordMembers(loadBinary<Record>(bytes), *static_cast<Record*>(target.at));
    });
    return true;
}

}  // namespace

std::size_t binaryValueBytes(char letter) {
    switch (letter) {
    case 'd':
        return sizeof(std::int16_t);
    case 'l':
    case 'u':
    case 'b':
    case 'h':
        return sizeof(std::int32_t);
    case 'v':
        return sizeof(std::uint64_t);
    default: {
        const RecordForm* form = recordForm(letter);
        return form == nullptr ? 0 : form->size;
    }
    }
}

void makeBinaryValue(char letter, const StorageSource& source, unsigned char* out) {
    switch (letter) {
    case 'd': {
        const auto value = static_cast<std::int16_t>(integerInRange(source, INT16_MIN, INT16_MAX));
        std::memcpy(out, &value, sizeof value);
        return;
    }
    case 'l': {
        const auto value = static_cast<std::int32_t>(integerInRange(source, INT32_MIN, INT32_MAX));
        std::memcpy(out, &value, sizeof value);
        return;
    }
    case 'u':
    case 'b':
    case 'h': {
        const auto pattern = static_cast<std::uint32_t>(integerInRange(source, INT32_MIN, UINT32_MAX));
        std::memcpy(out, &pattern, sizeof pattern);
        return;
    }
    case 'v': {
        std::uint64_t number = 0;
        if (source.kind == StorageKind::kChangeMask) {
            number = changeMaskNumber(*static_cast<const std::uint8_t(*)[8]>(source.at));
        } else {
            if (!isInteger(source)) wrongArgument(__LINE__);
            number = static_cast<std::uint64_t>(source.number);
        }
        std::memcpy(out, &number, sizeof number);
        return;
    }
    default:
        break;
    }
    const RecordForm* form = recordForm(letter);
    if (form == nullptr) wrongArgument(__LINE__);
    if (source.kind != form->kind || source.at == nullptr) wrongArgument(__LINE__);
    visitRecordType(form->kind, [&]<typename Record>(Record*) {
        Record canonical;
        std::memset(static_cast<void*>(&canonical), 0, sizeof canonical);
        copyRecordMembers(*static_cast<const Record*>(source.at), canonical);
        std::memcpy(out, &canonical, sizeof canonical);
    });
}

void readBinaryValue(char storedLetter, const unsigned char* bytes, char letter, const StorageTarget& target) {
    if (target.at == nullptr) wrongArgument(__LINE__);
    if (letter == storedLetter && readBinaryInPlace(letter, bytes, target)) return;
    const EncodedValue text(storedLetter, bytes);
    decodeValueText(letter, text.c_str(), target);
}

bool readChangeMaskMember(const unsigned char* bytes, void* member, std::uint32_t size) {
    // A change mask's bytes are its number's (ChangeMask.h).
    if (size != sizeof(std::uint64_t)) return false;
    setChangeMaskNumber(*static_cast<std::uint8_t(*)[8]>(member), loadBinary<std::uint64_t>(bytes));
    return true;
}

EncodedValue::EncodedValue(char letter, const unsigned char* binary) {
    switch (letter) {
    case 'd':
        encodeScalar(letter, StorageSource(loadBinary<std::int16_t>(binary)));
        return;
    case 'l':
        encodeScalar(letter, StorageSource(loadBinary<std::int32_t>(binary)));
        return;
    case 'u':
    case 'b':
    case 'h':
        encodeScalar(letter, StorageSource(loadBinary<std::uint32_t>(binary)));
        return;
    case 'v':
        encodeScalar(letter, StorageSource(loadBinary<std::uint64_t>(binary)));
        return;
    default:
        break;
    }
    const RecordForm* form = recordForm(letter);
    if (form == nullptr) wrongArgument(__LINE__);
    visitRecordType(form->kind, [&]<typename Record>(Record*) {
        const auto record = loadBinary<Record>(binary);
        encodeRecord(letter, StorageSource(record));
    });
}

std::string encodeValue(char letter, const StorageSource& source) {
    return std::string(EncodedValue(letter, source).view());
}

void decodeValue(char letter, std::string_view stored, const StorageTarget& target) {
    if (target.at == nullptr) wrongArgument(__LINE__);
    if (isScalarLetter(letter)) return decodeScalar(letter, stored, target);
    if (letter == 's' || letter == 'r' || letter == 'p') return decodeText(letter, stored, target);
    if (const RecordForm* form = recordForm(letter)) return decodeRecord(*form, stored, target);
    wrongArgument(__LINE__);
}

void decodeValueText(char letter, const char* stored, const StorageTarget& target) {
    if (stored == nullptr) wrongArgument(__LINE__);
    if (target.at == nullptr) wrongArgument(__LINE__);
    if (isScalarLetter(letter)) return decodeScalarText(letter, stored, target);
    if (const RecordForm* form = recordForm(letter)) return decodeRecord(*form, stored, target);
    decodeValue(letter, std::string_view(stored), target);
}

std::string encodeStoredText(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    auto length = static_cast<std::int32_t>(bytes.size());
    const char* encoded = urlEncode(bytes.empty() ? "" : bytes.data(), &length, kStorageUrlMask);
    throwIfNull(encoded, __LINE__, unit::kStorage);
    return std::string(encoded, static_cast<std::size_t>(length));
}

namespace {

// The stored form of one ASCII unit: the unit itself when the storage takes it, '+' for a blank it does
// not take, else %XX. Its bytes are padded to four so that a form is copied as one word.
struct StoredAscii {
    char bytes[4];
    std::uint8_t length;
};

const std::array<StoredAscii, 128>& storedAsciiForms() {
    static const std::array<StoredAscii, 128> forms = [] {
        std::array<StoredAscii, 128> table{};
        for (std::size_t unit = 0; unit < table.size(); ++unit) {
            const auto byte = static_cast<std::uint8_t>(unit);
            if (urlAccepts(byte, kStorageUrlMask)) {
                table[unit] = {{static_cast<char>(byte)}, 1};
            } else if (byte == ' ') {
                table[unit] = {{'+'}, 1};
            } else {
                table[unit] = {{'%', kUpperHexDigits[byte >> 4], kUpperHexDigits[byte & 0x0F]}, 3};
            }
        }
        return table;
    }();
    return forms;
}

// The longest stored form of one byte (%XX), and the bytes a form's word copy may write past it.
constexpr std::size_t kMostStoredPerByte = 3;
constexpr std::size_t kCopySlack = sizeof StoredAscii::bytes - 1;

// Sixteen bytes or units at once, in the vector registers both compilers make of these types: story
// text is long stretches of plain characters, which the table's forms would copy one at a time.
using SixteenBytes = std::uint8_t __attribute__((vector_size(16)));
using SixteenUnits = std::uint16_t __attribute__((vector_size(32)));
using SixteenAscii = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t kBlockUnits = 16;

// Whether every lane is a unit that storedAsciiForms keeps as it is (a form of length 1 holding the unit
// itself): the letters, the digits and " !#+,-./:=@\_|", the characters the storage takes in a text.
// A test holds these ranges to the table unit by unit. The lanes are ASCII, so their signed compares are
// the plain ones.
SixteenAscii storedAsThemselves(SixteenAscii lanes) {
    const auto within = [&](std::int8_t low, std::int8_t high) { return (lanes >= low) & (lanes <= high); };
    return within(' ', '!') | (lanes == '#') | within('+', ':') | (lanes == '=') | within('@', 'Z') |
           (lanes == '\\') | (lanes == '_') | within('a', 'z') | (lanes == '|');
}

// Writes the sixteen units at `units` as their sixteen bytes at `out` when each is stored as itself, and
// answers whether it did; any other block writes nothing, for the table's forms to take unit by unit.
bool narrowTakenBlock(const char16_t* units, char* out) {
    SixteenUnits block;
    std::memcpy(&block, units, sizeof block);
    const SixteenUnits beyondAscii = block & 0xFF80;
    std::uint64_t wide[sizeof block / sizeof(std::uint64_t)];
    std::memcpy(wide, &beyondAscii, sizeof wide);
    if ((wide[0] | wide[1] | wide[2] | wide[3]) != 0) return false;
    const SixteenAscii lanes = __builtin_convertvector(block, SixteenAscii);
    const SixteenAscii taken = storedAsThemselves(lanes);
    std::uint64_t halves[2];
    std::memcpy(halves, &taken, sizeof halves);
    if ((halves[0] & halves[1]) != ~std::uint64_t{0}) return false;
    std::memcpy(out, &lanes, sizeof lanes);
    return true;
}

}  // namespace

std::string encodeStoredUnits(std::u16string_view units) {
    std::string out;
    encodeStoredUnitsInto(units, out);
    return out;
}

void encodeStoredUnitsInto(std::u16string_view units, std::string& out) {
    // Story text is nearly all ASCII: each unit's form is copied from a table into room made for the
    // longest forms, instead of growing the text byte by byte. A stretch beyond ASCII goes through UTF-8
    // whole (so a surrogate pair stays one character), every byte of it escaped.
    out.clear();
    std::string multibyte;
    std::size_t used = 0;
    const auto makeRoom = [&](std::size_t needed) {
        if (out.size() < needed) out.resize(needed);
    };
    const std::array<StoredAscii, 128>& storedAscii = storedAsciiForms();
    makeRoom(units.size() * kMostStoredPerByte + kCopySlack);
    std::size_t at = 0;
    while (at < units.size()) {
        if (units[at] < 0x80) {
            char* write = out.data() + used;
            while (at < units.size() && units[at] < 0x80) {
                // A block of units stored as themselves is copied whole; any other goes by the table.
                const std::size_t blockEnd = std::min(units.size(), at + kBlockUnits);
                if (blockEnd - at == kBlockUnits && narrowTakenBlock(units.data() + at, write)) {
                    at = blockEnd;
                    write += kBlockUnits;
                    continue;
                }
                for (; at < blockEnd && units[at] < 0x80; ++at) {
                    const StoredAscii& form = storedAscii[units[at]];
                    std::memcpy(write, form.bytes, sizeof form.bytes);
                    write += form.length;
                }
            }
            used = static_cast<std::size_t>(write - out.data());
            continue;
        }
        std::size_t end = at;
        while (end < units.size() && units[end] >= 0x80) ++end;
        multibyte.clear();
        appendUtf16AsUtf8(multibyte, units.substr(at, end - at));
        makeRoom(used + multibyte.size() * kMostStoredPerByte + (units.size() - end) * kMostStoredPerByte + kCopySlack);
        for (const char byte : multibyte) {
            const auto value = static_cast<std::uint8_t>(byte);
            out[used++] = '%';
            out[used++] = kUpperHexDigits[value >> 4];
            out[used++] = kUpperHexDigits[value & 0x0F];
        }
        at = end;
    }
    out.resize(used);
    if (out.size() > static_cast<std::size_t>(INT32_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
}

std::string decodeStoredText(std::string_view stored) {
    std::string text(stored);
    const std::int32_t length = urlDecode(text.data());
    text.resize(static_cast<std::size_t>(length));
    return text;
}

namespace {

// The bytes of a word that the decoder cannot simply widen: '%', NUL and those beyond ASCII.
std::uint64_t storedSpecials(std::uint64_t word) {
    return bytewords::equal(word, '%') | bytewords::below(word, 1) | bytewords::beyondAscii(word);
}

// A block of sixteen stored bytes (SixteenBytes): a long plain stretch of story text is widened in a
// quarter of the steps that two words take.
constexpr std::size_t kBlockBytes = sizeof(SixteenBytes);

// Widens the sixteen bytes at `bytes` into units at `out` when none of them is special (storedSpecials)
// and answers whether it did; with a special among them it writes nothing, for the word steps to find it.
bool widenPlainBlock(const std::uint8_t* bytes, char16_t* out) {
    SixteenBytes block;
    std::memcpy(&block, bytes, sizeof block);
    const SixteenBytes specials = (block == '%') | (block == 0) | (block >= 0x80);
    std::uint64_t halves[2];
    std::memcpy(halves, &specials, sizeof halves);
    if ((halves[0] | halves[1]) != 0) return false;
    const SixteenUnits units = __builtin_convertvector(block, SixteenUnits);
    std::memcpy(out, &units, sizeof units);
    return true;
}

}  // namespace

std::size_t decodeStoredAsciiStart(std::string_view stored, char16_t* out, std::size_t& read) {
    // Story text is nearly all ASCII: its bytes and %XX forms give one unit each and are decoded in one
    // pass, without the general path's copies, the bytes stored as they are sixteen or eight at a time.
    const std::size_t size = stored.size();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stored.data());
    std::size_t at = 0;
    std::size_t written = 0;
    while (at < size) {
        // The units of a plain block are its bytes whatever the byte order: only finding the first special
        // byte of a word asks for little-endian words.
        if (size - at >= kBlockBytes && widenPlainBlock(bytes + at, out + written)) {
            written += kBlockBytes;
            at += kBlockBytes;
            continue;
        }
        if (bytewords::wordsReadable && size - at >= bytewords::kWordBytes) {
            const std::uint64_t word = bytewords::load(bytes + at);
            const std::uint64_t specials = storedSpecials(word);
            // All eight are widened, as written stays at most at: the units past the plain ones lie
            // within the room and are written over next.
            bytewords::widen(word, out + written);
            const std::size_t plain = specials == 0 ? bytewords::kWordBytes : bytewords::firstFlagged(specials);
            written += plain;
            at += plain;
            if (plain == bytewords::kWordBytes) continue;
        }
        auto byte = bytes[at];
        std::size_t step = 1;
        if (byte == '%') {
            if (size - at < 3 || bytes[at + 1] == 0 || bytes[at + 2] == 0) break;
            byte = static_cast<std::uint8_t>(hexDigitValue(stored[at + 1]) * 16 + hexDigitValue(stored[at + 2]));
            step = 3;
        } else if (byte == 0) {
            break;
        }
        if (byte >= 0x80) break;
        out[written++] = byte;
        at += step;
    }
    read = at;
    return written;
}

std::size_t decodeStoredUnits(std::string_view stored, char16_t* out) {
    std::size_t read = 0;
    std::size_t written = decodeStoredAsciiStart(stored, out, read);
    // The units so far are whole characters, as every byte decoded up to here was ASCII: the rest is
    // decoded on its own.
    if (read < stored.size()) {
        const std::u16string rest = utf8ToUtf16String(decodeStoredText(stored.substr(read)));
        std::memcpy(out + written, rest.data(), rest.size() * sizeof(char16_t));
        written += rest.size();
    }
    return written;
}

std::size_t boundedTextLength(std::string_view text, std::size_t capacity) {
    if (capacity == 0) return 0;
    const std::size_t end = text.find('\0');
    if (end != std::string_view::npos) text = text.substr(0, end);
    if (text.size() < capacity) return text.size();
    std::size_t length = capacity - 1;
    // Step back over continuation bytes: the character that does not fit is dropped whole.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return length;
}

FontFaceSpec* copyFontFaceSpec(FontFaceSpec* dst, const FontFaceSpec* src) {
    dst->a = src->a;
    dst->r = src->r;
    return dst;
}

LongPoint* copyLongPoint(LongPoint* dst, const LongPoint* src) {
    dst->v = src->v;
    dst->h = src->h;
    return dst;
}
