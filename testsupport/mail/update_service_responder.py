"""A plain HTTP responder standing in for the program's update service, for tests.

It listens on --port of 127.0.0.1 (stunnel before it gives the TLS). Every
GET is written as one line, the path with its query, to "requests.txt" of
--dir; the answer is the bytes of "reply.html" of --dir (read at each
request, empty when missing) with status 200. While a file "stall" exists
in --dir the request is held for 60 s before an answer, for time-out tests.
"""
import argparse
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_GET(self):
        folder = self.server.folder
        with open(os.path.join(folder, "requests.txt"), "a", encoding="utf-8") as journal:
            journal.write(self.path + "\n")
        if os.path.exists(os.path.join(folder, "stall")):
            time.sleep(60)
        try:
            with open(os.path.join(folder, "reply.html"), "rb") as f:
                data = f.read()
        except OSError:
            data = b""
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.folder = args.dir
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
