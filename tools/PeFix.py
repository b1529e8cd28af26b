#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Rewrites what NSIS cannot set in the installer and uninstaller it writes, in place.

  PeFix.py image-version FILE MAJOR.MINOR
      the PE header's image version (NSIS's stub says 6.0)
  PeFix.py describe FILE OLD NEW
      the version resource's text OLD made NEW, of the same length: the uninstaller is a copy
      of the installer's stub and carries its FileDescription
The header's checksum is made anew where it is set, and so is NSIS's own CRC of what
follows the headers (its last 4 bytes), which the installer and uninstaller check before
they run. Run before signing: a change after it breaks the signature.
"""
import struct
import sys
import zlib

# NSIS's CRC covers the file after its first 512 bytes (the headers), up to the CRC itself.
NSIS_CRC_START = 512


def checksum(data, offset):
    """The PE checksum of data, whose own checksum field is at offset."""
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for i in range(0, len(padded), 2):
        if offset <= i < offset + 4:
            continue
        total += padded[i] | padded[i + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) >= 2 else 2
    command, path = argv[1], argv[2] if len(argv) > 2 else ""
    with open(path, "rb") as file:
        data = bytearray(file.read())
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        sys.exit(f"PeFix.py: {path}: not a PE file")
    optional = header + 24
    nsis_crc = len(data) > NSIS_CRC_START + 4 and \
        struct.unpack("<I", data[-4:])[0] == zlib.crc32(bytes(data[NSIS_CRC_START:-4]))
    if command == "image-version" and len(argv) == 4:
        major, minor = (int(n) for n in argv[3].split("."))
        struct.pack_into("<HH", data, optional + 44, major, minor)
    elif command == "describe" and len(argv) == 5:
        old, new = argv[3].encode("utf-16-le"), argv[4].encode("utf-16-le")
        if len(old) != len(new):
            sys.exit("PeFix.py: the new text must be as long as the old one")
        if data.count(old) != 1:
            sys.exit(f"PeFix.py: {path}: {argv[3]!r} is not there once")
        data = data.replace(old, new)
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if nsis_crc:
        struct.pack_into("<I", data, len(data) - 4, zlib.crc32(bytes(data[NSIS_CRC_START:-4])))
    if struct.unpack_from("<I", data, optional + 64)[0]:
        struct.pack_into("<I", data, optional + 64, checksum(bytes(data), optional + 64))
    with open(path, "r+b") as file:
        file.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
