#pragma once
// Requests from outside to end the batch that the command line runs: the terminal's interrupt (Ctrl-C,
// SIGINT), SIGTERM (from `timeout`, a service manager, a shutdown) and SIGHUP (the terminal went away).
// While they are watched, the first one is only noted, for the progress window's poll to answer as Stop:
// the batch ends at its next step and removes the file it was writing. The handler only notes; whoever
// works a long time without a progress window may ask interruptRequested() as cheaply.
//
// A second Ctrl-C ends the program at once, as usual, whoever asked first. One press can arrive twice
// (`timeout`, `make` or a supervisor passes it to the program and then to its own process group): Ctrl-Cs
// within half a second of the last one are one press. A repeated SIGTERM or SIGHUP
// is the same request again and is only noted: a service manager may send the two together, and a
// terminal that closes may deliver SIGHUP twice, so counting them would leave the half-written files that
// the first one was about to remove. SIGKILL stays the way to end the program at once.
//
// A signal that the program was started with ignored (SIGHUP under nohup, SIGINT for a job started in the
// background by a script) stays ignored, as whoever started the program asked.
namespace platform {

// main watches from its first instruction, so that a request while the program starts is heard as the
// batch's first step; a later call keeps that request and changes nothing.
void watchInterrupt();
// Puts the handling back as it was before watchInterrupt and forgets a noted request.
void stopWatchingInterrupt();
// For a run that does not convert (a registration switch): puts the handling back, and a request that
// came while the program started then ends the program as the signal would have.
void stopWatchingInterruptAsIfNever();
bool interruptRequested();
// A descriptor that becomes readable when a request is noted, for a loop that waits on other descriptors
// too (poll); -1 when it cannot be made. Made on the first call, before the wait it serves.
int interruptWakeUpDescriptor();
// The name of the signal that asked first ("SIGINT", "SIGTERM", "SIGHUP"), or null when none has.
const char* interruptSignalName();

// A request to end the program (SIGTERM, SIGHUP, and SIGINT) while the main window's loop runs: noted, so that
// the loop ends and the program shuts down as after Exit. A request noted by watchInterrupt while the
// program started is kept.
void watchTermination();
void stopWatchingTermination();
bool terminationRequested();
// The name of the signal that told the program to end ("SIGTERM", "SIGHUP", "SIGINT"), or null when none has.
const char* terminationSignalName();

// Either request, for the last resort that watches the whole run (StopWatchdog.h): the command line's
// (watchInterrupt) or the windows' (watchTermination), whichever came first.
bool endOfProgramRequested();
const char* endOfProgramSignalName();

}  // namespace platform
