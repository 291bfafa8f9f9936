#include "foundation/DatabaseSecret.h"

#include <QRandomGenerator>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/ProtectedValues.h"

namespace {

const QString kSection = QStringLiteral("Confirmation");
const QString kKey = QStringLiteral("ConfirmationSecretX");
constexpr int kSecretBytes = 32;

}  // namespace

QByteArray ConfirmationSecret(const QString& DatabaseFolder) {
  if (DatabaseFolder.isEmpty()) throw EError(QStringLiteral("No database folder for the confirmation secret"));
  TMemIniFile ini(IncludeTrailingSlash(DatabaseFolder) + QStringLiteral("qvt_info.ddt"));
  const QString stored = ini.ReadString(kSection, kKey, QString());
  if (!stored.isEmpty()) {
    const QByteArray secret = QByteArray::fromHex(UnscrambleStr(stored, kKey).toLatin1());
    if (secret.size() != kSecretBytes) throw EError(QStringLiteral("The confirmation secret cannot be opened"));
    return secret;
  }
  QByteArray secret(kSecretBytes, Qt::Uninitialized);
  QRandomGenerator::system()->generate(secret.begin(), secret.end());
  ini.SetHoldsSecrets(true);
  ini.WriteString(kSection, kKey, ScrambleStr(QString::fromLatin1(secret.toHex()), kKey));
  ini.UpdateFile();
  return secret;
}


QByteArray ConfirmationSecretOrNone(const QString& DatabaseFolder) {
  try {
    return ConfirmationSecret(DatabaseFolder);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ConfirmationSecret"), QStringLiteral("Error: ") + QString::fromUtf8(e.what()));
    return {};
  }
}
