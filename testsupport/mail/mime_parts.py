"""Reads one RFC 5322 message on standard input and prints its MIME tree as
JSON: for every part its content type, charset, disposition, file name,
Content-ID, transfer encoding and decoded payload (Base64 of the bytes)."""
import base64
import email
import email.policy
import json
import sys


def describe(part, depth):
    entry = {
        "depth": depth,
        "type": part.get_content_type(),
        "charset": part.get_content_charset() or "",
        "disposition": part.get_content_disposition() or "",
        "filename": part.get_filename() or "",
        "cid": part.get("Content-ID", ""),
        "encoding": part.get("Content-Transfer-Encoding", ""),
        "defects": [type(d).__name__ for d in part.defects],
    }
    if not part.is_multipart():
        entry["payload"] = base64.b64encode(part.get_payload(decode=True) or b"").decode()
    return entry


def walk(part, depth, out):
    out.append(describe(part, depth))
    if part.is_multipart():
        for child in part.get_payload():
            walk(child, depth + 1, out)


def main():
    message = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
    out = []
    walk(message, 0, out)
    headers = {k: str(v) for k, v in message.items()}
    json.dump({"parts": out, "headers": headers,
               "message_ids": message.get_all("Message-ID") or []}, sys.stdout)


if __name__ == "__main__":
    main()
