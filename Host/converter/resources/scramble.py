#!/usr/bin/env python3
"""Scrambles a feature list as the feature registry deciphers it: every byte shifted by the cipher's
fixed amount (its key is empty). python3 scramble.py IN OUT"""
import sys

SHIFT = 0x5B
with open(sys.argv[1], "rb") as plain, open(sys.argv[2], "wb") as scrambled:
    scrambled.write(bytes((byte + SHIFT) % 256 for byte in plain.read()))
