#include "sending/SendingProfile.h"

#include <QRandomGenerator>

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kSending = QStringLiteral("Sending");
const QString kServers = QStringLiteral("Servers");

// The trimmed non-empty items of a comma list.
QStringList SplitCommaList(const QString& S) {
  QStringList items;
  for (const QString& item : S.split(u','))
    if (!item.trimmed().isEmpty()) items << item.trimmed();
  return items;
}

// The item at Index, else the first, else ''; "-" stands for none.
QString RotatedItem(const QStringList& Items, int Index) {
  QString item;
  if (Index < Items.size())
    item = Items[Index];
  else if (!Items.isEmpty())
    item = Items.first();
  return item == u"-" ? QString() : item;
}

const QString kHint = QStringLiteral("  You can do this under File > Options, Sending, \"Settings\".");
const QString kOffer = QStringLiteral("\r\n\r\nDo you want to switch to sending via your email software instead?");

}  // namespace

int NewRandomID(int Offset) {
  const qint64 id = qint64(QRandomGenerator::global()->bounded(2147473637)) - Offset + 10000;
  if (id < 1 || id > 2147483647) return int(QRandomGenerator::global()->bounded(2147483647));
  return int(id);
}

QString GetSendingMethodName(int Method, const QString& Fallback) {
  switch (Method) {
    case 1: return QStringLiteral("Default e-mail software");
    case 2: return QStringLiteral("SMS");
    case 3: return QStringLiteral("Outlook");
    case 4: return QStringLiteral("SMTP");
    case 5: return QStringLiteral("QVT's SMTP Server");
    case 6: return QStringLiteral("Amazon SES");
    case 7: return QStringLiteral("Amazon SMTP");
    case 8: return QStringLiteral("Test Sender");
    default: return Fallback;
  }
}

QString SendingProfileSectionName(int Number) { return QStringLiteral("Sending_Profile_%1").arg(Number); }

void TSendingProfile::Clear(const TSmtpAddress& DefaultSender) {
  const int serverIndex = ServerIndex;
  *this = TSendingProfile();
  ServerIndex = serverIndex;
  NewID(0);
  SenderAddress = DefaultSender;
  ClearSmtpSettings(SmtpSettings);
  ClearInternalServerSettings(InternalServerSettings);
}

void TSendingProfile::InitSmsProfile() {
  Clear();
  ID = kSmsProfileID;
  SendingMethod = 2;
}

void TSendingProfile::InitDefaultMethod() { SendingMethod = GetEmailSoftware() == 1 ? 3 : 1; }

int TSendingProfile::GetID() {
  if (ID == 0) NewID(0);
  return ID;
}

void TSendingProfile::NewID(int Offset) { ID = NewRandomID(Offset); }

int TSendingProfile::GetSendingMethod() const {
  const int software = GetEmailSoftware();
  if (SendingMethod == 1 && software == 1) return 3;
  if (SendingMethod == 3 && software >= 2 && software <= 5) return 1;
  return SendingMethod;
}

QString TSendingProfile::GetName() const { return ProfileName.isEmpty() ? GetDefaultName() : ProfileName; }

void TSendingProfile::SetName(const QString& Name) { ProfileName = Name == GetDefaultName() ? QString() : Name; }

bool TSendingProfile::IsDefaultName() const { return GetName() == GetDefaultName(); }

QString TSendingProfile::GetDefaultName() const {
  const int method = GetSendingMethod();
  if (method == 0) return QString();
  QString detail;
  if ((method >= 4 && method <= 8) || (method == 3 && Outlook_OverrideSenderAddress))
    detail = GetSmtpAddressText(SenderAddress);
  else if (method == 3)
    detail = Outlook_SendUsingAccount;
  const QString name = GetSendingMethodName(method, QStringLiteral("Unknown"));
  return detail.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, detail);
}

void TSendingProfile::GetOutlookSettings(bool& OverrideSender, QString& Account) const {
  OverrideSender = Outlook_OverrideSenderAddress;
  Account = Outlook_SendUsingAccount;
}

void TSendingProfile::SetOutlookSettings(bool OverrideSender, const QString& Account) {
  Outlook_OverrideSenderAddress = OverrideSender;
  Outlook_SendUsingAccount = Account;
}

TSmtpSettings TSendingProfile::GetSmtpSettings(bool Rotate) {
  TSmtpSettings result = SmtpSettings;
  if (!Rotate) return result;
  if (!result.Host.contains(u',')) {
    ServerIndex = 0;
    return result;
  }
  const QStringList hosts = SplitCommaList(result.Host);
  if (ServerIndex >= hosts.size() || ServerIndex < 0) ServerIndex = 0;
  result.Host = hosts.value(ServerIndex);
  result.Username = RotatedItem(SplitCommaList(SmtpSettings.Username), ServerIndex);
  result.Password = RotatedItem(SplitCommaList(SmtpSettings.Password), ServerIndex);
  return result;
}

bool TSendingProfile::IsSmtpMethod() const {
  const int method = GetSendingMethod();
  return method >= 4 && method <= 7;
}

bool TSendingProfile::UsesMultiThreadSmtp() const {
  return GetSendingMethod() == 4 &&
         (SmtpSettings.ThreadCount > 1 || (AlwaysUseMultiThreadSmtp() && SmtpSettings.SSLMethod == 0));
}

bool TSendingProfile::UsesSmtpConnection() const {
  const int method = GetSendingMethod();
  return (method == 4 || method == 7) && !UsesMultiThreadSmtp();
}

bool TSendingProfile::CanSetCustomSender(bool Force) const {
  const int method = GetSendingMethod();
  if (method == 3) return UsesExtendedMapi() && (Force || Outlook_OverrideSenderAddress);
  return method >= 4 && method <= 8;
}

QString TSendingProfile::GetDeliveryDescription() {
  switch (GetSendingMethod()) {
    case 1: return QStringLiteral("to your email software Outbox");
    case 2: return QStringLiteral("your SMS delivery host");
    case 3:
      if (Outlook_SendUsingAccount.isEmpty()) return QStringLiteral("to your Outlook Outbox");
      return QStringLiteral("to your Outlook Outbox (using account: %1)").arg(Outlook_SendUsingAccount);
    case 4: {
      QString text = QStringLiteral("to your mail server, ") + GetSmtpSettings(true).Host;
      if (ServerIndex > 0) text += QStringLiteral(" (Server #%1)").arg(ServerIndex + 1);
      return text;
    }
    case 5: return QStringLiteral("to QVT's SMTP server");
    case 6: return QStringLiteral("to the Amazon sending host");
    case 7: return QStringLiteral("to Amazon's SMTP Server");
    case 8: return QStringLiteral("to the Sending Test Engine");
    default: return QStringLiteral("ERROR");
  }
}

bool TSendingProfile::Validate(bool Prompt, bool& Changed) {
  Changed = false;
  if (CanSetCustomSender(false) && !CheckSenderAddress(SenderAddress)) {
    if (!Prompt) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified a valid sender (reply) address."));
      return false;
    }
    if (ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("You have not specified a valid sender (reply) address. Do you want to do "
                                       "so now?"),
                        TMessageButtons::YesNo) == TMessageAnswer::Yes) {
      QString address = GetSmtpAddressText(SenderAddress);
      if (AskEmailAddressForProfile(QStringLiteral("Specify the sender (reply) address for your message:"),
                                    address)) {
        SetSmtpAddressText(SenderAddress, address);
        SendingProfiles().DefaultEmailAddress = SenderAddress;
        Changed = true;
      }
    }
    return false;
  }

  const int method = GetSendingMethod();
  QString promptText;
  QString plainText;
  if (method == 4 && SmtpSettings.Host.trimmed().isEmpty()) {
    promptText = QStringLiteral("You have not specified an SMTP Server for delivery of your messages.");
    plainText = QStringLiteral("You have not specified your SMTP Server.");
  } else if (method == 7 && (SmtpSettings.Username.isEmpty() || SmtpSettings.Password.isEmpty() ||
                             SmtpSettings.Host.trimmed().isEmpty())) {
    promptText = QStringLiteral("You have not specified your username or password for the Amazon SMTP service.");
    plainText = QStringLiteral("You have not specified the username or password for the Amazon SMTP service.");
  } else if (method == 6 && (AmazonApiSettings.AccessKeyId.isEmpty() || AmazonApiSettings.SecretAccessKey.isEmpty())) {
    promptText = plainText = QStringLiteral("You have not specified the key details for your Amazon SES service.");
  } else if (method == 6 &&
             !SameEmailAddress(GetSmtpAddressEmail(SenderAddress), AmazonApiSettings.LastVerifiedSenderAddress)) {
    promptText = plainText = QStringLiteral("You have not verified your reply address with the Amazon SES service.");
  } else if (method == 0) {
    if (!Prompt) {
      ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified a sending method."));
      return false;
    }
    const TMessageAnswer answer = ShowUserMessage(
        TMessageKind::Information,
        QStringLiteral("Your preferred e-mail sending method has not been specified.  The default sending method "
                       "(via your email software) will be used.  You can change this under File > Options, "
                       "Sending, if you prefer another method or encounter any problems."),
        TMessageButtons::OKCancel);
    if (answer != TMessageAnswer::OK) return false;
    InitDefaultMethod();
    Changed = true;
    return true;
  } else {
    return true;
  }

  if (!Prompt) {
    ShowUserMessage(TMessageKind::Information, plainText);
    return false;
  }
  if (ShowUserMessage(TMessageKind::Information, promptText + kHint + kOffer, TMessageButtons::YesNo) !=
      TMessageAnswer::Yes)
    return false;
  InitDefaultMethod();
  Changed = true;
  return true;
}

bool TSendingProfile::IsValid() {
  bool changed = false;
  return Validate(false, changed);
}

void TSendingProfile::LoadFromIni(TCustomIniFile& Ini, const QString& Section, const TSmtpAddress& DefaultSender,
                                  const QString& LegacyIniFile) {
  ID = ReadIniInteger(Ini, Section, QStringLiteral("ID"), 0);
  SetSmtpAddressText(SenderAddress, Ini.ReadString(Section, QStringLiteral("EmailAddress"), QString()));
  if (IsSmtpAddressEmpty(SenderAddress)) SenderAddress = DefaultSender;
  Signature = ReadIniInteger(Ini, Section, QStringLiteral("Signature"), 0);
  SendingMethod = quint8(ReadIniInteger(Ini, Section, QStringLiteral("SendingMethod"), 1));
  Outlook_OverrideSenderAddress = ReadIniBool(Ini, Section, QStringLiteral("Outlook_OverrideSenderAddress"), false);
  Outlook_SendUsingAccount = Ini.ReadString(Section, QStringLiteral("Outlook_SendUsingAccount"), QString());
  ReadSmtpSettings(SmtpSettings, Ini, Section, QStringLiteral("SMTP_"), LegacyIniFile);
  ReadInternalServerSettings(InternalServerSettings, Ini, Section, QStringLiteral("SmtpServer_"));
  AmazonApiSettings.LoadFromIni(Ini, Section, QStringLiteral("Amazon_"));
  SetName(Ini.ReadString(Section, QStringLiteral("ProfileName"), QString()));
}

void TSendingProfile::SaveToIni(TCustomIniFile& Ini, const QString& Section) {
  AddToDebugLog(QStringLiteral("TSendingProfile.SaveToIni"), QStringLiteral("Name: ") + GetName());
  Ini.WriteString(Section, QStringLiteral("ProfileName"), GetName());
  WriteIniInteger(Ini, Section, QStringLiteral("ID"), GetID());
  Ini.WriteString(Section, QStringLiteral("EmailAddress"), GetSmtpAddressText(SenderAddress));
  WriteIniInteger(Ini, Section, QStringLiteral("Signature"), Signature);
  WriteIniInteger(Ini, Section, QStringLiteral("SendingMethod"), SendingMethod);
  WriteIniBool(Ini, Section, QStringLiteral("Outlook_OverrideSenderAddress"), Outlook_OverrideSenderAddress);
  Ini.WriteString(Section, QStringLiteral("Outlook_SendUsingAccount"), Outlook_SendUsingAccount);
  WriteSmtpSettings(SmtpSettings, Ini, Section, QStringLiteral("SMTP_"));
  WriteInternalServerSettings(InternalServerSettings, Ini, Section, QStringLiteral("SmtpServer_"));
  AmazonApiSettings.SaveToIni(Ini, Section, QStringLiteral("Amazon_"));
  AddToDebugLog(QStringLiteral("TSendingProfile.SaveToIni"), QStringLiteral("End"));
}

void TSendingProfile::LoadFromLegacySettings(TCustomIniFile& SettingsIni, int Method, int SignatureID,
                                             const TSmtpAddress& DefaultSender, const TSmtpAddress& ReplyAddress) {
  Clear(DefaultSender);
  SenderAddress = IsSmtpAddressEmpty(ReplyAddress) ? DefaultSender : ReplyAddress;
  Signature = SignatureID;
  SendingMethod = quint8(Method);
  Outlook_OverrideSenderAddress = ReadIniBool(SettingsIni, kSettings, QStringLiteral("OutlookUseCustomSender"), false);
  Outlook_SendUsingAccount = SettingsIni.ReadString(kSending, QStringLiteral("OutlookSendUsingAccount"), QString());
  ReadSmtpSettings(SmtpSettings, SettingsIni, kServers, QStringLiteral("Smtp"), SettingsIni.FileName());
  ReadLegacyInternalServerSettings(InternalServerSettings, SettingsIni);
  AmazonApiSettings.Clear();
}

void TSendingProfile::AddToStrings(QStringList& Strings, int Position) {
  const QString item = QStringLiteral("%1~%2~%3").arg(GetID()).arg(GetSendingMethod()).arg(GetName());
  if (Position < 0 || Position > Strings.size())
    Strings.append(item);
  else
    Strings.insert(Position, item);
}
