#pragma once
// The text an RTF file shows a reader, for tests that look for words in it: \uN escapes (with the
// fallback that \ucN announces passed over) and \'hh bytes (in the document's code page, \ansicpgN)
// decoded to UTF-8, and the destinations that hold no text a reader sees passed over (the font, colour,
// style and list tables, the information group, pictures, bookmark names, a comment's author and id, a
// shape's properties and the fallback it carries for readers without shapes). Field instructions are
// kept apart, so that for each word of the text it can tell whether it stands in the result of a field
// whose instruction is HYPERLINK.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/CodePageText.h"

namespace testsupport {

class RtfFieldText {
public:
    explicit RtfFieldText(std::string_view rtf) {
        groups.push_back({});
        read(rtf);
        flushBytes();
    }

    // The text in UTF-8; a paragraph, table cell or line ends with a line feed.
    const std::string& text() const { return shown; }

    enum class LinkPlacement { outside, inside, partly };
    // Where the bytes text()[at, at + length) stand with respect to the results of HYPERLINK fields.
    LinkPlacement linkPlacement(std::size_t at, std::size_t length) const {
        std::size_t inside = 0;
        for (std::size_t i = at; i < at + length && i < inLink.size(); ++i) inside += inLink[i] ? 1 : 0;
        if (inside == 0) return LinkPlacement::outside;
        return inside == length ? LinkPlacement::inside : LinkPlacement::partly;
    }

private:
    enum class Destination { text, instruction, skipped };

    struct Group {
        Destination destination = Destination::text;
        bool linkResult = false;
        int field = -1;          // the field whose group this is inside, in fieldInstructions
        int fallbackCount = 1;   // \ucN: the characters after \uN that stand for readers without Unicode
        bool opening = true;     // no control word read yet: the next one may name a destination
        bool ignorable = false;  // "\*" opened the group
    };

    void read(std::string_view rtf) {
        for (std::size_t at = 0; at < rtf.size();) {
            const char c = rtf[at];
            if (c == '{') {
                flushBytes();
                Group inner = groups.back();
                inner.opening = true;
                inner.ignorable = false;
                groups.push_back(inner);
                fallbackLeft = 0;
                ++at;
            } else if (c == '}') {
                flushBytes();
                if (groups.size() > 1) groups.pop_back();
                fallbackLeft = 0;
                ++at;
            } else if (c == '\\') {
                at = readControl(rtf, at + 1);
            } else if (c == '\r' || c == '\n') {
                ++at;
            } else {
                character(static_cast<std::uint8_t>(c));
                ++at;
            }
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c) {
        if (isDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads the control word or symbol after a backslash; answers where reading goes on.
    std::size_t readControl(std::string_view rtf, std::size_t at) {
        if (at >= rtf.size()) return at;
        const char c = rtf[at];
        if (!isLetter(c)) return readSymbol(rtf, at);
        const std::size_t wordStart = at;
        while (at < rtf.size() && isLetter(rtf[at])) ++at;
        const std::string_view word = rtf.substr(wordStart, at - wordStart);
        bool hasParameter = false;
        long parameter = 0;
        bool negative = false;
        if (at < rtf.size() && rtf[at] == '-' && at + 1 < rtf.size() && isDigit(rtf[at + 1])) {
            negative = true;
            ++at;
        }
        while (at < rtf.size() && isDigit(rtf[at])) {
            hasParameter = true;
            if (parameter < 1000000) parameter = parameter * 10 + (rtf[at] - '0');
            ++at;
        }
        if (at < rtf.size() && rtf[at] == ' ') ++at;
        controlWord(word, hasParameter, negative ? -parameter : parameter);
        return at;
    }

    std::size_t readSymbol(std::string_view rtf, std::size_t at) {
        const char c = rtf[at];
        if (c == '\'') {
            const int high = at + 1 < rtf.size() ? hexValue(rtf[at + 1]) : -1;
            const int low = at + 2 < rtf.size() ? hexValue(rtf[at + 2]) : -1;
            if (high < 0 || low < 0) return at + 1;
            character(static_cast<std::uint8_t>(high * 16 + low));
            return at + 3;
        }
        if (c == '*') {
            groups.back().ignorable = true;
            return at + 1;
        }
        if (c == '\\' || c == '{' || c == '}') {
            character(static_cast<std::uint8_t>(c));
        } else if (const char* symbolShows = symbolText(c)) {
            if (!countFallback()) emit(symbolShows);
        } else {
            countFallback();
        }
        return at + 1;
    }

    void controlWord(std::string_view word, bool hasParameter, long parameter) {
        Group& group = groups.back();
        const bool opening = group.opening;
        group.opening = false;
        if (opening && opensDestination(word, group)) return;
        if (group.destination == Destination::skipped) return;
        if (word == "u" && hasParameter) {
            unicode(parameter);
        } else if (word == "uc" && hasParameter) {
            group.fallbackCount = static_cast<int>(parameter);
        } else if (word == "ansicpg" && hasParameter) {
            codePage = "CP" + std::to_string(parameter);
        } else if (const char* wordShows = wordText(word)) {
            if (!countFallback()) emit(wordShows);
        } else {
            countFallback();
        }
    }

    // The text a control symbol stands for: a no-break space, a no-break hyphen, a line feed (a paragraph);
    // null for one that shows nothing (the optional hyphen, an index entry's marks).
    static const char* symbolText(char symbol) {
        switch (symbol) {
            case '~': return "\u00A0";
            case '_': return "\u2011";
            case '\r':
            case '\n': return "\n";
            default: return nullptr;
        }
    }

    // The text a control word stands for, or null for a word that shows none.
    static const char* wordText(std::string_view word) {
        static const struct {
            const char* word;
            const char* text;
        } kWords[] = {{"par", "\n"},          {"line", "\n"},         {"cell", "\n"},         {"nestcell", "\n"},
                      {"sect", "\n"},         {"page", "\n"},         {"tab", "\t"},          {"lquote", "\u2018"},
                      {"rquote", "\u2019"},   {"ldblquote", "\u201C"}, {"rdblquote", "\u201D"}, {"bullet", "\u2022"},
                      {"endash", "\u2013"},   {"emdash", "\u2014"},   {"enspace", "\u2002"},  {"emspace", "\u2003"}};
        for (const auto& known : kWords)
            if (word == known.word) return known.text;
        return nullptr;
    }

    // A destination's first control word decides what its text is; answers whether the word was one.
    bool opensDestination(std::string_view word, Group& group) {
        if (word == "fldinst") {
            group.destination =
                group.destination == Destination::skipped ? Destination::skipped : Destination::instruction;
            return true;
        }
        if (word == "field") {
            group.field = static_cast<int>(fieldInstructions.size());
            fieldInstructions.emplace_back();
            return true;
        }
        if (word == "fldrslt") {
            if (group.destination == Destination::text && group.field >= 0)
                group.linkResult =
                    group.linkResult || isHyperlink(fieldInstructions[static_cast<std::size_t>(group.field)]);
            return true;
        }
        // The destinations of an ignorable group that hold text a reader sees: a comment's text and a
        // shape, whose text box is a group inside it. Every other one is passed over, as RTF readers pass
        // over an ignorable destination they do not know.
        if (group.ignorable) {
            if (word != "annotation" && word != "shpinst") group.destination = Destination::skipped;
            return true;
        }
        static const char* const kHidden[] = {"fonttbl",   "colortbl",          "stylesheet", "info",    "pict",
                                              "listtable", "listoverridetable", "revtbl",     "sn",      "sv",
                                              "shprslt",   "nonshppict",        "object",     "objdata", "xe",
                                              "tc"};
        for (const char* hidden : kHidden) {
            if (word == hidden) {
                group.destination = Destination::skipped;
                return true;
            }
        }
        return false;
    }

    static bool isHyperlink(const std::string& instruction) {
        const std::size_t start = instruction.find_first_not_of(' ');
        return start != std::string::npos && instruction.compare(start, 9, "HYPERLINK") == 0;
    }

    // A character of the text: an ASCII one as it is, others as bytes of the code page to decode together
    // (a character of a double-byte code page is two of them).
    void character(std::uint8_t byte) {
        if (countFallback()) return;
        if (byte < 0x80) {
            flushBytes();
            const char ascii[2] = {static_cast<char>(byte), 0};
            emit(ascii);
        } else {
            pendingBytes += static_cast<char>(byte);
        }
    }

    // Answers whether the item stands for a \uN escape before it and is passed over.
    bool countFallback() {
        if (fallbackLeft == 0) return false;
        --fallbackLeft;
        return true;
    }

    void unicode(long value) {
        if (value < 0) value += 65536;
        const auto unit = static_cast<std::uint32_t>(value);
        fallbackLeft = groups.back().fallbackCount;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            highSurrogate = unit;
            return;
        }
        std::uint32_t codePoint = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF && highSurrogate != 0)
            codePoint = 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
        highSurrogate = 0;
        emit(utf8Of(codePoint));
    }

    static std::string utf8Of(std::uint32_t codePoint) {
        std::string bytes;
        if (codePoint < 0x80) {
            bytes += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            bytes += static_cast<char>(0xC0 | (codePoint >> 6));
            bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            bytes += static_cast<char>(0xE0 | (codePoint >> 12));
            bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (codePoint >> 18));
            bytes += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        return bytes;
    }

    void flushBytes() {
        if (pendingBytes.empty()) return;
        const std::string bytes = pendingBytes;
        pendingBytes.clear();
        append(codePageToUtf8(bytes, codePage.c_str()));
    }

    void emit(const std::string& utf8) {
        flushBytes();
        append(utf8);
    }

    void append(const std::string& utf8) {
        const Group& group = groups.back();
        if (group.destination == Destination::text) {
            shown += utf8;
            inLink.insert(inLink.end(), utf8.size(), group.linkResult);
        } else if (group.destination == Destination::instruction && group.field >= 0) {
            fieldInstructions[static_cast<std::size_t>(group.field)] += utf8;
        }
    }

    std::vector<Group> groups;
    std::string shown;
    std::vector<bool> inLink;  // a flag a byte of shown
    std::vector<std::string> fieldInstructions;
    std::string codePage = "CP1252";
    std::string pendingBytes;
    int fallbackLeft = 0;
    std::uint32_t highSurrogate = 0;
};

}  // namespace testsupport
