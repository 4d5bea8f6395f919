#!/usr/bin/env python3
"""Writes the download frames the framing tests read: <name>.frame is the frame as the marketplace
serves it (uncompressed size, 32-bit little-endian, then a zlib stream), <name>.document the document
it must unpack to, where there is one. Large frames are compressed chunk by chunk, so generating them
needs little memory."""

import os
import random
import struct
import sys
import zlib

MAX_SIZE = 200 * 1024 * 1024
CHUNK = 1024 * 1024


def zeros_stream(length):
    """A zlib stream of length zero bytes, made from one compressed chunk repeated: after a full flush
    the compressor starts afresh, so every further chunk compresses to the same bytes."""
    compressor = zlib.compressobj(9)
    zero = bytes(CHUNK)
    first = compressor.compress(zero) + compressor.flush(zlib.Z_FULL_FLUSH)
    repeated = compressor.compress(zero) + compressor.flush(zlib.Z_FULL_FLUSH)
    chunks, rest = divmod(length, CHUNK)
    tail = zlib.compressobj(9, zlib.DEFLATED, -15)
    last = tail.compress(bytes(rest)) + tail.flush()
    checksum = 1
    for _ in range(chunks):
        checksum = zlib.adler32(zero, checksum)
    checksum = zlib.adler32(bytes(rest), checksum)
    body = first[2:] + repeated * (chunks - 1) if chunks else b""
    return first[:2] + body + last + struct.pack(">I", checksum)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(86)

    def frame(name, size, stream, document=None):
        with open(os.path.join(folder, name + ".frame"), "wb") as out:
            out.write(struct.pack("<I", size) + stream)
        if document is not None:
            with open(os.path.join(folder, name + ".document"), "wb") as out:
                out.write(document)

    text = ("{\"pages\": [" + ", ".join("{\"item\": %d, \"text\": \"Aufgabe %d\"}" % (i, i) for i in range(400))
            + "]}").encode()
    noise = bytes(rng.getrandbits(8) for _ in range(70000))

    # Plain documents: text, incompressible bytes in stored blocks, a single byte, many blocks.
    frame("text", len(text), zlib.compress(text), text)
    frame("stored", len(noise), zlib.compress(noise, 0), noise)
    frame("noise", len(noise), zlib.compress(noise, 9), noise)
    frame("one_byte", 1, zlib.compress(b"x"), b"x")
    flushed = zlib.compressobj(6)
    blocks = b"".join(flushed.compress(text[i:i + 100]) + flushed.flush(zlib.Z_FULL_FLUSH)
                      for i in range(0, len(text), 100)) + flushed.flush()
    frame("many_blocks", len(text), blocks, text)
    # What follows the end of the stream is not part of the document.
    frame("trailing_bytes", len(text), zlib.compress(text) + b"tail", text)

    # The size field.
    frame("size_zero", 0, zlib.compress(b""))
    frame("size_zero_with_data", 0, zlib.compress(text))
    frame("size_limit", MAX_SIZE, zeros_stream(MAX_SIZE))
    frame("size_above_limit", MAX_SIZE + 1, zlib.compress(b"x"))
    frame("size_top_bit", 0x80000010, zlib.compress(b"x" * 16))
    frame("size_all_bits", 0xFFFFFFFF, zlib.compress(b"x"))
    with open(os.path.join(folder, "two_bytes.frame"), "wb") as out:
        out.write(b"\x10\x00")
    with open(os.path.join(folder, "size_only.frame"), "wb") as out:
        out.write(struct.pack("<I", 5))

    # Streams that do not inflate to the declared size.
    frame("longer_by_one", len(text) - 1, zlib.compress(text))
    frame("longer_by_two", len(text) - 2, zlib.compress(text))
    frame("shorter", len(text) + 1, zlib.compress(text))
    frame("bomb", 1, zeros_stream(1024 * 1024 * 1024))
    frame("bomb_at_limit", MAX_SIZE, zeros_stream(MAX_SIZE + CHUNK))

    # Damaged streams.
    whole = zlib.compress(text)
    frame("truncated_checksum", len(text), whole[:-2])
    frame("truncated_data", len(text), whole[:len(whole) // 2])
    frame("header_only", len(text), whole[:2])
    frame("empty_stream", len(text), b"")
    broken = bytearray(whole)
    broken[-1] ^= 0x55
    frame("wrong_checksum", len(text), bytes(broken))
    frame("garbage", 1000, bytes(rng.getrandbits(8) for _ in range(1000)))
    gzip = zlib.compressobj(9, zlib.DEFLATED, 31)
    frame("gzip_header", len(text), gzip.compress(text) + gzip.flush())
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    frame("raw_deflate", len(text), raw.compress(text) + raw.flush())
    with_dictionary = zlib.compressobj(9, zlib.DEFLATED, 15, 8, zlib.Z_DEFAULT_STRATEGY, b"Aufgabe item text")
    frame("preset_dictionary", len(text), with_dictionary.compress(text) + with_dictionary.flush())

    # Written last: the build knows the folder is complete.
    with open(os.path.join(folder, "complete.stamp"), "w") as out:
        out.write("complete\n")


if __name__ == "__main__":
    main(sys.argv[1])
