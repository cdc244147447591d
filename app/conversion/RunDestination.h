#pragma once
// The folder a command-line run sends the next file's output to (--outdir, or the private folder an
// output is finished in before it is put where the run names it), over the family's "Save files in"
// choice. While one is set no output falls back to the converted-files folder: a folder the run chose
// that cannot take a file fails the file, naming that folder. Where the run puts the output under a
// name of its own (--output FILE), the progress lines and the log name the output by it, not by the
// private folder it is finished in.
#include <string>

#include "foundation/text/PascalWString.h"

// folder: ending in a separator; empty: none, the preferences choose. shownOutput: the name the output
// is told by while it is written (as typed: "report.txt"); empty: its own path.
void setRunDestination(const PascalWString& folder, const std::u16string& shownOutput = {});
// The folder set, or null.
const PascalWString* runDestination();
// The name the output of the folder set is told by; empty: its own path.
const std::u16string& runOutputShownName();

// Sets a destination for as long as it lives.
class RunDestinationScope {
public:
    explicit RunDestinationScope(const PascalWString& folder, const std::u16string& shownOutput = {}) {
        setRunDestination(folder, shownOutput);
    }
    ~RunDestinationScope() { setRunDestination(PascalWString()); }
    RunDestinationScope(const RunDestinationScope&) = delete;
    RunDestinationScope& operator=(const RunDestinationScope&) = delete;
};
