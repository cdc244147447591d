#pragma once
// The folder a command-line run sends the next file's output to (--outdir, or the private folder an
// output is finished in before it is put where the run names it), over the family's "Save files in"
// choice. While one is set no output falls back to the converted-files folder: a folder the run chose
// that cannot take a file fails the file, naming that folder.
#include "foundation/text/PascalWString.h"

// folder: ending in a separator; empty: none, the preferences choose.
void setRunDestination(const PascalWString& folder);
// The folder set, or null.
const PascalWString* runDestination();

// Sets a destination for as long as it lives.
class RunDestinationScope {
public:
    explicit RunDestinationScope(const PascalWString& folder) { setRunDestination(folder); }
    ~RunDestinationScope() { setRunDestination(PascalWString()); }
    RunDestinationScope(const RunDestinationScope&) = delete;
    RunDestinationScope& operator=(const RunDestinationScope&) = delete;
};
