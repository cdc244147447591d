#include "app/ProcessStart.h"

#include <csignal>

#include "package/xml/CountedXmlMemory.h"
#include "platform/process/Interrupt.h"
#include "platform/process/Terminal.h"

void startProcess() {
    // First of all: SIGTERM, SIGINT or SIGHUP while the program starts ends the batch at its first step,
    // with the line that names the signal, rather than the program with no word.
    platform::watchInterrupt();
    // A file that would pass the file size limit (`ulimit -f`) fails its write with EFBIG, which fails the
    // file with words and removes what it left, instead of the signal ending the program mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    // Before the XML library is used at all: its blocks count against each conversion's memory budget.
    installCountedXmlMemory();
    // Before anything is opened, so that no file of the program takes the place of a closed standard
    // stream.
    platform::takeClosedStandardDescriptors();
}
