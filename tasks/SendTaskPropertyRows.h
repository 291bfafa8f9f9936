#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

// The numbered property rows of a sending task and the slices of its
// progress charts, computed from the values of the task row. Plain: the
// texts that depend on the program's state (names, status, limits,
// estimates) come in already made.

inline constexpr int kSendTaskPropertyRowCount = 30;
inline constexpr int kSendTaskCreatedShortRow = 99;  // the creation date, for the row callback only

// What the rows are made of.
struct TSendTaskPropertyValues {
  int TaskID = 0;
  QString TaskName;
  QString DefaultName;  // GetSendTaskDefaultName, used when TaskName is empty
  QString Subject;
  bool IsSMS = false;
  int MessageType = 0;
  int AutoResendDays = 0;
  TDateTime TaskCreateDate = 0;
  QString DisplayRecipients;
  int RecipientTotal = 0;
  QString ProfileName;
  QString SenderText;         // SMS: the gateway's name; else "Name <address>"
  int SendCountPerBatch = 0;
  int Frequency = 0;          // minutes between batches
  QString LimitText;          // "Limited to ..." or "Not limited", for tasks without batches
  int SendRecipPerMessage = 1;
  int SendField = 2;          // 0 To, 1 Cc, 2 Bcc: the field that carries several recipients
  QString StatusText;
  int Status = 0;
  int RecipientSent = 0;
  double SecondsPerRecipient = 0;  // the task's sending speed, 0 unknown
  QString TimeRemainingText;       // GetEstimatedSendingTimeText for the sent count of the base
  double SendingSpeed = 0;         // SendingSpeed of the row
  int RecipientSentSuccess = 0;
  int RecipientSentFailure = 0;
  int ResponseCount = 0;
  int UnsubscribedCount = 0;
  int BouncedCount = 0;
  int SkippedCount = 0;
  int PausedCount = 0;
  bool HTMLFormat = false;
  QString Body, PlainTextBody, Attachments, CharSet;

  // RecipientTotal less skipped and paused; -1 while RecipientTotal is -1.
  int Base() const;
};

// The form of the rows.
struct TSendTaskPropertyForm {
  bool Detailed = false;
  bool PlainNumbers = false;
  bool WithMessage = false;
};

struct TSendTaskPropertyRow {
  int Number = 0;
  QString Text;
};

// The rows in the order they are written: 0, 1, 3, 99, 4, 2, 5, 6, 11, 14,
// 15, 16, 12, 13, 17, 18, 20, 19, 21, 22, 23, 24, 9, 10, 7, 8 and, with the
// message rows, 25-29.
QList<TSendTaskPropertyRow> SendTaskPropertyRows(const TSendTaskPropertyValues& V, const TSendTaskPropertyForm& Form);
// The caption of row 0-29 (the panel's first column, the export's heading).
QString SendTaskPropertyCaption(int Row);

// One slice or bar of the progress charts.
struct TProgressSlice {
  QString Caption;
  qint64 Value = 0;
  QColor Colour;
};

// Which counts are up to date; the others get " *" in the charts.
struct TProgressCountsKnown {
  bool Undeliverable = false;
  bool Responded = false;
  bool Unsubscribed = false;
  bool Skipped = false;
};

// The pie's slices, each only when above 0; one grey "Pending" slice when none is.
QList<TProgressSlice> ProgressPieSlices(const TSendTaskPropertyValues& V, const TProgressCountsKnown& Known);
// The bars: recipients, sent, delivered and, when above 0, responded.
QList<TProgressSlice> ProgressBarSlices(const TSendTaskPropertyValues& V, const TProgressCountsKnown& Known);
