"""A loopback SMTP server for tests, on aiosmtpd.

Modes:
  default   accepts mail (each EHLO goes to the journal's ".sessions" file as "EHLO <name>"); with --user/--password offers AUTH PLAIN, LOGIN and
            CRAM-MD5 (limit with --mechanisms); with --cert/--key offers
            STARTTLS; refuses recipients whose local part starts with
            "reject" (550), defers those starting with "defer" (451) or
            "busy" (450) and does not answer RCPT for 60 s to those starting with "stall".
            A message to a recipient starting with "refusedata" is refused at
            its end (554); one to "closing" gets 421 there and the connection
            is closed. With --pipelining EHLO announces PIPELINING.
            Each message is written to --dump-dir, and each AUTH
            attempt and each transaction are written as lines to --journal.
  --banner  answers every connection with that banner line and closes it.
"""
import argparse
import logging
import asyncio
import base64
import hashlib
import hmac
import os
import signal
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Journal:
    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()

    def write(self, line):
        with self.lock, open(self.path, "a", encoding="utf-8") as f:
            f.write(line + "\n")
            f.flush()
            os.fsync(f.fileno())


class Handler:
    def __init__(self, options, journal):
        self.options = options
        self.journal = journal
        self.sessions = Journal(options.journal + ".sessions")
        self.count = 0
        self.lock = threading.Lock()

    def _check(self, mechanism, user, password, server):
        ok = user == self.options.user and password == self.options.password
        tls = "tls" if server._tls_protocol else "plain"
        self.journal.write(f"AUTH {mechanism} {tls} {'ok' if ok else 'failed'}")
        return AuthResult(success=ok, handled=False)

    async def auth_PLAIN(self, server, args):
        if len(args) > 1:
            blob = base64.b64decode(args[1])
        else:
            blob = await server.challenge_auth("")
        parts = blob.split(b"\0")
        if len(parts) != 3:
            self.journal.write("AUTH PLAIN malformed")
            return AuthResult(success=False, handled=False)
        self.journal.write("PLAIN-AUTHZID " + parts[0].decode("utf-8", "replace"))
        return self._check("PLAIN", parts[1].decode(), parts[2].decode(), server)

    async def auth_LOGIN(self, server, args):
        user = await server.challenge_auth("Username:")
        password = await server.challenge_auth("Password:")
        return self._check("LOGIN", user.decode(), password.decode(), server)

    async def auth_CRAM__MD5(self, server, args):
        challenge = f"<{os.getpid()}.{self.count}@127.0.0.1>".encode()
        answer = await server.challenge_auth(challenge)
        user, _, digest = answer.decode().rpartition(" ")
        expected = hmac.new(self.options.password.encode(), challenge, hashlib.md5).hexdigest()
        ok = user == self.options.user and hmac.compare_digest(digest, expected)
        return self._check("CRAM-MD5", user, self.options.password if ok else "", server)

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        # One line per session greeting in a journal of its own, so tests
        # can count connections.
        session.host_name = hostname
        self.sessions.write(f"EHLO {hostname}")
        if self.options.pipelining:
            responses.insert(len(responses) - 1, "250-PIPELINING")
        return responses

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # Recipients whose local part starts with "reject" are refused,
        # "defer" and "busy" deferred, "stall" left without an answer.
        if address.lower().startswith("reject"):
            return "550 5.1.1 Recipient refused"
        if address.lower().startswith("defer"):
            return "451 4.3.0 Recipient deferred"
        if address.lower().startswith("busy"):
            return "450 4.2.1 Mailbox busy"
        if address.lower().startswith("stall"):
            await asyncio.sleep(60)
            return "451 4.3.0 Too late"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        locals_ = [r.lower() for r in envelope.rcpt_tos]
        if any(r.startswith("refusedata") for r in locals_):
            return "554 5.6.0 Message refused"
        if any(r.startswith("closing") for r in locals_):
            # Closed right after the reply: commands sent behind the message
            # get no answer (the reply returned below is dropped).
            await server.push("421 4.3.2 Service closing")
            server.transport.close()
            return "421 4.3.2 Service closing"
        with self.lock:
            self.count += 1
            n = self.count
        path = os.path.join(self.options.dump_dir, f"{n:06d}.eml")
        with open(path + ".tmp", "wb") as f:
            f.write(envelope.original_content)
            f.flush()
            os.fsync(f.fileno())
        os.rename(path + ".tmp", path)
        tls = "tls" if server._tls_protocol else "plain"
        self.journal.write(f"MAIL {tls} {envelope.mail_from} {' '.join(envelope.rcpt_tos)}")
        return "250 OK"


async def banner_server(options):
    async def serve(reader, writer):
        writer.write(options.banner.encode() + b"\r\n")
        await writer.drain()
        writer.close()

    server = await asyncio.start_server(serve, options.host, options.port)
    async with server:
        await server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--dump-dir")
    parser.add_argument("--journal")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--mechanisms", default="PLAIN,LOGIN,CRAM-MD5")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--banner")
    parser.add_argument("--pipelining", action="store_true")
    options = parser.parse_args()
    logging.basicConfig(level=logging.CRITICAL, stream=sys.stderr)

    if options.banner:
        asyncio.run(banner_server(options))
        return

    journal = Journal(options.journal)
    handler = Handler(options, journal)
    tls_context = None
    if options.cert:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(options.cert, options.key)
    wanted = set(options.mechanisms.split(","))
    excluded = [m for m in ("PLAIN", "LOGIN", "CRAM-MD5") if m not in wanted or not options.user]
    controller = Controller(handler, hostname=options.host, port=options.port, tls_context=tls_context,
                            require_starttls=False, auth_require_tls=False, auth_exclude_mechanism=excluded,
                            server_hostname="localhost")
    controller.start()
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    print("READY", flush=True)
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
