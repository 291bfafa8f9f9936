#include "mainwindow/MakerAddresses.h"

#include "foundation/RegistryRoutines.h"

QString ProgramRegistryKey() { return AppRegKey(QStringLiteral("Quorvant"), QString()); }

QString MakerAddressValueName(TMakerAddress Which) {
  switch (Which) {
    case TMakerAddress::SupportPage: return QStringLiteral("SupportPageURL");
    case TMakerAddress::ForumPage: return QStringLiteral("ForumPageURL");
    case TMakerAddress::HomePage: return QStringLiteral("HomePageURL");
    case TMakerAddress::SupportEmail: return QStringLiteral("SupportEmailAddress");
    case TMakerAddress::UpdateService: return QStringLiteral("UpdateServiceURL");
  }
  return QString();
}

QString MakerAddress(TMakerAddress Which) {
  return ReadRegKeyString(ProgramRegistryKey(), MakerAddressValueName(Which)).trimmed();
}

QString MakerAddressNotSetText(TMakerAddress Which) {
  return QStringLiteral("No address is set for this command. Set the value \"%1\" of the registry key \"%2\".")
      .arg(MakerAddressValueName(Which), ProgramRegistryKey());
}
