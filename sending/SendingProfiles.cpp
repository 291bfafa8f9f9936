#include "sending/SendingProfiles.h"

#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "sending/AllSendingProfilesList.h"
#include "sending/SendingHooks.h"
#include "sending/SendingSignature.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kSending = QStringLiteral("Sending");
const QString kTag = QStringLiteral("TSendingProfiles");
constexpr int kSignatureVersion = 1700;

// SendingProfileCount; False when it is not a number.
bool ReadProfileCount(TCustomIniFile& Ini, int& Count) {
  bool ok = false;
  Count = Ini.ReadString(kSettings, QStringLiteral("SendingProfileCount"), QStringLiteral("0")).trimmed().toInt(&ok);
  return ok;
}

// Writes what reading changed (an older plain secret stored protected).
void WriteBackChanges(TMemIniFile& Ini) {
  if (!Ini.Modified()) return;
  try {
    Ini.UpdateFile();
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, QStringLiteral("Write-back Error: ") + ExceptionMessage(e));
  }
}

void EmptyCacheEntry(TSendingProfile& P) {
  P = TSendingProfile();
  P.ID = -1;
  P.SendingMethod = 0;
}

TSmtpAddress ReadAddress(TCustomIniFile& Ini, const QString& Section, const QString& Key) {
  TSmtpAddress a;
  SetSmtpAddressText(a, Ini.ReadString(Section, Key, QString()));
  return a;
}

}  // namespace

TSendingProfiles& SendingProfiles() {
  static TSendingProfiles profiles;
  return profiles;
}

void TSendingProfiles::ClearCache() {
  EmptyCacheEntry(CacheA);
  EmptyCacheEntry(CacheB);
}

QString TSendingProfiles::GetProfilesIniFilename() const {
  const QString result = FileName.isEmpty() ? SettingsFolderPath(QStringLiteral("Accounts.ini")) : FileName;
  AddToDebugLog(QStringLiteral("GetProfilesIniFilename"), QStringLiteral("Result: ") + result);
  return result;
}

bool TSendingProfiles::LoadFromIni(const QString& IniFileName) {
  FileName = IniFileName;
  bool result = false;
  try {
    TMemIniFile ini(IniFileName);
    AdminProfileID = ReadIniInteger(ini, kSettings, QStringLiteral("AdminSendingProfile"), 0);
    AutomatedProfileID = ReadIniInteger(ini, kSettings, QStringLiteral("AutomatedSendingProfile"), 0);
    ForwardingProfileID = ReadIniInteger(ini, kSettings, QStringLiteral("ForwardingSendingProfile"), 0);
    DefaultEmailAddress = ReadAddress(ini, kSettings, QStringLiteral("DefaultEmailAddress"));
    if (QFileInfo::exists(IniFileName) &&
        ReadIniInteger(ini, kSettings, QStringLiteral("Version"), 0) < kSignatureVersion) {
      UpgradeSignatures(ini);
      WriteIniInteger(ini, kSettings, QStringLiteral("Version"), kSignatureVersion);
      ini.UpdateFile();
    }
    result = ReadIniInteger(ini, kSettings, QStringLiteral("SendingProfileCount"), 0) > 0;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("_LoadProfilesFromIni"), QStringLiteral("Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error Encountered loading your sending profiles"));
    result = false;
  }
  ClearCache();
  return result;
}

void TSendingProfiles::WriteSettings(TCustomIniFile& Ini) {
  WriteIniInteger(Ini, kSettings, QStringLiteral("AdminSendingProfile"), AdminProfileID);
  WriteIniInteger(Ini, kSettings, QStringLiteral("AutomatedSendingProfile"), AutomatedProfileID);
  WriteIniInteger(Ini, kSettings, QStringLiteral("ForwardingSendingProfile"), ForwardingProfileID);
  Ini.WriteString(kSettings, QStringLiteral("DefaultEmailAddress"), GetSmtpAddressText(DefaultEmailAddress));
  WriteIniInteger(Ini, kSettings, QStringLiteral("Version"), kSignatureVersion);
}

void TSendingProfiles::SaveToIni(const QString& IniFileName) {
  FileName = IniFileName;
  try {
    if (IsSmtpAddressEmpty(DefaultEmailAddress)) {
      TSendingProfile admin;
      GetProfile(kAdminRole, admin);
      DefaultEmailAddress = admin.SenderAddress;
    }
    TMemIniFile ini(IniFileName);
    WriteSettings(ini);
    ini.UpdateFile();
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, QStringLiteral("Save Error: ") + ExceptionMessage(e));
    ClearCache();
    throw EError(QStringLiteral("Unable to save sending profiles"));
  }
  ClearCache();
}

bool TSendingProfiles::LoadFromLegacy(const QString& SettingsIniFile, const QString& IniFileName) {
  FileName = IniFileName;
  bool result = false;
  try {
    const QString folder = QFileInfo(SettingsIniFile).absolutePath() + u'/';
    const int signatureID = ImportSignatureFiles(QStringLiteral("Default Signature"), folder + "Signature.txt",
                                                 folder + "Signature.html");
    TMemIniFile settings(SettingsIniFile);
    struct TCandidate {
      int Method = 0;
      TSmtpAddress Address;
      bool Used = false;
    };
    TCandidate admin, automated, forwarding;
    if (settings.ReadString(kSending, QStringLiteral("AdminSendMethod"), QString()).isEmpty() &&
        settings.ValueExists(kSettings, QStringLiteral("SendMethod"))) {
      admin.Method = ReadIniInteger(settings, kSettings, QStringLiteral("SendMethod"), 0);
      admin.Address = ReadAddress(settings, kSettings, QStringLiteral("AdminSenderAddress"));
      admin.Used = admin.Method != 0;
      automated.Method = ReadIniInteger(settings, kSettings, QStringLiteral("AltSendMethod"), 0);
      automated.Address = ReadAddress(settings, kSettings, QStringLiteral("AcknowledgeSenderAddress"));
      // A method of 0 could not send; the role then falls back to the admin profile.
      automated.Used = automated.Method != 0 &&
                       !(automated.Method == admin.Method && IsSmtpAddressEmpty(automated.Address));
      forwarding.Method = ReadIniInteger(settings, kSending, QStringLiteral("ThirdSendMethod"), 0);
      forwarding.Used = forwarding.Method != 0;
    } else {
      admin.Method = ReadIniInteger(settings, kSending, QStringLiteral("AdminSendMethod"), 0);
      admin.Address = ReadAddress(settings, kSending, QStringLiteral("AdminReplyAddress"));
      admin.Used = admin.Method != 0;
      automated.Method = ReadIniInteger(settings, kSending, QStringLiteral("AutomatedSendMethod"), 0);
      automated.Address = ReadAddress(settings, kSending, QStringLiteral("AutomatedReplyAddress"));
      automated.Used = ReadIniBool(settings, kSending, QStringLiteral("AutomatedSendMethodEnabled"), false);
      forwarding.Method = ReadIniInteger(settings, kSending, QStringLiteral("ForwardingSendMethod"), 0);
      forwarding.Used = ReadIniBool(settings, kSending, QStringLiteral("ForwardingSendMethodEnabled"), false);
    }
    forwarding.Address = admin.Address;
    DefaultEmailAddress = admin.Address;
    if (IsSmtpAddressEmpty(DefaultEmailAddress))
      DefaultEmailAddress = ReadAddress(settings, kSending, QStringLiteral("LastUsedSenderAddress"));

    TMemIniFile ini(IniFileName);
    int count = 0;
    if (!ReadProfileCount(ini, count)) count = 0;
    const struct {
      TCandidate* Candidate;
      int Offset;
      int Role;
    } steps[] = {{&admin, 300, kAdminRole}, {&automated, 1234, kAutomatedRole}, {&forwarding, 4321, kForwardingRole}};
    for (const auto& step : steps) {
      if (!step.Candidate->Used) continue;
      TSendingProfile profile;
      profile.LoadFromLegacySettings(settings, step.Candidate->Method, signatureID, DefaultEmailAddress,
                                     step.Candidate->Address);
      profile.NewID(step.Offset);
      profile.SaveToIni(ini, SendingProfileSectionName(++count));
      SetRoleProfileID(step.Role, profile.ID);
    }
    WriteIniInteger(ini, kSettings, QStringLiteral("SendingProfileCount"), count);
    // The roles are stored at once, so an interrupted run does not lose them.
    WriteSettings(ini);
    ini.UpdateFile();
    WriteBackChanges(settings);
    result = count > 0;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TSendingProfiles.LoadFromLegacy"), ExceptionMessage(e));
  }
  ClearCache();
  return result;
}

int TSendingProfiles::GetRoleProfileID(int Role) const {
  switch (Role) {
    case kAdminRole: return AdminProfileID;
    case kAutomatedRole: return AutomatedProfileID;
    case kForwardingRole: return ForwardingProfileID;
    default: return 0;
  }
}

void TSendingProfiles::SetRoleProfileID(int Role, int ID) {
  switch (Role) {
    case kAdminRole: AdminProfileID = ID; break;
    case kAutomatedRole: AutomatedProfileID = ID; break;
    case kForwardingRole: ForwardingProfileID = ID; break;
    default: break;
  }
}

int TSendingProfiles::GetProfileID(int Role) {
  int id = AdminProfileID;
  if (Role == kForwardingRole && ForwardingProfileID > 0)
    id = ForwardingProfileID;
  else if ((Role == kAutomatedRole || Role == kForwardingRole) && AutomatedProfileID > 0)
    id = AutomatedProfileID;
  if (id != 0) return id;
  try {
    TMemIniFile ini(GetProfilesIniFilename());
    int count = 0;
    if (ReadProfileCount(ini, count) && count > 0)
      id = ReadIniInteger(ini, SendingProfileSectionName(1), QStringLiteral("ID"), 0);
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, QStringLiteral("GetProfileID Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered reading your sending profile:") + ExceptionMessage(e));
  }
  return id;
}

void TSendingProfiles::GetProfile(int Role, TSendingProfile& Profile) {
  const int fallback = Role == kAutomatedRole    ? kAutomatedRoleProfileID
                       : Role == kForwardingRole ? kForwardingRoleProfileID
                                                 : kAdminRoleProfileID;
  try {
    ProfileByID(GetProfileID(Role), fallback, Profile);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("GetProfile %1").arg(Role), ExceptionMessage(e));
  }
}

void TSendingProfiles::ProfileByID(int ID, int Fallback, TSendingProfile& Profile) {
  if (ID == kSmsProfileID || Fallback == kSmsProfileID) {
    Profile.InitSmsProfile();
    return;
  }
  if (ID == kAdminRoleProfileID)
    ID = GetProfileID(kAdminRole);
  else if (ID == kAutomatedRoleProfileID)
    ID = GetProfileID(kAutomatedRole);
  else if (ID == kForwardingRoleProfileID)
    ID = GetProfileID(kForwardingRole);
  for (const TSendingProfile* cached : {&CacheA, &CacheB}) {
    if (cached->ID == ID && cached->SendingMethod != 0) {
      Profile = *cached;
      return;
    }
  }
  try {
    TSendingProfile& cache = Fallback == kAdminRoleProfileID ? CacheA : CacheB;
    if (LoadProfile(ID, cache)) {
      Profile = cache;
      return;
    }
    EmptyCacheEntry(cache);
    if (Fallback == kAdminRoleProfileID || Fallback == kAutomatedRoleProfileID ||
        Fallback == kForwardingRoleProfileID) {
      ProfileByID(Fallback, kNoFallbackProfileID, Profile);
      return;
    }
    Profile.Clear(DefaultEmailAddress);
  } catch (const std::exception& e) {
    AddToDebugLog(kTag, QStringLiteral("ProfileByID Error: ") + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your sending profile:") + ExceptionMessage(e));
  }
}

bool TSendingProfiles::LoadProfile(int ID, TSendingProfile& Profile) {
  if (ID == -1 || ID == 0) return false;
  TMemIniFile ini(GetProfilesIniFilename());
  int count = 0;
  if (!ReadProfileCount(ini, count)) return false;
  for (int i = 1; i <= count; ++i) {
    const QString section = SendingProfileSectionName(i);
    if (ReadIniInteger(ini, section, QStringLiteral("ID"), 0) != ID) continue;
    Profile.LoadFromIni(ini, section, DefaultEmailAddress, GetSettingsIniFilename());
    WriteBackChanges(ini);
    return true;
  }
  return false;
}

TSmtpAddress TSendingProfiles::GetSenderAddress(int Role) {
  TSendingProfile profile;
  GetProfile(Role, profile);
  return IsSmtpAddressEmpty(profile.SenderAddress) ? DefaultEmailAddress : profile.SenderAddress;
}

int TSendingProfiles::GetSendingMethod(int Role) {
  TSendingProfile profile;
  GetProfile(Role, profile);
  return profile.GetSendingMethod();
}

bool TSendingProfiles::IsOwnSenderAddress(const TSmtpAddress& Address) {
  return SameSmtpAddressEmail(Address, GetSenderAddress(kAdminRole)) ||
         SameSmtpAddressEmail(Address, GetSenderAddress(kAutomatedRole));
}

bool TSendingProfiles::AddProfile(TSendingProfile& Profile) {
  InitNewProfile(Profile);
  if (!EditSendingProfileDialog(Profile, false)) return false;
  return SaveChangesToProfile(Profile);
}

bool TSendingProfiles::EditProfile(int ID) {
  TSendingProfile profile;
  if (!LoadProfile(ID, profile)) return false;
  if (!EditSendingProfileDialog(profile, true)) return false;
  return SaveChangesToProfile(profile);
}

bool TSendingProfiles::SaveChangesToProfile(TSendingProfile& Profile) {
  bool result = false;
  try {
    TMemIniFile ini(GetProfilesIniFilename());
    int count = 0;
    if (!ReadProfileCount(ini, count)) count = 0;
    const int id = Profile.GetID();
    int number = 0;
    for (int i = 1; i <= count && number == 0; ++i)
      if (ReadIniInteger(ini, SendingProfileSectionName(i), QStringLiteral("ID"), 0) == id) number = i;
    if (number == 0) {
      number = ++count;
      WriteIniInteger(ini, kSettings, QStringLiteral("SendingProfileCount"), count);
    }
    Profile.SaveToIni(ini, SendingProfileSectionName(number));
    ini.UpdateFile();
    result = true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered saving your sending profiles:") + ExceptionMessage(e));
  }
  ClearCache();
  return result;
}

bool TSendingProfiles::ValidateAndSave(TSendingProfile& Profile) {
  bool changed = false;
  const bool result = Profile.Validate(true, changed);
  if (changed) SaveChangesToProfile(Profile);
  return result;
}

void TSendingProfiles::InitNewProfile(TSendingProfile& Profile) {
  Profile.Clear(DefaultEmailAddress);
  Profile.SendingMethod = GetEmailSoftware() == 1 ? 3 : 1;
}

void TSendingProfiles::GetAdminProfileTemplate(TSendingProfile& Profile) {
  GetProfile(kAdminRole, Profile);
  Profile.ID = 0;
  Profile.SendingMethod = 0;
}

void TSendingProfiles::GetProfileNames(QStringList& Strings, int LeaveOut) {
  LoadProfilesFromIni(GetProfilesIniFilename(), &Strings, LeaveOut, nullptr, nullptr);
}
