"""Parses a captured form body with the standard library's MIME parser and prints one line per part:
its name, its file name (or -) and its length in bytes. Arguments: the content type, the body file."""
import sys
from email.parser import BytesParser
from email.policy import HTTP

content_type, body_file = sys.argv[1], sys.argv[2]
with open(body_file, "rb") as f:
    body = f.read()
message = BytesParser(policy=HTTP).parsebytes(
    b"MIME-Version: 1.0\r\nContent-Type: " + content_type.encode() + b"\r\n\r\n" + body)
if not message.is_multipart():
    sys.exit("not a multipart body")
for part in message.iter_parts():
    disposition = part.get("Content-Disposition", "")
    name = part.get_param("name", header="content-disposition")
    payload = part.get_payload(decode=True) or b""
    print(name, part.get_filename() or "-", len(payload))
if message.defects:
    sys.exit("defects: %s" % message.defects)
