#include "incoming/remoteadmin/RemoteAdminSettingsRules.h"

TRemoteAdminForm RemoteAdminFormOf(const TRemoteAdminCommands& S, const QStringList& Addresses,
                                   const QString& DefaultGroup) {
  TRemoteAdminForm f;
  f.Allow = S.AllowRemoteAdminCommands;
  f.Addresses = Addresses;
  f.Password = S.RemoteAdminCommandsPassword;
  f.UsePassword = !f.Password.isEmpty();
  f.CcAddress = S.RemoteAdminCommandsCcAddress;
  f.UseCcAddress = !f.CcAddress.isEmpty();
  f.UseAdminGroup = !S.RemoteAdminCommandsAdminGroup.trimmed().isEmpty();
  f.AdminGroup = f.UseAdminGroup ? S.RemoteAdminCommandsAdminGroup : DefaultGroup;
  return f;
}

QString RemoteAdminFormRefusal(const TRemoteAdminForm& F) {
  const QString password = F.Password.trimmed();
  if (F.UsePassword && password.contains(u' '))
    return QStringLiteral("Spaces cannot be used in Remote Admin Command passwords");
  if (F.Allow && (!F.UsePassword || password.isEmpty()))
    return QStringLiteral(
        "Remote Admin Commands can only be allowed with a password: anybody can send a message with the address of "
        "a permitted sender. Please specify the password that every command must carry.");
  return QString();
}

void ApplyRemoteAdminForm(const TRemoteAdminForm& F, TRemoteAdminCommands& S, QStringList& Addresses) {
  QStringList kept;
  for (const QString& a : F.Addresses)
    if (!a.trimmed().isEmpty()) kept << a.trimmed();
  const bool group = F.UseAdminGroup && !F.AdminGroup.trimmed().isEmpty();
  S.AllowRemoteAdminCommands = F.Allow && (!kept.isEmpty() || group);
  Addresses = kept;
  S.RemoteAdminCommandsPassword = F.UsePassword ? F.Password.trimmed() : QString();
  S.RemoteAdminCommandsCcAddress = F.UseCcAddress ? F.CcAddress.trimmed() : QString();
  S.RemoteAdminCommandsAdminGroup = group ? F.AdminGroup.trimmed() : QString();
}
