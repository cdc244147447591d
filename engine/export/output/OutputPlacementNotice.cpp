/*
 * Keeps one process-wide callback, which a later install replaces, and passes placements to it
 * unchanged.
 */
#include "engine/export/output/OutputPlacementNotice.h"

namespace {
OutputPlacementNotice placementNotice = nullptr;
}  // namespace

void noticeOutputPlacements(OutputPlacementNotice notice) {
    placementNotice = notice;
}

bool outputPlacementsNoticed() {
    return placementNotice != nullptr;
}

bool tellOutputPlacements(const OutputPlacements& placements) {
    // With no notice installed this answers true, since false would mean the outputs must not be
    // placed.
    return placementNotice == nullptr || placementNotice(placements);
}
