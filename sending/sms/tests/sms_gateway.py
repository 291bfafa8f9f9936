#!/usr/bin/python3
"""A fake SMS gateway for tests: an HTTP (or, with --cert, HTTPS) server on
loopback that records each request and answers as the test tells it.

  sms_gateway.py --port N --folder DIR [--cert PEM --key PEM]

Each request is appended to DIR/journal.jsonl as one JSON object: method,
path, query, raw body, decoded form fields (every value of a name), headers
and whether it came over TLS. The answers come from DIR/answers.json, read
at each request: {"queue": [answer, ...], "rules": [answer with "match"],
"default": answer}. A queued answer is used once, in order; else the first
rule whose "match" text occurs in the decoded body; else the default
(200 "ID: 1"). An answer has "status", "body", optional "headers" and
"stall" (seconds to wait before answering)."""

import argparse
import json
import os
import ssl
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCK = threading.Lock()


def next_answer(folder, decoded):
    path = os.path.join(folder, "answers.json")
    default = {"status": 200, "body": "ID: 1"}
    with LOCK:
        try:
            with open(path, encoding="utf-8") as f:
                script = json.load(f)
        except (OSError, ValueError):
            return default
        queue = script.get("queue") or []
        if queue:
            answer = queue.pop(0)
            script["queue"] = queue
            tmp = path + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(script, f)
            os.replace(tmp, path)
            return answer
        for rule in script.get("rules") or []:
            if rule.get("match", "") in decoded:
                return rule
        return script.get("default") or default


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_request(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length > 0 else b""
        split = urllib.parse.urlsplit(self.path)
        body_text = raw.decode("utf-8", "replace")
        fields = urllib.parse.parse_qs(body_text, keep_blank_values=True, encoding="utf-8")
        entry = {
            "method": self.command,
            "path": split.path,
            "query": split.query,
            "target": self.path,
            "raw": body_text,
            "fields": fields,
            "headers": {k: v for k, v in self.headers.items()},
            "tls": isinstance(self.connection, ssl.SSLSocket),
        }
        with LOCK:
            with open(os.path.join(self.server.folder, "journal.jsonl"), "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")
        decoded = urllib.parse.unquote_plus(body_text)
        answer = next_answer(self.server.folder, decoded)
        if answer.get("stall"):
            time.sleep(float(answer["stall"]))
        data = answer.get("body", "").encode("utf-8")
        self.send_response(int(answer.get("status", 200)))
        for name, value in (answer.get("headers") or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_POST = handle_request
    do_GET = handle_request


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    server = ThreadingHTTPServer((args.address, args.port), Handler)
    server.daemon_threads = True
    server.folder = args.folder
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
