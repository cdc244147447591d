#pragma once
// The user's home and the desktop's base folders below it, where per-user settings, data and caches
// live, and the system's shared folders searched after them. Every part of the program that writes or
// reads such a file asks here, so that the settings, the desktop entries the program installs and the
// associations it reads always agree on one home, also when $HOME is missing or unusable.
//
// A variable counts only when it holds an absolute path: a relative one would name a different folder
// from every working folder the program runs in. Every folder answered ends with '/'.
#include <string>
#include <vector>

namespace platform {

// The separator every folder answered here and in Folders.h ends with.
constexpr char kPathSeparator = '/';

// $HOME when it is an absolute path; else the home the password database gives the real user; else a
// folder of the user's own below /tmp/ (privateUserFolder), said once on standard error: preferences and
// temporary files that hold a user's documents never go where every user can read or replace them.
std::string homeFolder();

// A folder below parent (which ends in '/') that only this user can enter: "vostrandimeko-UID/", made with
// mode 0700 when missing and used only when it is a real folder (no link) of this user with no access for
// anyone else; else a fresh folder made for this run alone (mkdtemp). Empty when neither can be made.
std::string privateUserFolder(const std::string& parent);

// $XDG_CONFIG_HOME, or ~/.config/.
std::string userConfigFolder();
// $XDG_DATA_HOME, or ~/.local/share/.
std::string userDataFolder();
// $XDG_CACHE_HOME, or ~/.cache/.
std::string userCacheFolder();
// $XDG_RUNTIME_DIR; empty when it is not set to an absolute path. It has no stand-in below the home: what
// lives there (the request socket) needs a folder that only the user can enter and that the session ends.
std::string userRuntimeFolder();

// The absolute folders of the ':'-separated $XDG_CONFIG_DIRS in order, or /etc/xdg/ when it gives none.
std::vector<std::string> systemConfigFolders();
// The absolute folders of the ':'-separated $XDG_DATA_DIRS in order, or /usr/local/share/ and
// /usr/share/ when it gives none.
std::vector<std::string> systemDataFolders();

}  // namespace platform
