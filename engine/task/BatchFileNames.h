#pragma once
// The files of a batch by the names they are shown by (CImportTask::shownNameOf), for its end to name:
// those it converted, in the order it converted them, and those Stop left unconverted, the one it
// interrupted first (none unless Stop ended the batch); and the outputs whose names are not their
// inputs', each named with the input it came from (OutputOrigin.h), "lists1.rtf (from lists.xml)".
#include <string>
#include <vector>

struct BatchFileNames {
    std::vector<std::u16string> converted;
    std::vector<std::u16string> left;
    std::vector<std::u16string> renamed;
    // The files left unconverted because their outputs are there already, and those outputs' whole paths.
    std::vector<std::u16string> skipped;
    std::vector<std::u16string> skippedOutputs;
};
