/*
 * Declares the settings records as plain structs and, for those kept by key table, a table lookup
 * with a read and a write overload. A caller creates a record, whose initialisers are its
 * defaults, fills it with ReadSettings from an ini file, uses the fields directly and stores them
 * with WriteSettings. The record has no link to the file, so a changed field reaches it only
 * through that last call. Some values are written as a routine's answer and not as the field
 * stands, so reading the file back can give a different record.
 */
#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingKeys.h"

// The program-wide settings records kept in "Settings.ini". Each field's
// in-class value is its default; ReadSettings / WriteSettings move a record
// from and to the file by its key table (ProgramSettings.cpp), writing
// interpreted fields as their routines give them (SettingsRoutines.h).

// The default of TDatabaseSettings::DontGuessCountryForDomains.
inline const QString kDefaultDontGuessCountryDomains = QStringLiteral("gmail.com,hotmail.com,yahoo.com");

// The field names double as key names in the file. A new field also needs an entry in the key
// table, or code of its own in both ReadSettings and WriteSettings, to be kept between runs.
struct TDatabaseSettings {
  // This and the next three are read as stored but written as the GetWrongGroup and GetNoGroup
  // routines give them, so reading and then writing can change the numbers in the file.
  int WrongGroupWhenSubscribe = 2;
  int NoGroupWhenSubscribe = 0;
  int WrongGroupWhenUnsubscribe = 2;
  int NoGroupWhenUnsubscribe = 4;
  // Not in the key table. ReadSettings names the empty default itself, so a different initialiser
  // here would not change what a missing key gives.
  QString DefaultGroup;
  bool ClearNewUserWhenSending = true;
  int WhenArchiveKeepRecipientsMaxCount = 1000;
  bool ConfirmAllSubscribes = false;
  bool SaveSubscribeMessages = false;
  bool OnlyInsertEmailEntries = true;
  bool AllowDuplicateEmailAddresses = false;
  bool SendToDuplicateEmailAddresses = false;
  bool FixNameCasing = true;
  bool GuessFirstLastName = true;
  bool GuessCountry = true;
  // Domains separated by commas, with no comma at the end.
  QString DontGuessCountryForDomains = kDefaultDontGuessCountryDomains;
  bool FixCommonEmailErrors = false;
  bool DisableHistory = false;
  bool DisableStatistics = false;
  bool ArchiveHistoryAsCSV = false;
  bool MultipleCategorySupport = true;
  bool ConfirmSingleUserDeletion = true;
  int DefaultAdminRemoveAction = -9;
  bool AllowSubGroups = false;
  bool HistoryAccess = false;  // default True while [Toolbox] Version is not yet stored
  QString AutoImportFromFolder;
  int MaxRecipsToAutoCalcSendTaskCounts = 0;
  bool ResetLastReminderOnResubscribe = false;
  bool AddGroupChangesToRemovedList = false;
};

// Needs no code beyond its table; all five fields are in section BackUp.
struct TDatabaseBackup {
  bool BackUpToFile = true;
  quint8 AutomaticBackUp = 0;
  QString BackUpEmail;
  bool BackUpToEmail = false;
  QString BackUpFolder;
};

// The fields are spread over the sections Servers, Sending, Settings and SendingRestrictions, so
// look a key's section up in the table and don't infer it from this struct.
struct TDeliverySettings {
  QString SMTPXMailerApp;  // the mailer identification, see GetXMailerText
  // Kept in SendingRestrictions, the section TSendingCountRestriction uses, so key names have to
  // stay distinct across both records.
  int StaggerDelay = 0;
  bool SendTasksFIFO = true;
  int MaxSendAttempts = 3;
  bool PersistentMultiSMTPSend = false;
  bool NeverShowSendingErrors = false;
  bool AddUserIDToHeader = false;
  bool UseOutlookTextureBackgrounds = false;
  int AutoIndividualizeMaxRecipientCount = 30;
  int MinutesDelayBetweenAutomatedResendAttempts = 5;
  int MessageRecipientCount = 49;
  QString EmailSendingSummary;
  quint8 EmailSendingSummaryAttachments = 1;
  quint8 DisplaySendingSummary = 2;
  QString AutoSendFromFolder;
  int CheckStopConditionsFrequency = 7;
  bool EnableTestSender = false;
  int TestMessagesPerSec = 100;
  QString SSLCipherList;
  quint8 SendEmailsOrder = 0;
  quint8 PrintLabelsOrder = 0;
  quint8 SendSMSOrder = 0;
  int PreventSleepMinutes = 0;
  int SSLMethodForSMS = 2;
  // The name of the extra header, preset while its value below starts empty; the two are stored as
  // separate keys and can be changed independently.
  QString CustomHeaderField = QStringLiteral("Feedback-ID");
  QString CustomHeaderValue;
};

// SendField is the one field here outside the key table, because the file holds it as text.
struct TGeneralSendingOptions {
  bool UseSenderAddressForForwarding = false;
  QString NeverSendDomains_Automated;
  QString NeverSendDomains_List;
  bool DisableSendingLogs = false;
  bool ReminderLogging = false;
  // An unknown name in the file, or a code that doesn't fit eight bits, falls back to this
  // initialiser, so changing it here is enough.
  quint8 SendField = 2;  // 0 To, 1 Cc, 2 Bcc; stored as the field's name (SendFieldToName)
  QString AdminSendingConfirmationMessage;
  bool UseAdminAddressForRetrievalTaskForwarding = true;
  bool DontWarnWhenSwitchingToPersonalized = false;
  bool DontShowToAddressWarning = false;
  int AmazonSmtpMaxRecipPerMessage = 50;
  bool AllowVantrelAddresses = false;
  QString AmazonHeaderMessageTags;
  QString AmazonHeaderConfigurationSet;
  // A number, unlike the bool switches around it, so it can hold more than on and off.
  int DisableSendProgress = 0;
};

// All fields share the section Reports, and the prefixes keep their keys apart: without them
// Groups_HistoryCount and Member_HistoryCount would be one key.
struct TReportSettings {
  int Sending_RecipientsCount = 200;
  int Sending_RespondentsCount = 200;
  int Sending_UnsubscribersCount = 200;
  int Sending_UndeliverablesCount = 200;
  bool Groups_GroupList = true;
  bool Groups_MembershipGraph = true;
  bool Groups_ActivityDetail = true;
  bool Groups_ActivityGraph = true;
  bool Groups_SendingDetail = true;
  bool Groups_SendingGraph = true;
  int Groups_HistoryCount = 200;
  bool Member_Information = true;
  bool Member_CustomFields = true;
  bool Member_Photo = true;
  bool Member_Map = true;
  bool Member_Graph = true;
  int Member_HistoryCount = 200;
  bool ReportFormatIsA4 = false;
  int Resolution_DPI = 300;
  bool ScaleResolution = true;
  QString ReportAuthor;
};

// Stored by table alone, over four sections: Settings, Sending, Defaults and Toolbox.
struct TMessageEditorSettings {
  QString StationeryFolder;
  bool OneClickSending = true;
  bool ShowPreviewBeforeSending = false;
  bool CheckSpellingBeforeSending = false;
  bool UseLiveSpellChecking = false;
  bool UseLiveAutoCorrect = true;
  bool RightToLeftMode = false;
  QString StationeryFile;
  bool MessageFormatHTML = true;
  bool AlwaysSpecifyCharSet = true;
  bool HtmlSourceCodePreservation = true;
  bool WebSafeFontsOnly = false;
};

// The default of TImageSettings::ImageFormatsOfHTML.
inline const QString kDefaultImageMasks = QStringLiteral("*.jpg;*.jpeg;*.gif;*.png;");

// Shares the section Images with TClipArtSettings, so a field name used in one must not be used in
// the other.
struct TImageSettings {
  // Masks separated by semicolons, with one after the last mask too, unlike the comma-separated
  // domain list above.
  QString ImageFormatsOfHTML = kDefaultImageMasks;
  int JPEGQuality = 90;
  QString TemporaryImagesFolder;
  bool ResizeLargeImages = false;
  bool ConvertUnsupportedImages = true;
  bool CopyAllImages = true;
};

// Lives in the section Images beside TImageSettings but is read and written on its own, so storing
// one record leaves the other's keys alone.
struct TClipArtSettings {
  QString ClipArtFolder;
  QString DefaultClipArtFilename;
  int ClipArtDlgWidth = 0;
  int ClipArtDlgHeight = 0;
  bool ClipArtDlgShowAll = false;
};

struct TMessageTrackingSettings {
  // Read as stored, written as GetAutoSetResponseMethod gives it.
  quint8 AutoSetResponseMethod = 1;
  bool ReadReceipt = false;
  bool AutomaticallyProcessReadReceipts = false;
  QString ResponseGroups;
};

struct TPersonalizationSettings {
  QString PersonalizationCustomDateFormat;
  QString PersonalizationCustomDateCurrentYearText;
  quint8 PersonalizationPostalAddressRecipient = 2;
  QString PersonalizationSkipCountry;
};

// Everything is in section Defaults except OverrideCharSet, which is in Servers.
struct TUserDefaults {
  QString DefaultAttachmentFolder;
  QString DefaultMessageFolder;
  QString DefaultImageFolder;
  QString DefaultFontName = QStringLiteral("Tahoma");
  int DefaultFontSize = 10;
  QString DefaultAddressRetrievalFields;
  QString OverrideCharSet;
  QString DefaultDelimiter;
  bool ImportingDefaultToUpdate = false;
  int DefaultActionInProcessAddresses = 0;
  int FindDlgDefaultField = -1;
  bool FindDlgAllowPartialMatches = true;
  QString FindDlgGroupSearchText;
  int DefaultAddHistoryType = 14012;
  int SendLogDlgHeight = 0;
  QString LastUsedImportTable;
  int GroupSearchPanelWidth = 0;
  int GroupSearchPanelHeight = 0;
  // Sixteen bits wide, so it holds 0 to 65535 and no negative value.
  quint16 SendingRecipientView = 0;
  bool BlockedListCheckNotInDB = true;
  int DefaultHtmlZoom = 100;
};

// Its WriteSettings needs a third argument and a record that isn't const, so it can't be handled
// in one go with the others.
struct TOutlookSettings {
  // Begins as false in each new record and belongs with the field below; both are handed on with
  // the record to the two MAPI routines.
  bool UseExtendedMAPIResolved = false;  // not stored
  // ReadSettings passes its own default of true for a missing key, so that literal and this
  // initialiser have to be changed together.
  bool UseExtendedMAPI = true;           // see InitUseExtendedMAPI / GetUseExtendedMAPI
  bool TriggerSendReceiveAfterOLE = true;
  bool DelaySendingWhenOutboxFull = false;
  bool OutlookDeleteMessageAfterSend = false;
  bool SendExtendedMapiMsgsFromOutbox = true;
  bool OutlookPermanentlyDeleteItems = false;
  bool OutlookMarkReadBeforeDelete = true;
  QString OutlookExportFolder;  // the folder's text form, parsed by the Outlook integration
  int RetrieveExchangeAddresses = -1;
};

// Stored by table alone, mainly in Toolbox, with some keys in Servers, Settings and
// MessageChecking.
struct TDebugSettings {
  bool SkipUnreadableOutlookMessages = false;
  bool AlwaysUseMultiThreadSMTPEngine = false;
  bool StripWordLineBreaks = true;
  bool AlwaysResolveAddresses = true;
  int ChokeDownload = 0;
  bool NavigateOutlookByEntryID = true;
  quint16 SenderEmailRetrievalMethod = 1;
  bool StripPRETags = false;
  QString OverrideContentTransferEncoding;
  bool CheckForInternetConnection = true;
  bool AlwaysCheckOutlookAutomationClass = false;
  bool ForceShowOfForms = false;
  bool UseOlderExcelExport = false;
  bool AddDoctypeToHTMLSource = false;
  bool SMTPServerConnectRetry = true;
  bool SMTPServerMXRetry = true;
  bool LazyResetOfDivisionByZeroFix = false;
  bool DebugDeepLogging = false;
  bool SuppressExceptions = false;
  bool EnableBetaFunctions = false;
  bool ExplicitGroupSorting = false;
  bool DisableBackgroundSending = false;
  bool LockWindowPaint = true;
};

// Related fields can sit in different sections: VacationAcknowledgement is in AutoProcessing,
// while the three acknowledgements before it are in Settings.
struct TAutomatedMessages {
  bool SubAcknowledgement = false;
  bool UnsubAcknowledgement = false;
  bool ModifyAcknowledgement = false;
  bool VacationAcknowledgement = false;
  bool SendWelcomeMessageForUnassignedGroups = false;
  bool SendBirthdayGreetings = false;
  bool SendReminderForUnassignedGroups = false;
  int SendReminderFrequency = 12;
  bool UpdateReminderDateOnAnySend = false;
  bool LogAutomatedMessages = false;
  bool AckManualEntries = false;
  QString AckLanguage;
  QString AcknowledgementFailureEmail;
};

// The password is kept protected under "RemoteAdminCommandsPasswordX".
struct TRemoteAdminCommands {
  bool AllowRemoteAdminCommands = false;
  QString RemoteAdminCommandsCcAddress;
  // Holds the text ReadIniProtected returned, ready for use. It must stay out of the key table,
  // which would write it unprotected.
  QString RemoteAdminCommandsPassword;
  // ReadSettings doesn't touch this field, so reading again into a used record keeps its old
  // value.
  QString RemoteAdminCommandsSender;  // not stored
  QString RemoteAdminCommandsAdminGroup;
};

struct TLegacyOptions {
  bool UseApiForAmazonSending = false;
  // Left alone by ReadSettings as well, so it keeps what was set, or false in a new record.
  bool AmazonSendingShowApiOption = false;  // not stored; set by the profile loader
  QString AmazonSesApiURL;
  QString ProfileName;
};

// Section Database; only DBCacheSize is read by the main settings loader.
struct TDatabaseUsageSettings {
  int DBCacheSize = 0;  // used as 500 below 100, see GetDBCacheSize
  bool StrictChangeDetection = false;
  bool OptimisticRecordLocking = false;
  quint8 DBUsageProfile = 0;  // 1 all records into grids; 2, 3 never; 3 strict change detection
};

// The check interval and the pause are plain table fields; the times of day and IgnoreHours need
// their own code because times are stored as text.
struct TMailCheckSchedule {
  bool AutoChecking = false;
  int AutoCheckingFrequency = 60;
  // After a read this is true only if the file says so and both times below were present and
  // valid.
  bool IgnoreHours = false;
  // A fraction of a day: 0 is midnight and 0.9375 is 22:30. Only whole seconds survive storing.
  TDateTime IgnoreHoursFrom = 0;
  TDateTime IgnoreHoursTo = 0;
  // 0.125, which is 03:00. The 3.0 matters: 3 / 24 would be an integer division and give 0,
  // midnight. A missing or unreadable time in the file takes this value.
  TDateTime AutomatedDailyProcessingTime = 3.0 / 24;
  int SecondsToPauseAfterActivity = 30;
};

struct TDoubleOptInSettings {
  bool SubscribeDoubleOptIn = false;
  bool UnsubscribeDoubleOptIn = false;
  int RemindOldOptIns = 10;
  int DeleteOldOptIns = 90;
  bool DoubleOptInManualEntries = false;
};

// Holds the limits together with the running count, so the period start and the number sent
// outlast a run of the program. Writing an outdated copy of the record would put an old count
// back.
struct TSendingCountRestriction {
  bool CountRestrictionEnabled = false;  // written as IsCountRestrictionActive gives it
  int CountRestrictionMaxRecipients = 250;
  int CountRestrictionPerMinutes = 60;
  bool CountRestrictionStrictLimiting = false;
  // The one entry in the key tables marked as a date.
  TDateTime CountRestrictionPeriodStart = 0;
  int CountRestrictionSentCountForPeriod = 0;
};

// Seconds per recipient measured for each group of sending methods.
struct TAverageDeliveryTimes {
  // Each member has its key in kDeliveryTimeKeys in the .cpp file; a new member needs an entry
  // there to be read and written. 0 is also what a missing key gives, so it can't be told from a
  // stored zero.
  double SMS = 0;
  double SmtpServer = 0;
  double InternalServer = 0;
  double Amazon = 0;
  double General = 0;
};

// The last acknowledgement text looked up.
struct TAckStringCache {
  // One entry only: Text belongs to the Key and Language beside it, so the three are meaningful
  // only together.
  QString Key;
  QString Language;
  QString Text;
};

// The key table of a record type: the section and key of each field stored
// as it stands. It is the one place that says where a field lives; the main
// window's settings file follows it. Fields that a routine interprets are
// stored by ReadSettings / WriteSettings beside the table.
const std::vector<TSettingKey<TDatabaseSettings>>& SettingKeysOf(const TDatabaseSettings&);
// For this and the other overloads the argument only selects the type and its contents are not
// looked at, so a default-made record will do. The returned table lasts for the whole run and is
// shared by all callers.
const std::vector<TSettingKey<TDatabaseBackup>>& SettingKeysOf(const TDatabaseBackup&);
const std::vector<TSettingKey<TDeliverySettings>>& SettingKeysOf(const TDeliverySettings&);
// Lacks SendField, so code that walks this table alone doesn't see it.
const std::vector<TSettingKey<TGeneralSendingOptions>>& SettingKeysOf(const TGeneralSendingOptions&);
const std::vector<TSettingKey<TReportSettings>>& SettingKeysOf(const TReportSettings&);
const std::vector<TSettingKey<TMessageEditorSettings>>& SettingKeysOf(const TMessageEditorSettings&);
const std::vector<TSettingKey<TImageSettings>>& SettingKeysOf(const TImageSettings&);
const std::vector<TSettingKey<TClipArtSettings>>& SettingKeysOf(const TClipArtSettings&);
const std::vector<TSettingKey<TMessageTrackingSettings>>& SettingKeysOf(const TMessageTrackingSettings&);
const std::vector<TSettingKey<TPersonalizationSettings>>& SettingKeysOf(const TPersonalizationSettings&);
const std::vector<TSettingKey<TUserDefaults>>& SettingKeysOf(const TUserDefaults&);
// Lacks both UseExtendedMAPI fields.
const std::vector<TSettingKey<TOutlookSettings>>& SettingKeysOf(const TOutlookSettings&);
const std::vector<TSettingKey<TDebugSettings>>& SettingKeysOf(const TDebugSettings&);
const std::vector<TSettingKey<TAutomatedMessages>>& SettingKeysOf(const TAutomatedMessages&);
// Lacks the password and the sender.
const std::vector<TSettingKey<TRemoteAdminCommands>>& SettingKeysOf(const TRemoteAdminCommands&);
const std::vector<TSettingKey<TLegacyOptions>>& SettingKeysOf(const TLegacyOptions&);
const std::vector<TSettingKey<TDatabaseUsageSettings>>& SettingKeysOf(const TDatabaseUsageSettings&);
// Holds three plain fields only; the hours to ignore, their switch and the daily processing time
// are missing from it.
const std::vector<TSettingKey<TMailCheckSchedule>>& SettingKeysOf(const TMailCheckSchedule&);
const std::vector<TSettingKey<TDoubleOptInSettings>>& SettingKeysOf(const TDoubleOptInSettings&);
const std::vector<TSettingKey<TSendingCountRestriction>>& SettingKeysOf(const TSendingCountRestriction&);

// Reads / writes a record from / to "Settings.ini" by its key table; a
// missing or invalid value gives the field's default.
void ReadSettings(TCustomIniFile& Ini, TDatabaseSettings& S);
// Stores the four group numbers and the default group as their routines give them; S stays as it
// was.
void WriteSettings(TCustomIniFile& Ini, const TDatabaseSettings& S);
void ReadSettings(TCustomIniFile& Ini, TDatabaseBackup& S);
void WriteSettings(TCustomIniFile& Ini, const TDatabaseBackup& S);
void ReadSettings(TCustomIniFile& Ini, TDeliverySettings& S);
void WriteSettings(TCustomIniFile& Ini, const TDeliverySettings& S);
void ReadSettings(TCustomIniFile& Ini, TGeneralSendingOptions& S);
// Stores SendField by name, through SendFieldToName.
void WriteSettings(TCustomIniFile& Ini, const TGeneralSendingOptions& S);
void ReadSettings(TCustomIniFile& Ini, TReportSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TReportSettings& S);
void ReadSettings(TCustomIniFile& Ini, TMessageEditorSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TMessageEditorSettings& S);
void ReadSettings(TCustomIniFile& Ini, TImageSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TImageSettings& S);
void ReadSettings(TCustomIniFile& Ini, TClipArtSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TClipArtSettings& S);
void ReadSettings(TCustomIniFile& Ini, TMessageTrackingSettings& S);
// Stores the interpreted response method in place of the plain field.
void WriteSettings(TCustomIniFile& Ini, const TMessageTrackingSettings& S);
void ReadSettings(TCustomIniFile& Ini, TPersonalizationSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TPersonalizationSettings& S);
void ReadSettings(TCustomIniFile& Ini, TUserDefaults& S);
void WriteSettings(TCustomIniFile& Ini, const TUserDefaults& S);
// WriteSettings needs the mail software (EmailSoftware 1 resolves UseExtendedMAPI).
void ReadSettings(TCustomIniFile& Ini, TOutlookSettings& S);
// Pass the ForOutlook value that fits the mail software in use, as it takes part in deciding the
// UseExtendedMAPI value that is stored.
void WriteSettings(TCustomIniFile& Ini, TOutlookSettings& S, bool ForOutlook);
void ReadSettings(TCustomIniFile& Ini, TDebugSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TDebugSettings& S);
void ReadSettings(TCustomIniFile& Ini, TAutomatedMessages& S);
void WriteSettings(TCustomIniFile& Ini, const TAutomatedMessages& S);
// Fills every field except RemoteAdminCommandsSender, which the caller has to set.
void ReadSettings(TCustomIniFile& Ini, TRemoteAdminCommands& S);
void WriteSettings(TCustomIniFile& Ini, const TRemoteAdminCommands& S);
void ReadSettings(TCustomIniFile& Ini, TLegacyOptions& S);
void WriteSettings(TCustomIniFile& Ini, const TLegacyOptions& S);
void ReadSettings(TCustomIniFile& Ini, TDatabaseUsageSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TDatabaseUsageSettings& S);
// Accepts times in 24-hour or AM/PM form, with or without seconds, and also full date-times, of
// which only the time is kept.
void ReadSettings(TCustomIniFile& Ini, TMailCheckSchedule& S);
// Writes times as "HH:mm:ss", so a file edited by hand is brought to one form.
void WriteSettings(TCustomIniFile& Ini, const TMailCheckSchedule& S);
void ReadSettings(TCustomIniFile& Ini, TDoubleOptInSettings& S);
void WriteSettings(TCustomIniFile& Ini, const TDoubleOptInSettings& S);
void ReadSettings(TCustomIniFile& Ini, TSendingCountRestriction& S);
// Stores the enabled flag as the record's active state, so a restriction switched on but not
// active is off after the next read.
void WriteSettings(TCustomIniFile& Ini, const TSendingCountRestriction& S);
// The five times in Section (the main settings use "Sending"), default 0.
void ReadAverageDeliveryTimes(TAverageDeliveryTimes& R, TCustomIniFile& Ini, const QString& Section);
// Use the same Section as for reading; the key names are alike in every section, so only the
// section keeps one set of times from another.
void WriteAverageDeliveryTimes(const TAverageDeliveryTimes& R, TCustomIniFile& Ini, const QString& Section);
