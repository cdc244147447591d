#pragma once
// The request to end the program after the work in hand: made by the main window's Exit and at the end of
// a start's batches, and heard by the main window's loop (app/windows/ProgramWindows.h).

// Ends the program after the work in hand: saves what this run changed of the preferences (never what
// another run saved meanwhile, app/settings/PreferencesFile.h) and sets the quit flag.
void quitApplication();
bool quitRequested();
// A run of the program's life starts without the request of a run before it.
void clearQuitRequest();
