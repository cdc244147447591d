#pragma once
// The program's life: start-up, the work its command line asks for, and shutdown.
//
// Start-up installs the XML error handler, builds the translator registries, reads the preferences and
// the language choice, and sets up the folders; a failure there is reported on standard error and ends
// the program with status 1. "--help" and "-h" print the usage first (status 0); an unknown option, a
// mistaken run option (app/CommandLine.h), an empty argument, a registration switch beside other
// arguments, or a VOSTRANDIMEKO_WINDOWS other than "desktop", "headless" or empty end the run with a line
// saying so (the usage after the first four) and status 2 before anything is read. Then the command line decides: a registration switch, the files to
// convert, or, with neither, the guided tour (first start) and the main window until Exit or SIGTERM;
// without a display and without VOSTRANDIMEKO_WINDOWS=headless, a short usage and status 2. The exit status is 0
// when every file converted and 1 when any failed or was refused or the batch ended early. When the
// program already runs for this user and display, files are handed over to it instead (never by a start
// typed in a terminal or with options, which opens no window either: see StartKind in Application.cpp),
// and status 0 then
// means that it took every one; the files it did not take are converted here. A start without files
// beside it asks it to bring its main window forward (or learns that it runs without one), says so on
// standard output and ends with status 0: there is one main window, and one record of preferences in
// force. A start whose options set its
// run's output, log or summary converts its files itself, over the preferences it read, which it saves
// without those choices.
#include <string>
#include <vector>

#include "app/ExitStatus.h"

// arguments: the command line after the program's name.
int runApplication(const std::vector<std::string>& arguments);
