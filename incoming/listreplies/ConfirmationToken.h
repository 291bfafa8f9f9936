#pragma once

#include <QByteArray>
#include <QString>

// The unguessable part of a confirmation request's subject tag: an
// HMAC-SHA256 over the request number, the lower-cased address, the group ID
// and the action, under a random secret of the database. The tag reads
// "<number>-<token>"; tags of older requests are the number alone.

// The database's secret, made (32 random bytes) and stored protected in its
// information file "qvt_info.ddt" on first use. Raises EError when it cannot
// be read or stored; a stored secret that does not open is never replaced,
// so requests issued under it stay confirmable where it opens.
QByteArray ConfirmationSecret(const QString& DatabaseFolder);

// The token, 32 lower-case hex digits (the first 128 bits of the HMAC).
QString MakeConfirmationToken(const QByteArray& Secret, int RequestNumber, const QString& Email, int GroupID,
                              int Action);
// Token equals the token of those values, compared in constant time
// (hex case ignored).
bool VerifyConfirmationToken(const QByteArray& Secret, int RequestNumber, const QString& Email, int GroupID,
                             int Action, const QString& Token);

// "<number>-<token>".
QString MakeConfirmationTag(int RequestNumber, const QString& Token);

// A tag read from a subject: the text after "QVT-ID:" up to the next ")".
struct TConfirmationTag {
  bool Found = false;      // the subject holds "QVT-ID:"
  bool ValidNumber = false;
  int Number = 0;
  QString Token;           // empty for a tag of the number alone
};
TConfirmationTag ParseConfirmationTag(const QString& Subject);
