#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/DatabaseSecret.h"

// The unguessable part of a confirmation request's subject tag: an
// HMAC-SHA256 over the request number, the lower-cased address, the group ID
// and the action, under a random secret of the database. The tag reads
// "<number>-<token>"; tags of older requests are the number alone.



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
