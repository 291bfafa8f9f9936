#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "foundation/DateRoutines.h"

// Events of incoming mail counted per kind and key (a confirmation request
// to an address, a reply to a sender, a processed command message), kept in
// a text file of the database folder so that floods of forged mail stay
// bounded across checks and restarts. Times are the program's clock, never
// a date the mail claims. A line is "kind TAB key TAB time"; events older
// than kKeepDays are dropped when the file is read, and the file holds at
// most kMaxEvents of them (the oldest go first).
class TEventCounts {
public:
  explicit TEventCounts(QString FileName);
  TEventCounts(const TEventCounts&) = delete;
  TEventCounts& operator=(const TEventCounts&) = delete;

  // "qvt_limits.txt" in the database folder.
  static QString FileNameInFolder(const QString& DatabaseFolder);

  // The events of Kind and Key within the Days before Now.
  int Count(const QString& Kind, const QString& Key, TDateTime Now, double Days);
  // Records one event and saves the file (temporary file and rename); false
  // (logged) when it could not be written.
  bool Add(const QString& Kind, const QString& Key, TDateTime Now);

  static constexpr int kMaxEvents = 100000;
  static constexpr double kKeepDays = 400;

private:
  void Load(TDateTime Now);
  static QString Clean(const QString& Text);

  QString fFileName;
  bool fLoaded = false;
  QHash<QString, QList<TDateTime>> fEvents;  // kind TAB key -> times, oldest first
  int fTotal = 0;
};

// Error replies and advisories to one address (a sender's From can be
// forged): at most kMaxNoticesPerDay a day. True when one more may go to
// Email now, and counts it; false (logged) when the day's are used up.
constexpr int kMaxNoticesPerDay = 3;
bool TakeNoticeAllowance(const QString& DatabaseFolder, const QString& Email);
