#pragma once
// The dialogs that the toolkit shows on its own, in a loop of its own: the file chooser's "Please choose
// an existing file." when a person types a name that is not there, and the like. Nothing of the program
// made them, so ending the program's own dialogs cannot end them, and the program's dialog that opened
// them ends only once their loop returns.
namespace platform::desktop {

// Answers every modal dialog that shows and that no window of the program's layer owns as its close box
// would: each loop that waits for one of them returns.
void answerToolkitDialogs();

}  // namespace platform::desktop
