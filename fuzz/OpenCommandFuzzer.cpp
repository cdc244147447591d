// The commands a running program receives from other programs, over any bytes: an open command (with or
// without the path as given), a finish and an abandon command, and an activate command. An open command that is taken names a non-empty absolute path within the bound, an
// activate command a printable token within its bound; each made again from what was read reads back
// the same; no bytes are taken as both; anything else traps.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/requests/OpenCommand.h"
#include "platform/files/FileName.h"

namespace {

void checkOpenCommand(std::string_view input, bool& taken) {
    std::u16string path;
    taken = parseOpenCommand(input, path);
    if (!taken) {
        if (!path.empty()) __builtin_trap();  // a refused command leaves the path alone
        return;
    }
    const std::string bytes = platform::fileNameToBytes(path);
    if (bytes.empty() || bytes[0] != '/' || bytes.size() > kMaxCommandPathBytes) __builtin_trap();
    std::u16string again;
    const std::string command = makeOpenCommand(bytes);
    if (command.empty() || !parseOpenCommand(command, again) || again != path) __builtin_trap();
}

// The longer open command carries the path as the start was given it; its full path reads as the short
// form reads it.
void checkHandedFile(std::string_view input, bool& taken) {
    HandedFile file;
    taken = parseOpenCommand(input, file);
    if (!taken) {
        if (!file.path.empty() || !file.given.empty()) __builtin_trap();
        return;
    }
    const std::string bytes = platform::fileNameToBytes(file.path);
    if (bytes.empty() || bytes[0] != '/' || bytes.size() > kMaxCommandPathBytes) __builtin_trap();
    HandedFile again;
    const std::string command = makeOpenCommand(bytes, platform::fileNameToBytes(file.given));
    if (command.empty() || !parseOpenCommand(command, again) || again.path != file.path) __builtin_trap();
}

void checkFinishCommand(std::string_view input, bool& taken) {
    std::size_t count = 0;
    taken = parseFinishCommand(input, count);
    if (!taken) return;
    std::size_t again = 0;
    if (!parseFinishCommand(makeFinishCommand(count), again) || again != count) __builtin_trap();
}

void checkActivateCommand(std::string_view input, bool& taken) {
    const std::string untouched = "untouched";
    std::string token = untouched;
    taken = parseActivateCommand(input, token);
    if (!taken) {
        if (token != untouched) __builtin_trap();  // a refused command leaves the token alone
        return;
    }
    if (!isCarriableActivationToken(token)) __builtin_trap();
    std::string again;
    if (!parseActivateCommand(makeActivateCommand(token), again) || again != token) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    bool open = false;
    bool activate = false;
    bool handed = false;
    bool finish = false;
    checkOpenCommand(input, open);
    checkHandedFile(input, handed);
    checkActivateCommand(input, activate);
    checkFinishCommand(input, finish);
    const bool abandon = parseAbandonCommand(input);
    // A short open command is a handed file too; nothing else is two commands at once.
    if (open && !handed) __builtin_trap();
    if (static_cast<int>(handed) + activate + finish + abandon > 1) __builtin_trap();
    return 0;
}
