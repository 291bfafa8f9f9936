#include "tasks/sendmessage/SendMessageLoad.h"

#include <QFileInfo>

#include "foundation/MailRoutines.h"
#include "tasks/TaskAccessors.h"
#include "memberdb/dmML.h"
#include "messages/AttachmentRules.h"
#include "messages/LogMessageRules.h"
#include "tasks/sendmessage/LogMessageEntries.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

QString Text(TLORNEXTable& T, const char* Name) { return T.FieldByName(QLatin1String(Name))->AsString(); }

TSmtpAddress FirstAddress(TdmML& DM, const char* Name) {
  TSmtpAddress a;
  const QStringList list = GetCurrentTaskList(DM, Name);
  if (!list.isEmpty()) SetSmtpAddressText(a, list.first());
  return a;
}

}  // namespace

TSendMessageLoaded ReadCurrentTaskMessage(TdmML& DM) {
  TLORNEXTable& t = *DM.tblSendTasks;
  TSendMessageLoaded l;
  l.Message = GetCurrentTaskMessage(DM);
  l.Attachments = GetCurrentTaskList(DM, "Attachments");
  l.CustomizedPlainText = t.FieldByName(QStringLiteral("CustomizedPlainTextBody"))->AsBoolean();
  l.HTMLBasePath = Text(t, "HTMLBasePath");
  l.RecipientsPerMessage = t.FieldByName(QStringLiteral("SendRecipPerMessage"))->AsInteger();
  l.Sender = GetCurrentTaskSender(DM);
  l.ProfileID = GetTaskSendingProfileID(DM, false);
  l.Total = t.FieldByName(QStringLiteral("RecipientTotal"))->AsInteger();
  l.DisplayRecipients = Text(t, "DisplayRecipients");
  l.DateFormat = Text(t, "PersonalizedDateFormat");
  l.CurrentYear = Text(t, "PersonalizedDateCurrentYear");
  l.DisplayedTo = FirstAddress(DM, "SendCustomToRecip");
  l.Cc = FirstAddress(DM, "SendCustomCCRecip");
  l.Bcc = FirstAddress(DM, "SendCustomBCCRecip");
  return l;
}

bool ReadCurrentSendLogMessage(TdmML& DM, TSendMessageLoaded& Loaded) {
  TLORNEXTable* t = DM.tblSendLog.get();
  TSendLogEntry e;
  if (!t || !ReadSendLogEntry(*t, e)) return false;
  if (e.Subject.isEmpty() && e.Body.isEmpty()) return false;
  Loaded = TSendMessageLoaded();
  Loaded.Message = MakeXMessage(e.Subject, e.Body, Text(*t, "PlainTextBody"), e.HTMLFormat, QString(), false);
  Loaded.Attachments = AttachmentMemoLines(e.Attachments);
  Loaded.CustomizedPlainText = t->FieldByName(QStringLiteral("CustomizedPlainTextBody"))->AsBoolean();
  Loaded.HTMLBasePath = e.HTMLBasePath;
  return true;
}

QString MissingAttachmentQuestion(const QString& File) {
  return QStringLiteral("The attached file, %1, cannot be located. Do you still want to attach the file?").arg(File);
}

QStringList CheckMissingAttachments(const QStringList& Entries, const std::function<bool(const QString& File)>& Keep) {
  QStringList kept = Entries;
  for (qsizetype i = kept.size() - 1; i >= 0; --i) {
    QString path, contentId;
    bool embedded = false;
    ParseAddressWithId(kept[i], path, embedded, contentId);
    if (path.isEmpty() || HasPersonalizationFields(path) || QFileInfo(path).isFile()) continue;
    if (!Keep(path)) kept.removeAt(i);
  }
  return kept;
}
