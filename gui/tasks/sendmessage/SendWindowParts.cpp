#include "gui/tasks/sendmessage/SendWindowParts.h"

#include "foundation/EmailSyntax.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientTexts.h"
#include "tasks/SendRecipientsHost.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "tasks/sendmessage/SendMessageRules.h"

namespace {
const QString kInternalServerQuestion = QStringLiteral(
    "Using the QVT SMTP Server requires the server to send out messages individually (i.e. one e-mail per "
    "recipient). Do you want to permanently change your send option to single recipients?");
}  // namespace

int ChosenSendingProfileID(int ComboID) { return ComboID > 0 ? ComboID : SendingProfiles().GetProfileID(kAdminRole); }

int SendingMethodOfProfile(int ProfileID) {
  TSendingProfile p;
  SendingProfiles().ProfileByID(ProfileID, kAdminRoleProfileID, p);
  return p.SendingMethod;
}

bool ApplySingleRecipientRule(int Method, int& RecipientsPerMessage, bool Ask, QWidget* Owner) {
  if (Method != kMethodInternalServer || RecipientsPerMessage == 1) return false;
  RecipientsPerMessage = 1;
  return Ask && ShowUserMessage(TMessageKind::Question, kInternalServerQuestion, TMessageButtons::YesNo, Owner) ==
                    TMessageAnswer::Yes;
}

bool SingleGroupSender(TdmML& DM, TSmtpAddress& Sender, int& ProfileID) {
  const QString groups = SendRecipientsHost().CheckedGroups().trimmed();
  if (groups.isEmpty() || groups.startsWith(QLatin1String("NOT "), Qt::CaseInsensitive) ||
      groups.contains(QLatin1Char(',')))
    return false;
  Sender = GetGroupReplyAddress(DM, groups);
  ProfileID = GetGroupSendingProfileID(DM, groups, kAdminRoleProfileID);
  return true;
}

QString DescribeSendRecipients(TdmML& DM, TdlgSendRecipients& Recipients, int Total) {
  if (Total == 1) {
    const int source = Recipients.GetRecipientSource();
    if (source == rsCustomList) {
      for (const QString& line : Recipients.CustomList())
        if (!line.trimmed().isEmpty()) return line.trimmed();
    } else if (source != rsFile && DM.tblMain && DM.tblMain->Active() && !DM.tblMain->IsEmpty()) {
      const QString email = DM.tblMain->FieldByName(QStringLiteral("Email"))->AsString().trimmed();
      if (!email.isEmpty()) return email;
    }
  }
  return Recipients.GetRecipientsCaption(false);
}

TSmtpAddress DisplayedToStart(const TSmtpAddress& DefaultTo) {
  if (IsValidEmailAddressSyntax(DefaultTo.Email)) return DefaultTo;
  TSmtpAddress start = SendingProfiles().GetSenderAddress(kAutomatedRole);
  start.Name = QStringLiteral("Mailing List Recipients");
  return start;
}

QString SendingConfirmationText(const QString& Setting, const QString& Recipients, int Total,
                                const TSmtpAddress& Sender) {
  QString text = Setting;
  text.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
  return QStringLiteral("Sending To: ") + Recipients + QStringLiteral("\r\nCount: ") + QString::number(Total) +
         QStringLiteral("\r\nSender: ") + GetSmtpAddressText(Sender) + QStringLiteral("\r\n\r\n") + text;
}
