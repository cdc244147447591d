#pragma once
// The switches "/install" and "/remove": the program's file types in its own registry (the keys that
// tell the desktop how to open a .docx or .xlsx with this program and hand it over to a running one),
// and, for the desktop itself, the program's desktop entry (which offers it for every kind of file it
// reads) and its place as the default application of the two document types. "/remove" takes away only
// what "/install" wrote.
#include <cstdint>
#include <string>

class CDDEServer;

constexpr const char* kDesktopEntryId = "vostrandimeko.desktop";
// The line that marks the desktop entry as the program's own, so that removing never deletes an entry
// the user or another program wrote under the same name.
constexpr const char* kDesktopEntryOwnerLine = "X-Vostrandimeko-Registered=true";
// The entry's key that counts the folders above it that "/install" made, for "/remove" to take away.
constexpr const char* kDesktopEntryFoldersMadeKey = "X-Vostrandimeko-Folders-Made";


// The desktop entry "/install" writes for the program at the path: the installed entry's keys (it offers
// the program for every kind in app/ReadableKinds.h), with the program's own path in Exec and TryExec,
// its icon file, and the line that marks it as the program's.
std::string desktopEntryText(const std::string& programPath);

// Both answer 0, with done (when given) saying what was registered or removed and where; or a failure's
// error, with problem telling what could not be written and why, and what stands after it: a failed
// install puts every file back as it was, and a failed removal names what it had removed before.
std::int16_t installFileTypes(CDDEServer& server, const std::string& programPath, std::string& problem,
                              std::string* done = nullptr);
std::int16_t removeFileTypes(CDDEServer& server, const std::string& programPath, std::string& problem,
                             std::string* done = nullptr);
