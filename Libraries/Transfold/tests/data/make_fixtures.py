#!/usr/bin/env python3
"""Writes the document containers the migration tests read: python3 make_fixtures.py [folder]."""
import json
import os
import sys
import zipfile

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))

PREVIEW = bytes([0xFF, 0xD8, 0xFF, 0xE0]) + bytes(range(256)) * 4 + bytes([0xFF, 0xD9])
STRUCTURE = b"MVD\x00\x01" + bytes((i * 7) % 256 for i in range(4096))
INFO = {"SyntaxVersion": "1.0", "title": "Wochenplan \u00e4\u00f6\u00fc", "pages": 3,
        "outputTarget": "Paper", "nested": {"list": [1, 2.5, True, None, "x"]}}
FALLBACK = {"SyntaxVersion": "1.0", "formatVersion": 1, "contents": [{"id": "a1", "file": "pic.png"}]}


def container(name, entries):
    with zipfile.ZipFile(os.path.join(OUT, name), "w", zipfile.ZIP_DEFLATED) as archive:
        for entry, data in entries:
            if isinstance(data, (dict, list)):
                data = json.dumps(data, indent=4).encode()
            archive.writestr(entry, data)


def document(version, fallback=True, structure=True, info=INFO):
    entries = [(version + ".version", b""), ("info.json", info), ("preview.jpg", PREVIEW)]
    if fallback:
        entries += [("FallbackContentSource.json", FALLBACK),
                    ("FallbackContentSource/pic.png", b"\x89PNG fallback picture"),
                    ("FallbackContentSource/sounds/ding.mp3", b"ID3 a sound")]
    if structure:
        entries.append(("qv2.mvd", STRUCTURE))
    return entries


container("v1_06.jxvdoc", document("1.6"))
container("v1_12.jxvdoc", document("1.12", fallback=False))
container("v1_19.jxvdoc", document("1.19"))
container("v1_19_bare.jxvdoc", document("1.19", fallback=False, structure=False))
container("v2_00.jxvdoc", [("2.0.version", b""), ("info.json", INFO), ("preview.jpg", PREVIEW),
                           ("structure.json", {"SyntaxVersion": "1.0", "pages": [{"items": []}], "a": 1})])
container("v2_00_nostructure.jxvdoc", [("2.0.version", b""), ("info.json", INFO), ("preview.jpg", PREVIEW)])

# Broken containers.
container("no_version.jxvdoc", [entry for entry in document("1.6") if not entry[0].endswith(".version")])
container("no_info.jxvdoc", [entry for entry in document("1.6") if entry[0] != "info.json"])
container("no_preview.jxvdoc", [entry for entry in document("1.6") if entry[0] != "preview.jpg"])
container("syntax_1_1.jxvdoc", document("1.6", info=dict(INFO, SyntaxVersion="1.1")))
container("capital_version.jxvdoc", [("1.6.VERSION", b"")] + document("1.6")[1:])

# Hostile entries.
container("info_array.jxvdoc", document("1.6", info=[1, 2, 3]))
container("info_huge_number.jxvdoc", document("1.6", info=b'{"SyntaxVersion": "1.0", "n": 1e400}'))
container("info_deep.jxvdoc", document("1.6", info=b"{\"a\":" + b"[" * 100000 + b"]" * 100000 + b"}"))
container("info_50mb.jxvdoc", document("1.6", info=b'{"SyntaxVersion": "1.0", "pad": "' + b" " * (50 << 20) + b'"}'))
container("info_syntax_number.jxvdoc", document("1.6", info=b'{"SyntaxVersion": 7}'))
container("dotdot.jxvdoc", document("1.6") + [("../escape.txt", b"outside"), ("FallbackContentSource/../../x", b"y")])
with open(os.path.join(OUT, "v1_06.jxvdoc"), "rb") as whole:
    data = whole.read()
with open(os.path.join(OUT, "truncated.jxvdoc"), "wb") as cut:
    cut.write(data[: len(data) // 2])

# A 1 GiB structure of zeros, a few MiB packed.
with zipfile.ZipFile(os.path.join(OUT, "zero_gib.jxvdoc"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for entry, data in document("1.6", structure=False):
        archive.writestr(entry, json.dumps(data, indent=4).encode() if isinstance(data, dict) else data)
    with archive.open("qv2.mvd", "w", force_zip64=True) as big:
        chunk = bytes(1 << 20)
        for _ in range(1024):
            big.write(chunk)
