#pragma once

#include <QString>

#include <functional>

class QWidget;
class TdmMailSend;
struct TPopSettings;

// The program-wide settings the profile editor shows and changes.
struct TProfileEditorSettings {
  bool EnableTestSender = false;          // [Sending]
  bool UseApiForAmazonSending = false;    // [Sending]
  bool PersistentMultiSMTPSend = false;   // [Servers]
  QString AmazonHeaderConfigurationSet;   // [Sending]
  QString AmazonHeaderMessageTags;        // [Sending]
  int AmazonMaxRecipPerSecond = 1;        // [SendingRestrictions]
  int AmazonMaxRecipientsPerDay = 1000;   // [SendingRestrictions]
};

// What the profile and signature windows need of the program.
struct TProfileEditorServices {
  // The settings when an editor opens; default: the defaults.
  std::function<TProfileEditorSettings()> LoadSettings;
  // Stores the settings after OK; default: not stored (logged).
  std::function<void(const TProfileEditorSettings&)> StoreSettings;
  // The "POP Server Details" dialog on Settings; empty: not offered.
  std::function<bool(QWidget* Owner, TPopSettings& Settings)> EditPopServerDetails;
  // The sending module of "Send Test Email..."; empty or null: not offered.
  std::function<TdmMailSend*()> MailSend;
  // "General Outlook Options..."; empty: not offered.
  std::function<void(QWidget* Owner)> ShowOutlookOptions;
};

// Installs the services, and the profile editor, the signature editor and
// the signature list behind the hooks of the sending layer and the message
// editor.
void InstallSendingProfileEditorServices(TProfileEditorServices Services);
// The services installed (each member may be empty).
const TProfileEditorServices& ProfileEditorServices();

// The settings through the services (defaults when none load them).
TProfileEditorSettings LoadProfileEditorSettings();
void StoreProfileEditorSettings(const TProfileEditorSettings& Settings);
