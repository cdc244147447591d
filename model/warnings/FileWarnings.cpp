#include "model/warnings/FileWarnings.h"

void FileWarnings::add(WarningKind kind, std::string place, std::u16string line) {
    if (!places.emplace(kind, place).second) return;
    warnings.push_back(FileWarning{kind, std::move(place), std::move(line)});
}

void FileWarnings::addAll(const FileWarnings& other) {
    for (const FileWarning& warning : other.warnings) add(warning.kind, warning.place, warning.line);
}

void FileWarnings::clear() {
    warnings.clear();
    places.clear();
}

bool FileWarnings::has(WarningKind kind) const {
    for (const FileWarning& warning : warnings) {
        if (warning.kind == kind) return true;
    }
    return false;
}

std::u16string FileWarnings::told() const {
    std::u16string text;
    for (const FileWarning& warning : warnings) {
        if (!text.empty()) text += u';';
        text += warning.line;
    }
    // A file's warning is one line of the log and of standard error: a line end inside a line (a sheet's
    // name may hold one) is told as the separator, never as a break.
    for (char16_t& unit : text) {
        if (unit == u'\n') unit = u';';
    }
    return text;
}
