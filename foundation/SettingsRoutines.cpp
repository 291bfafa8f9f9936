#include "foundation/SettingsRoutines.h"

#include <cmath>

#include "foundation/AsciiCase.h"
#include "foundation/DateRoutines.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/StationeryFolders.h"
#include "foundation/SystemRoutines.h"
#include "foundation/VersionRoutines.h"

int ResolveGroupMismatchAction(int Action) {
  if (Action == -1) Action = 2;
  if (Action == 2 && HasEnabledPopAccount()) return 1;
  return Action;
}

int GetWrongGroupWhenSubscribe(const TDatabaseSettings& S) { return ResolveGroupMismatchAction(S.WrongGroupWhenSubscribe); }
int GetNoGroupWhenSubscribe(const TDatabaseSettings& S) { return ResolveGroupMismatchAction(S.NoGroupWhenSubscribe); }
int GetWrongGroupWhenUnsubscribe(const TDatabaseSettings& S) {
  return ResolveGroupMismatchAction(S.WrongGroupWhenUnsubscribe);
}
int GetNoGroupWhenUnsubscribe(const TDatabaseSettings& S) {
  return ResolveGroupMismatchAction(S.NoGroupWhenUnsubscribe);
}

QString GetDatabaseDefaultGroup(const TDatabaseSettings& S) {
  if (!S.DefaultGroup.isEmpty()) return S.DefaultGroup;
  const QString first = FirstGroupName();
  return first.isEmpty() ? QStringLiteral("General") : first;
}

bool GetBackUpToFile(const TDatabaseBackup& B) { return B.BackUpToEmail ? B.BackUpToFile : true; }

int GetDBCacheSize(const TDatabaseUsageSettings& S) { return S.DBCacheSize >= 100 ? S.DBCacheSize : 500; }

bool GetStrictChangeDetection(const TDatabaseUsageSettings& S) {
  return S.DBUsageProfile == 3 || S.StrictChangeDetection;
}

bool ShouldLoadAllRecords(const TDatabaseUsageSettings& S, int RecordCount) {
  switch (S.DBUsageProfile) {
    case 1: return true;
    case 2:
    case 3: return false;
    default: return RecordCount < 10000;
  }
}

QString GetXMailerText(const TDeliverySettings& S) {
  const QString& app = S.SMTPXMailerApp;
  if (app == "-" || SameText(app, "< None >")) return QString();
  if (SameText(app, "OE")) return QStringLiteral("Microsoft Outlook Express 6.00.2800.1409");
  if (!app.isEmpty() && !SameText(app, "Quorvant %VERSION%"))
    return AsciiReplaceAll(app, QStringLiteral("%VERSION%"), GetAppVersionStr());
  return "Quorvant " + GetAppVersionStr();
}

QString GetImagesFolder(TImageSettings& S) {
  if (S.TemporaryImagesFolder.isEmpty()) S.TemporaryImagesFolder = QStringLiteral("%SETTINGS%\\Images");
  const QString folder =
      AsciiReplaceAll(S.TemporaryImagesFolder, QStringLiteral("%SETTINGS%"), ExcludeTrailingSlash(GetSettingsFolder()));
  return EnsureFolder(folder, false) ? folder : GetTempFolder();
}

QString GetImageFileMasks(const TImageSettings& S) {
  const QString masks = S.ImageFormatsOfHTML.trimmed();
  return masks.size() < 3 ? kDefaultImageMasks : masks;
}

int GetJPEGQuality(const TImageSettings& S) { return S.JPEGQuality > 9 ? S.JPEGQuality : 90; }

QString GetClipArtFolder(const QString& Folder) {
  if (!Folder.isEmpty() && SafeDirectoryExists(Folder)) return Folder;
  return GetAppFolder() + "ClipArt/";
}

QString GetStationeryFolder(const TMessageEditorSettings& S) {
  if (!S.StationeryFolder.isEmpty()) return S.StationeryFolder;
  QString folder = GetSharedStationeryFolder();
  if (folder.isEmpty()) folder = GetProgramStationeryFolder();
  return EnsureFolder(folder, false) ? folder : QString();
}

int GetAutoSetResponseMethod(const TMessageTrackingSettings& S) {
  return S.AutoSetResponseMethod == 2 && S.ResponseGroups.isEmpty() ? 0 : S.AutoSetResponseMethod;
}

void InitUseExtendedMAPI(TOutlookSettings& S, bool Value) {
  S.UseExtendedMAPI = Value;
  S.UseExtendedMAPIResolved = false;
}

bool ResolveUseExtendedMAPI(TOutlookSettings& S) {
  if (S.UseExtendedMAPI && !S.UseExtendedMAPIResolved) {
    if (OutlookIs64Bit()) S.UseExtendedMAPI = false;
    S.UseExtendedMAPIResolved = true;
  }
  return S.UseExtendedMAPI;
}

bool GetUseExtendedMAPI(TOutlookSettings& S, bool ForOutlook) {
  return ForOutlook ? ResolveUseExtendedMAPI(S) : S.UseExtendedMAPI;
}

bool HasAcknowledgementsEnabled(const TAutomatedMessages& M) {
  return M.SubAcknowledgement || M.UnsubAcknowledgement || M.ModifyAcknowledgement || M.VacationAcknowledgement ||
         M.SendWelcomeMessageForUnassignedGroups || M.SendReminderForUnassignedGroups;
}

bool IsNonEnglishLanguage(const TAutomatedMessages& M) { return !SameText(M.AckLanguage, "English"); }

bool IsDoubleOptEnabled(const TDoubleOptInSettings& D) { return D.SubscribeDoubleOptIn || D.UnsubscribeDoubleOptIn; }

bool IsCountRestrictionActive(const TSendingCountRestriction& R) {
  return R.CountRestrictionEnabled && R.CountRestrictionMaxRecipients > 0 && R.CountRestrictionPerMinutes > 0;
}

void SetAverageDeliveryTime(TAverageDeliveryTimes& R, quint8 Method, double Value) {
  switch (Method) {
    case 1:
    case 3: R.General = Value; break;
    case 2: R.SMS = Value; break;
    case 4: R.SmtpServer = Value; break;
    case 5: R.InternalServer = Value; break;
    case 6:
    case 7: R.Amazon = Value; break;
    default: break;
  }
}

double FirstPositive(double A, double B, double C) { return A > 0 ? A : (B > 0 ? B : C); }

double GetAverageDeliveryTime(const TAverageDeliveryTimes& R, quint8 Method) {
  double t = 0;
  switch (Method) {
    case 1:
    case 3: t = FirstPositive(R.General, R.SmtpServer, 0); break;
    case 2: t = R.SMS; break;
    case 4: t = FirstPositive(R.SmtpServer, R.InternalServer, R.General); break;
    case 5: t = FirstPositive(R.InternalServer, R.SmtpServer, R.General); break;
    case 6:
    case 7: t = FirstPositive(R.Amazon, R.SmtpServer, R.General); break;
    default: break;
  }
  return t > 0 ? t : 0;
}

namespace {
double TimeFraction(TDateTime Value) { return Value - std::floor(Value); }
}  // namespace

bool IsNowInTimeRange(const TMailCheckSchedule& S) {
  if (!S.IgnoreHours) return false;
  const double f = TimeFraction(S.IgnoreHoursFrom);
  const double t = TimeFraction(S.IgnoreHoursTo);
  const double n = TimeFraction(CurrentDateTime());
  if (f < t) return f < n && n < t;
  return n > f || n < t;
}

int SecondsUntilTimeOfDay(int LastRunDay, TDateTime TimeOfDay, TDateTime Now) {
  const int today = int(std::floor(Now));
  if (LastRunDay < today - 2) return 1;
  const TDateTime next = (LastRunDay >= today ? today + 1 : today) + TimeFraction(TimeOfDay);
  if (next <= Now) return 1;
  return std::max(1, int(std::lround((next - Now) * 86400.0)));
}

int SecondsUntilDailyRun(const TMailCheckSchedule& S, int LastRunDay) {
  return SecondsUntilTimeOfDay(LastRunDay, S.AutomatedDailyProcessingTime, CurrentDateTime());
}

int GetStatsChartsDays(int TimeScale) {
  switch (TimeScale) {
    case 0: return 30;
    case 1: return 182;
    case 3: return 1825;
    case 4: return 7300;
    default: return 730;
  }
}

int GetReprocessAckKind(int Action) {
  if (Action == 101 || Action == 121 || Action == 141) return 1;
  return Action == 102 ? 2 : 0;
}

int GetReprocessActionGroup(int Action) {
  if (Action >= 100 && Action <= 102) return 1;
  if (Action == 120 || Action == 121) return -1;
  if (Action == 140 || Action == 141) return 5;
  return Action;
}

QString ChangeFileExtToSkd(const QString& FileName) { return ChangeFileExt(FileName, QStringLiteral(".skd")); }

QString GetEmailSoftwareName(quint8 Code) {
  switch (Code) {
    case 1: return QStringLiteral("Outlook");
    case 2: return IsWindows7OrLater() ? QStringLiteral("Windows Live Mail") : QStringLiteral("Windows Mail");
    case 3: return QStringLiteral("Outlook Express");
    case 4: return QStringLiteral("Eudora");
    case 5: return QStringLiteral("Other");
    default: return QStringLiteral("Don't use Email Software");
  }
}

void FillEmailSoftwareList(QStringList& List, bool IncludeOutlook, bool IncludeNone) {
  List.clear();
  if (IncludeOutlook) List << "1";
  List << (IsVistaOrLater() ? "2" : "3") << "4" << "5";
  if (IncludeNone) List << "0";
}
