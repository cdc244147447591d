/*
 * Merges three copies of a preferences record by walking the field tables: a field that differs
 * between `before` and `changed` is copied over `into`, and other fields of `into` stay.
 */
#include "app/settings/PreferenceFieldMerge.h"

#include <cstring>

namespace {

int copyChangedPreferenceFieldsOfTable(const PreferenceField* fields, std::int32_t count, std::int32_t base,
                             const PreferenceBytes& before, const PreferenceBytes& changed, PreferenceBytes& into) {
    int copied = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const PreferenceField& field = fields[i];
        const std::int32_t offset = base + field.offset;
        if (field.value == PreferenceValue::family) {
            // A family's rows give offsets from the start of its block: in a block at 100, a row
            // at 4 is byte 104.
            copied += copyChangedPreferenceFieldsOfTable(familyPreferenceFields, familyPreferenceFieldCount, offset, before, changed,
                                               into);
            continue;
        }
        // The tables cover the record exactly; a row beyond it would be a fault of the table, never copied.
        if (offset < 0 || field.width <= 0 || offset + field.width > kPreferencesBytes) continue;
        const auto width = static_cast<std::size_t>(field.width);
        if (std::memcmp(before + offset, changed + offset, width) == 0) continue;
        // `into` may be `before` itself, as in savePreferences, since a field is compared before
        // it is overwritten.
        std::memcpy(into + offset, changed + offset, width);
        ++copied;
    }
    return copied;
}

}  // namespace

// A changed field counts even if `into` already held its new value; savePreferences writes nothing
// on 0.
int copyChangedPreferenceFields(const PreferenceBytes& before, const PreferenceBytes& changed, PreferenceBytes& into) {
    return copyChangedPreferenceFieldsOfTable(preferenceFields, preferenceFieldCount, 0, before, changed, into);
}
