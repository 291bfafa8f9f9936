#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The rules of the oldest format's plain-text lists ("Removed.txt",
// "Bounced.txt", "Errors.txt") and of the old values that change meaning in
// the current tables.

// The lines of a list file (UTF-8, or Windows-1252 when not valid UTF-8; CR LF
// or LF); empty when the file is missing or unreadable.
QStringList ReadLegacyTextList(const QString& FileName);

// A removed-list or bounced-list line: e-mail ":" group name, both trimmed; a
// line without ":" is taken whole for both.
struct TLegacyRemovedLine {
  QString Email;
  QString Group;
};
TLegacyRemovedLine ParseLegacyRemovedLine(const QString& Line);

// An error-list line: command word, e-mail and group name separated by
// blanks (empty pieces kept); none for a line of fewer than three pieces.
// Action: "MODIFY" 5, "ADD" 1 (any case), anything else -1.
struct TLegacyErrorLine {
  int Action = -1;
  QString Email;
  QString Group;
};
std::optional<TLegacyErrorLine> ParseLegacyErrorLine(const QString& Line);

// The pending request's Action of an old opt-in Action (0 subscribe gives 1,
// 1 unsubscribe gives -1); none for other values, which leave the row's
// value as it is.
std::optional<int> LegacyOptInAction(int OldAction);
// The sending task's Status of an old scheduled mailing's: 5, 7 and 9 are
// kept, anything else gives 5.
int LegacyScheduledStatus(int OldStatus);
