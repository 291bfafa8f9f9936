#include "tasks/SendTaskWindowRules.h"

#include <QFileInfo>

#include "foundation/FileNames.h"
#include "tasks/CreateFromRecipients.h"

QList<int> SendTaskWindowPages(int Mode, bool HasRecipientTable) {
  switch (Mode) {
    case stwActiveRecipients: return {stpRecipients};
    case stwLogOnly: return {stpLog};
    default:
      return HasRecipientTable ? QList<int>{stpGeneral, stpMessage, stpRecipients, stpLog, stpReport}
                               : QList<int>{stpGeneral, stpMessage, stpLog, stpReport};
  }
}

bool SendTaskHasRecipientTable(int MessageType, int Status, const QString& SendTableFile,
                               const QString& DatabaseFolder) {
  const QString file = SendTableFile.trimmed();
  if (MessageType == 3 || file.isEmpty() || IsCreateFromRecipients(file)) return false;
  if (Status != 13) return true;
  // Only the base name: the list lives in the database folder.
  const QString name = QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
  return !name.isEmpty() && QFileInfo::exists(DatabaseFolder + QLatin1Char('/') + name);
}

TSendTaskActionState SendTaskWindowActions(const TSendTaskActionInput& In) {
  TSendTaskActionState s;
  s.SendNowHeaderVisible = !In.ActiveTable;
  s.SendNowHeaderEnabled = In.Status != 13;
  // A total not known yet (-1) is not a task sent to everyone.
  s.SendNowEnabled = In.RecipientTotalExSkipped < 0 || In.RecipientSentSuccess < In.RecipientTotalExSkipped;
  s.SendToAllVisible = s.SendToAllEnabled = In.SendCountPerBatch > 0;
  s.RestartVisible = In.MessageType != 3;
  s.RestartEnabled = In.RecipientSent > 0;
  s.PauseVisible = !In.ActiveTable;
  s.PauseEnabled = In.Status < 2;
  s.DeleteVisible = In.HasGrid;
  s.PriorVisible = s.NextVisible = In.HasGrid;
  s.PriorEnabled = In.HasGrid && !In.GridFirst;
  s.NextEnabled = In.HasGrid && !In.GridLast;
  s.EditSettingsEnabled = In.MessageType == 0 && In.Status != 5 && In.Status != 13;
  s.ReportEnabled = !In.ActiveTable;
  s.ActionsGroupVisible = s.SendNowHeaderVisible || s.PauseVisible || s.DeleteVisible;
  s.NavigateGroupVisible = s.PriorVisible || s.NextVisible;
  return s;
}

QString SendTaskPageRefusal(int Page, int Mode, bool CreateFrom, bool LogExists) {
  if (Page == stpRecipients && CreateFrom)
    return QStringLiteral("The recipient list for this task has not yet been generated. It will be available when "
                          "sending starts.");
  if (Page == stpLog && Mode == stwFull && !LogExists)
    return QStringLiteral("The sending log for this sending task is not available.");
  return {};
}

QString SendingReportRefusal(bool ActiveTable, const QString& SendTableFile) {
  if (ActiveTable) return QStringLiteral("Sending reports are not available while sending the task.");
  if (IsCreateFromRecipients(SendTableFile))
    return QStringLiteral("Sending reports are not available for this task until sending starts");
  if (SendTableFile.trimmed().isEmpty()) return QStringLiteral("Sending reports are not available for this type of task");
  return {};
}

QString SendingReportPath(const QString& LogFile, const QString& SendLogsFolder, TDateTime Now) {
  QString base;
  if (!LogFile.isEmpty()) {
    const QString path = QString(LogFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    // Only the log's name: a report goes nowhere but the "SendLogs" folder.
    base = SendLogsFolder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf");
  } else {
    base = SendLogsFolder + QStringLiteral("/Sending Log.pdf");
  }
  return MakeDatedFileName(base, QStringLiteral("_"), Now);
}

QString SendTaskWindowTitle(const QString& TaskName) {
  return TaskName.isEmpty() ? QStringLiteral("Task Properties") : QStringLiteral("Task Properties: ") + TaskName;
}

bool ShowHeaderRecipientCount(int RecipientTotal, const QString& DisplayRecipients) {
  return RecipientTotal > 1 || (RecipientTotal == 1 && !DisplayRecipients.contains(QLatin1Char('@')));
}

namespace {
// The hint with the note to click "Update Counts" when NotUpToDate.
QString ChartHint(const char* Details, bool NotUpToDate) {
  QString hint = QStringLiteral("CHART DETAILS:\n\n") + QLatin1String(Details);
  if (NotUpToDate) hint += QStringLiteral("\n\nNOTE: Counts are not up-to-date. Click \"Update Counts\" to refresh");
  return hint;
}
}  // namespace

QString ProgressPieHint(bool NotUpToDate) {
  return ChartHint(
      "Pending: Recipients awaiting delivery\nDelivered: Recipients that have been sent to\n"
      "Responded: Recipients that have responded to your message\nReturned: Addresses that were undeliverable\n"
      "Unsubscribed: Recipients that unsubscribed after your message",
      NotUpToDate);
}

QString ProgressBarHint(bool NotUpToDate) {
  return ChartHint(
      "Recipients: Total number of recipients in the sending task\nSent: Recipients that have been sent to\n"
      "Delivered: Recipients that were reached (sending did not fail and message did not bounce back)\n"
      "Responded: Recipients that have responded to your message",
      NotUpToDate);
}
