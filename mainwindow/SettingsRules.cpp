#include "mainwindow/SettingsRules.h"

#include <algorithm>

#include "foundation/FileNames.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/StringListRoutines.h"
#include "foundation/VersionRoutines.h"

namespace {

const QString kDefaultWebFormSubject = QStringLiteral("Submission from your web site");

void ApplyPanelWidths(TMainWindowSettings& W, const TSettingsReadResult& Read, const TSettingsLoadContext& C) {
  if (C.SafeMode || Read.TookDefault("Defaults", "ModePanelWidth"))
    W.ModePanelWidth = C.ModePanelWidth;
  else
    W.ModePanelWidth = std::clamp(W.ModePanelWidth, 50, 300);
  if (C.SafeMode || Read.TookDefault("Defaults", "PropertiesPanelWidth")) {
    W.PropertiesPanelWidth = C.PropertiesPanelWidth;
    return;
  }
  if (C.WindowWidth > 0) W.PropertiesPanelWidth = std::min(W.PropertiesPanelWidth, C.WindowWidth * 3 / 4);
  W.PropertiesPanelWidth = std::max(W.PropertiesPanelWidth, 50);
}

void ApplyTimeRule(TSettingsRecords& S, const TSettingsReadResult& Read) {
  if (Read.TookDefault("MessageChecking", "IgnoreHoursFrom") || Read.TookDefault("MessageChecking", "IgnoreHoursTo"))
    S.MailCheck.IgnoreHours = false;
  if (Read.TookDefault("SendingRestrictions", "TimeRestrictionStartTime") ||
      Read.TookDefault("SendingRestrictions", "TimeRestrictionEndTime")) {
    const TTimeRestrictionSettings defaults;
    S.TimeRestriction.TimeRestrictionStartTime = defaults.TimeRestrictionStartTime;
    S.TimeRestriction.TimeRestrictionEndTime = defaults.TimeRestrictionEndTime;
    S.TimeRestriction.TimeRestrictionEnabled = false;
  }
}

void ApplyWebFormSubjects(TCustomIniFile& Ini, TWebFormProcessing& W, bool FoundInSettingsFolder) {
  if (!FoundInSettingsFolder) {
    const QString older = ReadIniString(Ini, "Settings", "WebFormSubject", kDefaultWebFormSubject);
    if (!older.isEmpty() && IndexOfText(W.WebFormSubjects, older) < 0) W.WebFormSubjects.append(older);
  }
  if (W.WebFormSubjects.isEmpty()) W.WebFormSubjects.append(kDefaultWebFormSubject);
}

}  // namespace

QString DefaultBackUpFolder(const QString& OlderBackUpFilename) {
  const QString folder = ExtractFilePath(OlderBackUpFilename.trimmed());
  return folder.isEmpty() ? QStringLiteral("%DB-FOLDER%/") : folder;
}

void ApplyLoadRules(TCustomIniFile& Ini, TSettingsRecords& S, const TSettingsRecords& Before,
                    const TSettingsReadResult& Read, const TSettingsLoadContext& C) {
  if (Read.DateDiscarded("SendingRestrictions", "CountRestrictionPeriodStart"))
    S.CountRestriction.CountRestrictionSentCountForPeriod = 0;

  if (S.Flags.DatabaseStateChecksum != C.DatabaseState)
    S.GroupCache = Before.GroupCache;
  else if (S.GroupCache.DatabaseFolder.isEmpty())
    S.GroupCache.DatabaseFolder = C.DatabasePath;

  ApplyTimeRule(S, Read);
  ApplyPanelWidths(S.Window, Read, C);
  if (C.SafeMode) {
    S.Flags.ConfirmAllAutomatedActions = true;
    S.UserDefaults.GroupSearchPanelWidth = 0;
    S.UserDefaults.GroupSearchPanelHeight = 0;
  }

  S.Delivery.MinutesDelayBetweenAutomatedResendAttempts =
      std::max(S.Delivery.MinutesDelayBetweenAutomatedResendAttempts, 1);
  S.TimeRestriction.TimeRestrictionDays.truncate(7);
  if (GetWrongGroupWhenUnsubscribe(S.Database) == 0) S.Database.WrongGroupWhenUnsubscribe = 4;
  S.Flags.CurrentSearchFilterValue += 1;

  if (S.BackUp.BackUpFolder.isEmpty())
    S.BackUp.BackUpFolder = DefaultBackUpFolder(Ini.ReadString("BackUp", "BackUpFilename", QString()));
  if (S.Database.DontGuessCountryForDomains.trimmed().isEmpty())
    S.Database.DontGuessCountryForDomains = kDefaultDontGuessCountryDomains;
  if (C.DebugPanelVisible) S.Delivery.PersistentMultiSMTPSend = false;
  InitUseExtendedMAPI(S.Outlook, S.Outlook.UseExtendedMAPI);

  if (Read.TookDefault("Database", "HistoryAccess"))
    S.Database.HistoryAccess = !Ini.ValueExists("Toolbox", "Version");
  if (Read.TookDefault("Sending", "AmazonSendingShowApiOption"))
    S.Legacy.AmazonSendingShowApiOption = C.ProfilesLoaded && S.Legacy.UseApiForAmazonSending;
  if (Read.TookDefault("Member_Sending", "MemberSendingModeration"))
    S.MemberSending.MemberSendingModeration = ReadIniBool(Ini, "Settings", "ModerateMessages", false) ? 2 : 0;
  ApplyWebFormSubjects(Ini, S.WebForms, C.WebFormSubjectsFound);
}

TSettingsRecords ResolvedForSaving(TSettingsRecords& S, const TSettingsSaveContext& C) {
  const bool extendedMapi = GetUseExtendedMAPI(S.Outlook, S.Flags.EmailSoftware == 1);
  TSettingsRecords r = S;
  r.Outlook.UseExtendedMAPI = extendedMapi;
  r.Flags.SystemDateFormat = ShortDateFormat();
  if (r.Display.AlwaysStartInHome)
    r.Flags.CurrentMode.clear();
  else if (!C.CurrentModeText.isEmpty())
    r.Flags.CurrentMode = C.CurrentModeText;
  r.Flags.DebugLogging = C.DebugLogOn;
  r.Flags.ProductVersion = GetAppVersionStr();
  r.Flags.DatabaseStateChecksum = C.DatabaseState;
  r.Window.UIStyle2 = S.Window.UIStyle2 & 0x7F;

  r.Database.WrongGroupWhenSubscribe = GetWrongGroupWhenSubscribe(S.Database);
  r.Database.NoGroupWhenSubscribe = GetNoGroupWhenSubscribe(S.Database);
  r.Database.WrongGroupWhenUnsubscribe = GetWrongGroupWhenUnsubscribe(S.Database);
  r.Database.NoGroupWhenUnsubscribe = GetNoGroupWhenUnsubscribe(S.Database);
  r.Database.DefaultGroup = GetDatabaseDefaultGroup(S.Database);
  r.Editor.StationeryFolder = GetStationeryFolder(S.Editor);
  r.BackUp.BackUpToFile = GetBackUpToFile(S.BackUp);
  r.Engine.DBCacheSize = GetDBCacheSize(S.Engine);
  r.Tracking.AutoSetResponseMethod = quint8(GetAutoSetResponseMethod(S.Tracking));
  r.Blocking.AcknowledgementsForBlockedAddresses = quint8(S.Blocking.GetBlockedAckMode());
  r.Images.ImageFormatsOfHTML = GetImageFileMasks(S.Images);
  r.Images.JPEGQuality = GetJPEGQuality(S.Images);
  r.CountRestriction.CountRestrictionEnabled = IsCountRestrictionActive(S.CountRestriction);
  return r;
}
