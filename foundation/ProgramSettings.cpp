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

namespace {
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

template <class R>
using TKeys = std::vector<TSettingKey<R>>;

const TKeys<TDatabaseSettings>& DatabaseSettingsKeys() {
  using R = TDatabaseSettings;
  static const TKeys<R> keys{KEY(kSettings, WrongGroupWhenSubscribe), KEY(kSettings, NoGroupWhenSubscribe),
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
          KEY(kDatabase, ResetLastReminderOnResubscribe), KEY(kDatabase, AddGroupChangesToRemovedList)};
  return keys;
}

const TKeys<TDatabaseBackup>& DatabaseBackupKeys() {
  using R = TDatabaseBackup;
  static const TKeys<R> keys{KEY(kBackUp, BackUpToFile), KEY(kBackUp, AutomaticBackUp), KEY(kBackUp, BackUpEmail),
          KEY(kBackUp, BackUpToEmail), KEY(kBackUp, BackUpFolder)};
  return keys;
}

const TKeys<TDeliverySettings>& DeliverySettingsKeys() {
  using R = TDeliverySettings;
  static const TKeys<R> keys{KEY(kServers, SMTPXMailerApp), KEY(kRestrictions, StaggerDelay), KEY(kSending, SendTasksFIFO),
          KEY(kSending, MaxSendAttempts), KEY(kServers, PersistentMultiSMTPSend),
          KEY(kSending, NeverShowSendingErrors), KEY(kSending, AddUserIDToHeader),
          KEY(kSending, UseOutlookTextureBackgrounds), KEY(kSending, AutoIndividualizeMaxRecipientCount),
          KEY(kSending, MinutesDelayBetweenAutomatedResendAttempts), KEY(kSettings, MessageRecipientCount),
          KEY(kSending, EmailSendingSummary), KEY(kSending, EmailSendingSummaryAttachments),
          KEY(kSending, DisplaySendingSummary), KEY(kSending, AutoSendFromFolder),
          KEY(kSending, CheckStopConditionsFrequency), KEY(kSending, EnableTestSender),
          KEY(kSending, TestMessagesPerSec), KEY(kServers, SSLCipherList), KEY(kSending, SendEmailsOrder),
          KEY(kSending, PrintLabelsOrder), KEY(kSending, SendSMSOrder), KEY(kSending, PreventSleepMinutes),
          KEY(kServers, SSLMethodForSMS), KEY(kSending, CustomHeaderField), KEY(kSending, CustomHeaderValue)};
  return keys;
}

const TKeys<TGeneralSendingOptions>& GeneralSendingOptionsKeys() {
  using R = TGeneralSendingOptions;
  static const TKeys<R> keys{KEY(kMessageChecking, UseSenderAddressForForwarding), KEY(kSending, NeverSendDomains_Automated),
          KEY(kSending, NeverSendDomains_List), KEY(kSending, DisableSendingLogs), KEY(kSending, ReminderLogging),
          KEY(kSending, AdminSendingConfirmationMessage), KEY(kServers, UseAdminAddressForRetrievalTaskForwarding),
          KEY("Warnings", DontWarnWhenSwitchingToPersonalized), KEY("Warnings", DontShowToAddressWarning),
          KEY(kSending, AmazonSmtpMaxRecipPerMessage), KEY(kToolbox, AllowVantrelAddresses),
          KEY(kSending, AmazonHeaderMessageTags), KEY(kSending, AmazonHeaderConfigurationSet),
          KEY(kToolbox, DisableSendProgress)};
  return keys;
}

const TKeys<TReportSettings>& ReportSettingsKeys() {
  using R = TReportSettings;
  static const TKeys<R> keys{KEY(kReports, Sending_RecipientsCount), KEY(kReports, Sending_RespondentsCount),
          KEY(kReports, Sending_UnsubscribersCount), KEY(kReports, Sending_UndeliverablesCount),
          KEY(kReports, Groups_GroupList), KEY(kReports, Groups_MembershipGraph),
          KEY(kReports, Groups_ActivityDetail), KEY(kReports, Groups_ActivityGraph),
          KEY(kReports, Groups_SendingDetail), KEY(kReports, Groups_SendingGraph),
          KEY(kReports, Groups_HistoryCount), KEY(kReports, Member_Information), KEY(kReports, Member_CustomFields),
          KEY(kReports, Member_Photo), KEY(kReports, Member_Map), KEY(kReports, Member_Graph),
          KEY(kReports, Member_HistoryCount), KEY(kReports, ReportFormatIsA4), KEY(kReports, Resolution_DPI),
          KEY(kReports, ScaleResolution), KEY(kReports, ReportAuthor)};
  return keys;
}

const TKeys<TMessageEditorSettings>& MessageEditorSettingsKeys() {
  using R = TMessageEditorSettings;
  static const TKeys<R> keys{KEY(kSettings, StationeryFolder), KEY(kSending, OneClickSending),
          KEY(kSettings, ShowPreviewBeforeSending), KEY(kSending, CheckSpellingBeforeSending),
          KEY(kDefaults, UseLiveSpellChecking), KEY(kDefaults, UseLiveAutoCorrect), KEY(kSending, RightToLeftMode),
          KEY(kSettings, StationeryFile), KEY(kSettings, MessageFormatHTML), KEY(kSending, AlwaysSpecifyCharSet),
          KEY(kToolbox, HtmlSourceCodePreservation), KEY(kSending, WebSafeFontsOnly)};
  return keys;
}

const TKeys<TImageSettings>& ImageSettingsKeys() {
  using R = TImageSettings;
  static const TKeys<R> keys{KEY(kImages, ImageFormatsOfHTML), KEY(kImages, JPEGQuality), KEY(kImages, TemporaryImagesFolder),
          KEY(kImages, ResizeLargeImages), KEY(kImages, ConvertUnsupportedImages), KEY(kImages, CopyAllImages)};
  return keys;
}

const TKeys<TClipArtSettings>& ClipArtSettingsKeys() {
  using R = TClipArtSettings;
  static const TKeys<R> keys{KEY(kImages, ClipArtFolder), KEY(kImages, DefaultClipArtFilename), KEY(kImages, ClipArtDlgWidth),
          KEY(kImages, ClipArtDlgHeight), KEY(kImages, ClipArtDlgShowAll)};
  return keys;
}

const TKeys<TMessageTrackingSettings>& MessageTrackingSettingsKeys() {
  using R = TMessageTrackingSettings;
  static const TKeys<R> keys{KEY(kAutoProcessing, AutoSetResponseMethod), KEY(kSettings, ReadReceipt),
          KEY(kSettings, AutomaticallyProcessReadReceipts), KEY(kAutoProcessing, ResponseGroups)};
  return keys;
}

const TKeys<TPersonalizationSettings>& PersonalizationSettingsKeys() {
  using R = TPersonalizationSettings;
  static const TKeys<R> keys{KEY(kSending, PersonalizationCustomDateFormat), KEY(kSending, PersonalizationCustomDateCurrentYearText),
          KEY(kSending, PersonalizationPostalAddressRecipient), KEY(kSending, PersonalizationSkipCountry)};
  return keys;
}

const TKeys<TUserDefaults>& UserDefaultsKeys() {
  using R = TUserDefaults;
  static const TKeys<R> keys{KEY(kDefaults, DefaultAttachmentFolder), KEY(kDefaults, DefaultMessageFolder),
          KEY(kDefaults, DefaultImageFolder), KEY(kDefaults, DefaultFontName), KEY(kDefaults, DefaultFontSize),
          KEY(kDefaults, DefaultAddressRetrievalFields), KEY(kServers, OverrideCharSet),
          KEY(kDefaults, DefaultDelimiter), KEY(kDefaults, ImportingDefaultToUpdate),
          KEY(kDefaults, DefaultActionInProcessAddresses), KEY(kDefaults, FindDlgDefaultField),
          KEY(kDefaults, FindDlgAllowPartialMatches), KEY(kDefaults, FindDlgGroupSearchText),
          KEY(kDefaults, DefaultAddHistoryType), KEY(kDefaults, SendLogDlgHeight),
          KEY(kDefaults, LastUsedImportTable), KEY(kDefaults, GroupSearchPanelWidth),
          KEY(kDefaults, GroupSearchPanelHeight), KEY(kDefaults, SendingRecipientView),
          KEY(kDefaults, BlockedListCheckNotInDB), KEY(kDefaults, DefaultHtmlZoom)};
  return keys;
}

const TKeys<TOutlookSettings>& OutlookSettingsKeys() {
  using R = TOutlookSettings;
  static const TKeys<R> keys{KEY(kSending, TriggerSendReceiveAfterOLE), KEY(kSending, DelaySendingWhenOutboxFull),
          KEY(kSending, OutlookDeleteMessageAfterSend), KEY(kSending, SendExtendedMapiMsgsFromOutbox),
          KEY(kSending, OutlookPermanentlyDeleteItems), KEY(kSending, OutlookMarkReadBeforeDelete),
          KEY(kSettings, OutlookExportFolder), KEY(kSettings, RetrieveExchangeAddresses)};
  return keys;
}

const TKeys<TDebugSettings>& DebugSettingsKeys() {
  using R = TDebugSettings;
  static const TKeys<R> keys{KEY(kToolbox, SkipUnreadableOutlookMessages), KEY(kServers, AlwaysUseMultiThreadSMTPEngine),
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
          KEY(kToolbox, LockWindowPaint)};
  return keys;
}

const TKeys<TAutomatedMessages>& AutomatedMessagesKeys() {
  using R = TAutomatedMessages;
  static const TKeys<R> keys{KEY(kSettings, SubAcknowledgement), KEY(kSettings, UnsubAcknowledgement),
          KEY(kSettings, ModifyAcknowledgement), KEY(kAutoProcessing, VacationAcknowledgement),
          KEY(kMessageChecking, SendWelcomeMessageForUnassignedGroups), KEY(kAutoProcessing, SendBirthdayGreetings),
          KEY(kMessageChecking, SendReminderForUnassignedGroups), KEY(kMessageChecking, SendReminderFrequency),
          KEY(kMessageChecking, UpdateReminderDateOnAnySend), KEY(kSending, LogAutomatedMessages),
          KEY(kSettings, AckManualEntries), KEY(kSettings, AckLanguage), KEY(kSettings, AcknowledgementFailureEmail)};
  return keys;
}

const TKeys<TRemoteAdminCommands>& RemoteAdminCommandsKeys() {
  using R = TRemoteAdminCommands;
  static const TKeys<R> keys{KEY(kRemote, AllowRemoteAdminCommands), KEY(kRemote, RemoteAdminCommandsCcAddress),
          KEY(kRemote, RemoteAdminCommandsAdminGroup)};
  return keys;
}

const TKeys<TLegacyOptions>& LegacyOptionsKeys() {
  using R = TLegacyOptions;
  static const TKeys<R> keys{KEY(kSending, UseApiForAmazonSending), KEY(kServers, AmazonSesApiURL), KEY(kServers, ProfileName)};
  return keys;
}

const TKeys<TDatabaseUsageSettings>& DatabaseUsageSettingsKeys() {
  using R = TDatabaseUsageSettings;
  static const TKeys<R> keys{KEY(kDatabase, DBCacheSize), KEY(kDatabase, StrictChangeDetection),
          KEY(kDatabase, OptimisticRecordLocking), KEY(kDatabase, DBUsageProfile)};
  return keys;
}

const TKeys<TMailCheckSchedule>& MailCheckScheduleKeys() {
  using R = TMailCheckSchedule;
  static const TKeys<R> keys{KEY(kMessageChecking, AutoChecking), KEY(kMessageChecking, AutoCheckingFrequency),
          KEY(kAutoProcessing, SecondsToPauseAfterActivity)};
  return keys;
}

const TKeys<TDoubleOptInSettings>& DoubleOptInSettingsKeys() {
  using R = TDoubleOptInSettings;
  static const TKeys<R> keys{KEY(kSettings, SubscribeDoubleOptIn), KEY(kSettings, UnsubscribeDoubleOptIn),
          KEY(kSettings, RemindOldOptIns), KEY(kSettings, DeleteOldOptIns), KEY(kSettings, DoubleOptInManualEntries)};
  return keys;
}

const TKeys<TSendingCountRestriction>& SendingCountRestrictionKeys() {
  using R = TSendingCountRestriction;
  static const TKeys<R> keys{KEY(kRestrictions, CountRestrictionEnabled), KEY(kRestrictions, CountRestrictionMaxRecipients),
          KEY(kRestrictions, CountRestrictionPerMinutes), KEY(kRestrictions, CountRestrictionStrictLimiting),
          KEY(kRestrictions, CountRestrictionPeriodStart), KEY(kRestrictions, CountRestrictionSentCountForPeriod)};
  return keys;
}

// A time of day stored as text; Default when missing or not a valid time.
TDateTime ReadTimeOfDay(TCustomIniFile& Ini, const QString& Key, TDateTime Default, bool* Valid = nullptr) {
  const QString text = Ini.ReadString(kMessageChecking, Key, QString()).trimmed();
  TDateTime value = -1;
  for (const char* format : {"H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
    const QTime time = QTime::fromString(text, QString::fromLatin1(format));
    if (time.isValid()) {
      value = time.msecsSinceStartOfDay() / 86400000.0;
      break;
    }
  }
  if (value < 0 && !text.isEmpty()) {
    const TDateTime full = StrToDateTimeDefault(text, -1);
    if (full >= 0) value = full - std::floor(full);
  }
  if (Valid) *Valid = value >= 0;
  return value >= 0 ? value : Default;
}

void WriteTimeOfDay(TCustomIniFile& Ini, const QString& Key, TDateTime Value) {
  Ini.WriteString(kMessageChecking, Key, TimeOfDateTime(Value).toString(QStringLiteral("HH:mm:ss")));
}
}  // namespace

#undef KEY

// Records read and written by their tables alone.
#define PLAIN_RECORD(Type, Keys)                                                                   \
  void ReadSettings(TCustomIniFile& Ini, Type& S) { ReadSettingKeys(Ini, S, Keys()); }              \
  void WriteSettings(TCustomIniFile& Ini, const Type& S) { WriteSettingKeys(Ini, S, Keys()); }

PLAIN_RECORD(TDatabaseBackup, DatabaseBackupKeys)
PLAIN_RECORD(TDeliverySettings, DeliverySettingsKeys)
PLAIN_RECORD(TReportSettings, ReportSettingsKeys)
PLAIN_RECORD(TClipArtSettings, ClipArtSettingsKeys)
PLAIN_RECORD(TPersonalizationSettings, PersonalizationSettingsKeys)
PLAIN_RECORD(TUserDefaults, UserDefaultsKeys)
PLAIN_RECORD(TDebugSettings, DebugSettingsKeys)
PLAIN_RECORD(TAutomatedMessages, AutomatedMessagesKeys)
PLAIN_RECORD(TLegacyOptions, LegacyOptionsKeys)
PLAIN_RECORD(TDatabaseUsageSettings, DatabaseUsageSettingsKeys)
PLAIN_RECORD(TDoubleOptInSettings, DoubleOptInSettingsKeys)
PLAIN_RECORD(TImageSettings, ImageSettingsKeys)
#undef PLAIN_RECORD

void ReadSettings(TCustomIniFile& Ini, TDatabaseSettings& S) {
  ReadSettingKeys(Ini, S, DatabaseSettingsKeys());
  S.DefaultGroup = Ini.ReadString(kSettings, QStringLiteral("DefaultGroup"), QString());
  const bool firstRun = !Ini.ValueExists(kToolbox, QStringLiteral("Version"));
  S.HistoryAccess = ReadIniBool(Ini, kDatabase, QStringLiteral("HistoryAccess"), firstRun);
}

void WriteSettings(TCustomIniFile& Ini, const TDatabaseSettings& S) {
  WriteSettingKeys(Ini, S, DatabaseSettingsKeys());
  for (const auto& [key, value] : {std::pair{"WrongGroupWhenSubscribe", GetWrongGroupWhenSubscribe(S)},
                                   std::pair{"NoGroupWhenSubscribe", GetNoGroupWhenSubscribe(S)},
                                   std::pair{"WrongGroupWhenUnsubscribe", GetWrongGroupWhenUnsubscribe(S)},
                                   std::pair{"NoGroupWhenUnsubscribe", GetNoGroupWhenUnsubscribe(S)}})
    WriteIniInteger(Ini, kSettings, key, value);
  Ini.WriteString(kSettings, QStringLiteral("DefaultGroup"), GetDatabaseDefaultGroup(S));
  WriteIniBool(Ini, kDatabase, QStringLiteral("HistoryAccess"), S.HistoryAccess);
}

void ReadSettings(TCustomIniFile& Ini, TGeneralSendingOptions& S) {
  ReadSettingKeys(Ini, S, GeneralSendingOptionsKeys());
  S.SendField = quint8(SendFieldFromName(Ini.ReadString(kServers, QStringLiteral("SendField"), QString())));
}

void WriteSettings(TCustomIniFile& Ini, const TGeneralSendingOptions& S) {
  WriteSettingKeys(Ini, S, GeneralSendingOptionsKeys());
  Ini.WriteString(kServers, QStringLiteral("SendField"), SendFieldToName(S.SendField));
}

void ReadSettings(TCustomIniFile& Ini, TMessageEditorSettings& S) {
  ReadSettingKeys(Ini, S, MessageEditorSettingsKeys());
}

void WriteSettings(TCustomIniFile& Ini, const TMessageEditorSettings& S) {
  WriteSettingKeys(Ini, S, MessageEditorSettingsKeys());
}

void ReadSettings(TCustomIniFile& Ini, TMessageTrackingSettings& S) {
  ReadSettingKeys(Ini, S, MessageTrackingSettingsKeys());
}

void WriteSettings(TCustomIniFile& Ini, const TMessageTrackingSettings& S) {
  WriteSettingKeys(Ini, S, MessageTrackingSettingsKeys());
  WriteIniInteger(Ini, kAutoProcessing, QStringLiteral("AutoSetResponseMethod"), GetAutoSetResponseMethod(S));
}

void ReadSettings(TCustomIniFile& Ini, TOutlookSettings& S) {
  ReadSettingKeys(Ini, S, OutlookSettingsKeys());
  InitUseExtendedMAPI(S, ReadIniBool(Ini, kServers, QStringLiteral("UseExtendedMAPI"), true));
}

void WriteSettings(TCustomIniFile& Ini, TOutlookSettings& S, bool ForOutlook) {
  WriteSettingKeys(Ini, S, OutlookSettingsKeys());
  WriteIniBool(Ini, kServers, QStringLiteral("UseExtendedMAPI"), GetUseExtendedMAPI(S, ForOutlook));
}

void ReadSettings(TCustomIniFile& Ini, TRemoteAdminCommands& S) {
  ReadSettingKeys(Ini, S, RemoteAdminCommandsKeys());
  S.RemoteAdminCommandsPassword = ReadIniProtected(Ini, kRemote, QStringLiteral("RemoteAdminCommandsPasswordX"),
                                                   QStringLiteral("RemoteAdminCommandsPassword"));
}

void WriteSettings(TCustomIniFile& Ini, const TRemoteAdminCommands& S) {
  WriteSettingKeys(Ini, S, RemoteAdminCommandsKeys());
  WriteIniProtected(Ini, kRemote, QStringLiteral("RemoteAdminCommandsPasswordX"), S.RemoteAdminCommandsPassword,
                    QStringLiteral("RemoteAdminCommandsPassword"));
}

void ReadSettings(TCustomIniFile& Ini, TMailCheckSchedule& S) {
  ReadSettingKeys(Ini, S, MailCheckScheduleKeys());
  bool fromValid = false;
  bool toValid = false;
  S.IgnoreHoursFrom = ReadTimeOfDay(Ini, QStringLiteral("IgnoreHoursFrom"), 0, &fromValid);
  S.IgnoreHoursTo = ReadTimeOfDay(Ini, QStringLiteral("IgnoreHoursTo"), 0, &toValid);
  S.IgnoreHours = ReadIniBool(Ini, kMessageChecking, QStringLiteral("IgnoreHours"), false) && fromValid && toValid;
  S.AutomatedDailyProcessingTime =
      ReadTimeOfDay(Ini, QStringLiteral("AutomatedDailyProcessingTime"), TMailCheckSchedule{}.AutomatedDailyProcessingTime);
}

void WriteSettings(TCustomIniFile& Ini, const TMailCheckSchedule& S) {
  WriteSettingKeys(Ini, S, MailCheckScheduleKeys());
  WriteIniBool(Ini, kMessageChecking, QStringLiteral("IgnoreHours"), S.IgnoreHours);
  WriteTimeOfDay(Ini, QStringLiteral("IgnoreHoursFrom"), S.IgnoreHoursFrom);
  WriteTimeOfDay(Ini, QStringLiteral("IgnoreHoursTo"), S.IgnoreHoursTo);
  WriteTimeOfDay(Ini, QStringLiteral("AutomatedDailyProcessingTime"), S.AutomatedDailyProcessingTime);
}

void ReadSettings(TCustomIniFile& Ini, TSendingCountRestriction& S) {
  ReadSettingKeys(Ini, S, SendingCountRestrictionKeys());
}

void WriteSettings(TCustomIniFile& Ini, const TSendingCountRestriction& S) {
  WriteSettingKeys(Ini, S, SendingCountRestrictionKeys());
  WriteIniBool(Ini, kRestrictions, QStringLiteral("CountRestrictionEnabled"), IsCountRestrictionActive(S));
}

namespace {
const std::initializer_list<std::pair<const char*, double TAverageDeliveryTimes::*>> kDeliveryTimeKeys = {
    {"AverageSMSDeliveryTimePerRecipient", &TAverageDeliveryTimes::SMS},
    {"AverageSmtpDeliveryTimePerRecipient", &TAverageDeliveryTimes::SmtpServer},
    {"AverageServerDeliveryTimePerRecipient", &TAverageDeliveryTimes::InternalServer},
    {"AverageAmazonDeliveryTimePerRecipient", &TAverageDeliveryTimes::Amazon},
    {"AverageDeliveryTimePerRecipient", &TAverageDeliveryTimes::General}};
}  // namespace

void ReadAverageDeliveryTimes(TAverageDeliveryTimes& R, TCustomIniFile& Ini, const QString& Section) {
  for (const auto& [key, member] : kDeliveryTimeKeys) R.*member = ReadIniFloat(Ini, Section, key, 0);
}

void WriteAverageDeliveryTimes(const TAverageDeliveryTimes& R, TCustomIniFile& Ini, const QString& Section) {
  for (const auto& [key, member] : kDeliveryTimeKeys) WriteSettingValue(Ini, Section, key, R.*member);
}
