#include "outlook/processing/FolderForwarding.h"

#include <QFile>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "incoming/AutoReplyGuard.h"
#include "incoming/MimeMessage.h"
#include "memberdb/GroupNames.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/processing/FolderProcessing.h"
#include "outlook/processing/FolderProcessingProgram.h"
#include "sending/SendingProfile.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace {

const QString kForwardTag = QStringLiteral("_ExtractAddressesFromOutlookFolder");
// The longest subject kept in the history detail of an unknown group.
constexpr int kHistorySubjectChars = 60;

// Why the message must not be forwarded; '' when it may be.
QString ForwardRefusal(const PMailItem& Item, const TSmtpAddress& Sender) {
  if (Sender.Email.trimmed().isEmpty()) return QStringLiteral("the message has no sender");
  TMimeMessage mime;
  try {
    mime = ParseMimeMessage(Item->RawMessage());
  } catch (const std::exception&) {
    mime = ParseMimeMessage(Item->TransportHeaders().toUtf8() + "\r\n\r\n");
  }
  if (mime.From.Email.isEmpty()) mime.From = Sender;
  return AutomaticReplyRefusal(mime);
}

void RemoveFiles(const QStringList& Files) {
  for (const QString& f : Files) QFile::remove(f);
}

}  // namespace

bool ForwardFolderMessage(const PMailItem& Item, const QString& Target) {
  QStringList files;
  try {
    TXMessage message;
    GetOutlookMessageAsXMessage(Item, true, message);
    const TSmtpAddress sender = GetOutlookMessageSenderAddress(Item);
    AddToDebugLog(kForwardTag, QStringLiteral("Start.  Sender=") + sender.Email + QStringLiteral(" , Subject=") +
                            message.Subject);
    const QString refusal = ForwardRefusal(Item, sender);
    if (!refusal.isEmpty()) {
      AddToDebugLog(kForwardTag, QStringLiteral("Not forwarded: ") + refusal);
      return true;
    }
    GetAttachmentsOfMessage(Item, files, QString(), true);
    const QString target = Target.trimmed();
    if (target.indexOf(u'@') >= 1) {
      const TSmtpAddress reply = FolderForwardingUsesSenderAddress() ? sender : TSmtpAddress();
      const QString address = CleanEmailAddress(target);
      return SendMessageNoFile_ALT(QStringLiteral("Forward message to ") + address, message,
                                   MakeSmtpAddressFromEmail(address, false), kAutomatedRoleProfileID, reply, files,
                                   true, {}, QString());
    }
    if (!IsAllGroupsName(target, true) && !target.contains(u',') &&
        !target.startsWith(QStringLiteral("NOT "), Qt::CaseInsensitive) && !FolderGroupSupported(target)) {
      RemoveFiles(files);
      AddFolderMemberHistory(sender.Email, kHistoryInvalidForwardGroup,
                             target + u'~' + message.Subject.left(kHistorySubjectChars));
      return false;
    }
    TFolderForward f;
    f.Message = message;
    f.Attachments = files;
    f.Sender = sender;
    f.Groups = target;
    f.AddressOption = FolderForwardingUsesAdminAddress() ? QStringLiteral("D") : QStringLiteral("S");
    return ForwardFolderMessageToGroup(f);
  } catch (const std::exception& E) {
    RemoveFiles(files);
    AddToDebugLog(kForwardTag, QStringLiteral("Error: ") + ExceptionMessage(E));
    return false;
  }
}
