#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The plain rules behind the sending-tasks grid's commands: which commands
// apply to the selection, the hint of a row, the export's CSV lines, the
// answer of Pause All Until and the order of the rows.

// What the enabling rules read: the view, the selection and the current task.
struct TSendTasksSelection {
  int View = 8;
  int Count = 0;               // selected tasks
  int Status = 0;              // the current task's
  int SendCountPerBatch = 0;
  int RecipientSent = 0;
  int MessageType = 0;
  bool IsSms = false;
  bool ScheduledLater = false;  // its NextSend lies ahead
  bool LimitsSet = false;       // sending hours are set or a period count limit is active
};

// One command's state; Visible empty leaves the visibility as it is.
struct TSendTasksCommandState {
  QString Name;
  bool Enabled = false;
  std::optional<bool> Visible;
};

// The grid's enabling table for the main window's task actions.
QList<TSendTasksCommandState> SendTasksCommandRules(const TSendTasksSelection& S);

// What the hint of a row is made of (the column texts already made).
struct TSendTasksHintValues {
  int MessageType = 0;
  bool IsSms = false;
  QString TaskName, Subject;
  QString Recipients, Progress, Status, Success, Speed, Remaining, Date;
  int Percent = 0;            // sent of total, for the Progress line
  QString Profile, Method;    // the profile's name and its method's name
  QString OutlookAccount;     // Outlook profiles: the account, '' none
  QString SmtpHost;           // SMTP profiles: the host, '' none
  bool CustomSender = false;  // the profile allows a sender of its own
  QString Sender;
};

// The hint lines joined with line breaks, empty values left out, trimmed.
QString SendTasksHintText(const TSendTasksHintValues& V);

// One exported line (RFC 4180): a field in double quotes, its quotes
// doubled, when it holds a blank, a comma, a quote or a control character.
QString SendTasksCsvLine(const QStringList& Fields);

// Pause All Until: the minutes offered (those left of the pause, else 60)
// and the answer read; nothing for a negative or non-numeric answer.
int PauseAllPrefillMinutes(int MinutesLeft);
std::optional<int> PauseAllAnswerMinutes(const QString& Answer);

// Whether row key A sorts before B: numbers and date-times by value, texts
// ignoring case; an empty key first.
bool SendTasksKeyLess(const QVariant& A, const QVariant& B);
