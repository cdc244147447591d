/*
 * Turns the names found in zip entries and relationship targets into one form, so that they can be
 * matched with each other. Both kinds of name go through the same percent decoding, but a stored
 * name that does not decode is kept as it stands, while such a target gives no value. A target is
 * joined to its source folder, taken apart into segments and rebuilt, and the result must then
 * pass the same plainness check that callers can ask for by itself.
 */
#include "package/PartName.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <cstdint>
#include <vector>

namespace {

std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%2" at the end is refused, while "%20" at the end
        // just fits.
        if (i + 2 >= text.size()) return std::nullopt;
        // Exactly two hexadecimal digits: no sign, no prefix, nothing shorter.
        const char* const digits = text.data() + i + 1;
        std::uint8_t byte = 0;
        const auto [stop, error] = std::from_chars(digits, digits + 2, byte, 16);
        if (error != std::errc() || stop != digits + 2) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

// Keeps the trailing '/', so that a name can be appended directly; a path without a slash gives an
// empty folder.
std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

}  // namespace

std::string partNameOfStoredName(std::string_view storedName) {
    std::optional<std::string> decoded = percentDecoded(storedName);
    std::string name = !decoded || decoded->find('\0') != std::string::npos ? std::string(storedName) : std::move(*decoded);
    // A backslash is no character of a part name: the tools that store one (on Windows) mean a folder.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string comparablePartName(std::string_view partName) {
    std::string comparable(partName);
    for (char& c : comparable)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return comparable;
}

std::optional<std::string> resolvePartName(std::string_view sourceFolder, std::string_view target) {
    // The fragment goes before decoding, so an escaped "%23" stays in the name as a '#'.
    target = target.substr(0, target.find('#'));
    std::optional<std::string> decoded = percentDecoded(target);
    if (!decoded || decoded->empty() || decoded->find('\0') != std::string::npos) return std::nullopt;
    const bool absolute = decoded->front() == '/';
    // The folder must end in '/' or be empty, as nothing is put between the two. The segments
    // below are views into this string, so it has to outlive them.
    const std::string path = absolute ? *decoded : std::string(sourceFolder) + *decoded;
    std::vector<std::string_view> segments;
    std::string_view rest = path;
    // Works on decoded text, so "%2e%2e" climbs like "..". For "word/" and "../media/a.png" the
    // segments go from "word" to none, then to "media" and "a.png", giving "media/a.png".
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (segments.empty()) return std::nullopt;  // above the package root
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    if (segments.empty()) return std::nullopt;
    std::string name;
    for (const std::string_view segment : segments) {
        if (!name.empty()) name += '/';
        name += segment;
    }
    // A backslash, written plainly or as "%5C", survives the splitting and is refused here.
    if (!isPlainPartName(name)) return std::nullopt;
    return name;
}

// Empty segments inside the name or at its end pass: "a//b" and "a/" are both plain here.
bool isPlainPartName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    std::string_view rest = name;
    while (true) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        rest = rest.substr(slash + 1);
    }
}

std::string sourceFolderOfRels(std::string_view relsPath) {
    const std::string_view folder = folderOf(relsPath);
    constexpr std::string_view kRelsFolder = "_rels/";
    if (folder == kRelsFolder) return "";
    // The character before "_rels/" must be a '/', or a folder such as "my_rels/" would be cut to
    // "my".
    if (folder.size() > kRelsFolder.size() && folder.substr(folder.size() - kRelsFolder.size()) == kRelsFolder &&
        folder[folder.size() - kRelsFolder.size() - 1] == '/') {
        return std::string(folder.substr(0, folder.size() - kRelsFolder.size()));
    }
    return std::string(folder);
}
