"""A loopback HTTPS endpoint of the cloud mail service's query interface, for tests.

Every POST is checked as the service checks it: the Authorization header's
Signature Version 4 is recomputed from what arrived (method, path, query,
the signed headers, the body) with the key of --secret, for --region and
the "ses" service, and the request time must lie within 15 minutes of now.
A request that fails the check is answered 403 with an error document.

Actions: GetSendQuota, ListVerifiedEmailAddresses, VerifyEmailAddress and
SendRawEmail. The answers come from "config.json" of --dir, read at each
request: {"quota": {"Max24HourSend": "200.0", ...}, "verified": [...],
"refuse": [addresses whose messages are rejected]}. Each request is written
as one JSON line to "journal.jsonl" of --dir (action, decoded parameters,
status, error); each raw message sent to "message-N.eml".
"""
import argparse
import base64
import datetime
import email
import email.policy
import hashlib
import hmac
import json
import os
import ssl
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer

MAX_BODY = 32 * 1024 * 1024
NS = "http://ses.amazonaws.com/doc/2010-12-01/"


def sha256_hex(data):
    return hashlib.sha256(data).hexdigest()


def mac(key, text):
    return hmac.new(key, text.encode("utf-8"), hashlib.sha256).digest()


def error_document(kind, code, message):
    return ('<ErrorResponse xmlns="%s">\n  <Error>\n    <Type>%s</Type>\n    <Code>%s</Code>\n'
            '    <Message>%s</Message>\n  </Error>\n  <RequestId>test</RequestId>\n</ErrorResponse>\n'
            % (NS, kind, code, message))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, text):
        data = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    def journal(self, entry):
        with open(os.path.join(self.server.dir, "journal.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def config(self):
        try:
            with open(os.path.join(self.server.dir, "config.json"), encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            return {}

    def check_signature(self, body):
        """None when the signature holds, else the refusal's message."""
        auth = self.headers.get("Authorization", "")
        prefix = "AWS4-HMAC-SHA256 "
        if not auth.startswith(prefix):
            return "Missing Authentication Token"
        fields = {}
        for part in auth[len(prefix):].split(","):
            name, _, value = part.strip().partition("=")
            fields[name] = value
        scope = fields.get("Credential", "").split("/")
        if len(scope) != 5 or scope[4] != "aws4_request":
            return "Credential should be scoped to a valid region."
        key_id, day, region, service = scope[0], scope[1], scope[2], scope[3]
        if key_id != self.server.key_id:
            return "The security token included in the request is invalid."
        if region != self.server.region:
            return "Credential should be scoped to a valid region, not '%s'." % region
        if service != "ses":
            return "Credential should be scoped to correct service: 'ses'."
        amz_date = self.headers.get("X-Amz-Date", "")
        try:
            moment = datetime.datetime.strptime(amz_date, "%Y%m%dT%H%M%SZ").replace(tzinfo=datetime.timezone.utc)
        except ValueError:
            return "X-Amz-Date is not a request time"
        if day != amz_date[:8]:
            return "Credential should be scoped to a valid date: '%s'." % amz_date[:8]
        skew = abs((datetime.datetime.now(datetime.timezone.utc) - moment).total_seconds())
        if skew > 15 * 60:
            return "Signature expired: %s is outside the time allowed." % amz_date
        signed = fields.get("SignedHeaders", "").split(";")
        for needed in ("content-type", "host", "x-amz-date"):
            if needed not in signed:
                return "Header %s must be signed." % needed
        lines = []
        for name in signed:
            values = self.headers.get_all(name)
            if values is None:
                return "Signed header %s is missing." % name
            lines.append(name + ":" + ",".join(" ".join(v.split()) for v in values) + "\n")
        path, _, query = self.path.partition("?")
        canonical = "\n".join([self.command, path or "/", query, "".join(lines), ";".join(signed), sha256_hex(body)])
        to_sign = "\n".join(["AWS4-HMAC-SHA256", amz_date, "/".join(scope[1:]), sha256_hex(canonical.encode("utf-8"))])
        key = mac(("AWS4" + self.server.secret).encode("utf-8"), day)
        for part in (region, service, "aws4_request"):
            key = mac(key, part)
        expected = hmac.new(key, to_sign.encode("utf-8"), hashlib.sha256).hexdigest()
        if not hmac.compare_digest(expected, fields.get("Signature", "")):
            return ("The request signature we calculated does not match the signature you provided. "
                    "Check your AWS Secret Access Key and signing method.")
        return None

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        if length < 0 or length > MAX_BODY:
            self.answer(413, error_document("Sender", "RequestTooLarge", "Request too large"))
            return
        body = self.rfile.read(length)
        params = {k: v[0] for k, v in urllib.parse.parse_qs(body.decode("ascii", "replace"),
                                                             keep_blank_values=True).items()}
        entry = {"action": params.get("Action", ""), "params": params,
                 "content_type": self.headers.get("Content-Type", ""),
                 "authorization": self.headers.get("Authorization", "")}
        refusal = self.check_signature(body)
        if refusal is not None:
            entry.update(status=403, error=refusal)
            self.journal(entry)
            self.answer(403, error_document("Sender", "SignatureDoesNotMatch", refusal))
            return
        config = self.config()
        action = params.get("Action", "")
        status, text = 200, None
        if action == "GetSendQuota":
            quota = config.get("quota", {"Max24HourSend": "200.0", "MaxSendRate": "14.0", "SentLast24Hours": "12.0"})
            inner = "".join("    <%s>%s</%s>\n" % (k, v, k) for k, v in quota.items())
            text = ('<GetSendQuotaResponse xmlns="%s">\n  <GetSendQuotaResult>\n%s  </GetSendQuotaResult>\n'
                    '</GetSendQuotaResponse>\n' % (NS, inner))
        elif action == "ListVerifiedEmailAddresses":
            members = "".join("      <member>%s</member>\n" % a for a in config.get("verified", []))
            text = ('<ListVerifiedEmailAddressesResponse xmlns="%s">\n  <ListVerifiedEmailAddressesResult>\n'
                    '    <VerifiedEmailAddresses>\n%s    </VerifiedEmailAddresses>\n'
                    '  </ListVerifiedEmailAddressesResult>\n</ListVerifiedEmailAddressesResponse>\n' % (NS, members))
        elif action == "VerifyEmailAddress":
            text = '<VerifyEmailAddressResponse xmlns="%s">\n</VerifyEmailAddressResponse>\n' % NS
        elif action == "SendRawEmail":
            data = params.get("RawMessage.Data", "")
            raw = base64.b64decode(data + "=" * (-len(data) % 4))
            self.server.sent += 1
            name = os.path.join(self.server.dir, "message-%d.eml" % self.server.sent)
            with open(name, "wb") as f:
                f.write(raw)
            entry["message"] = name
            parsed = email.message_from_bytes(raw, policy=email.policy.default)
            recipients = []
            for field in ("To", "Cc", "Bcc"):
                for value in parsed.get_all(field, []):
                    recipients += [a.addr_spec.lower() for a in value.addresses]
            refused = [a for a in recipients if a in [r.lower() for r in config.get("refuse", [])]]
            if refused:
                status, text = 400, error_document("Sender", "MessageRejected", "Address blacklisted: " + refused[0])
                entry["error"] = "Address blacklisted: " + refused[0]
            else:
                text = ('<SendRawEmailResponse xmlns="%s">\n  <SendRawEmailResult>\n    <MessageId>m-%d</MessageId>\n'
                        '  </SendRawEmailResult>\n</SendRawEmailResponse>\n' % (NS, self.server.sent))
        else:
            status, text = 400, error_document("Sender", "InvalidAction", "Unknown action: " + action)
        entry["status"] = status
        self.journal(entry)
        self.answer(status, text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--key-id", required=True)
    parser.add_argument("--secret", required=True)
    parser.add_argument("--region", required=True)
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    server = HTTPServer(("127.0.0.1", args.port), Handler)
    server.dir, server.key_id, server.secret, server.region, server.sent = args.dir, args.key_id, args.secret, args.region, 0
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    sys.stdout.write("listening\n")
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
