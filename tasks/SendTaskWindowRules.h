#pragma once

#include <QList>
#include <QString>

#include "foundation/DateRoutines.h"

// The plain rules of the sending-task window: its pages, the enabling of
// its task actions, its refusals and the path of a sending report.

// The window's pages and modes.
enum TSendTaskWindowPage : int { stpGeneral = 0, stpMessage = 1, stpRecipients = 2, stpLog = 3, stpReport = 4 };
enum TSendTaskWindowMode : int { stwFull = 0, stwActiveRecipients = 1, stwLogOnly = 2 };
// The launch options: show, print the message, the report opened, e-mailed
// or saved to a chosen file (the last three without showing the window).
enum TSendTaskWindowLaunch : int { stlShow = 0, stlPrintMessage = 1, stlReport = 2, stlEmailReport = 3, stlSaveReport = 4 };

// The pages a window of Mode offers for a task with or without a recipient
// table of its own.
QList<int> SendTaskWindowPages(int Mode, bool HasRecipientTable);

// The task has a recipient table of its own: not an automated task
// (MessageType 3) nor a "CREATE-FROM:" task, a SendTableFile given and, for
// an archived task (Status 13), its file still in DatabaseFolder.
bool SendTaskHasRecipientTable(int MessageType, int Status, const QString& SendTableFile,
                               const QString& DatabaseFolder);

// What the task actions read of the task row and the window.
struct TSendTaskActionInput {
  int Status = 0;
  int MessageType = 0;
  int RecipientSent = 0;
  int RecipientSentSuccess = 0;
  int RecipientTotalExSkipped = 0;
  int SendCountPerBatch = 0;
  bool ActiveTable = false;  // the window shows the task being sent
  bool HasGrid = false;      // opened from the tasks grid
  bool GridFirst = false;    // the grid stands on its first row
  bool GridLast = false;     // the grid stands on its last row
};

struct TSendTaskActionState {
  bool SendNowHeaderVisible = false, SendNowHeaderEnabled = false;
  bool SendNowEnabled = false;
  bool SendToAllVisible = false, SendToAllEnabled = false;
  bool RestartVisible = false, RestartEnabled = false;
  bool PauseVisible = false, PauseEnabled = false;
  bool DeleteVisible = false;
  bool PriorVisible = false, PriorEnabled = false;
  bool NextVisible = false, NextEnabled = false;
  bool EditSettingsEnabled = false;
  bool ReportEnabled = false;
  bool ActionsGroupVisible = false, NavigateGroupVisible = false;
};

TSendTaskActionState SendTaskWindowActions(const TSendTaskActionInput& Input);

// The information shown instead of switching to Page; '' when the page may
// be shown. CreateFrom: the task's list is made when sending starts;
// LogExists: its sending log file exists.
QString SendTaskPageRefusal(int Page, int Mode, bool CreateFrom, bool LogExists);

// The information shown instead of a sending report; '' when one may be made.
QString SendingReportRefusal(bool ActiveTable, const QString& SendTableFile);

// Where a sending report is written: in SendLogsFolder, the log's name with
// ".pdf" when a log is known, else "Sending Log.pdf"; made dated and unique
// with "_" at Now.
QString SendingReportPath(const QString& LogFile, const QString& SendLogsFolder, TDateTime Now);

// The window's title for the task name.
QString SendTaskWindowTitle(const QString& TaskName);

// The message header shows the recipient count: above one recipient, or one
// that is a group (DisplayRecipients without an at-sign).
bool ShowHeaderRecipientCount(int RecipientTotal, const QString& DisplayRecipients);

// The chart hints; NotUpToDate appends the note to click "Update Counts".
QString ProgressPieHint(bool NotUpToDate);
QString ProgressBarHint(bool NotUpToDate);
