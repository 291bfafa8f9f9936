/*
 * Turns one file into a message queued for groups. The name is parsed first, so a file without
 * groups is refused before it is opened. The content is then read according to the kind of file,
 * and the subject from the name is used only when the message has none. The finished message goes
 * to ForwardMessageToGroup, whose result is returned; refusals made here are logged.
 */
#include "tasks/forward/MessageFileForwarding.h"

#include <QFileInfo>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/TextFiles.h"
#include "messages/MessageFile.h"
#include "sending/SendingProfiles.h"

namespace {

const QString kTag = QStringLiteral("ForwardMessageFileToGroup");

bool IsHtmlFile(const QString& Suffix) {
  return Suffix.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0 ||
         Suffix.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool ForwardMessageFileToGroup(TdmML& DM, const TForwardingSettings& Settings, const QString& FileName,
                               bool DeleteAttachments, const QString& NamedAs) {
  try {
    // "\" separates folders too: the name is what follows the last separator.
    QString name = NamedAs.isEmpty() ? FileName : NamedAs;
    // Without a separator both searches give -1, so the whole name is kept.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    const QString suffix = QFileInfo(name).suffix();
    // Only the last suffix is cut: "draft.v2.txt" keeps "draft.v2".
    if (!suffix.isEmpty()) name.chop(suffix.size() + 1);
    // Only the first bracket pair counts; an unclosed "[" leaves close at -1, and groups stays
    // empty.
    const qsizetype open = name.indexOf(u'['), close = open < 0 ? -1 : name.indexOf(u']', open + 1);
    const QString groups = close < 0 ? QString() : name.mid(open + 1, close - open - 1).trimmed();
    if (groups.isEmpty()) {
      AddToDebugLog(kTag, QStringLiteral("No groups in the file name: ") + FileName);
      return false;
    }
    const QString before = name.left(open).trimmed(), after = name.mid(close + 1).trimmed();
    // The blank goes only between two non-empty parts: "Agenda [Sales] draft" gives "Agenda
    // draft", "News [Sales]" gives "News".
    const QString nameSubject = before.isEmpty() || after.isEmpty() ? before + after : before + u' ' + after;

    TXMessage m;
    QStringList attachments;
    if (IsMessageFile(FileName)) {
      bool customized = false;
      QString basePath, dateFormat, dateCurrentYear;
      if (!LoadMessageFromFile(FileName, m, customized, basePath, &attachments, dateFormat, dateCurrentYear, false,
                               true)) {
        AddToDebugLog(kTag, QStringLiteral("Error: the message file could not be loaded: ") + FileName);
        return false;
      }
    } else if (IsHtmlFile(suffix)) {
      LoadHtmlFileAsMessage(FileName, m);
    } else {
      bool ok = false;
      m.Body = ReadTextFile(FileName, &ok);
      if (!ok) {
        AddToDebugLog(kTag, QStringLiteral("Error: the file could not be read: ") + FileName);
        return false;
      }
      m.PlainTextBody = m.Body;
    }
    if (m.Subject.trimmed().isEmpty()) m.Subject = nameSubject;
    if (m.Subject.trimmed().isEmpty() || m.Body.trimmed().isEmpty()) {
      AddToDebugLog(kTag, QStringLiteral("No subject or no body: ") + FileName);
      return false;
    }
    // The false marks an administrator message, so the members' subject rule, header and footer do
    // not apply.
    return ForwardMessageToGroup(DM, Settings, groups, m, &attachments, DeleteAttachments,
                                 SendingProfiles().GetSenderAddress(kAdminRole), false, QStringLiteral("D"),
                                 QStringLiteral("D"));
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, QStringLiteral("Error: ") + ExceptionMessage(e));
    return false;
  }
}
