#pragma once
// LibreOffice's answers kept by what it was asked. Its conversion of the same bytes to the same format is
// the same whichever of our builds wrote the bytes, and it is the slowest part of an oracle suite: the
// Debug, sanitized and optimised builds' test runs ask it the same questions, and only the first run pays.
//
// An answer is kept under a key made of the format, the LibreOffice installed (its program's size and
// time) and each input's name and bytes, in a folder of its own: VOSTRANDIMEKO_ORACLE_CACHE names it,
// "off" keeps nothing; by default ${XDG_CACHE_HOME:-$HOME/.cache}/vostrandimeko-office-oracle. Only a
// conversion that ended well, with every output written, is kept; each is written aside and renamed into
// place, so test programs running side by side never read half an answer.
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace testsupport {

class OfficeOracleCache {
public:
    OfficeOracleCache(const std::vector<std::string>& files, const std::string& format);

    // The kept answer, its outputs copied into outputFolder; nothing when there is none (or no cache).
    std::optional<ProgramRun> recall(const std::string& outputFolder) const;
    // Keeps the run's outputs in outputFolder, when it ended well and wrote every one of them.
    void keep(const ProgramRun& run, const std::string& outputFolder) const;

private:
    std::string folder;                     // this answer's folder; empty when nothing is kept
    std::vector<std::string> outputNames;  // each input's output name, in the inputs' order
};

}  // namespace testsupport
