/*
 * Builds and reads the bracketed commands that starts and the running program exchange. Each
 * parser goes through splitBracketedCommand, which cuts views out of the request without copying,
 * and then checks the name and the arguments. Output parameters are written only after all checks
 * have passed, so a refused command leaves the caller's values alone. Because the form has no
 * escapes, the makers check paths and tokens before placing them between quotes.
 */
#include "app/requests/OpenCommand.h"

#include "platform/files/FileName.h"

namespace {

// Folds only A to Z, independent of the locale. The second text must already be lower case: "Open"
// given there would match nothing.
bool commandNameEquals(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != lowerCase[i]) return false;
    }
    return true;
}

// One command's name and arguments, as they stand between "[", "(\"", "\",\"", "\")" and "]".
struct BracketedCommand {
    // These views point into the request data and are valid only as long as it is.
    std::string_view name;
    std::string_view argument;
    std::string_view second;
    bool hasSecond = false;
};

// Takes a quoted argument within the bound off the front of text, which starts inside its quotes.
bool takeQuotedArgument(std::string_view& text, std::string_view& argument) {
    const std::size_t close = text.find('"');
    if (close == std::string_view::npos || close > kMaxCommandPathBytes) return false;
    argument = text.substr(0, close);
    // The closing quote stays at the front of text, so the caller can tell a following "," from
    // the end of the command.
    text.remove_prefix(close);
    return true;
}

// Splits [NAME("ARGUMENT")] or [NAME("ARGUMENT","SECOND")] within the bounds; false for any other
// shape, text after it included.
bool splitBracketedCommand(std::string_view data, BracketedCommand& command) {
    const std::size_t end = data.find('\0');
    // Without a NUL, find gives npos and substr keeps the whole data.
    std::string_view text = data.substr(0, end);
    if (text.empty() || text.front() != '[') return false;
    text.remove_prefix(1);
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || open > kMaxCommandNameBytes) return false;
    command.name = text.substr(0, open);
    text.remove_prefix(open + 1);
    if (text.empty() || text.front() != '"') return false;
    text.remove_prefix(1);
    if (!takeQuotedArgument(text, command.argument)) return false;
    // For [Open("/a","b")] the text here is ","b")]; dropping three characters leaves b")], from
    // which the second argument b is taken.
    if (text.substr(0, 3) == "\",\"") {
        text.remove_prefix(3);
        if (!takeQuotedArgument(text, command.second)) return false;
        command.hasSecond = true;
    }
    // The rest must match exactly, so even a blank or a second command after the bracket makes it
    // malformed.
    return text == "\")]";
}

// A command of one argument only.
bool splitSingleArgumentCommand(std::string_view data, std::string_view lowerCaseName, std::string_view& argument) {
    BracketedCommand command;
    // hasSecond is checked rather than the second text, so an empty second argument is refused
    // too.
    if (!splitBracketedCommand(data, command) || command.hasSecond || !commandNameEquals(command.name, lowerCaseName))
        return false;
    argument = command.argument;
    return true;
}

bool isCarriablePath(std::string_view path) {
    // The view is given its length of 2 so that the NUL belongs to the characters searched for;
    // taken as a plain C string it would hold the quote alone.
    return !path.empty() && path.size() <= kMaxCommandPathBytes &&
           path.find_first_of(std::string_view("\"\0", 2)) == std::string_view::npos;
}

std::string makeBracketedCommand(std::string_view name, std::string_view argument) {
    std::string command = "[";
    command.append(name);
    command += "(\"";
    command.append(argument);
    command += "\")]";
    return command;
}

}  // namespace

bool parseOpenCommand(std::string_view data, HandedFile& file) {
    BracketedCommand command;
    if (!splitBracketedCommand(data, command) || !commandNameEquals(command.name, "open")) return false;
    if (command.argument.empty() || command.argument.front() != '/') return false;
    if (command.hasSecond && command.second.empty()) return false;
    file.path = platform::fileNameFromBytes(command.argument);
    file.given = platform::fileNameFromBytes(command.second);
    return true;
}

bool parseOpenCommand(std::string_view data, std::u16string& path) {
    HandedFile file;
    if (!parseOpenCommand(data, file)) return false;
    path = std::move(file.path);
    return true;
}

std::string makeOpenCommand(std::string_view path, std::string_view given) {
    if (!isCarriablePath(path)) return {};
    // An empty given path fails this check as well, so the default argument leads to the short
    // form.
    if (!isCarriablePath(given)) return makeBracketedCommand("Open", path);
    // The inner quotes and comma are joined here and the outer ones added by makeBracketedCommand:
    // /a/b and b become [Open("/a/b","b")].
    std::string arguments(path);
    arguments += "\",\"";
    arguments.append(given);
    return makeBracketedCommand("Open", arguments);
}

bool parseFinishCommand(std::string_view data, std::size_t& count) {
    std::string_view digits;
    // The digit limit is checked before the sum: nine digits give at most 999999999, which cannot
    // overflow even a 32-bit size_t.
    if (!splitSingleArgumentCommand(data, "finish", digits) || digits.empty() || digits.size() > kMaxCountDigits) return false;
    std::size_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        // "120" builds up as 1, 12, 120.
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    count = value;
    return true;
}

std::string makeFinishCommand(std::size_t count) {
    return makeBracketedCommand("Finish", std::to_string(count));
}

bool parseAbandonCommand(std::string_view data) {
    std::string_view argument;
    return splitSingleArgumentCommand(data, "abandon", argument) && argument.empty();
}

std::string makeAbandonCommand() {
    return makeBracketedCommand("Abandon", "");
}

bool isCarriableActivationToken(std::string_view token) {
    if (token.size() > kMaxActivationTokenBytes) return false;
    for (const char c : token) {
        // Bytes from 0x80 up are refused either way: where char is signed they are negative and
        // below 0x20, otherwise they are above 0x7E.
        if (c < 0x20 || c > 0x7E || c == '"') return false;
    }
    return true;
}

bool parseActivateCommand(std::string_view data, std::string& token) {
    std::string_view argument;
    // The receiver applies the same token check as the sender, since the data may come from any
    // start.
    if (!splitSingleArgumentCommand(data, "activate", argument) || !isCarriableActivationToken(argument)) return false;
    token.assign(argument);
    return true;
}

std::string makeActivateCommand(std::string_view token) {
    return makeBracketedCommand("Activate", isCarriableActivationToken(token) ? token : std::string_view());
}
