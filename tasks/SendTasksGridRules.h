#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "foundation/DateRoutines.h"

// The plain rules of the sending-tasks grid: the views' filters and texts
// and the texts of its columns, from the values of a task row.

// The main window's task views.
enum TSendTasksView : int { stvOutbox = 8, stvCompleted = 9, stvAutomated = 10, stvArchived = 11 };

// The view's filter on the task table's display component, with Now as the
// time member and automated messages fall due.
QString SendTasksViewFilter(int View, TDateTime Now);
// The part the filter box adds (" AND (...)"), the text a quoted literal;
// '' for an empty text, nothing for a text holding control characters.
std::optional<QString> SendTasksTextFilter(const QString& Text);
// lblTaskHeading, the main window's title part, and the layout name.
QString SendTasksHeading(int View);
QString SendTasksViewCaption(int View);
QString SendTasksLayoutName(int View);
// The status bar's text for Count tasks; AwaitingRecipients below 0 when the
// scheduler has not counted them, Note the scheduler's note ('' none).
QString SendTasksCountText(int View, int Count, int AwaitingRecipients, const QString& Note);

// A number column: "Unknown" for -1 and for text that is not a number, else
// with thousands separators.
QString TaskNumberText(const QVariant& Value);
// "Progress": for the task being sent with a live percentage above 0,
// "%d%% (live text)"; with an unknown total, "%s sent" or "0%"; else
// "%d%% (sent of total)".
QString TaskProgressText(int Sent, int Total, bool Sending, int LivePercent, const QString& LiveText);
// "Success Rate" from the successes and failures.
QString TaskSuccessRateText(int Success, int Failure);
// "Send Count Per Batch" by the row's Frequency (text; 1 when unreadable).
QString TaskSendCountPerBatchText(int Count, const QVariant& Frequency);
// "Frequency": "Every " and the period; '' for 0.
QString TaskFrequencyText(int Minutes);
// "Resend After": the days as a period; '' for 0.
QString TaskResendAfterText(int Days);
// A count shown only above 0.
QString TaskPositiveCountText(int Count);

// What "Next Send" depends on besides the row.
struct TNextSendState {
  TDateTime Now = 0;
  bool Sending = false;            // the row is the task being sent
  TDateTime PauseEnd = 0;          // all sending paused until then, 0 not paused
  bool HeldByLimits = false;       // the profile's method is held back by the limits
  TDateTime LimitsResume = 0;      // when sending may resume (0 unknown)
};
// "Next Send" of a row whose NextSend holds Value and Status its status.
QString TaskNextSendText(const QVariant& Value, int Status, const TNextSendState& State);

// The question Delete asks for Count selected tasks, the single one of
// status SingleStatus; '' when it deletes without asking.
QString DeleteTasksQuestion(int Count, int SingleStatus);
// The question Archive asks; '' when it archives without asking.
QString ArchiveTasksQuestion(int Count, int SingleStatus);
