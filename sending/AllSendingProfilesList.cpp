#include "sending/AllSendingProfilesList.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "sending/SendingProfiles.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kLoadTag = QStringLiteral("_LoadProfilesFromIni");

}  // namespace

bool LoadProfilesFromIni(const QString& FileName, QStringList* Strings, int LeaveOut,
                         const TProfileLoadCallback& Callback, TAllSendingProfilesList* List) {
  AddToDebugLog(kLoadTag, QStringLiteral("Start: ") + FileName);
  if (Strings) Strings->clear();
  try {
    TMemIniFile ini(FileName);
    bool ok = false;
    const int count = ini.ReadString(kSettings, QStringLiteral("SendingProfileCount"), QString()).trimmed().toInt(&ok);
    if (!ok) {
      AddToDebugLog(kLoadTag, QStringLiteral("Error: Count=0"));
      return false;
    }
    const TSmtpAddress defaultSender = SendingProfiles().DefaultEmailAddress;
    for (int i = 1; i <= count; ++i) {
      TSendingProfile profile;
      profile.LoadFromIni(ini, SendingProfileSectionName(i), defaultSender, GetSettingsIniFilename());
      if (profile.GetSendingMethod() == LeaveOut) continue;
      AddToDebugLog(kLoadTag, QStringLiteral("Adding: ") + profile.GetName());
      if (Callback) Callback(List, i, count, profile);
      if (Strings) profile.AddToStrings(*Strings, -1);
    }
    if (ini.Modified()) ini.UpdateFile();
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your sending profiles:") + ExceptionMessage(e));
    return false;
  }
}

bool TAllSendingProfilesList::LoadFromIni(const QString& FileName) {
  Clear();
  return LoadProfilesFromIni(
      FileName, nullptr, -1,
      [](TAllSendingProfilesList* List, int, int, TSendingProfile& Profile) { List->Add(Profile); }, this);
}

bool TAllSendingProfilesList::SaveToIni(const QString& FileName) {
  try {
    if (FileName.isEmpty()) throw EError(QStringLiteral("Sending profiles save failure: No filename"));
    TMemIniFile ini(FileName);
    ini.WriteString(kSettings, QStringLiteral("Note"),
                    QStringLiteral("When manually editing this file, ensure every account has a unique ID"));
    WriteIniInteger(ini, kSettings, QStringLiteral("SendingProfileCount"), Count());
    for (int i = 0; i < Count(); ++i) fItems[i]->SaveToIni(ini, SendingProfileSectionName(i + 1));
    ini.UpdateFile();
    SendingProfiles().ClearCache();
    return true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered saving your sending profiles:") + ExceptionMessage(e));
    return false;
  }
}

int TAllSendingProfilesList::Add(const TSendingProfile& Profile) {
  fItems.push_back(std::make_unique<TSendingProfile>(Profile));
  return Count() - 1;
}

void TAllSendingProfilesList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EError(QStringLiteral("Sending profile index error (%1)").arg(Index));
}

TSendingProfile TAllSendingProfilesList::Get(int Index) const {
  CheckIndex(Index);
  return *fItems[Index];
}

void TAllSendingProfilesList::Put(int Index, const TSendingProfile& Profile) {
  CheckIndex(Index);
  *fItems[Index] = Profile;
}

void TAllSendingProfilesList::Delete(int Index) {
  CheckIndex(Index);
  fItems.erase(fItems.begin() + Index);
}

bool TAllSendingProfilesList::MoveUp(int Index) {
  if (Index <= 0 || Index >= Count()) return false;
  std::swap(fItems[Index], fItems[Index - 1]);
  return true;
}

bool TAllSendingProfilesList::MoveDown(int Index) {
  if (Index < 0 || Index >= Count() - 1) return false;
  std::swap(fItems[Index], fItems[Index + 1]);
  return true;
}

void TAllSendingProfilesList::GetProfileNames(QStringList& Strings, int LeaveOut) const {
  Strings.clear();
  for (const auto& item : fItems)
    if (item->GetSendingMethod() != LeaveOut) item->AddToStrings(Strings, -1);
}
