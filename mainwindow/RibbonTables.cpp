#include "mainwindow/RibbonTables.h"

#include <QHash>

namespace {

// clang-format off
const QList<TRibbonToolbar> kToolbars = {
    {"Home", "Communicate", "tpnActions", false,
     {{"actNewEmail", nullptr, "popCommunicate"}, {"actNewSMS"}, {"actPrintLetters"}, {"actPrintLabels"},
      {"actPhoneMember"}, {"actNewCampaign"}}},
    {"Home", "Mailing List", "tpnMailingList", false,
     {{"actCheckForNew"}, {"actSyncWithOutlook"}, {"actAddFromOutlook"}, {"actAddAddresses", nullptr, "popAddAddresses"},
      {"actPasteAddresses"}}},
    {"Home", "Member", "tpnMember", false,
     {{"sepMemberPanel"}, {"actNewMember"}, {"actEditMember"}, {"actMemberMoreFunctions", nullptr, "popMemberOther"},
      {"actSendingRights", "Sending", "popSendingRights"}, {"actVacationMode", "Vacation", "popVacation"},
      {"actRemoveMember", "Remove", "popRemoveMember"}, {"actGroupMembership", "Membership"},
      {"actUpdateEmailAddress", "Update Address"}, {"actFindMember", "Find", "popFind"}}},
    {"Sending Task", "Sending Task", "tpnSendingTask", true,
     {{"actSendTaskNow", nullptr, "popSendNow"}, {"actPauseTask", nullptr, "popPauseTask"}, {"actDeleteTask"},
      {"actTaskProperties", "Properties"}, {"actArchiveTask"}, {"actEditTaskMessage"}, {"actEditTaskSchedule"},
      {"actSendReportLaunch", nullptr, "popSendingReport"}}},
    {"History", "History", "tpnHistory", false,
     {{"actVacationLogMode", "Vacation", "popVacationLog"}, {"actHistoryCopyRecords", "Copy"}, {"actHistoryDelete"},
      {"actErrorEditAndReprocess", "Reprocess", "popErrors"}, {"actRemovedReprocess", nullptr, "popRemovals"},
      {"actDoubleOptResendConfirmation", "Resend confirmation"}, {"actDoubleOptEdit", "Edit"},
      {"actDoubleOptProcess", "Process"}, {"actRemovedRestore", "Restore"}, {"actRemovedViewRemoval"},
      {"actSendLogResendMessage"}, {"actSendLogFindRecipients"}, {"actHistoryViewEntry", "View History"},
      {"actHistoryEditEntry"}, {"actHistoryViewMessage"}, {"actSendLogFindResponses"}, {"actHistorySubInfo"},
      {"actHistoryEditMember", "Member", "popHistoryMember"}, {"actSubscribesReminder"}}},
    {"History", "Date Range", "tpnHistoryPeriod", false, {{"actHistoryNextMonth"}, {"actHistoryPreviousMonth"}}},
    {"Group", "Group", "tpnGroup", true,
     {{"actNewGroup", nullptr, "popGroups"}, {"actEditGroup"}, {"actDeleteGroup"}, {"actMergeGroups"},
      {"actEmailGroup"}, {"actGroupsFindGroup"}, {"actGroupHistory"}}},
    {"Group", "Display", "tpnGroupDisplay", false, {{"actStatisticsGroupColumns"}, {"actStatisticsHideEmpty"}}},
    {"Group", "Reports", "tpnGroupReports", false,
     {{"actAllGroupsReportPreview", nullptr, "popAllGroupsReport"}, {"actGroupReportPreview", nullptr, "popGroupReport"}}},
    {"Tools", "Advanced", "tpnAdvanced", false, {{"actValidate"}, {"actEditBlockedList"}}},
    {"Tools", "Support", "tpnSupport", false,
     {{"actQuickStartGuide"}, {"actEmailSupport"}, {"actSupportPage"}, {"actFAQ", "FAQ"},
      {"actVantrelWebSite", "www.quorvant.example"}, {"actCheckForUpdates"}}},
    {"Tools", "Find", "tpnFind", false, {{"edtQuickFind"}}},
    {"View", "Display", "tpnDisplay", false,
     {{"actShowMemberProperties"}, {"actShowTaskProperties"}, {"actShowAlphabetToolbar"},
      {"actGridSorting", nullptr, "popGridSorting"}, {"actGridColumns", nullptr, "popGridColumns"},
      {"actGroupPanelPosition", nullptr, "popGroupPanelPosition"}, {"actShowGroupProperties"}}},
    {"View", "Graphs and Charts", "tpnStatistics", false,
     {{"actShowResponses"}, {"actShowBounces"}, {"actTimeScale", nullptr, "popTimeScale"},
      {"actChartStyle", nullptr, "popChartStyle"}, {"actStackColumns"}, {"actRotateLabels"}, {"actShowLegend"},
      {"actShowDeletes"}, {"actHomePage"}}},
    {"View", "Date Range", "tpnStatisticsPeriod", false, {{"actStatisticsNext"}, {"actStatisticsPrevious"}}},
};

const QList<TMenuEntry> kSendingResult = {{"actSetUndeliverable"}, {"actSetReadMessage"}, {"actSetResponseReceived"}};

const QList<TPopupMenuDefinition> kPopups = {
    {"popCommunicate", {{"actNewEmail"}, {"actNewEmailToFile"}}},
    {"popSendNow", {{"actSendTaskNow"}, {"actSendTaskToAll"}, {"actRestartTask"}}},
    {"popPauseTask", {{"actPauseTask"}, {"actPauseAllTasksUntil"}}},
    {"popAddAddresses", {{"actAddAddresses"}, {"actAddFromAddressBook"}, {"actAddFromFile"}, {"actAddFromFolder"},
                         {"-"}, {"actImportFromFile"}}},
    {"popSendingRights", {{"actMemberCanSend"}, {"actMemberCannotSend"}}},
    {"popVacation", {{"actVacationModeOn"}, {"actVacationModeOff"}, {"-"}, {"actSetVacationExpiry"}}},
    {"popMemberOther",
     {{"actAddHistory"}, {"actSendingResultHeader", kSendingResult}, {"-"}, {"actCapitalizeNames"}, {"actUpdateField"},
      {"actFindDuplicates"}, {"actResetBounces"}, {"-"}, {"actSendWelcomeMessage"}, {"actSendSubscriptionReminder"},
      {"actSendBirthdayGreeting"}, {"actSendMessageFromFile"}, {"-"}, {"actFindMemberInOutlook"},
      {"actAddMemberToContacts"}, {"-"}, {"actCopyAddresses"}}},
    {"popRemoveMember", {{"actRemoveMember"}, {"-"}, {"actBlockMember"}, {"actBlockDomain"}}},
    {"popVacationLog", {{"actVacationLogTurnOn"}, {"actVacationLogTurnOff"}, {"-"}, {"actVacationLogSetExpiry"}}},
    {"popErrors", {{"actErrorEditAndReprocess"}, {"-"}, {"actErrorReprocessAll"}, {"actErrorAddToUnsub"}}},
    {"popRemovals", {{"actRemovedRemoveAgain"}, {"actRemovedRemoveFromAll"}}},
    {"popRightClick",
     {{"Select All"}, {"Show Only Checked Members"}, {"Invert the Displayed List"}, {"-"}, {"actEditMember"},
      {"actGroupMembership"}, {"actSendingRights", {{"actMemberCanSend"}, {"actMemberCannotSend"}}},
      {"actVacationMode", {{"actVacationModeOn"}, {"actVacationModeOff"}, {"-"}, {"actSetVacationExpiry"}}},
      {"Checkbox", {{"Checked"}, {"Unchecked"}, {"-"}, {"Check all members"}, {"Uncheck all members"}, {"-"},
                    {"Toggle checkboxes"}}},
      {"actUpdateEmailAddress"}, {"actAddHistory"}, {"actSendingResultHeader", kSendingResult}, {"-"},
      {"actUpdateField"}, {"actCapitalizeNames"}, {"actFindDuplicates"}, {"actResetBounces"}, {"-"},
      {"actEmailToSelection"}, {"actSMSToSelection"}, {"actPhoneMember"}, {"-"}, {"actFindMemberInOutlook"},
      {"actAddMemberToContacts"}, {"-"}, {"actRemoveMember"}, {"actBlockMember"}, {"actBlockDomain"}}},
    {"popHeader",
     {{"Sort by this Column"}, {"-"}, {"Remove Column"}, {"Column Selector..."}, {"-"}, {"Best Fit Column"}, {"-"},
      {"Allow Column Grouping"}, {"-"}, {"Go to First Record"}, {"Go to Last Record"}}},
    {"popDisplayMode",
     {{"actNewEmail"}, {"actCheckForNew"}, {"-"}, {"Start Sending Task"}, {"actISPLimits"}, {"-"},
      {"actRenameMailingList"}, {"-"},
      {"Advanced...",
       {{"Send Now without ISP Limits"}, {"Perform Daily Tasks Now"}, {"actRecheckStopConditions"}, {"-"},
        {"Paste Addresses as Selection"}, {"-"}, {"actEditBlockedList"}, {"Import Blocked Addresses..."}, {"-"},
        {"Display QVT Folders..."}, {"Run Commands..."}, {"Perform SQL Query..."}, {"Register QVT DLLs..."},
        {"Check a Database..."}, {"Advanced Subscription Import..."}, {"-"}, {"actCopyDBToFolder"},
        {"actCopySettingsToFolder"}, {"-"}, {"Confirm All Automated Actions"},
        {"Debug Logging", {{"Off"}, {"Normal"}, {"Detailed"}}}, {"-"}, {"Add Comment to Log..."},
        {"Show Debug Log File..."}, {"Reset Log File"}}}}},
    {"popMainGraph",
     {{"Start Sending Task"}, {"-"}, {"Save Chart to File..."}, {"Print Chart..."}, {"-"}, {"actRenameMailingList"},
      {"Home Page Settings..."}}},
    {"popTray",
     {{"Open Quorvant"}, {"-"}, {"actNewEmail"}, {"actNewSMS"}, {"actCheckForNew"}, {"Start Sending Task"}, {"-"},
      {"actClose"}}},
    {"popGroups", {{"actNewGroup"}, {"actNewSubGroup"}, {"-"}, {"actBulkAddGroups"}}},
    {"popFind", {{"actFindMember"}, {"actReplace"}}},
    {"popSendingReport", {{"actSendReportSave"}, {"actSendReportEmail"}}},
    {"popAllGroupsReport", {{"actAllGroupsReportSave"}, {"actAllGroupsReportEmail"}, {"-"}, {"actAllGroupsReportProps"}}},
    {"popGroupReport", {{"actGroupReportSave"}, {"actGroupReportEmail"}, {"-"}, {"actGroupReportProps"}}},
    {"popHistoryMember", {{"actHistoryEditMember"}, {"actHistoryFilterByEmail"}}},
    {"popGroupPanelPosition", {{"On Left", {}, 1}, {"On Top", {}, 0}}},
    {"popTimeScale", {{"Daily", {}, 0}, {"Weekly", {}, 1}, {"Monthly", {}, 2}, {"Quarterly", {}, 3}, {"Annually", {}, 4}}},
    {"popChartStyle", {{"Flat", {}, 0}, {"3D", {}, 1}, {"Offset 3D", {}, 2}}},
    {"popToolbar", {{"Minimize Ribbon"}, {"UI Style"}}},
    {"popGridColumns", {}},
    {"popGridSorting", {}},
    {"popQuickAlpha", {}},
    {"popQuickToolbar", {}},
    {"popRecentDatabase", {}},
    {"popStartSendingTask", {}},
};

const QList<TFileMenuEntry> kFileMenu = {
    {"actNewDB", "N"},
    {"actOpenDB", "O"},
    {"actDBProperties", "R"},
    {"actPrintHeader", "P",
     {"actPrintHistory", "actPrintStatisticsGraph", "actPrintDB", "actPrintMember", "actPrintMessage",
      "actPrintStatisticsGrid"}},
    {"actImportHeader", "I",
     {"actImportHistory", "actImportUnsubscribers", "actImportUndeliverables", "actImportVacations",
      "actImportFromFile", "actImportFromBackup"}},
    {"actExportHeader", "E",
     {"actExportSendingTasks", "actExportStatisticsGraph", "actExportGroupTree", "actExportHistory",
      "actExportToFile", "actExportToOutlook", "actExportOutlookFolder", "actExportStatisticsGrid"}},
    {"actBackup", "B"},
    {"actOptions", ""},
    {"actAboutQVTHeader", "", {"actAboutQVT", "actCheckForUpdates"}},
    {"actCloseToTray", ""},
    {"actClose", "C"},
};

const QHash<QString, QString> kFileMenuNotes = {
    {"actPrintHistory", "Output the content of the current grid to your printer"},
    {"actPrintStatisticsGraph", "Output the current graph to your printer"},
    {"actPrintDB", "Output a list of members to your printer"},
    {"actPrintMember", "Output the current contact to your printer"},
    {"actPrintMessage", "Output the current message to your printer"},
    {"actPrintStatisticsGrid", "Output the current statistics to your printer"},
    {"actImportHistory", "Import records into history from a CSV file"},
    {"actImportUnsubscribers", "Add addresses to your unsubscribed list from a CSV file"},
    {"actImportUndeliverables", "Add addresses to your undeliverables list from a CSV file"},
    {"actImportVacations", "Set the vacation status of a list of members by importing them from a file"},
    {"actImportFromFile", "Add members to your database from Excel, CSV, text or other import file"},
    {"actImportFromBackup", "Restore members to your mailing list from a Quorvant backup file"},
    {"actExportSendingTasks", "Save the message list to a CSV file"},
    {"actExportStatisticsGraph", "Save the current graph to an image file"},
    {"actExportGroupTree", "Save the group list to a text file as a hierarchal tree"},
    {"actExportHistory", "Save the displayed history to a CSV, Excel or other file"},
    {"actExportToFile", "Save your mailing list members to an Excel, CSV, text or other file"},
    {"actExportToOutlook", "Add your groups in Quorvant as distribution lists in Outlook"},
    {"actExportOutlookFolder", "Retrieve details from messages in Outlook and save them to a file"},
    {"actExportStatisticsGrid", "Save the displayed statistics to a CSV, Excel or other file"},
    {"actAboutQVT", "Display information about this software"},
    {"actCheckForUpdates", "Connect to the Vantrel web site to see if a new version is available"},
};

const QList<TQuickButton> kQuickButtons = {
    {"Check Now", "qbtCheckForNew", "actCheckForNew", nullptr, true},
    {"New Email", "qbtNewEmail", "actNewEmail", nullptr, false},
    {"New SMS", "qbtNewSMS", "actNewSMS", nullptr, false},
    {"Add Addresses", "qbtAddAddresses", "actAddAddresses", nullptr, false},
    {"Add from Outlook", "qbtAddFromOutlook", "actAddFromOutlook", nullptr, false},
    {"Sync with Outlook", "qbtSyncWithOutlook", "actSyncWithOutlook", nullptr, false},
    {"New Member", "qbtNewMember", "actNewMember", nullptr, false},
    {"Find Member", "qbtFindMember", "actFindMember", nullptr, true},
    {"Start Sending Task", "qbtQuickStartTask", nullptr, "popStartSendingTask", false},
    {"Quick Alpha Selector", "qbtAlphaSelect", "actQuickAlphaSelector", nullptr, false},
    {"New Group", "qbtNewGroup", "actNewGroup", nullptr, false},
    {"Edit Groups", "qbtEditGroups", "actGroupList", nullptr, false},
    {"Options", "qbtOptions", "actOptions", nullptr, true},
    {"Print", "qbtPrint", "actPrintHeader", nullptr, false},
    {"Import", "qbtImport", "actImportHeader", nullptr, false},
    {"Export", "qbtExport", "actExportHeader", nullptr, false},
    {"Backup", "qbtBackup", "actBackup", nullptr, false},
    {"Close to Tray", "qbtCloseToTray", "actCloseToTray", nullptr, true},
    {"New Campaign", "qbtNewCampaign", "actNewCampaign", nullptr, false},
    {"Open Recent Database", "qbtOpenRecentDB", nullptr, "popRecentDatabase", false},
    {"Paste Addresses", "qbtPasteAddresses", "actPasteAddresses", nullptr, false},
};
// clang-format on

}  // namespace

const QList<TRibbonToolbar>& RibbonToolbars() { return kToolbars; }

QList<QString> RibbonPages() {
  QList<QString> pages;
  for (const TRibbonToolbar& t : kToolbars)
    if (!pages.contains(QLatin1String(t.Page))) pages << QString::fromLatin1(t.Page);
  return pages;
}

const QList<TPopupMenuDefinition>& PopupMenuDefinitions() { return kPopups; }

const TPopupMenuDefinition* FindPopupMenu(const QString& Name) {
  for (const TPopupMenuDefinition& m : kPopups)
    if (Name == QLatin1String(m.Name)) return &m;
  return nullptr;
}

const QList<TFileMenuEntry>& FileMenuEntries() { return kFileMenu; }

QString FileMenuNote(const QString& Action) { return kFileMenuNotes.value(Action); }

const QList<TQuickButton>& QuickButtonRows() { return kQuickButtons; }
