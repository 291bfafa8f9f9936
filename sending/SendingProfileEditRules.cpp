#include "sending/SendingProfileEditRules.h"

#include <QRegularExpression>

#include "foundation/UserMessages.h"
#include "sending/AmazonSes.h"
#include "sending/AmazonSesEndpoint.h"
#include "sending/SendingHooks.h"

namespace {

constexpr int kPlainSmtpPort = 25;
constexpr int kImplicitTlsPort = 465;
constexpr int kSubmissionPort = 587;
constexpr int kDefaultTimeOut = 60;
constexpr int kSslMethodTls = 4;
// The SSLMethod of each encryption combo item, in item order.
constexpr int kSslMethods[] = {0, 3, kSslMethodTls, 2};

void Tell(const QString& Text) { ShowUserMessage(TMessageKind::Information, Text); }
bool Confirm(const QString& Text) {
  return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

}  // namespace

int MethodShownForProfile(int Method, const QString& SmtpHost) {
  return Method == pmSmtp && IsAmazonSmtpHost(SmtpHost) ? int(pmAmazonSmtp) : Method;
}

QString StoredProfileName(bool DefaultNameFlag, const QString& Field) {
  return DefaultNameFlag ? QString() : Field.trimmed();
}

int GetSelectedMethod(const TMethodButtons& B, bool AmazonApi) {
  if (B.MapiChecked && B.MapiEnabled && !B.OutlookPanelShown) return pmDefaultSoftware;
  if (B.OutlookChecked && B.OutlookEnabled && B.OutlookPanelShown) return pmOutlook;
  if (B.SmtpChecked && B.SmtpEnabled) return pmSmtp;
  if (B.AmazonChecked && B.AmazonEnabled) return AmazonApi ? pmAmazonApi : pmAmazonSmtp;
  if (B.InternalChecked && B.InternalEnabled) return pmInternalServer;
  if (B.TestPanelVisible && B.TestChecked) return pmTestSender;
  return pmNone;
}

TProfilePage MethodTargetPage(int Method, TProfileStep Step) {
  switch (Method) {
    case pmSmtp: return TProfilePage::Smtp;
    case pmInternalServer: return TProfilePage::InternalServer;
    case pmAmazonApi: return TProfilePage::AmazonApi;
    case pmAmazonSmtp: return TProfilePage::AmazonSmtp;
    default: return Step == TProfileStep::Forward ? TProfilePage::Details : TProfilePage::Method;
  }
}

TProfilePage StepTarget(TProfilePage Current, int Method, TProfileStep Step, bool& Finished) {
  Finished = false;
  if (Step == TProfileStep::Forward) {
    if (Current == TProfilePage::Details) {
      Finished = true;
      return Current;
    }
    if (Current == TProfilePage::Method) return MethodTargetPage(Method, Step);
    return TProfilePage::Details;
  }
  if (Current == TProfilePage::Method) return Current;
  if (Current == TProfilePage::Details) return MethodTargetPage(Method, Step);
  return TProfilePage::Method;
}

bool PageTabShown(TProfilePage Page, int Method) {
  switch (Page) {
    case TProfilePage::Details:
    case TProfilePage::Method: return true;
    case TProfilePage::Smtp: return Method == pmSmtp;
    case TProfilePage::InternalServer: return Method == pmInternalServer;
    case TProfilePage::AmazonApi: return Method == pmAmazonApi;
    case TProfilePage::AmazonSmtp: return Method == pmAmazonSmtp;
  }
  return false;
}

QString PageTabCaption(TProfilePage Page) {
  switch (Page) {
    case TProfilePage::Details: return QStringLiteral("Details");
    case TProfilePage::Method: return QStringLiteral("Sending Method");
    case TProfilePage::Smtp: return QStringLiteral("SMTP Settings");
    case TProfilePage::InternalServer: return QStringLiteral("Server Settings");
    case TProfilePage::AmazonApi:
    case TProfilePage::AmazonSmtp: return QStringLiteral("Amazon Settings");
  }
  return QString();
}

QString PageHeading(TProfilePage Page, bool Wizard) {
  switch (Page) {
    case TProfilePage::Details:
      return Wizard ? QStringLiteral("Profile Settings") : QStringLiteral("Edit Sending Profile");
    case TProfilePage::Method:
      return Wizard ? QStringLiteral("Create Sending Profile") : QStringLiteral("Select Sending Method");
    case TProfilePage::Smtp: return QStringLiteral("SMTP Server Settings");
    case TProfilePage::InternalServer: return QStringLiteral("Internal Server Settings");
    case TProfilePage::AmazonApi: return QStringLiteral("Amazon SES Settings");
    case TProfilePage::AmazonSmtp: return QStringLiteral("Amazon SMTP Settings");
  }
  return QString();
}

int EncryptionIndexOfSslMethod(int SSLMethod) {
  for (int i = 0; i < int(std::size(kSslMethods)); ++i)
    if (kSslMethods[i] == SSLMethod) return i;
  return 0;
}

int SslMethodOfEncryptionIndex(int Index) {
  return Index >= 0 && Index < int(std::size(kSslMethods)) ? kSslMethods[Index] : 0;
}

int PortAfterEncryptionChange(int Port, int SSLMethod) {
  if (SSLMethod != 0 && Port == kPlainSmtpPort) return kImplicitTlsPort;
  if (SSLMethod == 0 && Port == kImplicitTlsPort) return kPlainSmtpPort;
  return Port;
}

TSmtpSettings SmtpSettingsFromPage(const TSmtpPageValues& Page) {
  quint8 authentication = 0;
  if (Page.Authentication == 1) authentication = 1;
  if (Page.Authentication == 2 && !Page.AuthPOP.Host.trimmed().isEmpty()) authentication = 2;
  const int threads = Page.MultipleConnections ? std::max(1, Page.ConnectionCount) : 1;
  return MakeSmtpSettingsEx(Page.Host.trimmed(), authentication, Page.Username, Page.Password, Page.SSLMethod,
                            Page.Port, Page.TimeOut, threads, Page.AuthPOP);
}

TSmtpPageValues SmtpPageFromSettings(const TSmtpSettings& S) {
  TSmtpPageValues v;
  v.Host = S.Host;
  v.Port = S.Port > 0 ? S.Port : kPlainSmtpPort;
  v.TimeOut = S.TimeOut > 0 ? S.TimeOut : kDefaultTimeOut;
  v.Authentication = S.Authentication <= 2 ? S.Authentication : 0;
  v.Username = S.Username;
  v.Password = S.Password;
  v.SSLMethod = kSslMethods[EncryptionIndexOfSslMethod(S.SSLMethod)];
  v.MultipleConnections = S.ThreadCount > 1;
  if (S.ThreadCount > 1) v.ConnectionCount = S.ThreadCount;
  v.AuthPOP = S.AuthPOP;
  return v;
}

void ResetAmazonSmtpPage(TAmazonSmtpPageValues& Page) {
  Page.Host = GetAmazonSesSmtpHost();
  Page.Port = kSubmissionPort;
  Page.TimeOut = kDefaultTimeOut;
  Page.SSLMethod = kSslMethodTls;
}

TSmtpSettings AmazonSmtpSettingsFromPage(const TAmazonSmtpPageValues& Page) {
  return MakeSmtpSettingsEx(Page.Host.trimmed(), 1, Page.Username, Page.Password, Page.SSLMethod, Page.Port,
                            Page.TimeOut, 1, DefaultPopSettings());
}

QString HeloNameFromPage(bool CustomChosen, const QString& Name) {
  return CustomChosen ? Name.trimmed() : QString();
}

QString SuggestedHeloName(const TSmtpAddress& Sender) {
  const QString email = GetSmtpAddressEmail(Sender);
  const qsizetype at = email.lastIndexOf(QLatin1Char('@'));
  const QString domain = at >= 0 ? email.mid(at + 1).trimmed().toLower() : QString();
  return domain.isEmpty() ? QString() : QStringLiteral("mail.") + domain;
}

bool IsValidHostName(const QString& Name) {
  static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
  if (Name.isEmpty() || Name.size() > 253) return false;
  for (const QString& part : Name.split(QLatin1Char('.')))
    if (!label.match(part).hasMatch()) return false;
  return true;
}

bool CheckProfilePage(TProfilePage Page, const TProfileCheckInput& In) {
  switch (Page) {
    case TProfilePage::Details:
      if (!In.AddressFieldEnabled) return true;
      if (GetSmtpAddressEmail(In.Address).trimmed().isEmpty()) {
        Tell(QStringLiteral("You have not specified an e-mail address."));
        return false;
      }
      return CheckSenderAddress(In.Address) ||
             Confirm(QStringLiteral("The e-mail address that you specified does not appear to be valid. Are you "
                                    "sure you want to use it?"));
    case TProfilePage::Method:
      if (In.Method != pmNone) return true;
      Tell(QStringLiteral("Select one of the available sending options."));
      return false;
    case TProfilePage::Smtp:
      if (In.SmtpHost.trimmed().isEmpty()) {
        Tell(QStringLiteral("Specify your SMTP server."));
        return false;
      }
      return !In.SmtpHost.trimmed().startsWith(QStringLiteral("POP."), Qt::CaseInsensitive) ||
             Confirm(QStringLiteral("You appear to have specified a POP (receiving) server rather than a SMTP "
                                    "(sending) server.  SMTP servers usually start with \"mail.\" or \"smtp.\". Are "
                                    "you sure you want to continue?"));
    case TProfilePage::AmazonApi: return !In.CheckAmazonApi || In.CheckAmazonApi();
    case TProfilePage::AmazonSmtp:
      if (In.AmazonSmtpHost.trimmed().isEmpty()) {
        Tell(QStringLiteral("Specify the Amazon SMTP server."));
        return false;
      }
      if (In.AmazonSmtpUsername.trimmed().isEmpty() || In.AmazonSmtpPassword.isEmpty()) {
        Tell(QStringLiteral("You have not specified your Amazon SMTP Username or Password."));
        return false;
      }
      return true;
    case TProfilePage::InternalServer:
      if (In.FallbackChosen && In.FallbackMethod == pmInternalServer) {
        Tell(QStringLiteral("You cannot select a sending profile that uses the Internal SMTP Server for your last "
                            "sending attempt."));
        return false;
      }
      if (In.CustomHeloChosen && !IsValidHostName(In.HeloName.trimmed())) {
        Tell(QStringLiteral("The custom server name must be a valid host name, such as \"mail.example.com\"."));
        return false;
      }
      return true;
  }
  return true;
}

bool CheckProfileForOK(const TProfileCheckInput& In, TProfilePage& Failed) {
  QList<TProfilePage> pages{TProfilePage::Details, TProfilePage::Method};
  switch (In.Method) {
    case pmSmtp: pages << TProfilePage::Smtp; break;
    case pmAmazonApi: pages << TProfilePage::AmazonApi; break;
    case pmAmazonSmtp: pages << TProfilePage::AmazonSmtp; break;
    case pmInternalServer: pages << TProfilePage::InternalServer; break;
    default: break;
  }
  for (TProfilePage page : pages)
    if (!CheckProfilePage(page, In)) {
      Failed = page;
      return false;
    }
  return true;
}
