#pragma once
// The files a run of several jobs hands out: the command line's items walked as a batch walks them
// (folders through every level, package folders kept whole, files of other kinds passed over), in the
// order a batch of one job converts them. Each is given to its worker by the name the batch shows it by,
// the path the user typed joined with the path below it, so that the worker's messages and log name it
// as a batch of one job does.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/export/output/OutputDestination.h"
#include "engine/task/SetAsideEntry.h"
#include "platform/files/FolderHandle.h"

class CTranslator;

struct JobFile {
    std::string argument;  // the worker's argument: the shown name, as bytes
    std::u16string shown;  // the name messages and the log show it by
    std::u16string folder;  // the folder it is in (ending in '/'); empty when unknown
    std::uint64_t bytes = 0;  // its size on disk, by which the largest files are handed out first
    // Where its output goes (beside it unless a run that decides each file's destination,
    // app/CommandLineRun.h, says otherwise), and the name it is shown by when the path the worker opens is
    // not it (standard input; empty: the argument's).
    OutputDestination destination;
    std::u16string shownAs;
    // The folder it is in, as the walk that found it holds that folder (none for an item named whole): the
    // file is reached through it, so a folder renamed or swapped for a link since leads nowhere else.
    platform::FolderHandle heldFolder;
};

struct JobFileList {
    std::vector<JobFile> files;
    std::int32_t passedOver = 0;  // files of other kinds the walks passed over
    // Those files, and the entries the walks could not take (which the run fails and tells before any
    // file converts, as a batch of one job tells them while it collects its files), in the order met.
    std::vector<SetAsideEntry> setAside;
    // An argument names a descriptor of this process ("/dev/fd/3", "/proc/self/fd/3"): a worker has a
    // table of its own, where that number is another file or none, so the run converts in one job.
    bool oneJobOnly = false;
};

// An item that cannot be walked here (a folder that cannot be reached, a file named as a folder) is one file of
// the list, by the argument as typed: its worker tells it as a batch of one job tells it.
JobFileList jobFilesOf(const std::vector<std::string>& arguments, const std::string& workingFolder, CTranslator* importers);
