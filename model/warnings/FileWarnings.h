#pragma once
// The warnings of one converted file, in the order they were told: each its kind (WarningKinds.h), the
// place it occurred (a part's name, a sheet's, or "" for a kind told once a file) and its line. A warning
// of a kind already told at its place is told once, however often the place was looked at.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/warnings/WarningKinds.h"

struct FileWarning {
    WarningKind kind;
    std::string place;
    std::u16string line;
};

class FileWarnings {
public:
    // Adds the warning unless one of its kind at its place is there.
    void add(WarningKind kind, std::string place, std::u16string line);
    // Adds each of the other's warnings, in their order.
    void addAll(const FileWarnings& other);
    void clear();

    bool empty() const { return warnings.empty(); }
    bool has(WarningKind kind) const;
    const std::vector<FileWarning>& all() const { return warnings; }
    // The file's warning as one line of text: its lines in order, ";" between them.
    std::u16string told() const;

private:
    std::vector<FileWarning> warnings;
    std::set<std::pair<WarningKind, std::string>> places;
};
