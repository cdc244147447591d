#pragma once
// How an outside program's run ended (OfficeOracle.h runs them), and what it said: what an oracle's
// answer is made of, and what its cache keeps (OfficeOracleCache.h).
#include <string>

namespace testsupport {

struct ProgramRun {
    bool started = false;
    bool timedOut = false;
    int exitStatus = -1;  // the exit code; -1 when the program did not end by itself
    std::string messages;  // what it wrote to its standard output and error
};

}  // namespace testsupport
