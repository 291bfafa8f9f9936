/*
 * Reads the old plain-text lists, splits their lines into address and group, and maps old action
 * and status numbers to current ones; the functions share no state, so a caller may use them in
 * any order.
 */
#include "memberdb/LegacyTextLists.h"

#include <QFileInfo>

#include "foundation/TextFiles.h"

QStringList ReadLegacyTextList(const QString& FileName) {
  if (!QFileInfo(FileName).isFile()) return {};
  return ReadTextLines(FileName);
}

TLegacyRemovedLine ParseLegacyRemovedLine(const QString& Line) {
  const qsizetype colon = Line.indexOf(QLatin1Char(':'));
  // Only the first colon splits: "a:b:c" gives the address "a" and the group "b:c".
  if (colon < 0) return {Line.trimmed(), Line.trimmed()};
  return {Line.left(colon).trimmed(), Line.mid(colon + 1).trimmed()};
}

std::optional<TLegacyErrorLine> ParseLegacyErrorLine(const QString& Line) {
  const QStringList pieces = Line.split(QLatin1Char(' '));
  if (pieces.size() < 3) return std::nullopt;
  const QString command = pieces[0].toUpper();
  TLegacyErrorLine parsed;
  parsed.Action = command == QLatin1String("MODIFY") ? 5 : command == QLatin1String("ADD") ? 1 : -1;
  parsed.Email = pieces[1];
  parsed.Group = pieces[2];
  return parsed;
}

std::optional<int> LegacyOptInAction(int OldAction) {
  if (OldAction == 0) return 1;
  if (OldAction == 1) return -1;
  return std::nullopt;
}

int LegacyScheduledStatus(int OldStatus) { return OldStatus == 5 || OldStatus == 7 || OldStatus == 9 ? OldStatus : 5; }
