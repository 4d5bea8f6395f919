#!/usr/bin/env python3
"""An independent writer of the legacy binary archive, for the archive tests' reference files.

Classes and objects share one numbering from 1 (0 is the null object); numbers up to 0x7FFE fit a
16-bit tag, larger ones follow the tag 0x7FFF as 32 bits (bit 31 set for a class). A new class is
0xFFFF, its 16-bit schema, its 16-bit name length and the name. All little-endian.

    legacy_archive_writer.py OUTDIR          writes the reference files into OUTDIR
    legacy_archive_writer.py --check DIR     exits 1 unless the files in DIR are what it writes
"""

import os
import struct
import sys

SCHEMAS = {"CItem": 2, "CEmpty": 0}


class Obj:
    """An object of the tests' classes: CItem writes two 32-bit integers, CEmpty nothing."""

    def __init__(self, cls, *values):
        self.cls = cls
        self.values = values


class Writer:
    def __init__(self):
        self.out = bytearray()
        self.numbers = {}
        self.count = 1

    def _number(self, number, is_class):
        if number <= 0x7FFE:
            self.out += struct.pack("<H", (0x8000 if is_class else 0) | number)
        else:
            self.out += struct.pack("<HI", 0x7FFF, (0x80000000 if is_class else 0) | number)

    def _enter(self, key):
        self.numbers[key] = self.count
        self.count += 1

    def write_class(self, name):
        key = ("class", name)
        if key in self.numbers:
            self._number(self.numbers[key], True)
            return
        data = name.encode("latin-1")
        self.out += struct.pack("<HHH", 0xFFFF, SCHEMAS.get(name, 0), len(data)) + data
        self._enter(key)

    def write_object(self, obj):
        if obj is None:
            self.out += b"\x00\x00"
            return
        key = ("object", id(obj))
        if key in self.numbers:
            self._number(self.numbers[key], False)
            return
        self.write_class(obj.cls)
        self._enter(key)
        for value in obj.values:
            self.out += struct.pack("<i", value)


def example():
    """A CItem (10, 20), the same again, null, a second CItem (7, 8)."""
    first = Obj("CItem", 10, 20)
    writer = Writer()
    for obj in (first, first, None, Obj("CItem", 7, 8)):
        writer.write_object(obj)
    return bytes(writer.out)


def escapes(fillers):
    """fillers CEmpty objects after their class, then two CItems (1, 2) and (3, 4), then references
    to the last filler and to both items: with 32764 fillers the CItem class takes number 32766, with
    32765 it takes 32767."""
    writer = Writer()
    empties = [Obj("CEmpty") for _ in range(fillers)]
    items = [Obj("CItem", 1, 2), Obj("CItem", 3, 4)]
    for obj in empties + items + [empties[-1]] + items:
        writer.write_object(obj)
    return bytes(writer.out)


FILES = {
    "archive-example.bin": example,
    "archive-escapes-class32766.bin": lambda: escapes(32764),
    "archive-escapes-class32767.bin": lambda: escapes(32765),
}


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        differing = []
        for name, make in FILES.items():
            with open(os.path.join(argv[2], name), "rb") as stored:
                if stored.read() != make():
                    differing.append(name)
        for name in differing:
            print("differs from the writer: " + name)
        return 1 if differing else 0
    if len(argv) == 2:
        for name, make in FILES.items():
            with open(os.path.join(argv[1], name), "wb") as out:
                out.write(make())
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
