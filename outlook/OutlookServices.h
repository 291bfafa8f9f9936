#pragma once

#include <QString>

struct TOutlookSettings;
struct TDebugSettings;
struct TLegacyOptions;
struct TDatabaseSettings;

// What the mail-client routines read of the program's settings. Null
// members give the defaults: Extended MAPI on, no profile, no class check.
struct TOutlookProgramSettings {
  TOutlookSettings* Outlook = nullptr;       // [Servers] UseExtendedMAPI and its once-per-run resolution
  const TDebugSettings* Debug = nullptr;     // [Toolbox] AlwaysCheckOutlookAutomationClass
  const TLegacyOptions* Legacy = nullptr;    // [Servers] ProfileName
  const QString* ProfilePassword = nullptr;  // [Servers] ProfilePasswordX, opened (never logged)
  const TDatabaseSettings* Database = nullptr;  // [Database] FixNameCasing
  QString MailStoreRoot;                     // the store root; '' for the default one

  // The members taken from the program's settings records (any type with
  // the members Outlook, Debug, Legacy and Flags.ProfilePassword).
  template <typename TRecords>
  static TOutlookProgramSettings Of(TRecords& Records) {
    TOutlookProgramSettings S;
    S.Outlook = &Records.Outlook;
    S.Debug = &Records.Debug;
    S.Legacy = &Records.Legacy;
    S.Database = &Records.Database;
    S.ProfilePassword = &Records.Flags.ProfilePassword;
    return S;
  }
};

// The settings in use (installed by InstallOutlookServices).
const TOutlookProgramSettings& OutlookProgramSettings();
void SetOutlookProgramSettings(const TOutlookProgramSettings& Settings);

// Wires the mail-client layer into the program: the settings, the mail
// client's application class (the folder store of Settings.MailStoreRoot),
// the low-level object classes and their re-registration, and the hooks the
// lower layers declare for it (the 64-bit question, the Extended MAPI switch,
// the Simple MAPI library).
void InstallOutlookServices(const TOutlookProgramSettings& Settings = {});
