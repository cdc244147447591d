#pragma once
// What every build of the program does first, before it reads its command line: the program and the
// seeded program used to compare outputs must start alike, or one of them hears less than the other.

// Watches SIGTERM, SIGINT and SIGHUP, counts the XML library's blocks against the memory budget and
// takes any closed standard stream's place, in that order.
void startProcess();
