#pragma once
// The commands a running program takes from other starts and from the desktop, each of one bracketed
// form, [NAME("ARGUMENT")], with nothing escaped; the name is matched without regard to case and
// blanks are never skipped:
// - [Open("PATH")]: convert the document at the full path; [Open("PATH","GIVEN")] adds the path as
//   the start that sends it was given it (relative to its own folder, perhaps), by which the file is
//   named in what the running program tells of it;
// - [Finish("COUNT")]: the start has had an answer to every open command it sent, COUNT of them taken;
//   only once this is answered are its files the running program's to convert (DDEServer.h);
// - [Abandon("")]: the start gave up waiting for an answer and converts its files itself;
// - [Activate("TOKEN")]: bring the main window forward, with the desktop's activation token of the
//   start that asks (empty when it was given none), without which the desktop may only flash it.
#include <cstddef>
#include <string>
#include <string_view>

// Bounds of the name and the argument, in bytes of UTF-8; a longer one makes the command malformed.
constexpr std::size_t kMaxCommandNameBytes = 1023;
constexpr std::size_t kMaxCommandPathBytes = 4095;
// Activation tokens are short printable ASCII words; a longer one is refused.
constexpr std::size_t kMaxActivationTokenBytes = 511;

// Reads the command from request data of any length, which ends at its first NUL or at its end.
// Answers false, leaving path alone, for anything but exactly one open command with a non-empty
// absolute path: the sender cannot know which folder a relative path would be taken from, and text
// after the command would otherwise be dropped unseen.
bool parseOpenCommand(std::string_view data, std::u16string& path);

// A file handed over: its full path, and the path as the start that sent it was given it (empty when
// it sent none).
struct HandedFile {
    std::u16string path;
    std::u16string given;
    bool operator==(const HandedFile&) const = default;
};
// As above, with the given path of the longer form, which must not be empty when present.
bool parseOpenCommand(std::string_view data, HandedFile& file);

// The command that asks a running program to open the file (an absolute path), with the path as given
// when there is one; empty when the path cannot be carried by it (a double quote or a NUL in it, or too
// long). A given path that cannot be carried is left out.
std::string makeOpenCommand(std::string_view path, std::string_view given = {});

// The count of open commands the start saw taken; false for anything but one finish command with a
// decimal count of at most kMaxCountDigits digits.
constexpr std::size_t kMaxCountDigits = 9;
bool parseFinishCommand(std::string_view data, std::size_t& count);
std::string makeFinishCommand(std::size_t count);
bool parseAbandonCommand(std::string_view data);
std::string makeAbandonCommand();

// Reads an activate command as parseOpenCommand reads an open one. Answers false, leaving token alone,
// for anything but exactly one activate command whose token is printable ASCII without a double quote,
// within kMaxActivationTokenBytes; the token may be empty.
bool parseActivateCommand(std::string_view data, std::string& token);

// The command that asks a running program to bring its main window forward; the token empties when
// it cannot be carried (a byte outside printable ASCII, a double quote, too long): the window then
// still comes forward, as far as the desktop lets it without one.
std::string makeActivateCommand(std::string_view token);

// Whether the token can be carried by an activate command.
bool isCarriableActivationToken(std::string_view token);
