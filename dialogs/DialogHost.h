#pragma once

#include <QString>
#include <functional>

#include "memberdb/AddressValidation.h"

// What the shared dialogs need of the main window. The main window installs
// the hooks; an empty hook gives the default named beside it.
struct TDialogHost {
  // [Settings] AlwaysShowProcessingFailures (default: its default, true).
  std::function<bool()> AlwaysShowProcessingFailures;
  // Stores the setting in memory (default: nothing, after a debug line).
  std::function<void(bool)> SetAlwaysShowProcessingFailures;
  // The main window's web-site command (default: the product's web address).
  std::function<void()> OpenWebSite;
  // The program's version text for the about box (default: the application's version).
  std::function<QString()> VersionText;
  // Opens a help topic such as "index67.htm#CustomFields" (default: nothing, after a debug line).
  std::function<void(const QString& Topic)> ShowHelpTopic;
  // [Database] DontGuessCountryForDomains (default: the built-in list).
  std::function<QString()> DontGuessCountryForDomains;
  // [Database] CheckAddressesValid, read and set in memory (default: on;
  // setting it does nothing, after a debug line).
  std::function<bool()> CheckAddressesValid;
  std::function<void(bool)> SetCheckAddressesValid;
  // The address rules' settings (default: the rules' defaults).
  std::function<TAddressValidationSettings()> AddressValidationSettings;
  // [Sending] NeverSendDomains_List (default: empty).
  std::function<QString()> NeverSendDomains;
  // [Settings] EmailSoftware, 0 for none (default: 0).
  std::function<int()> EmailSoftware;
};

TDialogHost& DialogHost();

// The hooks with their defaults.
namespace DialogHostServices {
bool AlwaysShowProcessingFailures();
void SetAlwaysShowProcessingFailures(bool Value);
void OpenWebSite();
QString VersionText();
void ShowHelpTopic(const QString& Topic);
// The list, the built-in default when the setting is empty.
QString DontGuessCountryForDomains();
bool CheckAddressesValid();
void SetCheckAddressesValid(bool Value);
TAddressValidationSettings AddressValidationSettings();
QString NeverSendDomains();
int EmailSoftware();
// The address lies at the reserved domain (AllowVantrelAddresses off).
bool IsRestrictedAddress(const QString& Email);
}  // namespace DialogHostServices

// The product's web address and the sales address of the about box.
inline const QString kProductWebSite = QStringLiteral("https://www.quorvant.example/");
inline const QString kSalesAddress = QStringLiteral("sales@quorvant.example");
