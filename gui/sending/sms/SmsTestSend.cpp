#include "gui/sending/sms/SmsTestSend.h"

#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "sending/SendingProfile.h"
#include "sending/mailsend/dmMailSend.h"
#include "gui/sending/sms/SmsAddressPrompt.h"

namespace {

// The number of the last test SMS while the program runs.
TSmsAddress& LastTestNumber() {
  static TSmsAddress number;
  return number;
}

}  // namespace

bool SendTestSms(QWidget* Owner, TdmMailSend& Mail, const QString& Text, const QString& Subject) {
  TSmsAddress to = LastTestNumber();
  if (!PromptSmsAddress(QStringLiteral("Specify a mobile number for your test message:"), to, Owner) ||
      IsSmsAddressEmpty(to))
    return false;
  LastTestNumber() = to;
  TSendingProfile profile;
  profile.InitSmsProfile();
  const bool sent = Mail.SendSingleMessage({SmsAddressToText(to)}, {}, {}, MakeTextXMessage(Subject, Text, QString(), false),
                                           {}, profile, TSmtpAddress(), 2, true);
  if (sent)
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Your test message has been sent successfully"),
                    TMessageButtons::OK, Owner);
  return sent;
}
