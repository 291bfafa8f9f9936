#include "mainwindow/SettingsTable.h"

#include <QLocale>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "foundation/AsciiCase.h"
#include "foundation/BoolRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/IniRoutines.h"
#include "foundation/StringListRoutines.h"

namespace {

template <auto Record, auto Member>
auto* FieldAt(TSettingsRecords& S) {
  return &((S.*Record).*Member);
}

// A field of a record the foundation keeps a key table for takes its key and
// section from that table.
template <class R, class T>
TSettingEntry Placed(TSettingEntry E, T R::*Member) {
  if constexpr (requires(const R& Record) { SettingKeysOf(Record); }) {
    static const R record{};
    for (const TSettingKey<R>& k : SettingKeysOf(record))
      std::visit(
          [&](auto m) {
            if constexpr (std::is_same_v<decltype(m), T R::*>)
              if (m == Member) {
                E.Key = k.Key;
                E.Section = k.Section;
              }
          },
          k.Field);
  }
  return E;
}

// Moves every entry whose key table names another section to the end of that section.
std::vector<TSettingsSection> PlaceEntries(std::vector<TSettingsSection> Sections) {
  std::vector<TSettingEntry> moved;
  for (TSettingsSection& s : Sections)
    std::erase_if(s.Entries, [&](const TSettingEntry& e) {
      if (!e.Section || std::strcmp(e.Section, s.Name) == 0) return false;
      moved.push_back(e);
      return true;
    });
  for (const TSettingEntry& e : moved) {
    auto it = std::find_if(Sections.begin(), Sections.end(),
                           [&](const TSettingsSection& s) { return std::strcmp(s.Name, e.Section) == 0; });
    if (it == Sections.end()) it = Sections.insert(Sections.end(), TSettingsSection{e.Section, {}});
    it->Entries.push_back(e);
  }
  return Sections;
}

#define FIELD(Rec, Field) (&FieldAt<&TSettingsRecords::Rec, &decltype(TSettingsRecords::Rec)::Field>)
#define ENTRY(Kind, Rec, Field) \
  Placed(TSettingEntry{#Field, TSettingKind::Kind, FIELD(Rec, Field)}, &decltype(TSettingsRecords::Rec)::Field)
#define BOOLEAN(Rec, Field) ENTRY(Boolean, Rec, Field)
#define INTEGER(Rec, Field) ENTRY(Integer, Rec, Field)
#define TEXT(Rec, Field) ENTRY(Text, Rec, Field)
#define TRIMMED(Rec, Field) ENTRY(Trimmed, Rec, Field)
#define COLOUR(Rec, Field) ENTRY(Colour, Rec, Field)
#define DATETIME(Rec, Field) ENTRY(DateTime, Rec, Field)
#define TIMEOFDAY(Rec, Field) ENTRY(TimeOfDay, Rec, Field)
#define NUMBER(Rec, Field) ENTRY(Number, Rec, Field)
#define ADDRESS(Rec, Field) ENTRY(Address, Rec, Field)
// A field whose key is not its name.
#define KEYED(Kind, Key, Rec, Field) TSettingEntry{Key, TSettingKind::Kind, FIELD(Rec, Field)}
#define PROTECTED(Key, Rec, Field, Older) \
  TSettingEntry{Key, TSettingKind::Protected, FIELD(Rec, Field), TSettingAccess::ReadWrite, Older}

TSettingEntry Only(TSettingAccess Access, TSettingEntry E) {
  E.Access = Access;
  return E;
}
#define READ_ONLY(E) Only(TSettingAccess::ReadOnly, E)
#define WRITE_ONLY(E) Only(TSettingAccess::WriteOnly, E)

std::vector<TSettingsSection> MakeSections() {
  return {
      {"Defaults",
       {TEXT(Flags, SystemDateFormat), TEXT(Window, SearchEvaluator), INTEGER(Window, OtherSearchDateShift),
        INTEGER(Window, OtherSearchValue), TRIMMED(Window, CustomOtherFilter),
        TEXT(UserDefaults, DefaultAttachmentFolder), TEXT(UserDefaults, DefaultMessageFolder),
        TEXT(UserDefaults, DefaultImageFolder), BOOLEAN(UserDefaults, BlockedListCheckNotInDB),
        INTEGER(UserDefaults, DefaultHtmlZoom), INTEGER(UserDefaults, SendingRecipientView),
        INTEGER(UserDefaults, GroupSearchPanelHeight), INTEGER(UserDefaults, GroupSearchPanelWidth),
        BOOLEAN(Window, GroupSearchPanelOnLeft), BOOLEAN(Window, MemberPropertiesPanelVisible),
        BOOLEAN(Window, SendTaskPropertiesPanelVisible), BOOLEAN(Window, GroupPropertiesPanelVisible),
        BOOLEAN(Window, AlphabetToolbarVisible), INTEGER(Window, ModePanelWidth),
        INTEGER(Window, PropertiesPanelWidth), INTEGER(UserDefaults, DefaultAddHistoryType),
        INTEGER(Window, MapZoomLevel), TEXT(Window, MapAddressURL), INTEGER(Database, DefaultAdminRemoveAction),
        BOOLEAN(UserDefaults, FindDlgAllowPartialMatches), INTEGER(UserDefaults, FindDlgDefaultField),
        TEXT(UserDefaults, FindDlgGroupSearchText), INTEGER(UserDefaults, SendLogDlgHeight),
        BOOLEAN(Window, AutoResizeColumnsToFit), BOOLEAN(Window, ShowGroupPanel),
        BOOLEAN(Editor, UseLiveSpellChecking), BOOLEAN(Editor, UseLiveAutoCorrect),
        COLOUR(Flags, DefaultTextureColor), TRIMMED(UserDefaults, DefaultDelimiter),
        BOOLEAN(UserDefaults, ImportingDefaultToUpdate), TEXT(UserDefaults, DefaultAddressRetrievalFields),
        TEXT(UserDefaults, LastUsedImportTable), INTEGER(UserDefaults, DefaultActionInProcessAddresses),
        BOOLEAN(Window, ShowCheckedColumn), INTEGER(UserDefaults, DefaultFontSize),
        TEXT(UserDefaults, DefaultFontName), ADDRESS(Flags, TestMessageRecipient), ADDRESS(Flags, TestSmsRecipient),
        BOOLEAN(Display, AlwaysStartInHome), BOOLEAN(Display, IncludeTime), TRIMMED(Window, EnabledQuickButtons)}},
      {"Settings",
       {TEXT(Flags, CurrentMode), INTEGER(Window, OtherSearchIndex), TRIMMED(Commands, AddAddress),
        TRIMMED(Flags, HelpFAQAddress), TRIMMED(Flags, HelpSupportAddress), TRIMMED(Flags, HelpForumAddress),
        TRIMMED(Commands, RemoveAddress), INTEGER(Database, WrongGroupWhenSubscribe),
        INTEGER(Database, NoGroupWhenSubscribe), INTEGER(Database, WrongGroupWhenUnsubscribe),
        INTEGER(Database, NoGroupWhenUnsubscribe), INTEGER(Window, UIStyle2), BOOLEAN(Window, DisableAllButtonGlyphs),
        BOOLEAN(Automated, SubAcknowledgement), BOOLEAN(Automated, UnsubAcknowledgement),
        BOOLEAN(Automated, ModifyAcknowledgement), BOOLEAN(Automated, AckManualEntries),
        TEXT(Automated, AcknowledgementFailureEmail), TEXT(Automated, AckLanguage),
        BOOLEAN(OptIn, SubscribeDoubleOptIn), BOOLEAN(OptIn, UnsubscribeDoubleOptIn), INTEGER(OptIn, RemindOldOptIns),
        INTEGER(OptIn, DeleteOldOptIns), BOOLEAN(OptIn, DoubleOptInManualEntries),
        BOOLEAN(Database, OnlyInsertEmailEntries), BOOLEAN(WebForms, ProcessWebForms),
        BOOLEAN(Database, ConfirmAllSubscribes), BOOLEAN(Window, CloseToTray),
        INTEGER(Flags, CurrentSearchFilterValue), BOOLEAN(Flags, AddressesHaveBeenValidated),
        BOOLEAN(Debug, AlwaysResolveAddresses), BOOLEAN(Bounce, FailedMail), BOOLEAN(Bounce, RemoveOutofOffice),
        INTEGER(Flags, EmailSoftware), INTEGER(Bounce, BounceDays), INTEGER(Bounce, HardBounceRatio),
        INTEGER(Bounce, ResetBounceMonths), INTEGER(Bounce, BounceMax), ADDRESS(Flags, DefaultToAddress),
        BOOLEAN(Database, MultipleCategorySupport), BOOLEAN(Tracking, ReadReceipt),
        BOOLEAN(Tracking, AutomaticallyProcessReadReceipts), BOOLEAN(Blocking, BlockUndeliverables),
        INTEGER(Blocking, UnsubscriberBlocking), BOOLEAN(Database, ConfirmSingleUserDeletion),
        INTEGER(Delivery, MessageRecipientCount), INTEGER(Outlook, RetrieveExchangeAddresses),
        TEXT(Outlook, OutlookExportFolder), BOOLEAN(Window, AutomaticSearching),
        BOOLEAN(Flags, AlwaysShowProcessingFailures), BOOLEAN(Editor, MessageFormatHTML),
        TRIMMED(Database, DefaultGroup), BOOLEAN(Window, CascadeGroupSelection), BOOLEAN(Commands, AllowGroupInfo),
        BOOLEAN(Commands, AllowSubInfo), BOOLEAN(Window, ShowAdvancedMenuItems),
        BOOLEAN(Editor, ShowPreviewBeforeSending),
        TEXT(Editor, StationeryFolder), TEXT(Editor, StationeryFile), BOOLEAN(Flags, ProcessOnlyPrimaryAddress),
        TRIMMED(Flags, IgnoreDomains)}},
      {"Servers",
       {INTEGER(GeneralSending, SendField), TRIMMED(Legacy, ProfileName),
        PROTECTED("ProfilePasswordX", Flags, ProfilePassword, nullptr), BOOLEAN(Delivery, PersistentMultiSMTPSend),
        INTEGER(Delivery, SSLMethodForSMS), TEXT(Delivery, SSLCipherList),
        BOOLEAN(Flags, UseMXLookUpForDomainValidation), BOOLEAN(Debug, AlwaysUseMultiThreadSMTPEngine),
        BOOLEAN(Debug, SMTPServerConnectRetry), BOOLEAN(Debug, SMTPServerMXRetry),
        TRIMMED(Debug, OverrideContentTransferEncoding), TRIMMED(UserDefaults, OverrideCharSet),
        TRIMMED(Delivery, SMTPXMailerApp), BOOLEAN(Outlook, UseExtendedMAPI),
        BOOLEAN(Flags, SmtpServerBoundByISPLimits), TEXT(Legacy, AmazonSesApiURL),
        BOOLEAN(GeneralSending, UseAdminAddressForRetrievalTaskForwarding), TEXT(Flags, ServerNoSendDomains),
        TEXT(Flags, ServerNoValidateDomains)}},
      {"AutoProcessing",
       {BOOLEAN(Automated, VacationAcknowledgement), BOOLEAN(Automated, SendBirthdayGreetings),
        INTEGER(Tracking, AutoSetResponseMethod), TEXT(Tracking, ResponseGroups),
        INTEGER(Blocking, AcknowledgementsForBlockedAddresses), BOOLEAN(Flags, AutoRespondersSendOptIn),
        BOOLEAN(Flags, AutoRespondersSendAcknowledgement), INTEGER(Flags, LastDailyTaskProcessing),
        INTEGER(Flags, LastBirthdayDeliveryDate), BOOLEAN(Flags, RetrievalTasksSendOptIn),
        BOOLEAN(Flags, RetrievalTasksSendAcknowledgement), INTEGER(MailCheck, SecondsToPauseAfterActivity)}},
      {"MessageChecking",
       {BOOLEAN(Automated, SendWelcomeMessageForUnassignedGroups), BOOLEAN(Automated, SendReminderForUnassignedGroups),
        INTEGER(Automated, SendReminderFrequency), BOOLEAN(Automated, UpdateReminderDateOnAnySend),
        BOOLEAN(WebForms, WebFormSubjectsPartialMatching), TEXT(WebForms, WebFormProcessingSchema),
        BOOLEAN(Commands, DoNotSupportSenderAddress), INTEGER(Debug, SenderEmailRetrievalMethod),
        BOOLEAN(Bounce, ProcessUnknownUndeliverableMessages), BOOLEAN(Commands, OnlySearchSubjectForCommands),
        BOOLEAN(Database, SaveSubscribeMessages), BOOLEAN(GeneralSending, UseSenderAddressForForwarding),
        BOOLEAN(MailCheck, AutoChecking), INTEGER(MailCheck, AutoCheckingFrequency), BOOLEAN(MailCheck, IgnoreHours),
        TIMEOFDAY(MailCheck, IgnoreHoursFrom), TIMEOFDAY(MailCheck, IgnoreHoursTo),
        TIMEOFDAY(MailCheck, AutomatedDailyProcessingTime), BOOLEAN(AutoOptimize, AutomatedDBOptimizeEnabled),
        DATETIME(AutoOptimize, AutomatedDBOptimizeLastOptimizeDate),
        INTEGER(AutoOptimize, AutomatedDBOptimizeFrequency)}},
      {"Sending",
       {BOOLEAN(Automated, LogAutomatedMessages), INTEGER(Delivery, MaxSendAttempts), BOOLEAN(Flags, EnableSMSSending),
        INTEGER(Delivery, MinutesDelayBetweenAutomatedResendAttempts), ADDRESS(Flags, UndeliverableMessagesAddress),
        ADDRESS(Flags, OverrideReplyToAddress), INTEGER(Flags, MachineSendingRights),
        INTEGER(Flags, PhoneDialingPort), BOOLEAN(Flags, PhoneDialingAddHistory),
        TRIMMED(Flags, PhoneDialingDevice1), TRIMMED(Flags, PhoneDialingDevice2),
        TRIMMED(Flags, PhoneDialingDevice3), TRIMMED(Flags, PhoneDialingDevice4),
        BOOLEAN(Delivery, NeverShowSendingErrors), BOOLEAN(Delivery, AddUserIDToHeader),
        TRIMMED(Delivery, CustomHeaderField), TRIMMED(Delivery, CustomHeaderValue),
        BOOLEAN(Delivery, UseOutlookTextureBackgrounds), INTEGER(Delivery, AutoIndividualizeMaxRecipientCount),
        INTEGER(Delivery, CheckStopConditionsFrequency), BOOLEAN(Delivery, EnableTestSender),
        INTEGER(Delivery, TestMessagesPerSec), INTEGER(Delivery, SendEmailsOrder), INTEGER(Delivery, SendSMSOrder),
        INTEGER(Delivery, PrintLabelsOrder), INTEGER(Delivery, PreventSleepMinutes),
        BOOLEAN(Legacy, UseApiForAmazonSending), BOOLEAN(Legacy, AmazonSendingShowApiOption),
        BOOLEAN(Editor, RightToLeftMode), BOOLEAN(Database, ClearNewUserWhenSending),
        BOOLEAN(Exclusions, ExcludeUnsubscribedAddresses), INTEGER(Exclusions, ExcludeAddressesSentInLastDays),
        BOOLEAN(Exclusions, ExcludeUndeliverableWithUnsubscribers), BOOLEAN(Exclusions, ExcludeMembersWithoutPostal),
        BOOLEAN(Outlook, OutlookDeleteMessageAfterSend), BOOLEAN(Outlook, SendExtendedMapiMsgsFromOutbox),
        BOOLEAN(Outlook, DelaySendingWhenOutboxFull), BOOLEAN(Outlook, TriggerSendReceiveAfterOLE),
        BOOLEAN(Outlook, OutlookPermanentlyDeleteItems), BOOLEAN(Outlook, OutlookMarkReadBeforeDelete),
        TSettingEntry{"AverageDeliveryTimePerRecipient", TSettingKind::Number, FIELD(DeliveryTimes, General)},
        TSettingEntry{"AverageSMSDeliveryTimePerRecipient", TSettingKind::Number, FIELD(DeliveryTimes, SMS)},
        TSettingEntry{"AverageSmtpDeliveryTimePerRecipient", TSettingKind::Number, FIELD(DeliveryTimes, SmtpServer)},
        TSettingEntry{"AverageServerDeliveryTimePerRecipient", TSettingKind::Number,
                      FIELD(DeliveryTimes, InternalServer)},
        TSettingEntry{"AverageAmazonDeliveryTimePerRecipient", TSettingKind::Number, FIELD(DeliveryTimes, Amazon)},
        INTEGER(Delivery, DisplaySendingSummary), TEXT(Delivery, EmailSendingSummary),
        INTEGER(Delivery, EmailSendingSummaryAttachments), TEXT(Delivery, AutoSendFromFolder),
        BOOLEAN(GeneralSending, DisableSendingLogs), BOOLEAN(GeneralSending, ReminderLogging),
        INTEGER(GeneralSending, AmazonSmtpMaxRecipPerMessage), TEXT(GeneralSending, AmazonHeaderMessageTags),
        TEXT(GeneralSending, AmazonHeaderConfigurationSet), BOOLEAN(Editor, CheckSpellingBeforeSending),
        BOOLEAN(Editor, OneClickSending), BOOLEAN(Editor, WebSafeFontsOnly), BOOLEAN(Editor, AlwaysSpecifyCharSet),
        INTEGER(HorizontalLine, InsertLineSize),
        INTEGER(HorizontalLine, InsertLineWidth), COLOUR(HorizontalLine, InsertLineColor),
        INTEGER(HorizontalLine, InsertLineStyle), TEXT(Flags, LastUsedLogFile),
        TEXT(GeneralSending, AdminSendingConfirmationMessage), TEXT(GeneralSending, NeverSendDomains_Automated),
        TEXT(GeneralSending, NeverSendDomains_List), TEXT(Personalization, PersonalizationCustomDateFormat),
        TEXT(Personalization, PersonalizationCustomDateCurrentYearText),
        INTEGER(Personalization, PersonalizationPostalAddressRecipient),
        TEXT(Personalization, PersonalizationSkipCountry), BOOLEAN(Delivery, SendTasksFIFO)}},
      {"Remote_Admin_Commands",
       {TEXT(RemoteAdmin, RemoteAdminCommandsCcAddress),
        PROTECTED("RemoteAdminCommandsPasswordX", RemoteAdmin, RemoteAdminCommandsPassword,
                  "RemoteAdminCommandsPassword"),
        BOOLEAN(RemoteAdmin, AllowRemoteAdminCommands), TEXT(RemoteAdmin, RemoteAdminCommandsAdminGroup)}},
      {"Database",
       {BOOLEAN(Database, AllowDuplicateEmailAddresses), BOOLEAN(Database, SendToDuplicateEmailAddresses),
        KEYED(Text, "GroupSelectionCacheName", GroupCache, Name),
        KEYED(Integer, "GroupSelectionCacheIndex", GroupCache, GroupID),
        KEYED(Text, "GroupSelectionCacheDatabase", GroupCache, DatabaseFolder), TEXT(Flags, DatabaseStateChecksum),
        BOOLEAN(Commands, AllowGroupsContainingSpaces), BOOLEAN(Flags, AddFailedUnsubscribesToRemovedList),
        BOOLEAN(Flags, AlwaysReadPersonalizationFieldsFromDB), WRITE_ONLY(BOOLEAN(Engine, StrictChangeDetection)),
        WRITE_ONLY(BOOLEAN(Engine, OptimisticRecordLocking)), WRITE_ONLY(INTEGER(Engine, DBUsageProfile)),
        WRITE_ONLY(BOOLEAN(Flags, CompressDBIndexes)), BOOLEAN(Database, AllowSubGroups),
        BOOLEAN(Blocking, BlockAdminDeletionsFromResubscribing), BOOLEAN(Blocking, BlockInvalidTlds),
        TEXT(Blocking, AutoImportBlockingFilename), BOOLEAN(Display, BeepOnCompletingSlowOperation),
        INTEGER(Engine, DBCacheSize), BOOLEAN(Database, DisableHistory),
        INTEGER(Database, MaxRecipsToAutoCalcSendTaskCounts), BOOLEAN(Database, DisableStatistics),
        BOOLEAN(Database, ArchiveHistoryAsCSV), BOOLEAN(Flags, CheckAddressesValid),
        BOOLEAN(Flags, UpdateFieldsOfOldEntry), BOOLEAN(Flags, AddImportedEntriesToStatistics),
        BOOLEAN(Flags, GrayGroupsForLargeSelections), BOOLEAN(Database, GuessFirstLastName),
        BOOLEAN(Database, FixNameCasing), BOOLEAN(Database, GuessCountry),
        TEXT(Database, DontGuessCountryForDomains), BOOLEAN(Database, FixCommonEmailErrors),
        INTEGER(Database, WhenArchiveKeepRecipientsMaxCount), TEXT(Database, AutoImportFromFolder),
        BOOLEAN(Database, ResetLastReminderOnResubscribe), BOOLEAN(Database, AddGroupChangesToRemovedList),
        BOOLEAN(Database, HistoryAccess), BOOLEAN(Flags, CanJoinLockedGroupWhenManuallyInserting),
        INTEGER(Flags, MaximumVacationDays), INTEGER(Display, StarStatus1Star), INTEGER(Display, StarStatus2Star),
        INTEGER(Display, StarStatus3Star), INTEGER(Display, StarStatusCriteria), INTEGER(Display, GrayStatus)}},
      {"Member_Sending",
       {TEXT(MemberSending, ForwardedMessageSenderEmailOption), TEXT(MemberSending, ForwardedMessageSenderNameOption),
        BOOLEAN(MemberSending, AllowMemberSending), TEXT(MemberSending, MemberSendingDefaultGroup),
        INTEGER(MemberSending, MemberMessageDetermination), INTEGER(MemberSending, ForwardingGroup),
        INTEGER(MemberSending, MemberSendingModeration), BOOLEAN(MemberSending, DefaultNoMemberSending),
        BOOLEAN(MemberSending, AlsoSendToSubGroups), INTEGER(MemberSending, ForwardingRights),
        BOOLEAN(MemberSending, ForwardInPlainText), BOOLEAN(MemberSending, ForwardAttachments),
        BOOLEAN(MemberSending, AddMemberMessagesToMembersHistory), BOOLEAN(MemberSending, SendWarningMessage),
        INTEGER(MemberSending, ForwardGroupInSubject), TRIMMED(MemberSending, ForwardingAddresses),
        TRIMMED(MemberSending, PermittedMemberSendingGroup), BOOLEAN(MemberSending, AddMembersMessageHeader),
        BOOLEAN(MemberSending, AddMembersMessageFooter)}},
      {"Toolbox",
       {BOOLEAN(Debug, NavigateOutlookByEntryID), BOOLEAN(Debug, SuppressExceptions), INTEGER(Debug, ChokeDownload),
        BOOLEAN(Debug, StripPRETags), BOOLEAN(Debug, LockWindowPaint), BOOLEAN(Debug, AddDoctypeToHTMLSource),
        BOOLEAN(Debug, SkipUnreadableOutlookMessages), BOOLEAN(Debug, AlwaysCheckOutlookAutomationClass),
        BOOLEAN(Debug, StripWordLineBreaks), BOOLEAN(Debug, CheckForInternetConnection),
        BOOLEAN(Debug, LazyResetOfDivisionByZeroFix), BOOLEAN(Debug, ForceShowOfForms),
        BOOLEAN(Debug, DebugDeepLogging), BOOLEAN(Debug, UseOlderExcelExport), BOOLEAN(Debug, EnableBetaFunctions),
        BOOLEAN(Debug, ExplicitGroupSorting), BOOLEAN(Debug, DisableBackgroundSending),
        BOOLEAN(GeneralSending, AllowVantrelAddresses), INTEGER(GeneralSending, DisableSendProgress),
        BOOLEAN(Flags, DebugLogging),
        WRITE_ONLY((TSettingEntry{"Version", TSettingKind::Text, FIELD(Flags, ProductVersion)})),
        BOOLEAN(Flags, ConfirmAllAutomatedActions), BOOLEAN(Editor, HtmlSourceCodePreservation),
        READ_ONLY(INTEGER(Flags, SiteVisitCheckFrequency))}},
      {"Charts",
       {COLOUR(Charts, MainChartBarColor1), COLOUR(Charts, MainChartBarColor2), INTEGER(Charts, MainChartMinYValue),
        BOOLEAN(Charts, MainChartUniqueOnly), COLOUR(Charts, SendingChartBarColor1),
        COLOUR(Charts, SendingChartBarColor2), INTEGER(Charts, SendingChartMinYValue),
        BOOLEAN(Charts, SendingChartIncludeAutomatedMessages), INTEGER(Charts, MainChartWeekCount),
        INTEGER(Charts, MainChartTimeScale), INTEGER(Charts, MainChartRecentActivityDays),
        BOOLEAN(Charts, HomePageShowActivityGraph), BOOLEAN(Charts, HomePageShowSendingGraph),
        BOOLEAN(Charts, HomePageShowGroupsGraph), INTEGER(Charts, HomePageSpacing),
        INTEGER(Charts, HomePageLeftPanelWidth), INTEGER(Charts, HomePageTopPanelHeight),
        INTEGER(Charts, HomePageGroupsMaxGroups), BOOLEAN(Charts, HomePageGroupsShowLegend),
        BOOLEAN(Display, ShowSendProgressAsPie), BOOLEAN(StatsCharts, StatsChartsShowBorder),
        INTEGER(StatsCharts, StatsChartsShadowOffset), INTEGER(StatsCharts, StatsChartsGroupGraphHeight),
        INTEGER(StatsCharts, StatsChartsGroupPanelWidth), INTEGER(StatsCharts, StatsChartsActivityGridHeight),
        INTEGER(StatsCharts, StatsChartsSendingGridHeight), INTEGER(StatsCharts, StatsChartsTimeScale),
        INTEGER(StatsCharts, StatsChartsStyle), INTEGER(StatsCharts, StatsChartsPieStyle),
        BOOLEAN(StatsCharts, StatsChartsVerticalLabels), BOOLEAN(StatsCharts, StatsChartsShowBounces),
        BOOLEAN(StatsCharts, StatsChartsShowAdminDeletes), BOOLEAN(StatsCharts, StatsChartsShowSendBounces),
        BOOLEAN(StatsCharts, StatsChartsShowSendResponses), BOOLEAN(StatsCharts, StatsChartsStackColumns),
        BOOLEAN(StatsCharts, StatsChartsShowLegends), INTEGER(StatsCharts, StatsChartsGroupColumns)}},
      {"BackUp",
       {INTEGER(BackUp, AutomaticBackUp), TEXT(BackUp, BackUpFolder), TEXT(BackUp, BackUpEmail),
        BOOLEAN(BackUp, BackUpToEmail), BOOLEAN(BackUp, BackUpToFile)}},
      {"Images",
       {TRIMMED(Images, TemporaryImagesFolder), BOOLEAN(Images, ConvertUnsupportedImages),
        BOOLEAN(Images, CopyAllImages), BOOLEAN(Images, ResizeLargeImages), TEXT(Images, ImageFormatsOfHTML),
        INTEGER(Images, JPEGQuality), TRIMMED(ClipArt, DefaultClipArtFilename), INTEGER(ClipArt, ClipArtDlgWidth),
        INTEGER(ClipArt, ClipArtDlgHeight), BOOLEAN(ClipArt, ClipArtDlgShowAll), TRIMMED(ClipArt, ClipArtFolder)}},
      {"Reports",
       {INTEGER(Reports, Sending_RecipientsCount), INTEGER(Reports, Sending_RespondentsCount),
        INTEGER(Reports, Sending_UnsubscribersCount), INTEGER(Reports, Sending_UndeliverablesCount),
        BOOLEAN(Reports, ReportFormatIsA4), INTEGER(Reports, Resolution_DPI), BOOLEAN(Reports, ScaleResolution),
        TRIMMED(Reports, ReportAuthor), BOOLEAN(Reports, Groups_GroupList), BOOLEAN(Reports, Groups_MembershipGraph),
        BOOLEAN(Reports, Groups_ActivityDetail), BOOLEAN(Reports, Groups_ActivityGraph),
        BOOLEAN(Reports, Groups_SendingDetail), BOOLEAN(Reports, Groups_SendingGraph),
        INTEGER(Reports, Groups_HistoryCount), BOOLEAN(Reports, Member_Photo), BOOLEAN(Reports, Member_Graph),
        BOOLEAN(Reports, Member_Information), BOOLEAN(Reports, Member_CustomFields), BOOLEAN(Reports, Member_Map),
        INTEGER(Reports, Member_HistoryCount)}},
      {"Warnings",
       {BOOLEAN(Flags, ShownRetrievalTasksWarning), BOOLEAN(Flags, ShownAutoResponderWarning),
        BOOLEAN(Flags, ShownDelayedMessagesWarning), BOOLEAN(GeneralSending, DontShowToAddressWarning),
        BOOLEAN(GeneralSending, DontWarnWhenSwitchingToPersonalized)}},
      {"Outlook_Synchronization",
       {BOOLEAN(OutlookSync, AutomatedOutlookSyncEnabled), BOOLEAN(OutlookSync, AutomatedOutlookSyncAllowDeletion),
        DATETIME(OutlookSync, LastSyncDate)}},
      {"SendingRestrictions",
       {INTEGER(Delivery, StaggerDelay), DATETIME(CountRestriction, CountRestrictionPeriodStart),
        INTEGER(CountRestriction, CountRestrictionSentCountForPeriod),
        BOOLEAN(CountRestriction, CountRestrictionEnabled), INTEGER(CountRestriction, CountRestrictionMaxRecipients),
        INTEGER(CountRestriction, CountRestrictionPerMinutes), BOOLEAN(CountRestriction, CountRestrictionStrictLimiting),
        BOOLEAN(TimeRestriction, TimeRestrictionEnabled), TIMEOFDAY(TimeRestriction, TimeRestrictionStartTime),
        TIMEOFDAY(TimeRestriction, TimeRestrictionEndTime), TEXT(TimeRestriction, TimeRestrictionDays),
        BOOLEAN(TimeRestriction, TimeRestrictionAllowAutomated), DATETIME(Amazon, AmazonPeriodStart),
        INTEGER(Amazon, AmazonPeriodSentCount), INTEGER(Amazon, AmazonMaxRecipPerSecond),
        INTEGER(Amazon, AmazonMaxRecipientsPerDay)}},
  };
}

#undef READ_ONLY
#undef WRITE_ONLY
#undef PROTECTED
#undef ADDRESS
#undef NUMBER
#undef TIMEOFDAY
#undef DATETIME
#undef COLOUR
#undef TRIMMED
#undef TEXT
#undef INTEGER
#undef BOOLEAN
#undef ENTRY
#undef FIELD

QString KeyPath(const QString& Section, const QString& Key) { return Section + u'/' + Key; }

// The stored text of a key; false when the key is missing.
bool StoredText(TCustomIniFile& Ini, const QString& Section, const QString& Key, QString& Text) {
  if (!Ini.ValueExists(Section, Key)) return false;
  Text = Ini.ReadString(Section, Key, QString());
  return true;
}

bool ParseBoolean(const QString& Text, bool& Value) {
  const bool a = StrToBoolean(Text, false);
  if (a != StrToBoolean(Text, true)) return false;
  Value = a;
  return true;
}

bool ParseColour(const QString& Text, int& Value) {
  const TColor a = StringToColorDef(Text, 0);
  if (a != StringToColorDef(Text, 1)) return false;
  Value = a;
  return true;
}

bool ParseNumber(const QString& Text, double& Value) {
  bool ok = false;
  double v = QLocale::c().toDouble(Text.trimmed(), &ok);
  if (!ok) v = QLocale().toDouble(Text.trimmed(), &ok);
  if (ok) Value = v;
  return ok;
}

bool ParseFixedDate(const QString& Text, double& Value) {
  constexpr double kNone = -1e300;
  const double v = IsoTextToDateTimeDef(Text, kNone);
  if (v == kNone) return false;
  Value = v;
  return true;
}

bool ParseLocaleDate(const QString& Text, double& Value) {
  constexpr double kNone = -1e300;
  const double v = StrToDateTimeDefault(Text, kNone);
  if (v == kNone) return false;
  Value = v;
  return true;
}

// Reads one entry of Section into S; see ReadSettingsSections.
void ReadEntry(TCustomIniFile& Ini, TSettingsRecords& S, TSettingsRecords& Defaults, const QString& Section,
               const TSettingEntry& E, bool LocaleDatesTrusted, TSettingsReadResult& Result) {
  const QString key = QString::fromLatin1(E.Key);
  QString text;
  const bool stored = StoredText(Ini, Section, key, text);
  bool read = false;
    std::visit(
      [&](auto field) {
        auto& value = *field(S);
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          read = stored && ParseBoolean(text, value);
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, quint8> || std::is_same_v<T, quint16>) {
          if (E.Kind == TSettingKind::Colour) {
            int v = 0;
            read = stored && ParseColour(text, v);
            if (read) value = T(v);
          } else {
            bool ok = false;
            const int v = text.toInt(&ok);
            read = stored && ok;
            if (read) value = T(v);
          }
        } else if constexpr (std::is_same_v<T, QString>) {
          if (E.Kind == TSettingKind::Protected) {
            value = ReadIniProtected(Ini, Section, key, E.OlderKey ? QString::fromLatin1(E.OlderKey) : QString());
            read = true;
          } else if (stored) {
            value = text;
            read = true;
          }
        } else if constexpr (std::is_same_v<T, double>) {
          if (E.Kind == TSettingKind::DateTime) {
            read = stored && ParseFixedDate(text, value);
            if (!read && stored && !text.trimmed().isEmpty()) {
              if (LocaleDatesTrusted)
                read = ParseLocaleDate(text, value);
              else
                Result.DiscardedDates.insert(KeyPath(Section, key));
            }
          } else if (E.Kind == TSettingKind::TimeOfDay) {
            read = stored && ReadTimeOfDayText(text, value);
          } else {
            read = stored && ParseNumber(text, value);
          }
        } else if constexpr (std::is_same_v<T, TSmtpAddress>) {
          if (stored) SetSmtpAddressText(value, text);
          read = stored;
        }
        if (!read) value = *field(Defaults);
      },
      E.Field);
  if (!read) Result.Defaulted.insert(KeyPath(Section, key));
}

void WriteEntry(TCustomIniFile& Ini, TSettingsRecords& S, const QString& Section, const TSettingEntry& E) {
  const QString key = QString::fromLatin1(E.Key);
  std::visit(
      [&](auto field) {
        const auto& value = *field(S);
        using T = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          WriteIniBool(Ini, Section, key, value);
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, quint8> || std::is_same_v<T, quint16>) {
          if (E.Kind == TSettingKind::Colour)
            WriteIniColor(Ini, Section, key, TColor(value));
          else
            WriteIniInteger(Ini, Section, key, int(value));
        } else if constexpr (std::is_same_v<T, QString>) {
          if (E.Kind == TSettingKind::Protected)
            WriteIniProtected(Ini, Section, key, value, E.OlderKey ? QString::fromLatin1(E.OlderKey) : QString());
          else if (E.Kind == TSettingKind::Trimmed)
            WriteIniTrimmed(Ini, Section, key, value);
          else
            Ini.WriteString(Section, key, value);
        } else if constexpr (std::is_same_v<T, double>) {
          if (E.Kind == TSettingKind::DateTime)
            Ini.WriteString(Section, key, DateTimeToIsoText(value));
          else if (E.Kind == TSettingKind::TimeOfDay)
            Ini.WriteString(Section, key, TimeOfDateTime(value).toString(QStringLiteral("HH:mm:ss")));
          else
            Ini.WriteString(Section, key, QString::number(value, 'g', 17));
        } else if constexpr (std::is_same_v<T, TSmtpAddress>) {
          Ini.WriteString(Section, key, GetSmtpAddressText(value));
        }
      },
      E.Field);
}

}  // namespace

const std::vector<TSettingsSection>& SettingsSections() {
  static const std::vector<TSettingsSection> sections = PlaceEntries(MakeSections());
  return sections;
}

bool TSettingsReadResult::TookDefault(const QString& Section, const QString& Key) const {
  return Defaulted.contains(KeyPath(Section, Key));
}

bool TSettingsReadResult::DateDiscarded(const QString& Section, const QString& Key) const {
  return DiscardedDates.contains(KeyPath(Section, Key));
}

void ReadSettingsSections(TCustomIniFile& Ini, TSettingsRecords& S, bool LocaleDatesTrusted,
                          TSettingsReadResult& Result) {
  TSettingsRecords defaults;
  for (const TSettingsSection& section : SettingsSections())
    for (const TSettingEntry& e : section.Entries)
      if (e.Access != TSettingAccess::WriteOnly)
        ReadEntry(Ini, S, defaults, QString::fromLatin1(section.Name), e, LocaleDatesTrusted, Result);
}

void ReadSettingsKeys(TCustomIniFile& Ini, TSettingsRecords& S, const QString& Section, const QStringList& Keys) {
  TSettingsRecords defaults;
  TSettingsReadResult ignored;
  for (const TSettingsSection& section : SettingsSections())
    if (SameText(QString::fromLatin1(section.Name), Section))
      for (const TSettingEntry& e : section.Entries)
        if (IndexOfText(Keys, QString::fromLatin1(e.Key)) >= 0)
          ReadEntry(Ini, S, defaults, Section, e, true, ignored);
}

void WriteSettingsSections(TCustomIniFile& Ini, TSettingsRecords& S) {
  for (const TSettingsSection& section : SettingsSections())
    for (const TSettingEntry& e : section.Entries)
      if (e.Access != TSettingAccess::ReadOnly) WriteEntry(Ini, S, QString::fromLatin1(section.Name), e);
}

bool ReadTimeOfDayText(const QString& Text, TDateTime& Value) {
  const QString t = Text.trimmed();
  if (t.isEmpty()) return false;
  const QLocale loc;
  QTime time;
  for (const QString& format : {QStringLiteral("HH:mm:ss"), QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
    time = QTime::fromString(t, format);
    if (time.isValid()) break;
  }
  if (!time.isValid()) time = loc.toTime(t, QLocale::LongFormat);
  if (!time.isValid()) time = loc.toTime(t, QLocale::ShortFormat);
  if (!time.isValid()) return false;
  Value = time.msecsSinceStartOfDay() / 86400000.0;
  return true;
}
