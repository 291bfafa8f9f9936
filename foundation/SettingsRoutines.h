#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ProgramSettings.h"

// Routines that interpret fields of the program settings records.

// -1 counts as 2; 2 becomes 1 while an enabled POP3 retrieval account exists.
int ResolveGroupMismatchAction(int Action);
// ResolveGroupMismatchAction of the field of that name.
int GetWrongGroupWhenSubscribe(const TDatabaseSettings& S);
int GetNoGroupWhenSubscribe(const TDatabaseSettings& S);
int GetWrongGroupWhenUnsubscribe(const TDatabaseSettings& S);
int GetNoGroupWhenUnsubscribe(const TDatabaseSettings& S);
// DefaultGroup; when empty the database's first group, else "General".
QString GetDatabaseDefaultGroup(const TDatabaseSettings& S);
// BackUpToFile with e-mail backup on; True without it.
bool GetBackUpToFile(const TDatabaseBackup& B);
// DBCacheSize when at least 100, else 500.
int GetDBCacheSize(const TDatabaseUsageSettings& S);
// True for usage profile 3, else StrictChangeDetection.
bool GetStrictChangeDetection(const TDatabaseUsageSettings& S);
// Profile 1 True, 2 and 3 False, otherwise RecordCount below 10000.
bool ShouldLoadAllRecords(const TDatabaseUsageSettings& S, int RecordCount);
// The mailer identification text: '' for "-" or "< None >", a fixed text for
// "OE", a custom text with "%VERSION%" filled, else "Quorvant <version>".
QString GetXMailerText(const TDeliverySettings& S);
// The temporary images folder ("%SETTINGS%\Images" when unset, which S keeps),
// created when missing; the temporary folder when it cannot be made.
QString GetImagesFolder(TImageSettings& S);
// ImageFormatsOfHTML trimmed, the default masks when shorter than 3 characters.
QString GetImageFileMasks(const TImageSettings& S);
// JPEGQuality when above 9, else 90.
int GetJPEGQuality(const TImageSettings& S);
// Folder when set and existing, else the program folder + "ClipArt/".
QString GetClipArtFolder(const QString& Folder);
// StationeryFolder when set (as it is), else the shared stationery folder,
// else the program folder + "Stationery/"; '' when that folder does not
// exist and cannot be made.
QString GetStationeryFolder(const TMessageEditorSettings& S);
// AutoSetResponseMethod, 0 for method 2 without response groups.
int GetAutoSetResponseMethod(const TMessageTrackingSettings& S);
// Stores the UseExtendedMAPI value read and clears the resolved flag.
void InitUseExtendedMAPI(TOutlookSettings& S, bool Value);
// Once: turns UseExtendedMAPI off for a 64-bit Outlook; the value.
bool ResolveUseExtendedMAPI(TOutlookSettings& S);
// ResolveUseExtendedMAPI when ForOutlook, else the stored value.
bool GetUseExtendedMAPI(TOutlookSettings& S, bool ForOutlook);
// Any acknowledgement, welcome or reminder switch is on (birthdays do not count).
bool HasAcknowledgementsEnabled(const TAutomatedMessages& M);
// AckLanguage is not "English" (ignoring case).
bool IsNonEnglishLanguage(const TAutomatedMessages& M);
// Subscribe or unsubscribe double opt-in is on.
bool IsDoubleOptEnabled(const TDoubleOptInSettings& D);
// Enabled with a positive recipient count and period.
bool IsCountRestrictionActive(const TSendingCountRestriction& R);
// Stores Value in the slot of sending method Method (other methods change nothing).
void SetAverageDeliveryTime(TAverageDeliveryTimes& R, quint8 Method, double Value);
// Seconds per recipient for method Method: the first positive of its slots, else 0.
double GetAverageDeliveryTime(const TAverageDeliveryTimes& R, quint8 Method);
// A when above 0, else B when above 0, else C.
double FirstPositive(double A, double B, double C);
// Now lies inside the ignore hours (a range may pass midnight).
bool IsNowInTimeRange(const TMailCheckSchedule& S);
// Seconds (at least 1) until TimeOfDay of the next run day after LastRunDay;
// 1 when the run was missed for more than two days or is due.
int SecondsUntilTimeOfDay(int LastRunDay, TDateTime TimeOfDay, TDateTime Now);
// SecondsUntilTimeOfDay of LastRunDay, the daily processing time and now.
int SecondsUntilDailyRun(const TMailCheckSchedule& S, int LastRunDay);
// Days shown by the statistics charts for a StatsChartsTimeScale value.
int GetStatsChartsDays(int TimeScale);
// 1 for reprocess actions 101, 121, 141; 2 for 102; else 0.
int GetReprocessAckKind(int Action);
// 1 for 100-102, -1 for 120, 121, 5 for 140, 141; others unchanged.
int GetReprocessActionGroup(int Action);
// The name with its extension replaced by ".skd".
QString ChangeFileExtToSkd(const QString& FileName);
// The name shown for a mail-software code (unknown codes as code 0).
QString GetEmailSoftwareName(quint8 Code);
// Clears List and adds the mail-software codes offered, as decimal texts.
void FillEmailSoftwareList(QStringList& List, bool IncludeOutlook, bool IncludeNone);
