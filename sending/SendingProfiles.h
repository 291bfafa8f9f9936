#pragma once

#include <QString>
#include <QStringList>

#include "sending/SendingProfile.h"

class TCustomIniFile;
struct TSendingSignature;

// Roles that point at profiles.
constexpr int kAdminRole = 0;
constexpr int kAutomatedRole = 1;
constexpr int kForwardingRole = 2;

// The role assignments, the default sender and two cached profiles; the
// profiles themselves are read from the profiles file on demand.
class TSendingProfiles {
public:
  int AdminProfileID = 0;  // 0: not set
  int AutomatedProfileID = 0;
  int ForwardingProfileID = 0;
  TSmtpAddress DefaultEmailAddress;
  TSendingProfile CacheA;  // empty while ID is -1 and method 0
  TSendingProfile CacheB;
  QString FileName;  // the profiles file when set explicitly

  TSendingProfiles() { ClearCache(); }

  void ClearCache();
  // FileName when set, else "Accounts.ini" of the settings folder.
  QString GetProfilesIniFilename() const;

  // Reads the role assignments and the default sender, upgrading the
  // signatures of older files; True when the file holds profiles.
  bool LoadFromIni(const QString& IniFileName);
  // Writes the role assignments and the default sender; raises EError
  // "Unable to save sending profiles" on failure.
  void SaveToIni(const QString& IniFileName);
  // Makes profiles from the sending settings of an older main settings file;
  // True when the profiles file then holds profiles.
  bool LoadFromLegacy(const QString& SettingsIniFile, const QString& IniFileName);

  int GetRoleProfileID(int Role) const;
  void SetRoleProfileID(int Role, int ID);
  bool IsRoleProfileSet(int Role) const { return GetRoleProfileID(Role) > 0; }

  // The profile ID a role resolves to: the forwarding or automated profile
  // when set, else the admin one, else the file's first profile; 0 for none.
  int GetProfileID(int Role);
  void GetProfile(int Role, TSendingProfile& Profile);
  // The profile of ID (or of a pseudo-ID); when none has that ID, the
  // profile of the Fallback pseudo-ID, else a cleared profile (method 0).
  void ProfileByID(int ID, int Fallback, TSendingProfile& Profile);
  // Reads the first profile section with that ID; False when none.
  bool LoadProfile(int ID, TSendingProfile& Profile);

  TSmtpAddress GetSenderAddress(int Role);
  int GetSendingMethod(int Role);
  TSmtpAddress GetDefaultEmailAddress() const { return DefaultEmailAddress; }
  bool HasProfiles() { return GetProfileID(kAdminRole) != 0; }
  // The e-mail of Address is the admin or automated role's sender.
  bool IsOwnSenderAddress(const TSmtpAddress& Address);

  // Opens the profile editor on a new profile and saves it; True when saved.
  bool AddProfile(TSendingProfile& Profile);
  // Opens the profile editor on a stored profile and saves it; True when saved.
  bool EditProfile(int ID);
  // Writes Profile over the section with its ID, or into a new section.
  bool SaveChangesToProfile(TSendingProfile& Profile);
  // Validates with prompting and saves when the validation changed it.
  bool ValidateAndSave(TSendingProfile& Profile);
  void InitNewProfile(TSendingProfile& Profile);
  // The admin role's profile with ID 0 and method 0.
  void GetAdminProfileTemplate(TSendingProfile& Profile);
  // Combo items of every profile not of method LeaveOut.
  void GetProfileNames(QStringList& Strings, int LeaveOut);

  // Signatures (kept in the same file).
  bool GetSignature(int ID, TSendingSignature& Signature, bool ShowError);
  // Raises EError "Signature not found!" when there is none.
  void LoadSignature(int ID, TSendingSignature& Signature);
  int AddSignature(const TSendingSignature& Signature);
  // Rewrites the stored signature with Signature's ID; False (after the
  // message) when it is not found or cannot be written.
  bool SaveSignature(const TSendingSignature& Signature);
  int AddSignatureText(const QString& Name, const QString& PlainText, const QString& HtmlText);
  // Appends Signature as a new section of the open file (0 when both texts
  // are empty); the caller writes the file.
  static int AppendSignatureSection(TCustomIniFile& Ini, TSendingSignature Signature);
  int ImportSignatureFiles(const QString& Name, const QString& PlainFile, const QString& HtmlFile);
  // Marks the signature deleted after the user agreed; True when marked.
  bool DeleteSignature(int ID);
  static bool FindSignatureSection(TCustomIniFile& Ini, int ID, QString& Section);

private:
  void WriteSettings(TCustomIniFile& Ini);
};

// The one object of the program.
TSendingProfiles& SendingProfiles();
