#include "dialogs/DialogHost.h"

#include <QCoreApplication>
#include <QSet>

#include "foundation/DebugLogHook.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ShellRoutines.h"
#include "foundation/VersionRoutines.h"

namespace {
// One debug line the first time a missing service is asked for.
void LogMissing(const QString& Service) {
  static QSet<QString> logged;
  if (logged.contains(Service)) return;
  logged.insert(Service);
  AddToDebugLog(QStringLiteral("DialogHost"), QStringLiteral("No service installed: ") + Service);
}
}  // namespace

TDialogHost& DialogHost() {
  static TDialogHost host;
  return host;
}

namespace DialogHostServices {

bool AlwaysShowProcessingFailures() {
  if (DialogHost().AlwaysShowProcessingFailures) return DialogHost().AlwaysShowProcessingFailures();
  LogMissing(QStringLiteral("AlwaysShowProcessingFailures"));
  return true;
}

void SetAlwaysShowProcessingFailures(bool Value) {
  if (DialogHost().SetAlwaysShowProcessingFailures) DialogHost().SetAlwaysShowProcessingFailures(Value);
  else LogMissing(QStringLiteral("SetAlwaysShowProcessingFailures"));
}

void OpenWebSite() {
  if (DialogHost().OpenWebSite) DialogHost().OpenWebSite();
  else ShellOpen(nullptr, kProductWebSite);
}

QString VersionText() {
  if (DialogHost().VersionText) return DialogHost().VersionText();
  return GetAppProductVersion();
}

void ShowHelpTopic(const QString& Topic) {
  if (DialogHost().ShowHelpTopic) DialogHost().ShowHelpTopic(Topic);
  else LogMissing(QStringLiteral("ShowHelpTopic ") + Topic);
}

QString DontGuessCountryForDomains() {
  const QString list = DialogHost().DontGuessCountryForDomains ? DialogHost().DontGuessCountryForDomains() : QString();
  return list.trimmed().isEmpty() ? kDefaultDontGuessCountryDomains : list;
}

bool CheckAddressesValid() {
  if (DialogHost().CheckAddressesValid) return DialogHost().CheckAddressesValid();
  LogMissing(QStringLiteral("CheckAddressesValid"));
  return true;
}

void SetCheckAddressesValid(bool Value) {
  if (DialogHost().SetCheckAddressesValid) DialogHost().SetCheckAddressesValid(Value);
  else LogMissing(QStringLiteral("SetCheckAddressesValid"));
}

TAddressValidationSettings AddressValidationSettings() {
  if (DialogHost().AddressValidationSettings) return DialogHost().AddressValidationSettings();
  LogMissing(QStringLiteral("AddressValidationSettings"));
  return {};
}

QString NeverSendDomains() {
  if (DialogHost().NeverSendDomains) return DialogHost().NeverSendDomains();
  LogMissing(QStringLiteral("NeverSendDomains"));
  return {};
}

int EmailSoftware() {
  if (DialogHost().EmailSoftware) return DialogHost().EmailSoftware();
  LogMissing(QStringLiteral("EmailSoftware"));
  return 0;
}

bool IsRestrictedAddress(const QString& Email) {
  return TAddressValidation(nullptr, AddressValidationSettings()).IsVantrelAddress(Email);
}

}  // namespace DialogHostServices
