/*
 * Turns the preferences record into its file bytes and back by walking two tables of rows, one for
 * the whole record and one for a family block. Each row gives a file offset, a width, a kind and
 * an accessor to the member in memory; encodeField and decodeField switch on the kind, and a
 * family row runs the second table from its own offset. The layout in memory, padding included,
 * therefore has no influence on the file. Encoding needs a cleared buffer, because texts write
 * only the part they use.
 */
#include "engine/Preferences.h"

#include <algorithm>
#include <cstring>

#include "foundation/CFail.h"

namespace {

// Each instantiation turns an untyped record pointer into the address of one member, which lets a
// plain table row reach it. The cast is unchecked, so the pointer must really be to a Record.
template <typename Record, auto Member>
void* fieldOf(void* record) {
    return &(static_cast<Record*>(record)->*Member);
}

template <auto Member>
constexpr auto top = &fieldOf<Preferences, Member>;
template <auto Member>
constexpr auto family = &fieldOf<FamilyPreferences, Member>;

// 256 units of two bytes: one for the length and 255 for the text.
constexpr std::int32_t kPascalBytes = 512;
using V = PreferenceValue;

// Low byte first whatever the machine's own byte order: 0x1234 is stored as 34 12.
void putUnit(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t unitAt(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

// Declared ahead because encodeField and encodeFields call each other for a family row. The
// recursion ends one level down, since the family table has no family row itself.
void encodeFields(const PreferenceField* fields, std::int32_t count, const void* record, std::uint8_t* base);
void decodeFields(const PreferenceField* fields, std::int32_t count, void* record, const std::uint8_t* base);

void encodeField(const PreferenceField& field, const void* record, std::uint8_t* at) {
    // The accessor takes a mutable pointer because decoding shares it; here the member is only
    // read.
    const void* member = field.member(const_cast<void*>(record));
    switch (field.value) {
        case V::int16:
        case V::uint16:
        case V::int16Array: {
            const auto* memory = static_cast<const std::uint8_t*>(member);
            // One loop serves single integers and arrays: a width of 2 gives one unit, the 40
            // bytes of storyOptions give 20.
            for (std::int32_t i = 0; i < field.width / 2; ++i) {
                std::uint16_t unit = 0;
                // Copies the bit pattern, so signed values need no case of their own: -1 goes into
                // the file as FF FF.
                std::memcpy(&unit, memory + 2 * i, sizeof unit);
                putUnit(at + 2 * i, unit);
            }
            break;
        }
        case V::pascalText: {
            // Only the length and the text: the units after it were never set by whoever built the
            // string, and the file keeps zeros there (encodePreferences cleared them).
            const auto* text = static_cast<const PascalWString*>(member);
            // The length takes one unit of the field, so 512 bytes leave room for 255 units of
            // text; anything longer is cut.
            const std::int32_t length = std::min(text->length(), field.width / 2 - 1);
            putUnit(at, static_cast<std::uint16_t>(length));
            for (std::int32_t i = 1; i <= length; ++i) putUnit(at + 2 * i, text->units[i]);
            break;
        }
        case V::bytes:
            std::memcpy(at, member, static_cast<std::size_t>(field.width));
            break;
        case V::text:
            // Up to its 0 byte, which the cleared bytes after it provide.
            std::memcpy(at, member, strnlen(static_cast<const char*>(member), static_cast<std::size_t>(field.width - 1)));
            break;
        case V::family:
            // The family's offsets count from its own start: saveMode of the spreadsheet family
            // lands at 4190 + 64 = 4254.
            encodeFields(familyPreferenceFields, familyPreferenceFieldCount, member, at);
            break;
    }
}

void decodeField(const PreferenceField& field, void* record, const std::uint8_t* at) {
    void* member = field.member(record);
    switch (field.value) {
        case V::int16:
        case V::uint16:
        case V::int16Array: {
            auto* memory = static_cast<std::uint8_t*>(member);
            for (std::int32_t i = 0; i < field.width / 2; ++i) {
                const std::uint16_t unit = unitAt(at + 2 * i);
                std::memcpy(memory + 2 * i, &unit, sizeof unit);
            }
            break;
        }
        case V::pascalText: {
            // A stored length beyond what the field holds would send every reader past the text; the
            // file keeps no 0 unit after a text that fills its field, so it is written here.
            auto* text = static_cast<PascalWString*>(member);
            // Bounded by both sides, the field in the file and the capacity in memory. With a
            // 512-byte field, a stored length of 300 becomes at most 255.
            const std::int32_t units = std::min(field.width / 2, kPascalCapacity + 1);
            const std::uint16_t length = std::min<std::uint16_t>(unitAt(at), static_cast<std::uint16_t>(units - 1));
            text->units[0] = length;
            for (std::int32_t i = 1; i < units; ++i) text->units[i] = unitAt(at + 2 * i);
            // Has to follow the loop, which copies whatever unit the file holds at this position.
            text->units[length + 1] = 0;
            break;
        }
        case V::bytes:
            std::memcpy(member, at, static_cast<std::size_t>(field.width));
            break;
        case V::text:
            std::memcpy(member, at, static_cast<std::size_t>(field.width));
            // A stored text may fill its field without a 0 byte; the last byte gives way to one,
            // so convertTo keeps at most 63 characters.
            static_cast<char*>(member)[field.width - 1] = '\0';
            break;
        case V::family:
            decodeFields(familyPreferenceFields, familyPreferenceFieldCount, member, at);
            break;
    }
}

void encodeFields(const PreferenceField* fields, std::int32_t count, const void* record, std::uint8_t* base) {
    for (std::int32_t i = 0; i < count; ++i) encodeField(fields[i], record, base + fields[i].offset);
}

void decodeFields(const PreferenceField* fields, std::int32_t count, void* record, const std::uint8_t* base) {
    for (std::int32_t i = 0; i < count; ++i) decodeField(fields[i], record, base + fields[i].offset);
}

// Clearing first removes the rest of a longer earlier name and supplies the final 0 byte, which
// strncpy leaves out when the name has 63 bytes or more.
void setConvertTo(FamilyPreferences& preferences, const char* exporterName) {
    std::memset(preferences.convertTo, 0, sizeof preferences.convertTo);
    std::strncpy(preferences.convertTo, exporterName, sizeof preferences.convertTo - 1);
}

}  // namespace

// Each offset is the one before plus its width: storedDrive at 66 takes 512 bytes, so storedName
// starts at 578. The last row ends at 3654 + 512 = 4166, which is kFamilyPreferencesBytes.
// Changing a width or inserting a row shifts what follows, and files already saved would then be
// read wrongly.
const PreferenceField familyPreferenceFields[] = {
    {"convertTo", 0, kConvertToBytes, V::text, family<&FamilyPreferences::convertTo>},
    {"saveMode", 64, 2, V::int16, family<&FamilyPreferences::saveMode>},
    {"storedDrive", 66, kPascalBytes, V::pascalText, family<&FamilyPreferences::storedDrive>},
    {"storedName", 578, kPascalBytes, V::pascalText, family<&FamilyPreferences::storedName>},
    {"storedParent", 1090, kPascalBytes, V::pascalText, family<&FamilyPreferences::storedParent>},
    {"openMode", 1602, 2, V::int16, family<&FamilyPreferences::openMode>},
    {"appName", 1604, kPascalBytes, V::pascalText, family<&FamilyPreferences::appName>},
    {"applicationFolder", 2116, kPascalBytes, V::pascalText, family<&FamilyPreferences::applicationFolder>},
    {"currentDrive", 2628, kPascalBytes, V::pascalText, family<&FamilyPreferences::currentDrive>},
    {"currentName", 3140, kPascalBytes, V::pascalText, family<&FamilyPreferences::currentName>},
    {"unusedAfterCurrentName", 3652, 2, V::int16, family<&FamilyPreferences::unusedAfterCurrentName>},
    {"currentParent", 3654, kPascalBytes, V::pascalText, family<&FamilyPreferences::currentParent>},
};
const std::int32_t familyPreferenceFieldCount = std::size(familyPreferenceFields);

// The rows follow each other without gaps up to 10538 + 2 = 10540, the size of the file. Unused
// fields have rows as well, so that their bytes survive a read followed by a write. The first
// family block starts at 24 and the second at 24 + 4166 = 4190.
const PreferenceField preferenceFields[] = {
    {"unusedAtStart", 0, 2, V::int16, top<&Preferences::unusedAtStart>},
    {"mainWindowOption", 2, 2, V::int16, top<&Preferences::mainWindowOption>},
    {"dumpParamBlocks", 4, 2, V::int16, top<&Preferences::dumpParamBlocks>},
    {"showIntermediateXml", 6, 2, V::int16, top<&Preferences::showIntermediateXml>},
    {"showFinalDocument", 8, 2, V::int16, top<&Preferences::showFinalDocument>},
    {"noAskContextMenu", 10, 2, V::int16, top<&Preferences::noAskContextMenu>},
    {"noAskDefaultApp", 12, 2, V::int16, top<&Preferences::noAskDefaultApp>},
    {"noAskManyFiles", 14, 2, V::int16, top<&Preferences::noAskManyFiles>},
    {"noAskOtherFiles", 16, 2, V::int16, top<&Preferences::noAskOtherFiles>},
    {"otherFilesAnswer", 18, 2, V::int16, top<&Preferences::otherFilesAnswer>},
    {"dateNames", 20, 2, V::int16, top<&Preferences::dateNames>},
    {"diagnosticCopy", 22, 2, V::int16, top<&Preferences::diagnosticCopy>},
    {"wordProcessing", 24, kFamilyPreferencesBytes, V::family, top<&Preferences::wordProcessing>},
    {"spreadsheet", 4190, kFamilyPreferencesBytes, V::family, top<&Preferences::spreadsheet>},
    {"logMode", 8356, 2, V::int16, top<&Preferences::logMode>},
    {"logFolderName", 8358, kPascalBytes, V::pascalText, top<&Preferences::logFolderName>},
    {"notifyFlags", 8870, 2, V::uint16, top<&Preferences::notifyFlags>},
    {"logFolderParent", 8872, kPascalBytes, V::pascalText, top<&Preferences::logFolderParent>},
    {"soundName", 9384, kPascalBytes, V::pascalText, top<&Preferences::soundName>},
    {"soundsFolder", 9896, kPascalBytes, V::pascalText, top<&Preferences::soundsFolder>},
    {"unusedAfterSoundsFolder", 10408, 2, V::int16, top<&Preferences::unusedAfterSoundsFolder>},
    {"storyOptions", 10410, 2 * kStoryOptionCount, V::int16Array, top<&Preferences::storyOptions>},
    {"unusedBeforePlacement", 10450, 78, V::bytes, top<&Preferences::unusedBeforePlacement>},
    {"placementSaved", 10528, 2, V::int16, top<&Preferences::placementSaved>},
    {"windowTop", 10530, 2, V::int16, top<&Preferences::windowTop>},
    {"windowLeft", 10532, 2, V::int16, top<&Preferences::windowLeft>},
    {"windowHeight", 10534, 2, V::int16, top<&Preferences::windowHeight>},
    {"windowWidth", 10536, 2, V::int16, top<&Preferences::windowWidth>},
    {"unusedAtEnd", 10538, 2, V::int16, top<&Preferences::unusedAtEnd>},
};
const std::int32_t preferenceFieldCount = std::size(preferenceFields);

void clearPreferences(Preferences& preferences) {
    // Must come before the names and open modes are set, since it wipes the whole record.
    std::memset(static_cast<void*>(&preferences), 0, sizeof preferences);
    setConvertTo(preferences.wordProcessing, "RTF");
    setConvertTo(preferences.spreadsheet, "CSV");
    // Needs setting explicitly, because the zero left by the clearing already means kOpenNever.
    preferences.wordProcessing.openMode = kOpenNotResolved;
    preferences.spreadsheet.openMode = kOpenNotResolved;
}

void copyPreferences(Preferences& destination, const Preferences& source) {
    destination = source;
}

void encodePreferences(const Preferences& preferences, std::uint8_t (&bytes)[kPreferencesBytes]) {
    // encodeField skips the bytes after a text and counts on this clearing; without it, old buffer
    // contents would reach the file and a short text would lack its 0 byte.
    std::memset(bytes, 0, sizeof bytes);
    encodeFields(preferenceFields, preferenceFieldCount, &preferences, bytes);
}

std::int16_t decodePreferences(const std::uint8_t* bytes, std::int32_t length, Preferences& preferences) {
    // The one check on the input's size: the rows read at fixed offsets up to byte 10540, so a
    // shorter buffer would be read past its end. It precedes the first write to the record.
    if (bytes == nullptr || length != kPreferencesBytes) return result::kNullObject;
    decodeFields(preferenceFields, preferenceFieldCount, &preferences, bytes);
    return 0;
}
