#pragma once
// A fuzz target whose reader writes temporary files sends them into a folder of the run's own, made
// from the pattern ("/tmp/vdk-NAME-fuzz-XXXXXX") and removed when the run ends. Called once, from
// LLVMFuzzerInitialize.
void useRunTemporaryFolder(const char* pattern);
