#!/usr/bin/env python3
"""Writes the worksheet files the preview reader's tests read: zip documents with zipfile, legacy
documents with struct. The pictures beside this script were written by Qt (JPEG and PNG)."""
import json
import struct
import warnings
import zipfile

JPEG = open("preview-800x600.jpg", "rb").read()
SMALL_JPEG = open("preview-100x50.jpg", "rb").read()
PNG = open("preview-40x30.png", "rb").read()

INFO = {
    "SyntaxVersion": "1.19",
    "Previews": ["Previews/preview.jpg"],
    "Statistics": {"PageCount": 3},
    "Creator": {"AppVersion": "2024.2"},
    "Metadata": {"TemplateCategories": ["Maths", "Grade 2"]},
}


def zip_document(name, entries):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # duplicate names are wanted in one fixture
        with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as archive:
            for entry, data in entries:
                archive.writestr(entry, data)


def info(**changes):
    value = dict(INFO)
    value.update(changes)
    return json.dumps(value)


def standard(info_text, preview_name="Previews/preview.jpg", preview=JPEG):
    return [("info.json", info_text), (preview_name, preview), ("structure.json", "{}")]


zip_document("good.jxvdoc", standard(info()))
zip_document("capitals.JXVDOC", standard(info()))
zip_document("small.jxvdoc", standard(info(), preview=SMALL_JPEG))
zip_document("png-preview.jxvdoc", standard(info(), preview=PNG))
zip_document("syntax-2.0.jxvdoc", standard(info(SyntaxVersion="2.0")))
zip_document("syntax-lone-1.jxvdoc", standard(info(SyntaxVersion="1")))
zip_document("syntax-number.jxvdoc", standard(info(SyntaxVersion=1.5)))
zip_document("first-preview-missing.jxvdoc",
             standard(info(Previews=["Previews/missing.jpg", "Previews/preview.jpg"])))
zip_document("previews-empty.jxvdoc", standard(info(Previews=[])))
zip_document("previews-not-array.jxvdoc", standard(info(Previews="Previews/preview.jpg")))
zip_document("preview-name-case.jxvdoc", standard(info(Previews=["previews/preview.jpg"])))
zip_document("no-info.jxvdoc", [("Info.json", info()), ("Previews/preview.jpg", JPEG)])
zip_document("info-not-object.jxvdoc", standard("[1, 2]"))
zip_document("info-not-json.jxvdoc", standard("{\"SyntaxVersion\": "))
# The first of two entries of one name counts.
zip_document("duplicate-info.jxvdoc", [("info.json", info()), ("info.json", "broken"), ("Previews/preview.jpg", JPEG)])
# Fields of other types: the page count as text, no creator, categories not an array.
zip_document("odd-fields.jxvdoc", standard(json.dumps({
    "SyntaxVersion": "1.0", "Previews": ["Previews/preview.jpg"], "Statistics": {"PageCount": " 12abc"},
    "Metadata": {"TemplateCategories": "Maths"}})))
# "info.json" beyond its limit (2 MiB of spaces after the object): refused before it is read.
zip_document("huge-info.jxvdoc", standard(info() + " " * (2 << 20)))
# A preview entry that inflates to 100 MiB: refused from its directory size.
zip_document("bomb-preview.jxvdoc", standard(info(), preview=b"\0" * (100 << 20)))

# A preview that inflates to 100 MiB while the directory promises 1,000 bytes: only those are read.
zip_document("lying-bomb.jxvdoc", standard(info(), preview=b"\0" * (100 << 20)))
data = bytearray(open("lying-bomb.jxvdoc", "rb").read())
with zipfile.ZipFile("lying-bomb.jxvdoc") as archive:
    entry = archive.getinfo("Previews/preview.jpg")
    struct.pack_into("<I", data, entry.header_offset + 22, 1000)
    central = data.find(b"PK\x01\x02" + data[entry.header_offset + 4:entry.header_offset + 6])
    while central >= 0:
        name_length = struct.unpack_from("<H", data, central + 28)[0]
        if data[central + 46:central + 46 + name_length] == b"Previews/preview.jpg":
            struct.pack_into("<I", data, central + 24, 1000)
            break
        central = data.find(b"PK\x01\x02", central + 4)
open("lying-bomb.jxvdoc", "wb").write(bytes(data))

with open("not-a-zip.jxvdoc", "wb") as f:
    f.write(b"This is no zip archive.\n")

SIGNATURE = bytes([0xFA, 0xB1, 0x4A, 0x58, 0x56, 0x0D, 0x0A, 0x00])


def legacy(version, preview=b"", tags=b"", header_version=1, signature=SIGNATURE, tag_count=2, pages=4,
           preview_length=None, tags_length=None, with_signature=None):
    out = struct.pack("<i", version)
    if with_signature if with_signature is not None else abs(version) >= 45:
        out += signature
    out += struct.pack("<iii", header_version, tag_count, len(tags) if tags_length is None else tags_length)
    out += tags
    out += struct.pack("<ii", pages, len(preview) if preview_length is None else preview_length)
    out += preview
    return out


legacy_files = {
    "v45.mvd": legacy(45, JPEG, "Mathe, Klasse 2".encode()),
    "capitals.MVD": legacy(45, SMALL_JPEG),
    "v-45-empty.mvd": legacy(-45),
    "v44-no-signature.mvd": legacy(44, SMALL_JPEG, b"tags"),
    "v-70.mvd": legacy(-70, SMALL_JPEG),
    "v41.mvd": legacy(41, SMALL_JPEG),
    "v40.mvd": legacy(40, SMALL_JPEG),
    "v71.mvd": legacy(71, SMALL_JPEG),
    "v-40.mvd": legacy(-40, SMALL_JPEG),
    "v-71.mvd": legacy(-71, SMALL_JPEG),
    "v-min.mvd": legacy(-2**31, SMALL_JPEG, with_signature=True),
    "wrong-signature.mvd": legacy(50, SMALL_JPEG, signature=bytes(8)),
    "header-version-2.mvd": legacy(50, SMALL_JPEG, header_version=2),
    "preview-beyond.mvd": legacy(50, SMALL_JPEG[:100], preview_length=5000),
    "preview-huge.mvd": legacy(50, SMALL_JPEG[:100], preview_length=2**31 - 1),
    "preview-negative.mvd": legacy(50, SMALL_JPEG, preview_length=-5),
    "tags-huge.mvd": legacy(50, SMALL_JPEG, tags_length=2**31 - 1),
    "tags-negative.mvd": legacy(50, SMALL_JPEG, tags_length=-1, tags=b""),
    "tags-not-utf8.mvd": legacy(50, SMALL_JPEG, b"ok \xff\xfe \xc3"),
    "png-preview.mvd": legacy(50, PNG),
    "trailing.mvd": legacy(50, SMALL_JPEG) + b"whatever follows is not read",
    "short-version.mvd": b"\x2d\x00",
}
for name, data in legacy_files.items():
    with open(name, "wb") as f:
        f.write(data)
