#pragma once

#include <QString>
#include <QStringList>

// An e-mail address with its display name, passed by value. The display form
// is the name, a blank and the e-mail in angle brackets.
struct TSmtpAddress {
  QString Name;   // display name, may be empty
  QString Email;  // the bare address without brackets; may hold personalization fields
};

// A becomes the member named by a "UID" pseudo-address (empty for an unknown
// member), or Email and Name normalised; FormatName fixes the name's case.
void SetSmtpAddress(TSmtpAddress& A, const QString& Email, const QString& Name, bool FormatName);

// A new record filled by SetSmtpAddress.
TSmtpAddress MakeSmtpAddress(const QString& Email, const QString& Name, bool FormatName);

// A record from an e-mail text; a display name in front of a bracketed address becomes the name.
TSmtpAddress MakeSmtpAddressFromEmail(const QString& Email, bool FormatName);

// Empties A.
void ClearSmtpAddress(TSmtpAddress& A);

// An empty record.
TSmtpAddress EmptySmtpAddress();

// A parsed from a display text «Name <address>» without re-casing the name.
void SetSmtpAddressText(TSmtpAddress& A, const QString& S);

// The trimmed e-mail.
QString GetSmtpAddressEmail(const TSmtpAddress& A);

// The display form «Name <address>», or the bare address when there is no name.
QString GetSmtpAddressText(const TSmtpAddress& A);

// The trimmed e-mail is empty.
bool IsSmtpAddressEmpty(const TSmtpAddress& A);

// The trimmed e-mail is not empty.
bool IsSmtpAddressAssigned(const TSmtpAddress& A);

// The name holds a blank after its first character (a first and a last name).
bool HasSmtpAddressFullName(const TSmtpAddress& A);

// The trimmed e-mail passes the syntax check or holds personalization fields.
bool IsSmtpAddressValid(const TSmtpAddress& A);

// The display forms are equal ignoring case.
bool SameSmtpAddress(const TSmtpAddress& A, const TSmtpAddress& B);

// The display forms differ ignoring case.
bool SmtpAddressesDiffer(const TSmtpAddress& A, const TSmtpAddress& B);

// The trimmed e-mails are equal ignoring case.
bool SameSmtpAddressEmail(const TSmtpAddress& A, const TSmtpAddress& B);

// The index of the first item whose bare address equals A's e-mail ignoring case; -1 when none.
qsizetype IndexOfSmtpAddress(const TSmtpAddress& A, const QStringList& List);

// True when MatchAddress and the lower-cased e-mail is an item of List, or
// when MatchDomain and the lower-cased "*@domain" wildcard is; False for an empty list.
bool IsSmtpAddressInList(const TSmtpAddress& A, const QStringList& List, bool MatchAddress,
                         bool MatchDomain);
