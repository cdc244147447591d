#pragma once
// The outputs of one converted file, told just before they are put in place (OutputStaging::commit): a
// worker of a run of several jobs (app/jobs/JobWorker.h) passes them on to its run, so that the run,
// should the worker die after a rename but before its account, still tells from the disk whether the file
// was converted. Each output is told by the identity of the file written under its temporary name, which
// the rename keeps: where the final name holds that file, the output is in place, whatever stood there
// before. The shipped program's ordinary runs install no notice, and telling costs one look at a pointer.
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

struct OutputPlacement {
    platform::ItemIdentity staged;  // the file written under its temporary name
    std::string finalPath;          // the name it takes, as bytes
};

struct OutputPlacements {
    bool workbook = false;  // the outputs of a spreadsheet, not of a document
    std::vector<OutputPlacement> outputs;
};

// Answers whether the placements were told; an output that cannot be told is not put in place.
using OutputPlacementNotice = bool (*)(const OutputPlacements& placements);

// Called once, before the worker converts; nullptr takes the notice away.
void noticeOutputPlacements(OutputPlacementNotice notice);
bool outputPlacementsNoticed();
// Calls the installed notice, if any; false when it could not tell them.
bool tellOutputPlacements(const OutputPlacements& placements);
