#include "app/requests/OpenCommand.h"

#include "platform/files/FileName.h"

namespace {

bool commandNameEquals(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != lowerCase[i]) return false;
    }
    return true;
}

// One command's name and argument, as they stand between "[", "(\"", "\")" and "]".
struct BracketedCommand {
    std::string_view name;
    std::string_view argument;
};

// Splits [NAME("ARGUMENT")] within the bounds; false for any other shape, text after it included.
bool splitBracketedCommand(std::string_view data, BracketedCommand& command) {
    const std::size_t end = data.find('\0');
    std::string_view text = data.substr(0, end);
    if (text.empty() || text.front() != '[') return false;
    text.remove_prefix(1);
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos || open > kMaxCommandNameBytes) return false;
    command.name = text.substr(0, open);
    text.remove_prefix(open + 1);
    if (text.empty() || text.front() != '"') return false;
    text.remove_prefix(1);
    const std::size_t close = text.find('"');
    if (close == std::string_view::npos || close > kMaxCommandPathBytes) return false;
    command.argument = text.substr(0, close);
    return text.substr(close) == "\")]";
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

bool parseOpenCommand(std::string_view data, std::u16string& path) {
    BracketedCommand command;
    if (!splitBracketedCommand(data, command) || !commandNameEquals(command.name, "open")) return false;
    if (command.argument.empty() || command.argument.front() != '/') return false;
    path = platform::fileNameFromBytes(command.argument);
    return true;
}

std::string makeOpenCommand(std::string_view path) {
    if (path.empty() || path.size() > kMaxCommandPathBytes || path.find_first_of(std::string_view("\"\0", 2)) != std::string_view::npos)
        return {};
    return makeBracketedCommand("Open", path);
}

bool isCarriableActivationToken(std::string_view token) {
    if (token.size() > kMaxActivationTokenBytes) return false;
    for (const char c : token) {
        if (c < 0x20 || c > 0x7E || c == '"') return false;
    }
    return true;
}

bool parseActivateCommand(std::string_view data, std::string& token) {
    BracketedCommand command;
    if (!splitBracketedCommand(data, command) || !commandNameEquals(command.name, "activate")) return false;
    if (!isCarriableActivationToken(command.argument)) return false;
    token.assign(command.argument);
    return true;
}

std::string makeActivateCommand(std::string_view token) {
    return makeBracketedCommand("Activate", isCarriableActivationToken(token) ? token : std::string_view());
}
