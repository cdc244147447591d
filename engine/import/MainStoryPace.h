#pragma once
// How far the main story has come, as the progress bar shows it while the story is read.
//
// An importer that counts its walk (mainStoryElements in the block: the body's top-level elements,
// known once the document is parsed) is paced by the elements it has delivered against their number,
// which reaches its end exactly when the story does. Any other importer is paced by the text received
// against the file's size, or against the block's expectedLength when the importer estimated one; that
// measure may pass its total (a packed file holds more text than bytes).
//
// `advance` after each answer of the importer says whether the percentage shown moved (or the measure
// passed its total), so the window is only told what changed.
#include <cstdint>

struct XParamBlock;

class MainStoryPace {
public:
    // Takes the measure from the block as the importer answered the story's begin request; fileSize
    // is the input file's size in bytes (0 when unknown).
    MainStoryPace(const XParamBlock& block, std::int64_t fileSize);

    // Notes the importer's answer; true when the percentage of done in total moved.
    bool advance(const XParamBlock& block);

    std::int32_t done() const { return doneNow; }
    std::int32_t total() const { return totalNow; }
    bool countsWalk() const { return walkCounted; }

private:
    bool walkCounted = false;
    std::int64_t received = 0;
    std::int32_t doneNow = 0;
    std::int32_t totalNow = 0;
};
