#include "incoming/setup/PopSettingsRules.h"

#include <QHostAddress>

#include "foundation/UserMessages.h"
#include "incoming/setup/SetupQuestions.h"
#include "incoming/Pop3Client.h"

namespace {
constexpr int kPlainPopPort = 110;
constexpr int kTlsPopPort = 995;
constexpr int kDefaultTimeOut = 30;
constexpr int kSmallestTimeOut = 5;
}  // namespace

QStringList PopEncryptionNames() {
  return {QStringLiteral("None"), QStringLiteral("SSL"), QStringLiteral("TLS"), QStringLiteral("Auto")};
}

TPopEncryption PopEncryptionOf(int SSLMethod) {
  switch (SSLMethod) {
    case 3: return TPopEncryption::SSL;
    case 4: return TPopEncryption::TLS;
    case 2: return TPopEncryption::Auto;
    default: return TPopEncryption::None;
  }
}

int SSLMethodOf(TPopEncryption Encryption) {
  switch (Encryption) {
    case TPopEncryption::SSL: return 3;
    case TPopEncryption::TLS: return 4;
    case TPopEncryption::Auto: return 2;
    case TPopEncryption::None: break;
  }
  return 0;
}

int PortAfterEncryptionChange(TPopEncryption Encryption, int Port) {
  if (Encryption != TPopEncryption::None && Port == kPlainPopPort) return kTlsPopPort;
  if (Encryption == TPopEncryption::None && Port == kTlsPopPort) return kPlainPopPort;
  return Port;
}

bool PopHostNeedsEncryption(const QString& Host) {
  const QString host = Host.trimmed();
  if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return false;
  const QHostAddress address(host);
  return address.isNull() || !address.isLoopback();
}

bool CheckPopSettings(const TPopSettings& Settings, bool AllowEmptyHost) {
  const QString host = Settings.Host.trimmed();
  if (host.isEmpty()) {
    if (!AllowEmptyHost) {
      ShowUserMessage(TMessageKind::Warning, QStringLiteral("You have not specified a valid POP server."));
      return false;
    }
    if (!UserConfirms(QStringLiteral("You have not specified a valid POP server (You can fill this in later under File > "
                                  "Options, Email Processing). Are you sure you want to continue?")))
      return false;
  } else if (PopEncryptionOf(Settings.SSLMethod) == TPopEncryption::None && PopHostNeedsEncryption(host)) {
    // The password would cross the network in clear text.
    ShowUserMessage(TMessageKind::Warning, PlainLoginRefusal(host));
    return false;
  }
  if ((Settings.Username.isEmpty() || Settings.Password.isEmpty()) &&
      !UserConfirms(QStringLiteral("You have not specified a username or password for your POP server. Are you sure you "
                                "want to continue?")))
    return false;
  if (host.toUpper().startsWith(QStringLiteral("SMTP.")) &&
      !UserConfirms(QStringLiteral("You appear to have specified a SMTP (sending) server rather than POP (receiving) "
                                "server.  POP servers usually start with \"mail.\" or \"pop.\". Are you sure you want "
                                "to continue?")))
    return false;
  return true;
}

int EffectivePopTimeOut(int Seconds) { return Seconds < kSmallestTimeOut ? kDefaultTimeOut : Seconds; }
