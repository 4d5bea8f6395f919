#!/usr/bin/env python3
"""Reads the chunk containers the tests write, on its own: big-endian magic 0xFAB1, version 1, the
chunk count, one length per chunk, then the chunks' bytes and nothing after them."""
import hashlib
import json
import os
import struct
import subprocess
import sys

EMPTY = bytes.fromhex("0000FAB1" "00000001" "00000000")
EXAMPLE = bytes.fromhex("0000FAB1" "00000001" "00000003" "00000003" "00000005" "00000002") + b"abcdefghZZ"


def read_container(data):
    if len(data) < 12:
        raise ValueError("shorter than the header")
    magic, version, count = struct.unpack_from(">iii", data, 0)
    if magic != 0xFAB1 or version != 1 or count < 0:
        raise ValueError("bad header %x %d %d" % (magic, version, count))
    lengths = struct.unpack_from(">%di" % count, data, 12)
    offset = 12 + 4 * count
    chunks = []
    for length in lengths:
        chunks.append(data[offset:offset + length])
        offset += length
    if offset != len(data):
        raise ValueError("%d bytes where %d were announced" % (len(data), offset))
    return chunks


def main():
    binary, folder = sys.argv[1], sys.argv[2]
    environment = dict(os.environ, CONVEYA_CONTAINER_DIR=folder)
    subprocess.run([binary, "--gtest_filter=ContainerFiles.*"], env=environment, check=True)

    def content(name):
        with open(os.path.join(folder, name), "rb") as file:
            return file.read()

    failures = []
    if content("empty.bin") != EMPTY or read_container(EMPTY) != []:
        failures.append("empty.bin differs")
    if content("example.bin") != EXAMPLE or read_container(EXAMPLE) != [b"abc", b"defgh", b"ZZ"]:
        failures.append("example.bin differs")

    expected, seen = [], set()
    for chunk in json.loads(content("mixed.expect.json")):
        if chunk["md5"] not in seen:
            seen.add(chunk["md5"])
            expected.append(chunk)
    found = [{"length": len(chunk), "md5": hashlib.md5(chunk).hexdigest()} for chunk in read_container(content("mixed.bin"))]
    if found != expected:
        failures.append("mixed.bin: %s instead of %s" % (found, expected))

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
