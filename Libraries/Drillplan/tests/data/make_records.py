#!/usr/bin/env python3
"""Writes the archive-form records the tests compare against, byte by byte, with struct alone."""
import struct

def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)

def text(value):
    if value is None:
        return struct.pack("<I", 0xFFFFFFFF)
    data = value.encode("utf-16-le")
    return struct.pack("<I", len(data)) + data

def limit_config(version, lo, hi, nodes, rules, margins, formulas, margin_count=None):
    out = i32(version, lo, hi)
    out += struct.pack("<I", len(nodes))
    for node, minimum in sorted(nodes.items(), reverse=True):  # the largest key first
        out += i32(node, minimum)
    out += i32(*rules)
    out += i32(len(margins) if margin_count is None else margin_count)
    for level, margin in sorted(margins.items()):
        out += i32(level, margin)
    for formula in formulas:
        out += text(formula)
    return out

files = {
    "limit-default.bin": limit_config(1, 1, 1000000, {0: 1, 1: 1, 2: 1}, (0, 0, 0), {}, (None, None, None)),
    "limit-full.bin": limit_config(1, -5, 999, {0: 0, 1: 7, 2: 3, 9: -2}, (1, 2, 0), {10: 2, 100: 3, 1000: 4},
                                   ("a\u00b7b", "", None)),
    # Version 7, nodes without node 0 and a negative margin count: read like any other.
    "limit-count0-negative.bin": limit_config(7, 1, 50, {}, (2, 1, 0), {}, ("x", "y", "z"), margin_count=-3),
    "operand.bin": i32(5, -2),
    "number-pair.bin": i32(-7, 4),
    "operand-pair.bin": i32(3, 2, 1),
    "task-v2.bin": i32(2, 12, 0, 3, -2, 4, 4, 1) + bytes([1, 0]),
    "task-v1.bin": i32(1, 12, 0, 3, -2, 4, 4, 1),
}

for name, data in files.items():
    with open(name, "wb") as f:
        f.write(data)
