#include "tasks/SendTasksGridCommands.h"

#include "foundation/TextRoutines.h"
#include "tasks/SendTasksGridRules.h"

namespace {

bool NeedsQuotes(const QString& Field) {
  for (const QChar c : Field)
    if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('"') || c.unicode() < 32 ||
        c.unicode() == 127)
      return true;
  return false;
}

}  // namespace

QList<TSendTasksCommandState> SendTasksCommandRules(const TSendTasksSelection& S) {
  const bool one = S.Count == 1, any = S.Count > 0;
  const bool archived = S.View == stvArchived, automated = S.View == stvAutomated;
  const bool sendNow = one ? S.Status != 5 && !archived : any && !archived;
  QList<TSendTasksCommandState> r;
  r << TSendTasksCommandState{QStringLiteral("actSendTaskNow"), sendNow, std::nullopt};
  r << TSendTasksCommandState{QStringLiteral("actSendTaskToAll"), one ? !archived : sendNow,
                              one ? S.SendCountPerBatch > 0 : !automated && !archived};
  r << TSendTasksCommandState{QStringLiteral("actRestartTask"), one ? S.RecipientSent > 0 && !archived : sendNow,
                              std::nullopt};
  r << TSendTasksCommandState{QStringLiteral("actPauseTask"),
                              one ? (S.Status == 0 || S.Status == 1) && !archived : any && !automated && !archived,
                              std::nullopt};
  r << TSendTasksCommandState{QStringLiteral("actSendWithoutISPLImits"), sendNow, !automated && S.LimitsSet};
  for (const char* name : {"actTaskProperties", "actEditTaskMessage", "actSendReportEmail", "actSendReportLaunch",
                           "actSendReportSave", "actDeleteTask", "actExportSendingTasks"})
    r << TSendTasksCommandState{QLatin1String(name), any, std::nullopt};
  const bool schedule = any && S.MessageType == 0 && (S.ScheduledLater || (!S.IsSms && S.SendCountPerBatch > 0));
  r << TSendTasksCommandState{QStringLiteral("actEditTaskSchedule"), schedule, schedule};
  r << TSendTasksCommandState{QStringLiteral("actResendMessage"), any && !S.IsSms, std::nullopt};
  r << TSendTasksCommandState{QStringLiteral("actArchiveTask"), any, !archived};
  r << TSendTasksCommandState{QStringLiteral("actUnarchiveTask"), any, archived};
  return r;
}

QString SendTasksHintText(const TSendTasksHintValues& V) {
  QStringList lines;
  const auto add = [&](const QString& Caption, const QString& Value) {
    if (!Value.isEmpty()) lines << Caption + Value;
  };
  const bool automated = V.MessageType == 3;
  const QString kind = V.MessageType == 1 ? QStringLiteral("Admin Email")
                       : V.MessageType == 2 ? QStringLiteral("Member Email")
                       : automated          ? QStringLiteral("Automated")
                       : V.IsSms            ? QStringLiteral("SMS")
                                            : QStringLiteral("Task");
  const QString name = TruncateText(automated || V.TaskName.isEmpty() ? V.Subject : V.TaskName, 40, true);
  lines << kind + QStringLiteral(": ") + name;
  add(QStringLiteral("To: "), V.Recipients);
  if (!automated && V.Percent < 100) add(QStringLiteral("Progress: "), V.Progress);
  add(QStringLiteral("Status: "), V.Status);
  if (!automated) {
    lines << QString();
    add(QStringLiteral("Success: "), V.Success);
    add(QStringLiteral("Speed: "), V.Speed);
    add(QStringLiteral("Remaining: "), V.Remaining);
  }
  lines << QString();
  add(QStringLiteral("Date: "), V.Date);
  add(QStringLiteral("Profile: "), V.Profile);
  if (!V.IsSms) add(QStringLiteral("Method: "), V.Method);
  add(QStringLiteral("Account: "), V.OutlookAccount);
  add(QStringLiteral("Server: "), V.SmtpHost);
  if (V.CustomSender) add(QStringLiteral("Sender: "), V.Sender);
  return lines.join(QLatin1Char('\n')).trimmed();
}

QString SendTasksCsvLine(const QStringList& Fields) {
  QStringList out;
  for (const QString& f : Fields) {
    if (!NeedsQuotes(f)) {
      out << f;
      continue;
    }
    QString quoted = f;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    out << QLatin1Char('"') + quoted + QLatin1Char('"');
  }
  return out.join(QLatin1Char(','));
}

int PauseAllPrefillMinutes(int MinutesLeft) { return MinutesLeft > 0 ? MinutesLeft : 60; }

std::optional<int> PauseAllAnswerMinutes(const QString& Answer) {
  bool ok = false;
  const int minutes = Answer.trimmed().toInt(&ok);
  if (!ok || minutes < 0) return std::nullopt;
  return minutes;
}

bool SendTasksKeyLess(const QVariant& A, const QVariant& B) {
  if (!A.isValid() || !B.isValid()) return !A.isValid() && B.isValid();
  const bool numbers = A.typeId() != QMetaType::QString && B.typeId() != QMetaType::QString;
  if (numbers) return A.toDouble() < B.toDouble();
  return QString::compare(A.toString(), B.toString(), Qt::CaseInsensitive) < 0;
}
