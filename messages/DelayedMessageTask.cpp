#include "messages/DelayedMessageTask.h"

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageFile.h"
#include "messages/MessageIniFile.h"

namespace {
constexpr int kEntrySubjectLength = 60;
}  // namespace

QString DelayedMessageDisplayName(int DelayHours, const QString& Subject, int ResendDays) {
  QString name = DelayHours > 0 ? QStringLiteral("After %1 send: %2").arg(DelayHoursToText(DelayHours), Subject)
                                : QStringLiteral("Immediately send: %1").arg(Subject);
  if (ResendDays > 0) name += QStringLiteral(" (Recurring)");
  return name;
}

int DelayedMessageDisplayImage(int ResendDays) {
  return ResendDays > 0 ? kDelayedImageRecurring : kDelayedImageSingle;
}

QString DelayedSendDateText(int DelayHours, TDateTime Now) {
  if (DelayHours <= 0) return QStringLiteral("Immediately");
  return QStringLiteral("Approx. ") + DateTimeToFriendlyText(true, false, Now + DelayHours / 24.0);
}

QString DelayedMessageEntrySubject(const QString& MessageFile) {
  QString subject = GetMessageFileSubject(MessageFile).trimmed();
  if (subject.isEmpty()) subject = QFileInfo(MessageFile).fileName();
  return TruncateText(subject, kEntrySubjectLength, true);
}

bool SaveDelayedMessageTask(const QString& TaskFile, const QString& Section, const QString& MessageFile,
                            int DelayHours, int ResendDays) {
  try {
    const std::unique_ptr<TMemIniFile> file = OpenMessageIniFile(TaskFile);
    TMemIniFile& ini = *file;
    ini.WriteString(Section, QStringLiteral("MessageFile"), MessageFile);
    WriteIniInteger(ini, Section, QStringLiteral("DelayHours"), DelayHours);
    WriteIniInteger(ini, Section, QStringLiteral("ResendDays"), ResendDays);
    ini.WriteString(Section, QStringLiteral("DisplayName"),
                    DelayedMessageDisplayName(DelayHours, DelayedMessageEntrySubject(MessageFile), ResendDays));
    WriteIniInteger(ini, Section, QStringLiteral("DisplayImage"), DelayedMessageDisplayImage(ResendDays));
    ini.UpdateFile();
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SaveTask"), QStringLiteral("Error: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your task settings."));
    return false;
  }
}
