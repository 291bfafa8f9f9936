#pragma once

#include <QHash>
#include <QString>

#include "foundation/DateRoutines.h"

// The senders an auto-responder rule answered, with the time of the answer,
// kept in a text file of the settings folder so that a sender gets at most
// one answer per rule within the period.
class TAnsweredSenders {
public:
  // Entries older than PeriodDays are dropped when the file is read.
  TAnsweredSenders(QString FileName, int PeriodDays);

  // Rule answered Email within the period.
  bool AnsweredRecently(const QString& Rule, const QString& Email, TDateTime Now);
  // Records an answer and saves the file (temporary file and rename); false
  // when it could not be written.
  bool Record(const QString& Rule, const QString& Email, TDateTime Now);

  // "AutoResponderReplies.txt" in the settings folder.
  static QString DefaultFileName();

private:
  void Load(TDateTime Now);
  static QString Key(const QString& Rule, const QString& Email);

  QString fFileName;
  int fPeriodDays;
  bool fLoaded = false;
  QHash<QString, TDateTime> fAnswered;  // rule "\t" lower-case address -> time
};
