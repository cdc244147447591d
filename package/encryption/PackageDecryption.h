#pragma once
// Decrypts the "EncryptedPackage" stream of a protected Office package into a file, piece by piece: the
// stream starts with the package's size (8 bytes), then its bytes encrypted in whole AES blocks, standard
// encryption block by block, agile encryption in 4096-byte segments each chained from its own initial
// vector. Memory stays at one buffer of some segments, whatever the package's size.
//
// Before anything is written the stated size is held against the stream: a package that states more than
// its stream holds is damaged (EncryptionDamage.h), and so is one larger than the 2 GB a file of this
// program is read at. An agile package that carries an integrity check has its HMAC computed over the whole
// stream as it is read; one whose HMAC is not the stored one is damaged, whatever was written.
#include <cstdint>

#include "package/encryption/EncryptionHeader.h"

class CFile;

// encrypted: the open stream, read from its start; target: open for writing, written from its start.
// key: from packageKeyFor (PackageKey.h). A failed read or write raises its file code; Stop raises
// kStopQuietly between pieces.
void decryptPackage(const EncryptionHeader& header, const EncryptionBytes& key, CFile& encrypted, CFile& target);
