#pragma once
// The one test of a file against a content signature, used by the kind detection and by the message
// that tells what a file named as a package really is, so that both find a kind in the same files.
class CFile;
struct ContentSignature;

// Whether the open file holds the signature's bytes at its offset or, failing that, matches the
// signature's fallback (a zip package's end record near the end of the file). A file too short, or one
// that cannot be read, does not match.
bool fileHoldsSignature(CFile& file, const ContentSignature& signature);
