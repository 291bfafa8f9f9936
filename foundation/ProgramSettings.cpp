/*
 * Moves settings records between memory and an ini file, through one static table per record type
 * that pairs a section and key with a pointer to the field. SettingKeysOf picks the table by the
 * record's type, and ReadKeys and WriteKeys pass it to the shared table routines. Fields whose
 * stored form or default needs more than that are handled by hand in the record's own ReadSettings
 * and WriteSettings. Where a key is written both ways, the table goes first and the hand-written
 * value replaces it, so that order has to stay. Average delivery times have a separate table and
 * take their section from the caller.
 */
#include "foundation/ProgramSettings.h"

#include <cmath>
#include <vector>

#include "foundation/DateTimeText.h"
#include "foundation/IniRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsRoutines.h"

// Each table lists a record's stored fields in declaration order: section and
// key (the field's name).
#define KEY(Section, Field) TSettingKey<R>{Section, #Field, &R::Field}
// As KEY, with a fourth value that marks the field as a date; KEY leaves that member at its
// default. Both macros need a type named R in scope, which KEY_TABLE supplies. Since #Field turns
// the field's name into the key, renaming a field also renames its key, and values stored under
// the old name are no longer found.
#define DATE_KEY(Section, Field) TSettingKey<R>{Section, #Field, &R::Field, true}

namespace {
// Section names exactly as they stand in the ini file. Changing a text here cuts the program off
// from the values already stored under it. The constant's name is not always the section's:
// kRemote and kRestrictions stand for longer names, and the section "Warnings" has no constant but
// is spelled out in its table.
constexpr const char* kSettings = "Settings";
constexpr const char* kSending = "Sending";
constexpr const char* kDatabase = "Database";
constexpr const char* kServers = "Servers";
constexpr const char* kToolbox = "Toolbox";
constexpr const char* kMessageChecking = "MessageChecking";
constexpr const char* kAutoProcessing = "AutoProcessing";
constexpr const char* kDefaults = "Defaults";
constexpr const char* kReports = "Reports";
constexpr const char* kImages = "Images";
constexpr const char* kBackUp = "BackUp";
constexpr const char* kRemote = "Remote_Admin_Commands";
constexpr const char* kRestrictions = "SendingRestrictions";

// The same type as the vectors in the header's SettingKeysOf declarations, so the functions made
// by KEY_TABLE define those very overloads.
template <class R>
using TKeys = std::vector<TSettingKey<R>>;

// Reads / writes the fields a record's key table lists.
template <class R>
void ReadKeys(TCustomIniFile& Ini, R& S) {
  // S is passed twice: as the record to fill, and to choose the overload of SettingKeysOf. The
  // tables are defined further down, but the header has already declared every overload.
  ReadSettingKeys(Ini, S, SettingKeysOf(S));
}
template <class R>
void WriteKeys(TCustomIniFile& Ini, const R& S) {
  // Writes the fields as they stand. A record with interpreted fields must write those after this
  // call, or the plain value would be what remains in the file.
  WriteSettingKeys(Ini, S, SettingKeysOf(S));
}
}  // namespace

// Makes the SettingKeysOf overload for one record type. The parameter has no name because only its
// type matters. The table is built at the first call and kept for the rest of the run, so the
// returned reference stays valid. The alias R lets KEY and DATE_KEY form member pointers without
// naming the record.
#define KEY_TABLE(Type, ...)                          \
  const TKeys<Type>& SettingKeysOf(const Type&) {     \
    using R = Type;                                   \
    static const TKeys<R> keys{__VA_ARGS__};          \
    return keys;                                      \
  }

// DefaultGroup and HistoryAccess are left out because ReadSettings and WriteSettings handle them.
// The four group fields at the top are listed, so they are read as they stand, but WriteSettings
// stores their interpreted values over the table's. A field added to a record without an entry
// here, or code of its own, is simply not stored, and nothing reports it.
KEY_TABLE(TDatabaseSettings, KEY(kSettings, WrongGroupWhenSubscribe), KEY(kSettings, NoGroupWhenSubscribe),
          KEY(kSettings, WrongGroupWhenUnsubscribe), KEY(kSettings, NoGroupWhenUnsubscribe),
          KEY(kSending, ClearNewUserWhenSending), KEY(kDatabase, WhenArchiveKeepRecipientsMaxCount),
          KEY(kSettings, ConfirmAllSubscribes), KEY(kMessageChecking, SaveSubscribeMessages),
          KEY(kSettings, OnlyInsertEmailEntries), KEY(kDatabase, AllowDuplicateEmailAddresses),
          KEY(kDatabase, SendToDuplicateEmailAddresses), KEY(kDatabase, FixNameCasing),
          KEY(kDatabase, GuessFirstLastName), KEY(kDatabase, GuessCountry),
          KEY(kDatabase, DontGuessCountryForDomains), KEY(kDatabase, FixCommonEmailErrors),
          KEY(kDatabase, DisableHistory), KEY(kDatabase, DisableStatistics), KEY(kDatabase, ArchiveHistoryAsCSV),
          KEY(kSettings, MultipleCategorySupport), KEY(kSettings, ConfirmSingleUserDeletion),
          KEY(kDefaults, DefaultAdminRemoveAction), KEY(kDatabase, AllowSubGroups),
          KEY(kDatabase, AutoImportFromFolder), KEY(kDatabase, MaxRecipsToAutoCalcSendTaskCounts),
          KEY(kDatabase, ResetLastReminderOnResubscribe), KEY(kDatabase, AddGroupChangesToRemovedList))

KEY_TABLE(TDatabaseBackup, KEY(kBackUp, BackUpToFile), KEY(kBackUp, AutomaticBackUp), KEY(kBackUp, BackUpEmail),
          KEY(kBackUp, BackUpToEmail), KEY(kBackUp, BackUpFolder))

KEY_TABLE(TDeliverySettings, KEY(kServers, SMTPXMailerApp), KEY(kRestrictions, StaggerDelay), KEY(kSending, SendTasksFIFO),
          KEY(kSending, MaxSendAttempts), KEY(kServers, PersistentMultiSMTPSend),
          KEY(kSending, NeverShowSendingErrors), KEY(kSending, AddUserIDToHeader),
          KEY(kSending, UseOutlookTextureBackgrounds), KEY(kSending, AutoIndividualizeMaxRecipientCount),
          KEY(kSending, MinutesDelayBetweenAutomatedResendAttempts), KEY(kSettings, MessageRecipientCount),
          KEY(kSending, EmailSendingSummary), KEY(kSending, EmailSendingSummaryAttachments),
          KEY(kSending, DisplaySendingSummary), KEY(kSending, AutoSendFromFolder),
          KEY(kSending, CheckStopConditionsFrequency), KEY(kSending, EnableTestSender),
          KEY(kSending, TestMessagesPerSec), KEY(kServers, SSLCipherList), KEY(kSending, SendEmailsOrder),
          KEY(kSending, PrintLabelsOrder), KEY(kSending, SendSMSOrder), KEY(kSending, PreventSleepMinutes),
          KEY(kServers, SSLMethodForSMS), KEY(kSending, CustomHeaderField), KEY(kSending, CustomHeaderValue))

KEY_TABLE(TGeneralSendingOptions, KEY(kMessageChecking, UseSenderAddressForForwarding), KEY(kSending, NeverSendDomains_Automated),
          KEY(kSending, NeverSendDomains_List), KEY(kSending, DisableSendingLogs), KEY(kSending, ReminderLogging),
          KEY(kSending, AdminSendingConfirmationMessage), KEY(kServers, UseAdminAddressForRetrievalTaskForwarding),
          KEY("Warnings", DontWarnWhenSwitchingToPersonalized), KEY("Warnings", DontShowToAddressWarning),
          KEY(kSending, AmazonSmtpMaxRecipPerMessage), KEY(kToolbox, AllowVantrelAddresses),
          KEY(kSending, AmazonHeaderMessageTags), KEY(kSending, AmazonHeaderConfigurationSet),
          KEY(kToolbox, DisableSendProgress))

KEY_TABLE(TReportSettings, KEY(kReports, Sending_RecipientsCount), KEY(kReports, Sending_RespondentsCount),
          KEY(kReports, Sending_UnsubscribersCount), KEY(kReports, Sending_UndeliverablesCount),
          KEY(kReports, Groups_GroupList), KEY(kReports, Groups_MembershipGraph),
          KEY(kReports, Groups_ActivityDetail), KEY(kReports, Groups_ActivityGraph),
          KEY(kReports, Groups_SendingDetail), KEY(kReports, Groups_SendingGraph),
          KEY(kReports, Groups_HistoryCount), KEY(kReports, Member_Information), KEY(kReports, Member_CustomFields),
          KEY(kReports, Member_Photo), KEY(kReports, Member_Map), KEY(kReports, Member_Graph),
          KEY(kReports, Member_HistoryCount), KEY(kReports, ReportFormatIsA4), KEY(kReports, Resolution_DPI),
          KEY(kReports, ScaleResolution), KEY(kReports, ReportAuthor))

KEY_TABLE(TMessageEditorSettings, KEY(kSettings, StationeryFolder), KEY(kSending, OneClickSending),
          KEY(kSettings, ShowPreviewBeforeSending), KEY(kSending, CheckSpellingBeforeSending),
          KEY(kDefaults, UseLiveSpellChecking), KEY(kDefaults, UseLiveAutoCorrect), KEY(kSending, RightToLeftMode),
          KEY(kSettings, StationeryFile), KEY(kSettings, MessageFormatHTML), KEY(kSending, AlwaysSpecifyCharSet),
          KEY(kToolbox, HtmlSourceCodePreservation), KEY(kSending, WebSafeFontsOnly))

KEY_TABLE(TImageSettings, KEY(kImages, ImageFormatsOfHTML), KEY(kImages, JPEGQuality), KEY(kImages, TemporaryImagesFolder),
          KEY(kImages, ResizeLargeImages), KEY(kImages, ConvertUnsupportedImages), KEY(kImages, CopyAllImages))

KEY_TABLE(TClipArtSettings, KEY(kImages, ClipArtFolder), KEY(kImages, DefaultClipArtFilename), KEY(kImages, ClipArtDlgWidth),
          KEY(kImages, ClipArtDlgHeight), KEY(kImages, ClipArtDlgShowAll))

KEY_TABLE(TMessageTrackingSettings, KEY(kAutoProcessing, AutoSetResponseMethod), KEY(kSettings, ReadReceipt),
          KEY(kSettings, AutomaticallyProcessReadReceipts), KEY(kAutoProcessing, ResponseGroups))

KEY_TABLE(TPersonalizationSettings, KEY(kSending, PersonalizationCustomDateFormat), KEY(kSending, PersonalizationCustomDateCurrentYearText),
          KEY(kSending, PersonalizationPostalAddressRecipient), KEY(kSending, PersonalizationSkipCountry))

KEY_TABLE(TUserDefaults, KEY(kDefaults, DefaultAttachmentFolder), KEY(kDefaults, DefaultMessageFolder),
          KEY(kDefaults, DefaultImageFolder), KEY(kDefaults, DefaultFontName), KEY(kDefaults, DefaultFontSize),
          KEY(kDefaults, DefaultAddressRetrievalFields), KEY(kServers, OverrideCharSet),
          KEY(kDefaults, DefaultDelimiter), KEY(kDefaults, ImportingDefaultToUpdate),
          KEY(kDefaults, DefaultActionInProcessAddresses), KEY(kDefaults, FindDlgDefaultField),
          KEY(kDefaults, FindDlgAllowPartialMatches), KEY(kDefaults, FindDlgGroupSearchText),
          KEY(kDefaults, DefaultAddHistoryType), KEY(kDefaults, SendLogDlgHeight),
          KEY(kDefaults, LastUsedImportTable), KEY(kDefaults, GroupSearchPanelWidth),
          KEY(kDefaults, GroupSearchPanelHeight), KEY(kDefaults, SendingRecipientView),
          KEY(kDefaults, BlockedListCheckNotInDB), KEY(kDefaults, DefaultHtmlZoom))

KEY_TABLE(TOutlookSettings, KEY(kSending, TriggerSendReceiveAfterOLE), KEY(kSending, DelaySendingWhenOutboxFull),
          KEY(kSending, OutlookDeleteMessageAfterSend), KEY(kSending, SendExtendedMapiMsgsFromOutbox),
          KEY(kSending, OutlookPermanentlyDeleteItems), KEY(kSending, OutlookMarkReadBeforeDelete),
          KEY(kSettings, OutlookExportFolder), KEY(kSettings, RetrieveExchangeAddresses))

KEY_TABLE(TDebugSettings, KEY(kToolbox, SkipUnreadableOutlookMessages), KEY(kServers, AlwaysUseMultiThreadSMTPEngine),
          KEY(kToolbox, StripWordLineBreaks), KEY(kSettings, AlwaysResolveAddresses),
          KEY(kToolbox, ChokeDownload), KEY(kToolbox, NavigateOutlookByEntryID),
          KEY(kMessageChecking, SenderEmailRetrievalMethod), KEY(kToolbox, StripPRETags),
          KEY(kServers, OverrideContentTransferEncoding), KEY(kToolbox, CheckForInternetConnection),
          KEY(kToolbox, AlwaysCheckOutlookAutomationClass), KEY(kToolbox, ForceShowOfForms),
          KEY(kToolbox, UseOlderExcelExport), KEY(kToolbox, AddDoctypeToHTMLSource),
          KEY(kServers, SMTPServerConnectRetry), KEY(kServers, SMTPServerMXRetry),
          KEY(kToolbox, LazyResetOfDivisionByZeroFix), KEY(kToolbox, DebugDeepLogging),
          KEY(kToolbox, SuppressExceptions), KEY(kToolbox, EnableBetaFunctions),
          KEY(kToolbox, ExplicitGroupSorting), KEY(kToolbox, DisableBackgroundSending),
          KEY(kToolbox, LockWindowPaint))

KEY_TABLE(TAutomatedMessages, KEY(kSettings, SubAcknowledgement), KEY(kSettings, UnsubAcknowledgement),
          KEY(kSettings, ModifyAcknowledgement), KEY(kAutoProcessing, VacationAcknowledgement),
          KEY(kMessageChecking, SendWelcomeMessageForUnassignedGroups), KEY(kAutoProcessing, SendBirthdayGreetings),
          KEY(kMessageChecking, SendReminderForUnassignedGroups), KEY(kMessageChecking, SendReminderFrequency),
          KEY(kMessageChecking, UpdateReminderDateOnAnySend), KEY(kSending, LogAutomatedMessages),
          KEY(kSettings, AckManualEntries), KEY(kSettings, AckLanguage), KEY(kSettings, AcknowledgementFailureEmail))

KEY_TABLE(TRemoteAdminCommands, KEY(kRemote, AllowRemoteAdminCommands), KEY(kRemote, RemoteAdminCommandsCcAddress),
          KEY(kRemote, RemoteAdminCommandsAdminGroup))

KEY_TABLE(TLegacyOptions, KEY(kSending, UseApiForAmazonSending), KEY(kServers, AmazonSesApiURL), KEY(kServers, ProfileName))

KEY_TABLE(TDatabaseUsageSettings, KEY(kDatabase, DBCacheSize), KEY(kDatabase, StrictChangeDetection),
          KEY(kDatabase, OptimisticRecordLocking), KEY(kDatabase, DBUsageProfile))

KEY_TABLE(TMailCheckSchedule, KEY(kMessageChecking, AutoChecking), KEY(kMessageChecking, AutoCheckingFrequency),
          KEY(kAutoProcessing, SecondsToPauseAfterActivity))

KEY_TABLE(TDoubleOptInSettings, KEY(kSettings, SubscribeDoubleOptIn), KEY(kSettings, UnsubscribeDoubleOptIn),
          KEY(kSettings, RemindOldOptIns), KEY(kSettings, DeleteOldOptIns), KEY(kSettings, DoubleOptInManualEntries))

KEY_TABLE(TSendingCountRestriction, KEY(kRestrictions, CountRestrictionEnabled), KEY(kRestrictions, CountRestrictionMaxRecipients),
          KEY(kRestrictions, CountRestrictionPerMinutes), KEY(kRestrictions, CountRestrictionStrictLimiting),
          DATE_KEY(kRestrictions, CountRestrictionPeriodStart), KEY(kRestrictions, CountRestrictionSentCountForPeriod))

namespace {
// A time of day stored as text; Default when missing or not a valid time.
TDateTime ReadTimeOfDay(TCustomIniFile& Ini, const QString& Key, TDateTime Default, bool* Valid = nullptr) {
  // Trimmed because stray spaces around a time typed into the file would make every exact format
  // below fail.
  const QString text = Ini.ReadString(kMessageChecking, Key, QString()).trimmed();
  // Below zero means nothing parsed yet. Zero can't serve for that, as it is midnight, a valid
  // time.
  TDateTime value = -1;
  // A format must match the whole text, so "22:30" fails the first one and matches the second,
  // while "3:00 PM" passes both 24-hour formats and matches the last. WriteTimeOfDay's output is
  // caught by the first.
  for (const char* format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
    const QTime time = QTime::fromString(text, QString::fromLatin1(format));
    if (time.isValid()) {
      // Milliseconds since midnight over the milliseconds in a day give the fraction of a day:
      // 22:30 is 81000000 / 86400000 = 0.9375.
      value = time.msecsSinceStartOfDay() / 86400000.0;
      break;
    }
  }
  // Second chance for text that holds a date as well as a time. Empty text skips it and ends as
  // the default.
  if (value < 0 && !text.isEmpty()) {
    // The -1 passed as default marks a failed conversion, so a date-time below zero is refused
    // too.
    const TDateTime full = StrToDateTimeDefault(text, -1);
    // Drops the whole days and keeps the time: 45000.75 gives 0.75, which is 18:00. A date-time
    // with no fraction counts as midnight and as valid.
    if (full >= 0) value = full - std::floor(full);
  }
  // Lets the caller tell a stored time from the default, which the returned value alone can't show
  // when the default is itself a proper time.
  if (Valid) *Valid = value >= 0;
  return value >= 0 ? value : Default;
}

// Stores hours, minutes and seconds in 24-hour form whatever the form it was read from, so "3:00
// PM" comes back as "15:00:00". Any part of a second is lost, and a date part isn't kept.
void WriteTimeOfDay(TCustomIniFile& Ini, const QString& Key, TDateTime Value) {
  Ini.WriteString(kMessageChecking, Key, TimeOfDateTime(Value).toString(QStringLiteral("HH:mm:ss")));
}
}  // namespace

#undef KEY_TABLE
#undef DATE_KEY
#undef KEY

// Records read and written by their tables alone.
#define PLAIN_RECORD(Type)                                              \
  void ReadSettings(TCustomIniFile& Ini, Type& S) { ReadKeys(Ini, S); } \
  void WriteSettings(TCustomIniFile& Ini, const Type& S) { WriteKeys(Ini, S); }

// A record belongs in this list only if both directions need nothing beyond the table.
// TMessageTrackingSettings and TSendingCountRestriction read that way but write a value of their
// own, so they have written-out pairs below.
PLAIN_RECORD(TDatabaseBackup)
PLAIN_RECORD(TDeliverySettings)
PLAIN_RECORD(TReportSettings)
PLAIN_RECORD(TClipArtSettings)
PLAIN_RECORD(TPersonalizationSettings)
PLAIN_RECORD(TUserDefaults)
PLAIN_RECORD(TDebugSettings)
PLAIN_RECORD(TAutomatedMessages)
PLAIN_RECORD(TLegacyOptions)
PLAIN_RECORD(TDatabaseUsageSettings)
PLAIN_RECORD(TDoubleOptInSettings)
PLAIN_RECORD(TImageSettings)
PLAIN_RECORD(TMessageEditorSettings)
#undef PLAIN_RECORD

void ReadSettings(TCustomIniFile& Ini, TDatabaseSettings& S) {
  // Fills the listed fields first; the two set below are not in the table, so neither step
  // overwrites the other.
  ReadKeys(Ini, S);
  S.DefaultGroup = Ini.ReadString(kSettings, QStringLiteral("DefaultGroup"), QString());
  // A file without a stored Version is taken as a first run, and HistoryAccess then defaults to
  // true; otherwise a missing key gives false. The answer changes once Version is written, so this
  // record has to be read before that. A HistoryAccess value already in the file wins in both
  // cases.
  const bool firstRun = !Ini.ValueExists(kToolbox, QStringLiteral("Version"));
  S.HistoryAccess = ReadIniBool(Ini, kDatabase, QStringLiteral("HistoryAccess"), firstRun);
}

void WriteSettings(TCustomIniFile& Ini, const TDatabaseSettings& S) {
  WriteKeys(Ini, S);
  // Replaces the raw numbers WriteKeys has just stored under the same four keys with what the Get
  // routines make of the record. The braced list deduces a single pair type, so the four routines
  // must return the same type for this to compile.
  for (const auto& [key, value] : {std::pair{"WrongGroupWhenSubscribe", GetWrongGroupWhenSubscribe(S)},
                                   std::pair{"NoGroupWhenSubscribe", GetNoGroupWhenSubscribe(S)},
                                   std::pair{"WrongGroupWhenUnsubscribe", GetWrongGroupWhenUnsubscribe(S)},
                                   std::pair{"NoGroupWhenUnsubscribe", GetNoGroupWhenUnsubscribe(S)}})
    WriteIniInteger(Ini, kSettings, key, value);
  // The stored group is the routine's answer, which need not equal S.DefaultGroup; the record
  // itself is not changed.
  Ini.WriteString(kSettings, QStringLiteral("DefaultGroup"), GetDatabaseDefaultGroup(S));
  WriteIniBool(Ini, kDatabase, QStringLiteral("HistoryAccess"), S.HistoryAccess);
}

void ReadSettings(TCustomIniFile& Ini, TGeneralSendingOptions& S) {
  ReadKeys(Ini, S);
  // The file holds the field's name, not its number, so this key can't go through the table. A
  // missing key hands empty text to SendFieldFromName.
  const int code = SendFieldFromName(Ini.ReadString(kServers, QStringLiteral("SendField"), QString()));
  // The range is checked before narrowing to eight bits; without that, -1 would turn into 255 and
  // 256 into 0, which is To. Anything outside takes the default from a fresh record, so the number
  // is set in one place only, the struct.
  S.SendField = code >= 0 && code <= 255 ? quint8(code) : TGeneralSendingOptions{}.SendField;
}

void WriteSettings(TCustomIniFile& Ini, const TGeneralSendingOptions& S) {
  WriteKeys(Ini, S);
  Ini.WriteString(kServers, QStringLiteral("SendField"), SendFieldToName(S.SendField));
}

// The table is enough for reading: AutoSetResponseMethod comes in as stored and is interpreted
// when it is written.
void ReadSettings(TCustomIniFile& Ini, TMessageTrackingSettings& S) {
  ReadKeys(Ini, S);
}

void WriteSettings(TCustomIniFile& Ini, const TMessageTrackingSettings& S) {
  WriteKeys(Ini, S);
  // Must follow WriteKeys, which has already stored the plain field under this key.
  WriteIniInteger(Ini, kAutoProcessing, QStringLiteral("AutoSetResponseMethod"), GetAutoSetResponseMethod(S));
}

void ReadSettings(TCustomIniFile& Ini, TOutlookSettings& S) {
  ReadKeys(Ini, S);
  // The stored flag, true when missing, goes through InitUseExtendedMAPI rather than straight into
  // the field, so that the routine sets up the record's state for it.
  InitUseExtendedMAPI(S, ReadIniBool(Ini, kServers, QStringLiteral("UseExtendedMAPI"), true));
}

// Unlike its siblings this overload takes a record that isn't const, and it needs ForOutlook,
// because the value stored is the answer GetUseExtendedMAPI gives for both. Its extra parameter
// also means generic code that calls WriteSettings with two arguments can't store this record.
void WriteSettings(TCustomIniFile& Ini, TOutlookSettings& S, bool ForOutlook) {
  WriteKeys(Ini, S);
  WriteIniBool(Ini, kServers, QStringLiteral("UseExtendedMAPI"), GetUseExtendedMAPI(S, ForOutlook));
}

void ReadSettings(TCustomIniFile& Ini, TRemoteAdminCommands& S) {
  ReadKeys(Ini, S);
  // Two key names are passed, the one ending in X and the bare one. The write below passes the
  // same two, and the pairs have to agree, or a password that was written wouldn't be found again.
  S.RemoteAdminCommandsPassword = ReadIniProtected(Ini, kRemote, QStringLiteral("RemoteAdminCommandsPasswordX"),
                                                   QStringLiteral("RemoteAdminCommandsPassword"));
}

void WriteSettings(TCustomIniFile& Ini, const TRemoteAdminCommands& S) {
  WriteKeys(Ini, S);
  // Kept out of the key table, since the table would store the text as it stands.
  WriteIniProtected(Ini, kRemote, QStringLiteral("RemoteAdminCommandsPasswordX"), S.RemoteAdminCommandsPassword,
                    QStringLiteral("RemoteAdminCommandsPassword"));
}

void ReadSettings(TCustomIniFile& Ini, TMailCheckSchedule& S) {
  ReadKeys(Ini, S);
  // Each flag is set by ReadTimeOfDay and tells whether its time was really in the file, as both
  // times fall back to 0, midnight.
  bool fromValid = false;
  bool toValid = false;
  S.IgnoreHoursFrom = ReadTimeOfDay(Ini, QStringLiteral("IgnoreHoursFrom"), 0, &fromValid);
  S.IgnoreHoursTo = ReadTimeOfDay(Ini, QStringLiteral("IgnoreHoursTo"), 0, &toValid);
  // Comes after the two times because it needs both flags. With IgnoreHours stored as true but
  // IgnoreHoursTo missing or unreadable, the result is false, so a period with a made-up end never
  // takes effect.
  S.IgnoreHours = ReadIniBool(Ini, kMessageChecking, QStringLiteral("IgnoreHours"), false) && fromValid && toValid;
  // No validity flag is needed here: the default is a usable time in its own right, taken from a
  // fresh record so that it is set only in the struct.
  S.AutomatedDailyProcessingTime =
      ReadTimeOfDay(Ini, QStringLiteral("AutomatedDailyProcessingTime"), TMailCheckSchedule{}.AutomatedDailyProcessingTime);
}

void WriteSettings(TCustomIniFile& Ini, const TMailCheckSchedule& S) {
  WriteKeys(Ini, S);
  // Stores the combined answer of the last read, so a flag that was refused for a bad time is
  // written back as false. Both times are then written in readable form, midnight included.
  WriteIniBool(Ini, kMessageChecking, QStringLiteral("IgnoreHours"), S.IgnoreHours);
  WriteTimeOfDay(Ini, QStringLiteral("IgnoreHoursFrom"), S.IgnoreHoursFrom);
  WriteTimeOfDay(Ini, QStringLiteral("IgnoreHoursTo"), S.IgnoreHoursTo);
  WriteTimeOfDay(Ini, QStringLiteral("AutomatedDailyProcessingTime"), S.AutomatedDailyProcessingTime);
}

// Loads CountRestrictionEnabled as stored; whether the restriction is really active is judged at
// writing.
void ReadSettings(TCustomIniFile& Ini, TSendingCountRestriction& S) {
  ReadKeys(Ini, S);
}

void WriteSettings(TCustomIniFile& Ini, const TSendingCountRestriction& S) {
  WriteKeys(Ini, S);
  // Overwrites the flag from the table with IsCountRestrictionActive's answer, so the file can say
  // false although the field is true.
  WriteIniBool(Ini, kRestrictions, QStringLiteral("CountRestrictionEnabled"), IsCountRestrictionActive(S));
}

namespace {
// Pairs each key with a member pointer, so one loop serves all five times and both directions use
// the same names. At namespace scope the array behind the initializer_list lives as long as the
// list itself. The key without a method in its name belongs to General.
const std::initializer_list<std::pair<const char*, double TAverageDeliveryTimes::*>> kDeliveryTimeKeys = {
    {"AverageSMSDeliveryTimePerRecipient", &TAverageDeliveryTimes::SMS},
    {"AverageSmtpDeliveryTimePerRecipient", &TAverageDeliveryTimes::SmtpServer},
    {"AverageServerDeliveryTimePerRecipient", &TAverageDeliveryTimes::InternalServer},
    {"AverageAmazonDeliveryTimePerRecipient", &TAverageDeliveryTimes::Amazon},
    {"AverageDeliveryTimePerRecipient", &TAverageDeliveryTimes::General}};
}  // namespace

// Sets all five members, so nothing from an earlier section stays behind when a record is used
// again; a key missing from Section gives 0.
void ReadAverageDeliveryTimes(TAverageDeliveryTimes& R, TCustomIniFile& Ini, const QString& Section) {
  for (const auto& [key, member] : kDeliveryTimeKeys) R.*member = ReadIniFloat(Ini, Section, key, 0);
}

// Writes zeros too, so a time that was reset replaces the older one in the file.
void WriteAverageDeliveryTimes(const TAverageDeliveryTimes& R, TCustomIniFile& Ini, const QString& Section) {
  for (const auto& [key, member] : kDeliveryTimeKeys) WriteSettingValue(Ini, Section, key, R.*member);
}
