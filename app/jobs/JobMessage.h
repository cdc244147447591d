#pragma once
// The messages between a run of several jobs and its workers, over the channel each worker has (its
// standard input, a socket: platform/process/WorkerProcess.h). A message is one kind byte, its length
// in four bytes (least significant first) and that many bytes. The run reads its workers' messages as
// bytes from outside: a length past kLongestJobMessage or a kind it does not know is a garbled message,
// never trusted further; a message whose bytes stop short is one the worker did not finish.
//
// The run sends its choices once, then each file. A worker sends, for the file in hand, its log lines and
// its account, which ends the file, in one write: the run wakes once a file. The outputs it is about to
// put in place (so that the run, should the worker die after a rename, tells the file converted and keeps
// what replaced the user's file) it writes in its notes, framed as messages too
// (platform/process/WorkerProcess.h), which the run reads only once the worker has ended. It tells nothing
// of the files it makes on the way: an output has no name until it is whole
// (platform/files/UnplacedOutput.h), so a worker that dies leaves nothing under an output's name, and the
// run has nothing to remove after it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/export/output/OutputPlacementNotice.h"

enum class JobMessageKind : char {
    choices = 'S',  // run → worker: the run's parsed choices (app/jobs/JobChoices.h)
    file = 'F',     // run → worker: a file to convert (its fields, each ended by a NUL)
    place = 'P',    // worker → its notes: the outputs it is about to put in place (placementsNote)
    log = 'L',      // worker → run: the file's log lines
    account = 'A',  // worker → run: the file's account (JobOutcome.h), with where its printed lines end
};

// The longest message either side takes: a file's account and log lines are a few kilobytes.
constexpr std::size_t kLongestJobMessage = 16u * 1024 * 1024;
constexpr std::size_t kJobMessageHeader = 5;
// A file's record names in this field the folders handed over with it (SCM_RIGHTS), in their order: the
// one it is in, and the one its output goes into.
constexpr char kInputFolderHandedOver = 'i';
constexpr char kOutputFolderHandedOver = 'o';
// The fields of a file's record before its destination's.
constexpr std::size_t kHandedFileFields = 4;

std::string jobMessage(JobMessageKind kind, std::string_view payload);

struct JobMessageRead {
    enum class State { whole, partial, garbled };
    State state = State::partial;
    JobMessageKind kind = JobMessageKind::file;
    std::string_view payload;  // within the bytes read
    std::size_t length = 0;    // the bytes the message took, header included
    std::string problem;       // for a garbled one: what is wrong
};
// The first message of the bytes.
JobMessageRead firstJobMessage(std::string_view bytes);
// Reads a message's header: its kind and length; false (problem set) when it is garbled.
bool jobMessageHeader(std::string_view header, JobMessageKind& kind, std::size_t& length, std::string& problem);

// Fields each ended by a NUL (paths and names never hold one).
std::string joinedFields(const std::vector<std::string>& fields);
// The fields of the text; false unless it holds exactly `count`.
bool splitFields(std::string_view text, std::size_t count, std::vector<std::string>& fields);

// The outputs about to be put in place: "workbook" or "document", then for each output its staged file's
// identity ("device inode", in decimal) and the path it takes, each field ended by a NUL.
std::string placementsPayload(const OutputPlacements& placements);
bool placementsFromPayload(std::string_view payload, OutputPlacements& placements);

// The note a worker writes of the outputs it is about to put in place for the file-th file it took (the
// first is 1): a place message holding the number, ended by a NUL, and placementsPayload.
std::string placementsNote(std::uint64_t file, const OutputPlacements& placements);
// The outputs of the last whole note of the notes, when it is one of the file-th file; false otherwise
// (no note of that file, or one that is not one: a worker that died while it wrote it renamed nothing).
bool placementsOfFile(std::string_view notes, std::uint64_t file, OutputPlacements& placements);
