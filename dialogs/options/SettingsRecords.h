#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ColorRoutines.h"
#include "foundation/DateRoutines.h"
#include "foundation/ListOptions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/SmtpAddress.h"
#include "tasks/forward/MemberSendingOptions.h"
#include "memberdb/GroupLookup.h"

// The program-wide settings that "Settings.ini" and the settings-folder lists
// hold, gathered in one place: the foundation's records and option objects
// and the plain records of the main window below. Each field's in-class value
// is its first-start default.

// Sending only within a daily window.
struct TTimeRestrictionSettings {
  bool TimeRestrictionEnabled = false;
  TDateTime TimeRestrictionStartTime = 6.0 / 24;
  TDateTime TimeRestrictionEndTime = 18.0 / 24;
  QString TimeRestrictionDays = QStringLiteral("1111111");  // Monday to Sunday, "1" allowed
  bool TimeRestrictionAllowAutomated = false;
};

// Amazon SES quota and its running 24-hour period.
struct TAmazonLimitsSettings {
  TDateTime AmazonPeriodStart = 0;
  int AmazonPeriodSentCount = 0;
  int AmazonMaxRecipPerSecond = 1;
  int AmazonMaxRecipientsPerDay = 1000;
};

// Home-page charts.
struct TChartSettings {
  TColor MainChartBarColor1 = 0x00FF4848;
  TColor MainChartBarColor2 = 0x00A00000;
  int MainChartMinYValue = 0;
  bool MainChartUniqueOnly = true;
  TColor SendingChartBarColor1 = 0x004F9D00;
  TColor SendingChartBarColor2 = 0x00376F00;
  int SendingChartMinYValue = 0;
  bool SendingChartIncludeAutomatedMessages = false;
  int MainChartWeekCount = 52;
  int MainChartTimeScale = 1;
  int MainChartRecentActivityDays = 7;
  bool HomePageShowActivityGraph = true;
  bool HomePageShowSendingGraph = true;
  bool HomePageShowGroupsGraph = true;
  int HomePageSpacing = 0;
  int HomePageLeftPanelWidth = 50;
  int HomePageTopPanelHeight = 30;
  int HomePageGroupsMaxGroups = 10;
  bool HomePageGroupsShowLegend = false;
};

// Statistics charts.
struct TStatsChartSettings {
  bool StatsChartsShowBorder = false;
  int StatsChartsShadowOffset = 0;
  int StatsChartsGroupGraphHeight = 0;
  int StatsChartsGroupPanelWidth = 0;
  int StatsChartsActivityGridHeight = 40;
  int StatsChartsSendingGridHeight = 40;
  quint8 StatsChartsTimeScale = 1;  // see GetStatsChartsDays
  quint8 StatsChartsStyle = 0;
  quint8 StatsChartsPieStyle = 0;
  bool StatsChartsVerticalLabels = false;
  bool StatsChartsShowBounces = true;
  bool StatsChartsShowAdminDeletes = true;
  bool StatsChartsShowSendBounces = true;
  bool StatsChartsShowSendResponses = true;
  bool StatsChartsStackColumns = false;
  bool StatsChartsShowLegends = true;
  int StatsChartsGroupColumns = 0;
};

// How members and progress are shown.
struct TDisplaySettings {
  int StarStatus1Star = 10;
  int StarStatus2Star = 25;
  int StarStatus3Star = 50;
  int StarStatusCriteria = 0;
  int GrayStatus = 5;
  bool BeepOnCompletingSlowOperation = false;
  bool ShowSendProgressAsPie = true;
  bool AlwaysStartInHome = true;
  bool IncludeTime = true;
};

// The horizontal-line dialog of the message editor. With none stored the
// size is 0: the first line of a fresh install is the control's standard one.
struct THorizontalLineSettings {
  int InsertLineSize = 0;
  int InsertLineWidth = 100;
  TColor InsertLineColor = clBlack;
  int InsertLineStyle = 0;
};

// Automatic synchronization with Outlook contacts.
struct TAutomatedOutlookSyncSettings {
  bool AutomatedOutlookSyncEnabled = false;
  bool AutomatedOutlookSyncAllowDeletion = false;
  TDateTime LastSyncDate = 0;
};

// Automatic optimisation of the database.
struct TAutoOptimizeSettings {
  bool AutomatedDBOptimizeEnabled = false;
  TDateTime AutomatedDBOptimizeLastOptimizeDate = 0;
  int AutomatedDBOptimizeFrequency = 7;
};

// Addresses left out of recipient lists.
struct TSendingExclusions {
  bool ExcludeUnsubscribedAddresses = false;
  int ExcludeAddressesSentInLastDays = 0;
  bool ExcludeUndeliverableWithUnsubscribers = true;
  bool ExcludeMembersWithoutPostal = true;
};

// Controls and panels of the main window; the window applies them after a
// load and hands back their state before a save.
struct TMainWindowSettings {
  QString SearchEvaluator;
  int OtherSearchDateShift = 2;
  int OtherSearchValue = 5;
  QString CustomOtherFilter = QStringLiteral("(\"Country\"='USA') and (\"State\"='CA')");
  bool GroupSearchPanelOnLeft = false;
  bool MemberPropertiesPanelVisible = true;
  bool SendTaskPropertiesPanelVisible = true;
  bool GroupPropertiesPanelVisible = true;
  bool AlphabetToolbarVisible = false;
  int ModePanelWidth = 0;        // 0 at start: the window's current width applies
  int PropertiesPanelWidth = 0;  // likewise
  int MapZoomLevel = 0;
  // The map service's address, "%s" the encoded address, "%z" the zoom; '' none.
  QString MapAddressURL;
  bool AutoResizeColumnsToFit = true;
  bool ShowGroupPanel = false;
  bool ShowCheckedColumn = false;
  QString EnabledQuickButtons;  // 21 characters, "1" shown
  int OtherSearchIndex = 0;
  int UIStyle2 = 0;
  bool DisableAllButtonGlyphs = true;
  bool CloseToTray = false;
  bool AutomaticSearching = true;
  bool CascadeGroupSelection = true;
  bool ShowAdvancedMenuItems = false;
  QStringList SearchItems;         // "Searches.ddt"
  QStringList RecentSearchFields;  // registry value RecentSearchFields
};

// Single program-wide flags, numbers and texts.
struct TProgramFlags {
  QString SystemDateFormat;  // short date format the file was written under
  TColor DefaultTextureColor = 0x00DE8534;
  TSmtpAddress TestMessageRecipient;
  TSmtpAddress TestSmsRecipient;  // name and phone number
  bool DebugLogging = false;
  QString ProductVersion;  // written as the running version
  bool ConfirmAllAutomatedActions = false;
  int SiteVisitCheckFrequency = 3;  // months; never written
  QString CurrentMode;
  int CurrentSearchFilterValue = 3;
  bool AddressesHaveBeenValidated = false;
  int EmailSoftware = 6;  // 6: not chosen yet
  // The help panel's web pages; an empty address hides its link.
  QString HelpFAQAddress, HelpSupportAddress, HelpForumAddress;
  TSmtpAddress DefaultToAddress;
  bool AlwaysShowProcessingFailures = true;
  bool ProcessOnlyPrimaryAddress = true;
  QString IgnoreDomains;
  QString DatabaseStateChecksum;
  bool AddFailedUnsubscribesToRemovedList = false;
  bool AlwaysReadPersonalizationFieldsFromDB = false;
  bool CompressDBIndexes = false;
  bool CheckAddressesValid = true;
  bool UpdateFieldsOfOldEntry = true;
  bool AddImportedEntriesToStatistics = true;
  bool GrayGroupsForLargeSelections = true;
  bool CanJoinLockedGroupWhenManuallyInserting = true;
  int MaximumVacationDays = 90;
  QString ProfilePassword;  // kept protected under ProfilePasswordX
  bool UseMXLookUpForDomainValidation = false;
  bool SmtpServerBoundByISPLimits = false;
  QString ServerNoSendDomains;
  QString ServerNoValidateDomains;
  bool EnableSMSSending = false;
  TSmtpAddress UndeliverableMessagesAddress;
  TSmtpAddress OverrideReplyToAddress;
  int MachineSendingRights = 0;  // 0 all, -2 nothing on its own schedule, else tasks only
  int PhoneDialingPort = 0;
  bool PhoneDialingAddHistory = true;
  // The serial devices of the dialing ports 1 to 4; empty: /dev/ttyS0 to /dev/ttyS3.
  QString PhoneDialingDevice1, PhoneDialingDevice2, PhoneDialingDevice3, PhoneDialingDevice4;
  QString LastUsedLogFile;
  bool AutoRespondersSendOptIn = true;
  bool AutoRespondersSendAcknowledgement = true;
  int LastDailyTaskProcessing = 0;   // whole-day date number
  int LastBirthdayDeliveryDate = 0;  // whole-day date number
  bool RetrievalTasksSendOptIn = false;
  bool RetrievalTasksSendAcknowledgement = false;
  bool ShownRetrievalTasksWarning = false;
  bool ShownAutoResponderWarning = false;
  bool ShownDelayedMessagesWarning = false;
};

struct TSettingsRecords {
  TDatabaseSettings Database;
  TDatabaseBackup BackUp;
  TDeliverySettings Delivery;
  TGeneralSendingOptions GeneralSending;
  TReportSettings Reports;
  TMessageEditorSettings Editor;
  TImageSettings Images;
  TClipArtSettings ClipArt;
  TMessageTrackingSettings Tracking;
  TAutomatedMessages Automated;
  TOutlookSettings Outlook;
  TUserDefaults UserDefaults;
  TRemoteAdminCommands RemoteAdmin;
  QStringList RemoteAdminAddresses;  // "RACAddresses.txt"
  TLegacyOptions Legacy;
  TDebugSettings Debug;
  TPersonalizationSettings Personalization;
  TDatabaseUsageSettings Engine;
  TMailCheckSchedule MailCheck;
  TDoubleOptInSettings OptIn;
  TSendingCountRestriction CountRestriction;
  TAverageDeliveryTimes DeliveryTimes;
  TTimeRestrictionSettings TimeRestriction;
  TAmazonLimitsSettings Amazon;
  TChartSettings Charts;
  TStatsChartSettings StatsCharts;
  TDisplaySettings Display;
  THorizontalLineSettings HorizontalLine;
  TAutomatedOutlookSyncSettings OutlookSync;
  TAutoOptimizeSettings AutoOptimize;
  TSendingExclusions Exclusions;
  // The group last selected, restored only into the database it belongs to.
  TGroupNameCache GroupCache;
  TMainWindowSettings Window;
  TProgramFlags Flags;
  TBlockingOptions Blocking;
  TBounceOptions Bounce;
  TMailingListCommandOptions Commands;
  TWebFormProcessing WebForms;
  TMemberSendingOptions MemberSending;
};
