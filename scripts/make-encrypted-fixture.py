#!/usr/bin/python3
"""Writes password-protected Office 2007+ packages: a compound file holding "EncryptionInfo" and
"EncryptedPackage" streams, in standard (AES-ECB, SHA-1) or agile (AES-CBC, SHA-512 by default)
encryption. The tests' fixtures are made with it and committed; CI does not run it.

    make-encrypted-fixture.py package.docx out.docx [--agile] [--password P] [--hash SHA512] [--spins N]
                              [--stated-spins N]
        --stated-spins (agile) states N hash rounds in the description while the key is made with --spins:
        a reader hashes N rounds before its verifier tells it the password is not the one (the file is
        then one that needs a password of its own), which times a long key hashing without the wait of
        making one here.

    make-encrypted-fixture.py --fixtures FOLDER
        writes the tests' small workbooks and documents (needs python3-openpyxl and python3-docx) and
        checks each decrypts with msoffcrypto-tool when it is installed.

The default password is the one Office programs use for a file protected against changes alone
("VelvetSweatshop"); a file protected so opens without asking anyone for one.
"""
import argparse
import base64
import hashlib
import hmac
import io
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

BUILT_IN_PASSWORD = "VelvetSweatshop"

# ----------------------------------------------------------------------------------------------------
# The compound file: version 3 (512-byte sectors), or version 4 (4096-byte sectors) for a package too
# large for the FAT sectors the header lists at 512 bytes (about 7 MB); streams under 4096 bytes in the
# mini stream.

MINI_SECTOR = 64
MINI_CUTOFF = 4096
FREE, END_OF_CHAIN, FAT_SECTOR = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD
NO_STREAM = 0xFFFFFFFF


def padded(data, unit):
    return data + b"\0" * (-len(data) % unit)


def directory_entry(name, kind, left, right, child, start, size):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    entry = padded(encoded, 64)[:64]
    entry += struct.pack("<HBB", len(encoded), kind, 1)  # kind 1 storage, 2 stream, 5 root; colour black
    entry += struct.pack("<III", left, right, child)
    entry += b"\0" * 16 + b"\0" * 4 + b"\0" * 16  # class id, state bits, times
    entry += struct.pack("<IQ", start, size)
    return entry


def compound_file(streams):
    """streams: [(name, bytes)], at most a handful, all at the root."""
    large = sum(len(data) for _, data in streams) > 6 * 1024 * 1024
    SECTOR = 4096 if large else 512
    # Siblings ordered as the format orders names: shorter first, then by upper-case text; the root's
    # child is the first, each next its right sibling (a degenerate, valid, all-black tree).
    ordered = sorted(streams, key=lambda s: (len(s[0]), s[0].upper()))
    mini = bytearray()
    mini_fat = []
    placed = []  # (name, data, small, first sector)
    for name, data in ordered:
        if len(data) < MINI_CUTOFF:
            first = len(mini) // MINI_SECTOR
            count = max(1, -(-len(data) // MINI_SECTOR)) if data else 0
            mini += padded(data, MINI_SECTOR) if data else b""
            mini_fat += [first + i + 1 for i in range(count - 1)] + ([END_OF_CHAIN] if count else [])
            placed.append((name, data, True, first if count else END_OF_CHAIN))
        else:
            placed.append((name, data, False, None))

    directory = b""  # built once the sectors are known
    dir_sectors = -(-128 * (len(placed) + 1) // SECTOR)
    mini_fat_bytes = padded(b"".join(struct.pack("<I", v) for v in mini_fat), SECTOR) if mini_fat else b""
    mini_fat_sectors = len(mini_fat_bytes) // SECTOR
    mini_stream_sectors = -(-len(mini) // SECTOR)
    big_sectors = [-(-len(d) // SECTOR) for _, d, small, _ in placed if not small]
    data_sectors = dir_sectors + mini_fat_sectors + mini_stream_sectors + sum(big_sectors)
    fat_sectors = 1
    while fat_sectors * (SECTOR // 4) < fat_sectors + data_sectors:
        fat_sectors += 1
    if fat_sectors > 109:
        raise SystemExit("too large for a header-only FAT")

    fat = [FAT_SECTOR] * fat_sectors
    body = bytearray()

    def add_chain(data, count):
        start = len(fat)
        for i in range(count):
            fat.append(start + i + 1 if i < count - 1 else END_OF_CHAIN)
        body.extend(padded(data, SECTOR))
        return start

    dir_start = len(fat)
    fat += [dir_start + i + 1 if i < dir_sectors - 1 else END_OF_CHAIN for i in range(dir_sectors)]
    body += b"\0" * (dir_sectors * SECTOR)  # filled below
    mini_fat_start = add_chain(mini_fat_bytes, mini_fat_sectors) if mini_fat_sectors else END_OF_CHAIN
    mini_start = add_chain(bytes(mini), mini_stream_sectors) if mini_stream_sectors else END_OF_CHAIN
    entries = []
    for name, data, small, first in placed:
        start = first if small else add_chain(data, -(-len(data) // SECTOR))
        entries.append((name, start, len(data)))

    root = directory_entry("Root Entry", 5, NO_STREAM, NO_STREAM, 1 if entries else NO_STREAM, mini_start, len(mini))
    directory = root
    for i, (name, start, size) in enumerate(entries):
        right = i + 2 if i + 1 < len(entries) else NO_STREAM
        directory += directory_entry(name, 2, NO_STREAM, right, NO_STREAM, start, size)
    directory = padded(directory, SECTOR)
    body[0:len(directory)] = directory

    fat += [FREE] * (-len(fat) % (SECTOR // 4))
    fat_bytes = b"".join(struct.pack("<I", v) for v in fat)
    header = bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
    header += struct.pack("<HHHHH", 0x3E, 4 if large else 3, 0xFFFE, 12 if large else 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", dir_sectors if large else 0, fat_sectors, dir_start, 0, MINI_CUTOFF, mini_fat_start,
                          mini_fat_sectors, END_OF_CHAIN, 0)
    header += b"".join(struct.pack("<I", i) for i in range(fat_sectors))
    header += b"\xff" * (512 - len(header))
    header += b"\0" * (SECTOR - len(header))
    return header + fat_bytes + bytes(body)


# ----------------------------------------------------------------------------------------------------
# The encryption.

def aes_ecb(key, data, decrypt=False):
    c = Cipher(algorithms.AES(key), modes.ECB())
    op = c.decryptor() if decrypt else c.encryptor()
    return op.update(data) + op.finalize()


def aes_cbc(key, iv, data):
    op = Cipher(algorithms.AES(key), modes.CBC(iv)).encryptor()
    return op.update(data) + op.finalize()


def standard_key(password, salt, key_bytes):
    h = hashlib.sha1(salt + password.encode("utf-16-le")).digest()
    for i in range(50000):
        h = hashlib.sha1(struct.pack("<I", i) + h).digest()
    h = hashlib.sha1(h + struct.pack("<I", 0)).digest()
    x1 = hashlib.sha1(bytes(b ^ 0x36 for b in h) + b"\x36" * 44).digest()
    x2 = hashlib.sha1(bytes(b ^ 0x5C for b in h) + b"\x5c" * 44).digest()
    return (x1 + x2)[:key_bytes]


def encrypt_standard(package, password, key_bits=128):
    salt = os.urandom(16)
    key = standard_key(password, salt, key_bits // 8)
    verifier = os.urandom(16)
    verifier_hash = padded(hashlib.sha1(verifier).digest(), 16)
    alg_id = {128: 0x660E, 192: 0x660F, 256: 0x6610}[key_bits]
    csp = "Microsoft Enhanced RSA and AES Cryptographic Provider\0".encode("utf-16-le")
    header = struct.pack("<IIIIIIII", 0x24, 0, alg_id, 0x8004, key_bits, 0x18, 0, 0) + csp
    info = struct.pack("<HHII", 4, 2, 0x24, len(header)) + header
    info += struct.pack("<I", 16) + salt + aes_ecb(key, verifier) + struct.pack("<I", 20) + aes_ecb(key, verifier_hash)
    data = struct.pack("<Q", len(package)) + aes_ecb(key, padded(package, 16))
    return info, data


HASHES = {"SHA1": hashlib.sha1, "SHA256": hashlib.sha256, "SHA384": hashlib.sha384, "SHA512": hashlib.sha512}
VERIFIER_INPUT_BLOCK = bytes.fromhex("fea7d2763b4b9e79")
VERIFIER_VALUE_BLOCK = bytes.fromhex("d7aa0f6d3061344e")
KEY_VALUE_BLOCK = bytes.fromhex("146e0be7abacd0d6")
HMAC_KEY_BLOCK = bytes.fromhex("5fb2ad010cb9e1f6")
HMAC_VALUE_BLOCK = bytes.fromhex("a0677f02b22c8433")


def sized(data, length):
    return data[:length] if len(data) >= length else data + b"\x36" * (length - len(data))


def agile_encrypt(package, password, hash_name="SHA512", spins=100000, key_bits=256, integrity=True,
                  stated_spins=None, stated_key_bits=None):
    H = HASHES[hash_name]
    hash_size = H().digest_size
    key_salt, password_salt = os.urandom(16), os.urandom(16)
    secret = os.urandom(key_bits // 8)

    h = H(password_salt + password.encode("utf-16-le")).digest()
    for i in range(spins):
        h = H(struct.pack("<I", i) + h).digest()

    def password_key(block):
        return sized(H(h + block).digest(), key_bits // 8)

    verifier_input = os.urandom(16)
    enc_input = aes_cbc(password_key(VERIFIER_INPUT_BLOCK), password_salt, verifier_input)
    enc_value = aes_cbc(password_key(VERIFIER_VALUE_BLOCK), password_salt, padded(H(verifier_input).digest(), 16))
    enc_key = aes_cbc(password_key(KEY_VALUE_BLOCK), password_salt, secret)

    stream = bytearray(struct.pack("<Q", len(package)))
    for index, offset in enumerate(range(0, len(package), 4096)):
        iv = H(key_salt + struct.pack("<I", index)).digest()[:16]
        stream += aes_cbc(secret, iv, padded(package[offset:offset + 4096], 16))

    b64 = lambda b: base64.b64encode(b).decode()
    integrity_xml = ""
    if integrity:
        hmac_key = os.urandom(hash_size)
        hmac_value = hmac.new(hmac_key, bytes(stream), H).digest()
        key_iv = H(key_salt + HMAC_KEY_BLOCK).digest()[:16]
        value_iv = H(key_salt + HMAC_VALUE_BLOCK).digest()[:16]
        integrity_xml = '<dataIntegrity encryptedHmacKey="%s" encryptedHmacValue="%s"/>' % (
            b64(aes_cbc(secret, key_iv, padded(hmac_key, 16))), b64(aes_cbc(secret, value_iv, padded(hmac_value, 16))))
    common = ('saltSize="16" blockSize="16" keyBits="%d" hashSize="%d" cipherAlgorithm="AES" '
              'cipherChaining="ChainingModeCBC" hashAlgorithm="%s"'
              % (stated_key_bits or key_bits, hash_size, hash_name))
    xml = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
           '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
           'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<keyData %s saltValue="%s"/>%s<keyEncryptors>'
           '<keyEncryptor uri="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
           '<p:encryptedKey spinCount="%d" %s saltValue="%s" encryptedVerifierHashInput="%s" '
           'encryptedVerifierHashValue="%s" encryptedKeyValue="%s"/></keyEncryptor></keyEncryptors></encryption>'
           % (common, b64(key_salt), integrity_xml, stated_spins or spins, common, b64(password_salt), b64(enc_input),
              b64(enc_value), b64(enc_key)))
    info = struct.pack("<HHI", 4, 4, 0x40) + xml.encode()
    return info, bytes(stream)


def protect(package, agile, password, hash_name="SHA512", spins=100000, key_bits=None, stated_spins=None):
    if agile:
        info, data = agile_encrypt(package, password, hash_name, spins, key_bits or 256, stated_spins=stated_spins)
    else:
        info, data = encrypt_standard(package, password, key_bits or 128)
    return compound_file([("EncryptionInfo", info), ("EncryptedPackage", data)])


# ----------------------------------------------------------------------------------------------------
# The tests' fixtures.

def small_workbook():
    import openpyxl
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Accounts"
    sheet.append(["Item", "Amount"])
    sheet.append(["Velvet", 42])
    sheet.append(["Sweatshop", 7.5])
    out = io.BytesIO()
    book.save(out)
    return out.getvalue()


def small_document():
    import docx
    document = docx.Document()
    document.add_paragraph("Opened without a password.")
    document.add_paragraph("The second paragraph.")
    out = io.BytesIO()
    document.save(out)
    return out.getvalue()


def check_with_msoffcrypto(path, password):
    tool = shutil.which("msoffcrypto-tool")
    if tool is None:
        return
    with tempfile.TemporaryDirectory() as scratch:
        plain = os.path.join(scratch, "plain")
        subprocess.run([tool, "-p", password, path, plain], check=True)


def write_fixtures(folder):
    os.makedirs(folder, exist_ok=True)
    book, document = small_workbook(), small_document()
    # The built-in password at fewer spins for agile fixtures keeps the tests quick; the count is the
    # file's own, read from it. The real-password fixtures use a password no one guesses.
    # A SHA-1 agile file takes a 128-bit key: msoffcrypto-tool 5.0.0 cuts a longer hash to the key's
    # size but does not pad a shorter one, so it could not check a SHA-1 file with a 256-bit key.
    cases = [
        ("velvet-standard.xlsx", book, False, BUILT_IN_PASSWORD, "SHA512", 128),
        ("velvet-agile.xlsx", book, True, BUILT_IN_PASSWORD, "SHA512", 256),
        ("velvet-standard-aes256.docx", document, False, BUILT_IN_PASSWORD, "SHA512", 256),
        ("velvet-agile-sha1.docx", document, True, BUILT_IN_PASSWORD, "SHA1", 128),
        ("password-standard.xlsx", book, False, "Real password 1", "SHA512", 192),
        ("password-agile.docx", document, True, "Real password 1", "SHA384", 256),
    ]
    for name, package, agile, password, hash_name, key_bits in cases:
        path = os.path.join(folder, name)
        with open(path, "wb") as out:
            out.write(protect(package, agile, password, hash_name, spins=1000, key_bits=key_bits))
        check_with_msoffcrypto(path, password)
        print("wrote", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("package", nargs="?")
    parser.add_argument("output", nargs="?")
    parser.add_argument("--agile", action="store_true")
    parser.add_argument("--password", default=BUILT_IN_PASSWORD)
    parser.add_argument("--hash", default="SHA512", choices=sorted(HASHES))
    parser.add_argument("--spins", type=int, default=100000)
    parser.add_argument("--stated-spins", type=int)
    parser.add_argument("--fixtures")
    args = parser.parse_args()
    if args.fixtures:
        write_fixtures(args.fixtures)
        return
    if not args.package or not args.output:
        parser.error("name a package and an output, or --fixtures FOLDER")
    with open(args.package, "rb") as f:
        package = f.read()
    with open(args.output, "wb") as out:
        out.write(protect(package, args.agile, args.password, args.hash, args.spins, stated_spins=args.stated_spins))


if __name__ == "__main__":
    sys.exit(main())
