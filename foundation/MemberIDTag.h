#pragma once

#include <QByteArray>
#include <QString>

// The keyed tag on the member-ID header value of outgoing list mail
// ("X-Mailer-UID"): Value + ".T" + 16 lower-case hex digits, the first 64
// bits of an HMAC-SHA256 over the lower-cased value under the database's
// secret. Anyone can write a header naming a member; only the program can
// write one whose tag verifies. Values never hold "." ("." of an address is
// written "+"), so the last ".T" starts the tag.

// Value with its tag.
QString TagMemberIDValue(const QByteArray& Secret, const QString& Value);

enum class TMemberIDTagState {
  Untagged,  // a value of the older form, without tag
  Verified,  // the tag is the program's own
  Forged     // a tag that does not verify, or a damaged one
};
struct TMemberIDValue {
  QString Value;  // without the tag, trimmed
  TMemberIDTagState State = TMemberIDTagState::Untagged;
};
// A header value taken apart and its tag checked (in constant time).
TMemberIDValue ReadMemberIDValue(const QByteArray& Secret, const QString& HeaderValue);
