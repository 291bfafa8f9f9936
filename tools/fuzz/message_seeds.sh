#!/usr/bin/env bash
# Writes the seed corpora of the message readers into SEEDS/mime (received
# messages: the test messages of the list replies and a few nested ones) and
# SEEDS/qvt (message files).
#   tools/fuzz/message_seeds.sh SEEDS
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seeds="$1"
mkdir -p "$seeds/mime" "$seeds/qvt"
cp "$root"/incoming/listreplies/tests/data/*.eml "$seeds/mime/"
printf '%s' $'From: =?UTF-8?B?QW5uYQ==?= <a@example.org>\r\nTo: "B, C" <b@example.org>, d@example.org (D)\r\n'\
$'Subject: nested\r\nContent-Type: multipart/mixed; boundary="o"\r\n\r\npreamble\r\n--o\r\n'\
$'Content-Type: multipart/alternative; boundary=i\r\n\r\n--i\r\nContent-Type: text/plain; charset=iso-8859-1\r\n'\
$'Content-Transfer-Encoding: quoted-printable\r\n\r\nM=FCller =\r\nsoft\r\n--i\r\nContent-Type: text/html\r\n'\
$'Content-Transfer-Encoding: base64\r\n\r\nPGI+aGk8L2I+\r\n--i--\r\n--o\r\nContent-Type: message/rfc822\r\n'\
$'Content-Disposition: attachment; filename*=utf-8\'\'f%C3%BC.eml\r\n\r\nSubject: inner\r\n\r\nbody\r\n--o--\r\n' \
  >"$seeds/mime/nested.eml"
printf '%s' $'Content-Type: multipart/digest; boundary=d\n\n--d\n\nSubject: one\n\nfirst\n--d\n\nSubject: two\n' \
  >"$seeds/mime/digest.eml"
printf '%s' $'[General]\r\nQVTFileVersion=1121\r\nSenderEmail=ann@example.org\r\nSenderName=Ann\r\nSubject=Hello\r\n'\
$'HTML=True\r\nBody=~<p>Hi {FirstName}</p>/-/~\r\nBody_2=~second piece/!/~\r\nBody_3=E~N~D\r\n'\
$'PlainTextBody=~Hi/!/~\r\nPersonalized=True\r\nActive=False\r\n[Attachments]\r\nAttachment1=/tmp/a.pdf\r\n'\
$'[EmbeddedImages]\r\nImage1=logo.png\r\n[PersonalizationFields]\r\nField1=FirstName\r\nField2=City=Bonn\r\n' \
  >"$seeds/qvt/message.qvt"
printf '%s' $'[General]\nSubject=no version\nBody=~a~\nBody_2=~b~\n' >"$seeds/qvt/old.qvt"
# A subject of many encoded words never closed: each was once searched to
# the end of the text.
/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(b"Subject: " + b"=?a?q?x" * 18000 + b"\r\n\r\nbody\r\n")' \
  >"$seeds/mime/unclosed-words.eml"
