/*
 * Remembers on each poll that a batch is running, then trims the heap once, on the first poll
 * after it ends.
 */
#include "app/conversion/HeapReturnAfterBatch.h"

#include <malloc.h>

#include <utility>

HeapReturnAfterBatch::HeapReturnAfterBatch(std::function<bool()> batchRunning) : batchRunning(std::move(batchRunning)) {}

void HeapReturnAfterBatch::service() {
    if (batchRunning && batchRunning()) {
        batchSeen = true;
        return;
    }
    if (!batchSeen) return;
    batchSeen = false;
    malloc_trim(0);
}
