#!/usr/bin/env python3
"""Collects the sender and recipient addresses of every message of one
Maildir folder with the standard library (mailbox, email.utils.getaddresses).
Prints the seconds of the collecting on the first line, then each distinct
address (lower case) on a line of its own."""
import email.policy
import email.utils
import mailbox
import sys
import time


def main(folder):
    start = time.perf_counter()
    box = mailbox.Maildir(folder, factory=None, create=False)
    found = set()
    for message in box:
        fields = []
        for name in ("From", "To", "Cc"):
            fields.extend(message.get_all(name, []))
        for _, address in email.utils.getaddresses(fields):
            if "@" in address:
                found.add(address.lower())
    seconds = time.perf_counter() - start
    sys.stdout.write("%.6f\n" % seconds)
    sys.stdout.write("".join(a + "\n" for a in sorted(found)))


if __name__ == "__main__":
    main(sys.argv[1])
