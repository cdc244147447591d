#include "app/ProcessStart.h"

#include "package/xml/CountedXmlMemory.h"
#include "platform/process/Interrupt.h"
#include "platform/process/Terminal.h"

void startProcess() {
    // First of all: SIGTERM, SIGINT or SIGHUP while the program starts ends the batch at its first step,
    // with the line that names the signal, rather than the program with no word.
    platform::watchInterrupt();
    // Before the XML library is used at all: its blocks count against each conversion's memory budget.
    installCountedXmlMemory();
    // Before anything is opened, so that no file of the program takes the place of a closed standard
    // stream.
    platform::takeClosedStandardDescriptors();
}
