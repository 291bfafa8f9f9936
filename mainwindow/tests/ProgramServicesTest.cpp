/*
 * Runs the whole mailing-list program inside the test process, over a settings folder, registry
 * and database of the test's own, and checks that the services its parts reach through hooks are
 * installed and work together. A typical case prepares files or registry values, hands
 * RunUntilShown a piece of work that runs in the program's event loop once the main window is
 * visible, and compares the captured values after SIGTERM has closed the program. What closing
 * writes, such as settings, backups and grid layouts, can be checked only after that run. Hooks,
 * the log and some settings outlive a single run, so several cases reset what they replaced.
 * HookCalls() holds a sample call for each hook, which the first case uses to test how an absent
 * service reports itself.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QDropEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QProcess>

#include <cmath>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>

#include "dialogs/DialogHost.h"
#include "dialogs/LookupTable.h"
#include "dialogs/ProcessingSummary.h"
#include "foundation/AddressDataHooks.h"
#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/DesktopOpener.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/MemberAddressLookup.h"
#include "foundation/ServiceHooks.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "foundation/XMessage.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/ControlServices.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridServices.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/AddressText.h"
#include "gui/importexport/letters/LetterMergeService.h"
#include "gui/importexport/letters/dlgLetterEditor.h"
#include "gui/memberdb/DatabaseDialogServices.h"
#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "gui/memberdb/dlgDBProperties.h"
#include "gui/memberdb/dlgDatabaseCreate.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "gui/memberdb/dlgOpenDB.h"
#include "incoming/RetrievalAccounts.h"
#include "incoming/classify/ListMailCommands.h"
#include "incoming/membersmail/MembersMessages.h"
#include "mainwindow/MemberBatchServices.h"
#include "incoming/remoteadmin/RemoteAdministration.h"
#include "incoming/retrieval/AutoResponderRule.h"
#include "incoming/retrieval/MessageState.h"
#include "incoming/retrieval/RetrievalRun.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/AutomationHooks.h"
#include "mainwindow/AutomationServices.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/CustomFilterCatalogue.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/IncomingAdminProgramServices.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/LogFileEmails.h"
#include "mainwindow/MailClientOutbox.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainProgram.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MemberDataModule.h"
#include "mainwindow/OneInstance.h"
#include "mainwindow/PhoneNumberHook.h"
#include "mainwindow/SendTaskPropertiesHook.h"
#include "mainwindow/SendingModule.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SidePanelHooks.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/statistics/StatisticsHooks.h"
#include "mainwindow/statistics/fraStatistics.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "mainwindow/utilities/DatabaseActions.h"
#include "mainwindow/utilities/LibraryRegistration.h"
#include "mainwindow/MakerAddresses.h"
#include "foundation/RegistryRoutines.h"
#include "memberdb/AutomationSettings.h"
#include "memberdb/CustomFields.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/DatabaseUpgradeHooks.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupReports.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/HistoryServices.h"
#include "memberdb/LegacyImportHooks.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MemberDbServices.h"
#include "memberdb/MemberMessageSenders.h"
#include "memberdb/PendingRequestServices.h"
#include "memberdb/SendRights.h"
#include "memberdb/SendTaskAddressHook.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/SubscribeServices.h"
#include "memberdb/UnsubscribeServices.h"
#include "memberdb/dmML.h"
#include "memberdb/maintenance/MaintenanceHooks.h"
#include "gui/memberdb/dlgOptimizeDatabase.h"
#include "memberdb/tests/UpgradeFixture.h"
#include "messages/EditorSettings.h"
#include "messages/MergeServices.h"
#include "messages/MessageFileReaders.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "tasks/automated/AckTemplateContent.h"
#include "messages/automated/AckTemplateFiles.h"
#include "messages/automated/AutomatedMessageServices.h"
#include "messages/editor/EditorCommandBarHook.h"
#include "messages/editor/EditorDialogHooks.h"
#include "messages/editor/EditorHooks.h"
#include "messages/editor/HtmlEditor.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "gui/messages/fraEditor.h"
#include "messages/editor/personalization/PersonalizationServices.h"
#include "gui/messages/testsupport/TextEditHtmlEditor.h"
#include "outlook/sync/OutlookSyncRun.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/retrieval/MailClientRetrieval.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfile.h"
#include "sending/SendingProfiles.h"
#include "sending/batch/BatchProgressWindow.h"
#include "sending/direct/DirectDeliveryHooks.h"
#include "sending/mailsend/MailSendHooks.h"
#include "sending/mailsend/MapiControl.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/ses/SendDelayHook.h"
#include "sending/sms/SmsHostSettings.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientFileSource.h"
#include "tasks/RecipientMemberEffects.h"
#include "tasks/SendListExclusions.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SendRunWindowServices.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStates.h"
#include "tasks/SendingReportOutput.h"
#include "tasks/StaggerWait.h"
#include "tasks/TaskServices.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/dlgSendScheduled.h"
#include "gui/tasks/dlgSendTaskBatchProcess.h"
#include "gui/tasks/recipientfile/dlgRecipientsFromFile.h"
#include "tasks/sendmessage/SendMessageHooks.h"
#include "tasks/tests/SendTaskRows.h"
#include "testsupport/DialogTestSupport.h"
#include "testsupport/FixedClock.h"
#include "testsupport/legacy/LegacyFolder.h"
#include "testsupport/mail/DovecotServer.h"
#include "testsupport/mail/MailTestServers.h"
#include "testsupport/mail/TestCertificateAuthority.h"
#include <QPainter>
#include <QPixmap>
#include "mainwindow/ActionList.h"
#include "mainwindow/IncomingAdminProgramServices.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "gui/messages/ackeditor/AckEditorHooks.h"
#include "gui/messages/ackeditor/AckMessageEditors.h"
#include "messages/editor/PreviewHooks.h"
#include "messages/editor/LogMessageViewerHooks.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

// A member command's service whose missing provider is told in a message
// box; the box is answered here.
void NotAvailableShown(const std::function<void()>& Call) {
  // The recorder has to live for the whole of Call, because the box is raised inside it. Without
  // an answer the call would wait for a user who is not there, and the run would never come to its
  // SIGTERM.
  MessageRecorder answered;
  Call();
}

// Remote administration without a database, to reach its import services.
struct TNoDatabaseRemoteAdmin : TRemoteAdminProgram {
  // A null database and default settings are enough here: the two entries of HookCalls() that use
  // this type only have to get as far as the hook behind ProcessAddressLines or RunScript. Neither
  // entry looks at the returned value or at the error text.
  TdmML* Database() override { return nullptr; }
  TRemoteAdminSettings Settings() override { return {}; }
  bool SetPermittedAddresses(const QStringList&, QString&) override { return false; }
};

// One call of the service behind each hook, by the hook's name.
// A "Get From..." source of the send-status batch dialog, its "not available" box answered.
void BatchDialogSource(const char* Action) {
  MessageRecorder notAvailable;
  // The dialog is a temporary that lives until the end of this statement. trigger() runs the
  // directly connected slots before it returns, so the dialog still exists while the source is
  // asked for. Action must be the object name of an action in that dialog, since the pointer found
  // is used at once.
  TdlgSendTaskBatchProcess(nullptr, true).findChild<QAction*>(Action)->trigger();
}
// A task editor on the open database, its "not available" box answered.
void OpenTaskEditor(bool (*Open)(TdmML&)) {
  MessageRecorder notAvailable;
  // Needs the running program with its data module and database, which holds when the entry is
  // called from the work of RunUntilShown. The result of Open is dropped, because the table is
  // about the log line and not about the editor.
  Open(*dmML()->MemberDatabase());
}

// The key must equal the name that ProgramServiceHooks() reports, letter for letter, since the
// first test looks entries up by it and fails for a hook without an entry. An entry runs only
// while its hook is uninstalled, and then twice, so it must bear repetition, must not wait for a
// user and must leave exactly one log line of its service. The map is built once, at the first
// call.
const std::map<QString, std::function<void()>>& HookCalls() {
  static const std::map<QString, std::function<void()>> calls = {
      {"SetHasEnabledPopAccountHook", [] { HasEnabledPopAccount(); }},
      {"SetDocumentConversionHook", [] { ConvertWordDocument("/nonexistent/quorvant/a.doc", "/nonexistent/quorvant/a.html"); }},
      {"SetMailClientMessageReaderHook",
       [] {
         // These locals only receive what the reader would hand back. The path names no existing
         // file, as the entry has to reach the hook and needs no message to be read.
         TSmtpAddress sender;
         TXMessage message;
         QStringList attachments;
         ReadMailClientMessageFile("/nonexistent/quorvant/a.eml", sender, message, attachments);
       }},
      {"SetCustomFilterCatalogueHook", [] { CustomFilterCatalogue(); }},
      {"SetMemberBatchOperationHook", [] { NotAvailableShown([] { RunMemberBatchOperation("Remove Member", {}); }); }},
      {"SetConfirmMemberRemovalHook", [] { NotAvailableShown([] { ConfirmMemberRemoval(1, "ann@example.com"); }); }},
      {"SetProcessAddressesDialogHook", [] { NotAvailableShown([] { RunProcessAddressesDialog("Add/Remove Addresses...", {}); }); }},
      {"SetExtractAddressesFromFolderHook", [] { NotAvailableShown([] { ExtractAddressesFromFolder("Add/Remove from Folder..."); }); }},
      {"SetValidateAddressesHook", [] { NotAvailableShown([] { ValidateAddresses("Validate Addresses"); }); }},
      {"SetAddressUpdateDialogHook", [] { NotAvailableShown([] { RunAddressUpdateDialog("Update Email Address...", QString()); }); }},
      {"SetFieldUpdateDialogHook", [] { NotAvailableShown([] { RunFieldUpdateDialog("Update Field of Members...", 0, 0); }); }},
      {"SetPhoneCallDialogHook", [] { NotAvailableShown([] { RunPhoneCallDialog("Telephone Member..."); }); }},
      {"SetMemberReportHook",
       [] {
         // The report service takes the database by reference, so the entry does nothing when
         // there is no data module or no database. In that case no log line would appear either,
         // and the first test would count 0 where it expects 1 for this hook.
         if (TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr)
           NotAvailableShown([db] { CreateMemberReport("Report", *db, 0, QString()); });
       }},
      {"SetOutlookIs64BitHook", [] { OutlookIs64Bit(); }},
      {"SetFirstGroupNameHook", [] { FirstGroupName(); }},
      {"SetClearSchemaNameCacheHook", [] { ClearSchemaNameCache(); }},
      {"SetSendFieldHooks", [] { SendFieldFromName("3"); }},
      {"SetHideSplashHook", [] { HideSplash(); }},
      {"SetUserMessageHook", [] { ShowUserMessage(TMessageKind::Question, "?", TMessageButtons::YesNo); }},
      {"SetDebugLogEntryHook", [] { AddToDebugLog("Test", "entry"); }},
      {"SetControlBeepHook", [] { ControlBeep(); }},
      {"SetDesktopOpenerHook", [] { OpenWithDesktop(QUrl("https://example.invalid/")); }},
      {"SetMemberAddressLookup",
       [] {
         TSmtpAddress a;
         GetMemberAddressFromUID("UID1", a);
       }},
      {"SetEmailSoftwareHook", [] { GetEmailSoftware(); }},
      {"SetAlwaysUseMultiThreadSmtpHook", [] { AlwaysUseMultiThreadSmtp(); }},
      {"SetUseExtendedMapiHook", [] { UsesExtendedMapi(); }},
      {"SetAskExchangeAddressDetectionHook", [] { AskExchangeAddressDetectionOfProgram(); }},
      {"SetOutlookConnectionErrorHook", [] { ReportOutlookConnectionError("Connection refused"); }},
      {"SetSimpleMapiSendMailHook",
       [] {
         TMapiControl mapi;
         // Cleared before SendMail(), because nobody could close a dialog during the run.
         mapi.ShowDialog = false;
         mapi.SendMail();
       }},
      {"SetMailClientRetrievalHook",
       [] {
         // This hook is reached through a complete retrieval run and not by a direct call. The
         // account type is therefore set to the mail client's kind before the run is built, so
         // that the run takes that way instead of fetching from a POP server.
         TRetrievalRequest request;
         request.Account.AccountType = kOutlookAccount;
         TRetrievalRun run(request, TRetrievalSettings(), TPopRunOptions());
         run.Run({});
       }},
      {"SetCheckSenderAddressHook", [] { CheckSenderAddress(TSmtpAddress{}); }},
      {"SetSelectMembersHook", [] { BatchDialogSource("actMembersOrGroups"); }},
      {"SetMailFolderAddressesHook", [] { BatchDialogSource("actAddressesFromEmailFolder"); }},
      {"SetAskEmailAddressHook",
       [] {
         QString address;
         AskEmailAddressForProfile("Address:", address);
       }},
      {"SetEditSendingProfileHook",
       [] {
         TSendingProfile profile;
         EditSendingProfileDialog(profile, true);
       }},
      {"SetEditSendingSignatureHook", [] { EditSendingSignature(0); }},
      {"SetAverageDeliveryTimeHook", [] { GetMeasuredDeliveryTime(4); }},
      {"SetStoreDeliveryTimeHook", [] { StoreMeasuredDeliveryTime(4, GetMeasuredDeliveryTime(4)); }},
      {"SetCustomFieldTypeHook", [] { CustomFieldTypeOf("Birthday"); }},
      {"SetGroupJoinDateHook", [] { MemberGroupJoinDate("General"); }},
      {"SetDefaultGroupHook", [] { DefaultGroupForMerge(); }},
      {"SetSendLogHook", [] { WriteSendLogLine("line"); }},
      {"SetMailClientSendHook", [] { MailClientSend(TMethodSend{}); }},
      {"SetSmsSendHook", [] { SmsSend(TMethodSend{}); }},
      {"SetDeliveryWindowSendHook", [] { DeliveryWindowSend(TMethodSend{}); }},
      {"SetRecordUndeliverableHook", [] { RecordUndeliverable(TSmtpAddress{}, QString(), 0); }},
      {"SetProcessingSummaryHook",
       [] {
         QStringList failures;
         AskProcessingSummary(QString(), failures, true, false);
       }},
      {"SetAmazonApiSendHook", [] { AmazonApiSend(TMethodSend{}); }},
      {"SetDelaySendingOfNextMessageHook", [] { DelaySendingOfNextMessage(nullptr, 0, false); }},
      {"SetSendErrorWindowHook",
       [] {
         TSendErrorChoice choice;
         ShowSendErrorWindow("error", choice);
       }},
      {"SetSendErrorWindowAppendHook", [] { AppendToSendErrorWindow("error"); }},
      {"SetSendingSummaryWindowHook", [] { ShowSendingSummaryWindow(TSendingSummaryWindow{}); }},
      {"SetBatchProgressWindowHook", [] { CreateBatchProgressWindow(); }},
      {"SetCreateRecipientFileDialogHook", [] { CreateRecipientFileDialog(nullptr, 1); }},
      {"SetFreeRecipientFileDialogHook", [] { FreeRecipientFileDialog(); }},
      {"SetEditRecipientFileHook", [] { EditRecipientFileDialog(true); }},
      {"SetRecipientFileNameHook", [] { LoadedRecipientFileName(); }},
      {"SetOpenRecipientFileHook", [] { OpenRecipientFileDialog("/nonexistent/quorvant/list.csv"); }},
      {"SetOtherSendingOptionsHook", [] {
         MessageRecorder notAvailable;
         ShowOtherSendingOptions(nullptr, kOtherOptionsEditorTabOnly);
       }},
      {"SetProgramOptionsDialogHook", [] {
         MessageRecorder notAvailable;
         ShowProgramOptions(nullptr);
       }},
      {"SetCheckRecipientFileChangedHook", [] { CheckRecipientFileChanged(); }},
      {"SetEditStopConditionsHook",
       [] {
         TStopDeliveryConditions c;
         // Without a provider the call in the braces is skipped, so Provided() is the one thing
         // that happens. The first test still wants a log line for each uninstalled hook, which
         // means that in entries of this shape the query itself has to leave it. The same holds
         // for the entries that consist of Provided() alone.
         if (EditStopConditionsHook.Provided()) EditStopConditionsHook(nullptr, c);
       }},
      {"SetShowActiveTaskRecipientsHook",
       [] {
         if (ShowActiveTaskRecipientsHook.Provided()) ShowActiveTaskRecipientsHook(nullptr);
       }},
      {"SetShowSendingLogFileHook",
       [] {
         if (ShowSendingLogFileHook.Provided()) ShowSendingLogFileHook("log.txt");
       }},
      {"SetSendingReportOutputHook",
       [] {
         if (SendingReportOutputHook.Provided()) SendingReportOutputHook(TSendingReportRequest{});
       }},
      {"SetSendingReportSettingsHook",
       [] {
         if (SendingReportSettingsHook.Provided()) SendingReportSettingsHook(nullptr);
       }},
      {"SetSendingReportPropertiesHook",
       [] {
         QString title, author, subject;
         if (SendingReportPropertiesHook.Provided()) SendingReportPropertiesHook(nullptr, title, author, subject);
       }},
      {"SetMemberReportSettingsHook",
       [] {
         MessageRecorder notAvailable;
         RunMemberReportSettings("Settings...", nullptr);
       }},
      {"SetDeleteSendingTaskHook",
       [] {
         if (DeleteSendingTaskHook.Provided()) DeleteSendingTaskHook(1);
       }},
      {"SetSummaryReportQueueHook", [] { QueueSummaryReport(TSummaryReport{}); }},
      {"SetStaggerDialogHook", [] { ProgramStaggerWaitServices().ShowDialog(nullptr, 0, false); }},
      {"SetPopLoginHook",
       [] {
         // A login without a provider may end in an exception. It is swallowed here, because
         // otherwise it would leave the loop of the first test, and neither the second call nor
         // the remaining hooks would get their turn.
         try {
           PopLogin(TPopLogin{});
         } catch (const std::exception&) {
         }
       }},
      {"SetMemberDbServices", [] { MemberDbServices(); }},
      {"SetAutomationSettings", [] { AutomationSettings(); }},
      {"SetMemberMessageSendersHook", [] { QueueReminderMessage(1, -1); }},
      {"SetPendingRequestServicesHook", [] { ProcessExpiredVacations(); }},
      {"SetMailClientSyncHook", [] { RunMailClientSync(2); }},
      {"SetAutoImportBlockingFileHook", [] { AutoImportBlockingFile("Blocked.txt"); }},
      {"SetOptimizeDatabaseAutomaticallyHook", [] { OptimizeDatabaseAutomatically(); }},
      {"SetAutomatedMessageServices", [] { AutomatedMessageServices(); }},
      {"SetHistoryServices", [] { HistoryServices(); }},
      {"SetKnownTLDHook", [] { KnownTLDTest("a@example.com"); }},
      {"SetFixEmailAddressHook",
       [] {
         // The 2 stands where the @ belongs, which is the slip the repair service corrects. The
         // address is a named variable because the service writes the corrected text back into it.
         QString address = "a2example.com";
         RepairEmailAddress(address, true);
       }},
      {"SetGuessCountryHook",
       [] {
         QString country, language;
         GuessAddressCountry("a@example.de", true, country, true, language);
       }},
      {"SetSameCountryHook", [] { SameCountry("USA", "United States"); }},
      {"SetTLDListHook",
       [] {
         QStringList list;
         KnownTLDList(list, true);
       }},
      {"SetCountryListHook",
       [] {
         QStringList list;
         CountryNames(list);
       }},
      {"SetLookupTableComponentHook", [] { GetCountryFromTLD("DE"); }},
      {"SetSendTaskPropertiesFrameHook",
       [] {
         QWidget parent;
         CreateSendTaskPropertiesFrame(&parent);
       }},
      {"SetRecipientsFromFileHook",
       [] {
         QStringList list;
         LoadAddressesFromFile(nullptr, "/nonexistent/list.csv", list, false, false);
       }},
      {"SetBrowseForImportFileHook",
       [] {
         // Its error box is answered here instead of waiting for a user.
         SetUserMessageHook([](TMessageKind, const QString&, TMessageButtons, QWidget*) { return TMessageAnswer::OK; });
         QStringList list;
         LoadAddressesFromFileDialog(nullptr, list, false);
         // Puts the program's own message boxes back. The hook set above answers OK to everything
         // and would otherwise stay in force for the entries and program work that follow.
         InstallControlServices();
       }},
      {"SetEditorSettingsHooks", [] { EditorSettings(); }},
      {"SetHtmlEditorFactoryHook", [] { delete CreateHtmlEditor(nullptr); }},
      {"SetPersonalizationDatabaseHook", [] { PersonalizationDatabase(); }},
      {"SetChooseDatabaseFolderHook",
       [] {
         QString folder;
         ChooseDatabaseFolderDialog("Caption", "Hint", false, folder);
       }},
      {"SetChooseLegacyDatabaseFolderHook",
       [] {
         QString folder;
         ChooseLegacyDatabaseFolderDialog("Caption", "Hint", folder);
       }},
      {"SetImportOldestFormatHook",
       [] {
         MessageRecorder notAvailable;  // the "not available" box
         ImportOldestDatabaseFormat("/nonexistent/quorvant/");
       }},
      {"SetAskNewDatabaseHook",
       [] {
         QString folder, name, password;
         AskNewDatabaseDialog(folder, name, password);
       }},
      {"SetAskPasswordHook",
       [] {
         QString password;
         AskPasswordDialog(password, 0);
       }},
      {"SetAskNewPasswordHook",
       [] {
         QString password;
         AskNewPasswordDialog(QString(), password);
       }},
      {"SetSaveProgramSettingsHook", [] { SaveProgramSettings(); }},
      {"SetChangeSettingsLocationHook", [] { ChangeSettingsLocation(false); }},
      {"SetOptimizeDatabaseDialogHook", [] {
         MessageRecorder notAvailable;  // the "not available yet" box
         ShowOptimizeDatabaseDialog();
       }},
      {"SetEditGroupsOptionsHook", [] {
         MessageRecorder notAvailable;  // the "not available yet" box
         ShowEditGroupsOptions();
       }},
      {"SetStatisticsGraphsHook", [] {
         MessageRecorder notAvailable;  // the "not available yet" box
         ShowStatisticsGraphs();
       }},
      {"SetListSummaryHook", [] { GetListSummaryLines(0); }},
      {"SetStoredMessageViewerHook", [] { ShowStoredMessageFile("/nonexistent/Message.txt"); }},
      {"SetShowSignatureListHook", [] { ShowSignatureList(nullptr); }},
      {"SetEmailLogFileHook",
       [] {
         MessageRecorder notAvailable;
         EmailLogFile(nullptr, "/nonexistent/task.log", "Sending Log");
       }},
      {"SetSendSupportRequestHook",
       [] {
         MessageRecorder notAvailable;
         SendSupportRequest(nullptr, "/nonexistent/task.log");
       }},
      {"SetSearchForFieldValueHook", [] { SearchForFieldValue("Recipients of Message", "[MSG:0]"); }},
      {"SetCheckDHTMLAvailableHook", [] { CheckViewerDHTMLAvailable(); }},
      {"SetViewerRibbonAppearanceHook", [] { ApplyViewerRibbonAppearance(nullptr, nullptr); }},
      {"SetEditorMailSendHook", [] { EditorMailSend(); }},
      {"SetInsertLinkDialogHook",
       [] {
         TLinkDialogRequest request;
         ExecuteInsertLinkDialog(nullptr, request);
       }},
      {"SetInsertLineDialogHook",
       [] {
         THorizontalLine line;
         ExecuteInsertLineDialog(nullptr, line);
       }},
      {"SetTablePropertiesDialogHook",
       [] {
         // The host is declared before the control so that the control is destroyed first and
         // takes itself off its parent's child list. In the opposite order the host's destructor
         // would delete a child that lives on the stack.
         QWidget host;
         TTextEditHtmlEditor control(&host);
         ExecuteTablePropertiesDialog(nullptr, control, true, {});
       }},
      {"SetEditorCommandBarHook",
       [] {
         // The editor is a child of the host and, like the host, on the stack, so the host must
         // come first here too. The command bar is created on the heap and deleted at once, before
         // editor and host go; deleting a null result would do nothing.
         QWidget host;
         TfraEditor editor(&host);
         delete CreateEditorCommandBar(editor, &host, {});
       }},
      {"SetPreviewEditMemberHook", [] { NotAvailableShown([] { EditPreviewMember(nullptr, "ann@example.com"); }); }},
      {"SetUpgradeDatabaseHook",
       [] {
         MessageRecorder refusal;  // the "not available" box
         TdmML module;
         RunUpgradeDatabase(module, "/nonexistent/quorvant/", 1700, false);
       }},
      {"SetTaskServices", [] { TaskServices(); }},
      {"SetSendTaskAddressHook",
       [] {
         TdmML module;
         UpdateSendTasksForMemberAddress(module, 0, TSmtpAddress{});
       }},
      {"SetOwnDomainBlockHook", [] { OwnDomainBlockHook.Provided(); }},
      {"SetRecipientFileSourceHook", [] { RecipientFileSourceHook.Provided(); }},
      {"SetRecipientFailureSummaryHook", [] { RecipientFailureSummaryHook.Provided(); }},
      {"SetHelpPanelHook", [] { delete CreateSidePanelContent(TSidePanelKind::Help, nullptr).Widget; }},
      {"SetSendTasksPanelHook", [] { delete CreateSidePanelContent(TSidePanelKind::SendingTasks, nullptr).Widget; }},
      {"SetHistoryGridsPanelHook", [] { delete CreateSidePanelContent(TSidePanelKind::HistoryLogs, nullptr).Widget; }},
      {"SetStatisticsPanelHook", [] { delete CreateSidePanelContent(TSidePanelKind::Statistics, nullptr).Widget; }},
      {"SetValidPhoneNumberHook", [] { ValidPhoneNumber("+1 555 0100"); }},
      {"SetSubscribeAcknowledgementHook", [] { SendSubscribeAcknowledgement(TSubscribeAcknowledgement{}); }},
      {"SetWelcomeMessageHook", [] { SendWelcomeMessage(TWelcomeMessage{}); }},
      {"SetAcknowledgementTextHooks", [] { GetLocalizedAckString("ADDED_GROUP", "English"); }},
      {"SetDoubleOptConfirmationHook", [] { RequestDoubleOptConfirmation(TDoubleOptRequest{}); }},
      {"SetUnsubscribeAcknowledgementHook", [] { SendUnsubscribeAcknowledgement(TUnsubscribeAcknowledgement{}); }},
      {"SetEmailUpdateAcknowledgementHook", [] { SendEmailUpdateAcknowledgement(TEmailUpdateAcknowledgement{}); }},
      {"SetManualBounceHook", [] { ProcessManualBounce(TSmtpAddress{}, 0); }},
      {"SetGroupChooserHook",
       [] {
         QString group;
         ChooseGroup("Group?", group, nullptr);
       }},
      {"SetExportMembersToFileHook", [] { ExportMembersToFile("/nonexistent/quorvant/members.csv", QString()); }},
      {"SetMailClientOutboxHook", [] { MailClientOutboxFull(false); }},
      {"SetMailClientSendAndReceiveHook", [] { MailClientSendAndReceive(); }},
      {"SetSendBatchMessageTaskHook", [] { SendBatchMessageTask(0, false); }},
      {"SetSendMessageFromFileHook", [] { SendMessageFromFile(TFileMessage{}); }},
      {"SetSendingModule",
       [] {
         TSendingProfile profile;
         SendingModule().SendMessage(profile, TAutomatedMessage{});
       }},
      {"SetBackUpMailingListHook", [] { RunBackUpMailingList(false, false, false); }},
      {"SetEditWordListHook", [] { EditWordList("Caption", "Heading", "Note"); }},
      {"SetNewGroupEditorHook", [] { EditNewGroup(nullptr); }},
      {"SetGroupMessageFileHook", [] { GroupMessageFileName(0, 0); }},
      {"SetAddressListEditorHook", [] {
         QStringList addresses;
         EditAddressList(nullptr, addresses);
       }},
      {"SetAckEditorSettingsHooks", [] { AckEditorSettings(); }},
      {"SetAckCampaignPreviewHook", [] {
         bool result = false;
         RunAckCampaignPreview({}, result);
       }},
      {"SetAckCampaignProfileHook", [] {
         QString profile, sender;
         bool isDefault = false;
         AckCampaignProfile(profile, sender, isDefault);
       }},
      {"SetAckMemberPreviewHook", [] {
         bool result = false;
         RunAckMemberPreview({}, result);
       }},
      {"SetAckAutomatedProfileHook", [] { AckAutomatedProfile(); }},
      {"SetAckAttachmentCheckHook", [] { AckAttachmentAllowed("/nonexistent/quorvant/a.pdf"); }},
      {"SetDelayedListEditorHook", [] {
         MessageRecorder notAvailable;  // the "not available yet" box
         EditDelayedWelcomeMessages(kMailingListTemplate, QString(), QString());
       }},
      {"SetGroupMessageEditorHook", [] {
         MessageRecorder notAvailable;  // the "not available yet" box
         EditGroupMessage(0, 0, nullptr);
       }},
      {"SetRetrievalWindowHook", [] { CreateRetrievalWindow(TAccountRetrieval{}, nullptr); }},
      {"SetAutoResponderRuleListHook", [] { GetAutoResponderRuleList(); }},
      {"SetListMailProcessorHook",
       [] {
         TMessageState state;
         CallListMailProcessor(state);
       }},
      {"SetMembersMessageHook",
       [] {
         TMessageState state;
         CallIsMembersMessage(state);
       }},
      {"SetWebFormProcessorHook", [] { CallWebFormProcessor(TWebFormSubmission{}); }},
      {"SetRemoteAdminCommandHook", [] { PerformRemoteAdminCommand(TRemoteAdminRequest{}); }},
      {"SetRemoteAdminAddressImportHook",
       [] {
         TNoDatabaseRemoteAdmin program;
         // The import reports through these two variables. They are not read afterwards, since
         // without a database there is nothing to import and the entry is only there to reach the
         // hook.
         int count = 0;
         QString error;
         program.ProcessAddressLines(1, "Club", {"ann@example.com"}, TSmtpAddress{}, true, count, error);
       }},
      {"SetRemoteAdminScriptHook",
       [] {
         TNoDatabaseRemoteAdmin program;
         QString error;
         program.RunScript({"subscribe Club ann@example.com"}, error);
       }},
      {"SetMemberMessageConfirmationHook",
       [] {
         TMemberMessageConfirmation c;
         ConfirmMemberMessage(c);
       }},
      {"SetProcessOutlookFolderHook", [] { ProcessOutlookFolder(TRetrievalTaskRun{}); }},
      {"SetWatchedFolderHook", [] { ProcessWatchedFolder("/nonexistent/quorvant/", kWatchedFolderImport); }},
      {"SetImportMemberFileHook", [] { ImportMemberFile("/nonexistent/quorvant/members.csv"); }},
      {"SetWebFormFileHook", [] { ProcessWebFormFile("/nonexistent/quorvant/entry.formtxt"); }},
      {"SetOpenCampaignHook", [] { PromptToSendCampaign("/nonexistent/quorvant/spring.xcamp"); }},
      {"SetSendMessageWindowHook", [] { ShowSendMessageWindow(TSendMessageRequest{}); }},
      {"SetSmsWindowHook", [] { PromptToSendSMSMessage({}, "text"); }},
      {"SetLetterEditorHook", [] { ShowLetterEditor("text"); }},
      {"SetLetterMergeHook", [] { NotAvailableShown([] { TdlgLetterEditor e(TLetterEditorContext{}); RunLetterMerge(e, TLetterMergeCommand::Print); }); }},
      {"SetForwardMailClientItemHook", [] { ForwardMailClientItem("ID1", "General"); }},
      {"SetMailClientItemSendersHook", [] { MailClientItemSenders({"ID1"}); }},
      {"SetAddMailClientItemsHook", [] { AddMailClientItemsToGroup({"ID1"}, true); }},
      {"SetOutlookSyncHook", [] { RunOutlookSync(0); }},
      {"SetOutlookSyncConfirmDialogHook", [] { ShowOutlookSyncConfirmWindow(nullptr, {}); }},
      {"SetMailClientAddressesHook", [] { NotAvailableShown([] { AddAddressesFromMailClient("Add from Outlook", false); }); }},
      {"SetAddMemberToContactsHook",
       [] { NotAvailableShown([] { AddMemberToMailClientContacts("Add Member to Outlook Contacts...", false); }); }},
      {"SetSearchMailClientForMemberHook",
       [] { NotAvailableShown([] { SearchMailClientForMember("Find Member in Outlook...", TSmtpAddress{}); }); }},
      {"SetDeleteOldSendingTasksHook", [] { DeleteOldSendingTasks(3); }},
      {"SetRecipientBounceHook", [] { RecordRecipientBounce(0, TSmtpAddress{}, 0); }},
      {"SetShowArchivedTasksNodeHook", [] { ShowArchivedTasksNode(); }},
      {"SetTaskMessageWindowHook", [] { OpenTaskEditor(&OpenTaskMessageWindow); }},
      {"SetSmsTaskComposerHook", [] { OpenTaskEditor(&OpenSmsTaskComposer); }},
      {"SetTaskScheduleDialogHook", [] { OpenTaskEditor(&OpenTaskScheduleDialog); }},
      {"SetSmsTaskStartHook", [] { OpenTaskEditor(&OpenSmsTaskStart); }},
      {"SetMainWindowDatabaseActionsHook", [] { MainWindowDatabaseActions(true); }},
      {"SetMailClientRegistrationHook",
       [] {
         try {
           // As with the POP login, an exception may come out when the work behind the hook cannot
           // be done. Catching it keeps the loop over the hooks going.
           RegisterMailClientObjectFactories(true);
         } catch (const std::exception&) {
         }
       }},
      {"SetDeleteSendLogFilesHook", [] { DeleteSendLogFilesOf("/nonexistent/quorvant/SendLogs/a.txt", "/nonexistent/quorvant/SendLogs/"); }},
      {"SetTemporaryAttachmentsCleanupHook", [] { DeleteTemporaryAttachmentsFolder("/nonexistent/quorvant/~qvt000000"); }},
      {"SetPrintGridViaExcelHook", [] {
         MessageRecorder notAvailable;
         PrintGridViaExcel(nullptr, "Group Activity", {});
       }},
      {"SetSaveGridToFileHook", [] {
         MessageRecorder notAvailable;
         SaveGridToFile(nullptr, "Group Activity", {});
       }},
      {"SetGroupReportWriterHook", [] {
         MessageRecorder notAvailable;
         // The report writer wants a statistics panel, so one is built over an empty host, without
         // a parent. It lives on the stack and is gone when the entry ends.
         TfraStatistics panel(TStatisticsHost{}, nullptr);
         WriteGroupReport(panel, {});
       }},
      {"SetGroupReportSettingsHook", [] {
         MessageRecorder notAvailable;
         ShowGroupReportSettings(true);
       }},
      {"SetPDFPropertiesHook", [] {
         MessageRecorder notAvailable;
         QString author, title;
         EditPDFPropertiesDialog(author, title);
       }},
      {"SetUpgradeBannerHooks",
       [] {
         // Both banner calls belong to one hook pair and so to one entry. Whichever of them finds
         // no provider first, the pair may log its service just once.
         ShowUpgradeBanner();
         HideUpgradeBanner();
       }},
  };
  return calls;
}

// The services whose providers are not built yet.
const QStringList kNotYetProvided = {
    "SetSendFieldHooks",
};

// The program as a user starts it, in this process: the real start-up over
// a settings folder and registry of the test's own.
// Long as a suite: each of its cases starts the whole program, about a second in the sanitizer build.
class ProgramStartTest : public MainWindowTest {
protected:
  // Runs the program; Work runs once its window shows, then the program is
  // asked to end by SIGTERM. The exit code.
  int RunUntilShown(const std::function<void(QWidget& Window)>& Work) {
    // Lives as long as the run, so its own 10 ms poll also catches a wizard that opens before the
    // main window is found. It closes the wizard only while the Intro page is showing, so work
    // that moves the wizard on keeps it.
    qvt::test::SetupWizardCloser wizard;
    QTimer poll;
    bool done = false;
    // Captures locals by reference, which is sound because poll is a local too: it is destroyed,
    // and its connection with it, when RunUntilShown returns, and RunProgram() has ended by then.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* window = nullptr;
      // The main window is found by object name among the top-level widgets, and only once it is
      // visible. While it is still being created nothing matches, the handler returns, and the
      // next tick 50 ms later looks again.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmmain" && w->isVisible()) window = w;
      if (!window || done) return;
      // Set before Work and not after it. Work often opens modal dialogs or waits with
      // QTest::qWait, and both run an event loop in which this timer keeps firing; with the flag
      // still false, Work would be entered a second time from inside itself.
      done = true;
      // Closes the wizard right now instead of waiting for the next poll, because a modal window
      // still open would keep the commands and key presses of Work from reaching the main window.
      wizard.CloseNow();
      Work(*window);
      // Comes after Work has returned, however it returned: an ASSERT_ inside Work leaves only
      // that function, so the signal is still raised and the program still ends. Without the
      // signal RunProgram() would go on waiting for a user.
      raise(SIGTERM);
    });
    // Started before the program. The ticks arrive once an event loop runs, which happens inside
    // RunProgram() on the next line.
    poll.start(50);
    const int result = RunProgram();
    // If the program ended by itself before its window showed, Work never ran and the captured
    // values still have their starting values. This line names that cause ahead of the comparisons
    // that fail because of it.
    EXPECT_TRUE(done) << "the window never showed";
    return result;
  }
};

// Works in two phases. Inside the run it takes the list of hooks and the log lines of the start,
// then calls each uninstalled service twice; after the run it compares. An installed hook must not
// have been reported absent during the start, and an uninstalled one must have logged exactly one
// line for its two calls.
TEST_F(ProgramStartTest, EveryBuiltServiceIsInstalledAndEachMissingOneLogsItselfOnce) {
  QList<TServiceHookState> hooks;
  QStringList missingLines, startLines;
  const int result = RunUntilShown([&](QWidget&) {
    hooks = ProgramServiceHooks();
    // The lines of the start are copied before log.clear() empties the log. They are needed later
    // to show that no installed service was asked for before its provider was in place.
    startLines = log.filter("ServiceHooks: ");
    // Each absent service is reported once, so one that was already asked for during the start
    // would stay silent now. The reset makes it report again, and clearing the log next lets the
    // count start from nothing.
    ResetMissingServiceReports();
    log.clear();
    for (const TServiceHookState& h : hooks) {
      // Installed hooks are skipped, since their calls would do real work. A hook without an entry
      // is skipped as well, because at() would throw for it; the check after the run names it.
      if (h.Installed || !HookCalls().count(h.Name)) continue;
      // The same call is made twice on purpose. With a single call a service that logged on each
      // call would also give the expected count of 1.
      HookCalls().at(h.Name)();
      HookCalls().at(h.Name)();
    }
    missingLines = log.filter("ServiceHooks: ");
  });
  EXPECT_EQ(result, 0);

  QStringList uninstalled;
  for (const TServiceHookState& h : hooks) {
    // Makes the table complete: adding a hook to the program without adding a sample call to
    // HookCalls() fails here with the hook's name.
    EXPECT_TRUE(HookCalls().count(h.Name)) << "no call known for " << h.Name.toStdString();
    if (h.Installed) {
      // Installed before the window's creation work could ask for it.
      EXPECT_TRUE(startLines.filter(MissingServiceText(h.Name, h.Service)).isEmpty()) << h.Name.toStdString();
      continue;
    }
    uninstalled << h.Name;
    EXPECT_EQ(missingLines.count("ServiceHooks: " + MissingServiceText(h.Name, h.Service)), 1) << h.Name.toStdString();
  }
  std::cout << "Services still on their defaults: " << uninstalled.join(", ").toStdString() << "\n";
  // Compares contents and order with the fixed list. When a provider is installed for a listed
  // hook, its name has to leave kNotYetProvided, and a hook whose installation is lost shows up as
  // an extra name.
  EXPECT_EQ(uninstalled, kNotYetProvided);
  // The single counts above could each be right while another service also complained. Equal
  // totals rule that out: with one uninstalled hook there may be one line in the log and no more.
  EXPECT_EQ(missingLines.size(), uninstalled.size()) << missingLines.join("\n").toStdString();
  // Each hook has been found in the table by now. If the table were still larger than the list of
  // hooks, it would hold an entry for a hook the program no longer reports, and this comparison
  // would fail.
  EXPECT_GE(hooks.size(), int(HookCalls().size()));
}

TEST_F(ProgramStartTest, TheEditorReachesTheSendingModuleAndThePreviewTheMemberWindow) {
  QStringList installed;
  TdmMailSend* module = nullptr;
  EXPECT_EQ(RunUntilShown([&](QWidget&) {
              // The names are collected in the order in which ProgramServiceHooks() lists them,
              // and the comparison below depends on that order as well as on the names.
              for (const TServiceHookState& h : ProgramServiceHooks())
                if (h.Installed && (h.Name == "SetEditorMailSendHook" || h.Name == "SetPreviewEditMemberHook"))
                  installed << h.Name;
              module = EditorMailSend();
            }),
            0);
  EXPECT_EQ(installed, QStringList({"SetEditorMailSendHook", "SetPreviewEditMemberHook"}));
  // The pointer is only compared with null. The module belongs to the main window and is gone when
  // the run is over, so it must not be used here.
  EXPECT_NE(module, nullptr);
}

// The saved message is written before the program starts, and the results are declared outside the
// work so that they can be checked after it. Reading has to deliver three things from the file:
// the sender's address, the subject and the body text.
TEST_F(ProgramStartTest, TheEditorOpensSavedMailClientMessageFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("Saved.eml");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_GT(f.write("From: Ann <ann@example.com>\r\nTo: list@example.org\r\nSubject: Saved news\r\n\r\nHello.\r\n"), 0);
  // Closed before the run so that the whole text is on disk when the reader opens the file by
  // name.
  f.close();
  bool read = false;
  TSmtpAddress sender;
  TXMessage message;
  EXPECT_EQ(RunUntilShown([&](QWidget&) {
              QStringList attachments;
              read = ReadMailClientMessageFile(file, sender, message, attachments);
            }),
            0);
  EXPECT_TRUE(read);
  EXPECT_EQ(sender.Email, "ann@example.com");
  EXPECT_EQ(message.Subject, "Saved news");
  EXPECT_TRUE(message.Body.contains("Hello.")) << message.Body.toStdString();
}

// Turns each of the five hooks into one text with its state. A hook that is not installed then
// shows by name in the failure, and a hook that is not listed at all leaves a gap in the list.
TEST_F(ProgramStartTest, TheSentMessageViewerListsItsMainWindowHooks) {
  QStringList states;
  EXPECT_EQ(RunUntilShown([&](QWidget&) {
              for (const TServiceHookState& h : ProgramServiceHooks())
                if (QStringList({"SetCheckDHTMLAvailableHook", "SetEmailLogFileHook", "SetSearchForFieldValueHook",
                                 "SetSendSupportRequestHook", "SetViewerRibbonAppearanceHook"})
                        .contains(h.Name))
                  states << h.Name + (h.Installed ? "=installed" : "=missing");
            }),
            0);
  EXPECT_EQ(states, QStringList({"SetCheckDHTMLAvailableHook=installed", "SetEmailLogFileHook=installed",
                                 "SetSearchForFieldValueHook=installed", "SetSendSupportRequestHook=installed",
                                 "SetViewerRibbonAppearanceHook=installed"}));
}

TEST_F(ProgramStartTest, TheMemberCommandsAndTheRemovalQuestionAreInstalled) {
  bool removal = false;
  QStringList missing;
  QString caption;
  EXPECT_EQ(RunUntilShown([&](QWidget& Window) {
              auto& w = static_cast<Tfrmmain&>(Window);
              // A hook absent from the list leaves removal at false, so the check after the run
              // fails in that case just as it does for one without a provider.
              for (const TServiceHookState& h : ProgramServiceHooks())
                if (h.Name == "SetConfirmMemberRemovalHook") removal = h.Installed;
              for (const char* a : {"actNewMember", "actEditMember", "actRemoveMember", "actBlockMember",
                                    "actBlockDomain", "actVacationModeOn", "actVacationModeOff", "actMemberCanSend",
                                    "actMemberCannotSend", "actAddHistory", "actCopyAddresses", "actGroupMembership",
                                    "actPrintMember"})
                if (!w.ActionList().HasHandler(a)) missing << a;
              // New Member opens the member window for a new member.
              QTimer probe;
              // Execute() below does not come back while the member window is open, so the window
              // is read and closed from a timer that runs in the window's own event loop.
              // Rejecting it leaves the database without a new member. The timer has to stay in
              // scope until Execute() returns.
              QObject::connect(&probe, &QTimer::timeout, [&] {
                for (QWidget* d : QApplication::topLevelWidgets())
                  if (d->objectName() == "dlgMemberEdit" && d->isVisible()) {
                    caption = d->windowTitle();
                    static_cast<QDialog*>(d)->done(QDialog::Rejected);
                  }
              });
              probe.start(20);
              w.ActionList().Execute("actNewMember");
            }),
            0);
  EXPECT_TRUE(removal);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
  EXPECT_EQ(caption, "Create New Member");
}

// Reads the active sending task at two moments. While the validation dialog is open the window
// must report the marker value, and once the command has returned it must report 0 again. The
// first reading is taken by the probe timer, because the dialog holds up the code that opened it.
TEST_F(ProgramStartTest, TheValidateCommandOpensItsDialogWithTheValidationMarkerStanding) {
  QString title;
  int activeWhileShown = -1, activeAfter = -1;
  bool currentOffered = true;
  EXPECT_EQ(RunUntilShown([&](QWidget& Window) {
              auto& w = static_cast<Tfrmmain&>(Window);
              QTimer probe;
              QObject::connect(&probe, &QTimer::timeout, [&] {
                for (QWidget* d : QApplication::topLevelWidgets())
                  if (d->objectName() == "dlgValidate" && d->isVisible()) {
                    title = d->windowTitle();
                    // Read while the dialog is still visible. After done() the command goes on and
                    // resets the value, so a later reading could not tell whether the marker had
                    // been set at all.
                    activeWhileShown = w.GetActiveSendingTaskID();
                    currentOffered = d->findChild<QWidget*>("rdbCurrent")->isEnabled();
                    static_cast<QDialog*>(d)->done(QDialog::Rejected);
                  }
              });
              probe.start(20);
              w.ActionList().Execute("actValidate");
              activeAfter = w.GetActiveSendingTaskID();
            }),
            0);
  EXPECT_EQ(title, "Validate E-mail Addresses...");
  EXPECT_EQ(activeWhileShown, 123456);
  EXPECT_EQ(activeAfter, 0);
  EXPECT_FALSE(currentOffered);  // the home page shows no member list
}

TEST_F(ProgramStartTest, TheSendingLogReachesTheSendingModuleTheWindowOwns) {
  QObject* owner = nullptr;
  bool available = false;
  // The sending module is created by the program with the main window as its parent. The case asks
  // for it once more, which must give the same object, and finds after the run that the accessor
  // returns null.
  EXPECT_EQ(RunUntilShown([&](QWidget& Window) {
              available = SendLogAvailable();
              WriteSendLogLine("line of the merge");
              if (TdmMailSend* module = dmMailSend()) owner = module->parent();
              // Creating the module again for the same window must hand back the existing one. A
              // second module would carry its own state, while the log line above went to the
              // first.
              EXPECT_EQ(CreatedmMailSend(static_cast<Tfrmmain&>(Window)), dmMailSend());
              EXPECT_EQ(owner, &Window);
            }),
            0);
  EXPECT_TRUE(available);
  // The owner is compared with null only, as the window it points to no longer exists. A null here
  // would mean that no sending module was there during the run.
  EXPECT_NE(owner, nullptr);
  EXPECT_EQ(dmMailSend(), nullptr);  // freed with the window
}

TEST_F(ProgramStartTest, TheSesSendingMethodOpensItsDeliveryWindowOverTheWindowsSendingModule) {
  bool provided = false;
  TMethodResult result;
  QStringList titles;
  EXPECT_EQ(RunUntilShown([&](QWidget&) {
              provided = AmazonApiSendProvided();
              QTimer probe;
              // The send below opens its window and blocks, so its title can be caught only by a
              // timer. The timer may see the window more than once and add the title each time,
              // which is why just the first entry is compared.
              QObject::connect(&probe, &QTimer::timeout, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                  if (w->objectName() == "dlgAmazonSender" && w->isVisible()) titles << w->windowTitle();
              });
              probe.start(20);
              // The message has a sender and a subject but no recipient. That opens the delivery
              // window and ends with an error text before anything could go out, so the case needs
              // no network.
              TMethodSend send;
              send.Method = 6;
              send.Sender = {"Owner", "owner@example.org"};
              send.Message.Subject = "Nobody to send to";
              result = AmazonApiSend(send);
            }),
            0);
  EXPECT_TRUE(provided);
  EXPECT_FALSE(result.Sent);
  EXPECT_EQ(result.Error, "No message recipients");
  EXPECT_FALSE(titles.isEmpty());
  if (!titles.isEmpty()) {
    EXPECT_EQ(titles.first(), "Email Delivery Progress");
  }
}

// Follows the same plan as the case before it, with method 5 and its own delivery window. The
// report of permanent failures is checked only as an installed hook, since a message without
// recipients produces no failure to record.
TEST_F(ProgramStartTest, DirectDeliveryOpensItsWindowAndPermanentFailuresReachTheUndeliverableReports) {
  bool provided = false, bounces = false;
  TMethodResult result;
  QStringList titles;
  EXPECT_EQ(RunUntilShown([&](QWidget&) {
              provided = DeliveryWindowSendProvided();
              for (const TServiceHookState& h : ProgramServiceHooks())
                if (h.Name == "SetRecordUndeliverableHook") bounces = h.Installed;
              QTimer probe;
              QObject::connect(&probe, &QTimer::timeout, [&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                  if (w->objectName() == "dlgEmailServer" && w->isVisible()) titles << w->windowTitle();
              });
              probe.start(20);
              TMethodSend send;
              send.Method = 5;
              send.Sender = {"Owner", "owner@example.org"};
              send.Message.Subject = "Nobody to send to";
              result = DeliveryWindowSend(send);
            }),
            0);
  EXPECT_TRUE(provided);
  EXPECT_TRUE(bounces);
  EXPECT_FALSE(result.Sent);
  EXPECT_EQ(result.Error, "No message recipients");
  ASSERT_FALSE(titles.isEmpty());
  EXPECT_EQ(titles.first(), "Message Sending Progress");
}

TEST_F(ProgramStartTest, TheSmsGatewaySettingsAreReadAtStartAndWrittenBackProtectedAtClose) {
  ReturningUser();
  // Written before the start, because the settings are read then. The eighth line, 30, must come
  // back as RecipientsPerPost, and the lines after the dashes are the parameters of the request,
  // one of them a key in plain text.
  Write(Settings("SmsHost.ddt"),
        "400\r\nhttps://sms-gateway.example/send\r\n\r\n+6421\r\nNew Zealand (+64)\r\nTrue\r\n160\r\n30\r\n---\r\n"
        "api_key=OlderPlainKey-4711\r\nto=%Recipient%\r\ntext=%Text%\r\n");
  QString url;
  int perPost = 0;
  bool method = false, phone = false, noPhone = true;
  EXPECT_EQ(RunUntilShown([&](QWidget&) {
              url = SmsHostSettings().PostURL;
              perPost = SmsHostSettings().RecipientsPerPost;
              // Changes the settings in memory only. The value can reach the file in no other way
              // than through the writing at the close, so finding it there afterwards proves that
              // the file was written again.
              SmsHostSettings().Sender = "+64 21 999";
              method = SmsSendProvided();
              phone = ValidPhoneNumber("+64 21 555 0100");
              noPhone = ValidPhoneNumber("12 34");
            }),
            0);
  EXPECT_EQ(url, "https://sms-gateway.example/send");
  EXPECT_EQ(perPost, 30);
  EXPECT_TRUE(method);
  EXPECT_TRUE(phone);
  EXPECT_FALSE(noPhone);
  const QString file = Path(Settings("SmsHost.ddt"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Looks at the raw bytes: the key must no longer be readable in the file. Loading the same file
  // just below must still give the key back unchanged, so the stored form has to be reversible by
  // the program.
  EXPECT_FALSE(bytes.contains("OlderPlainKey-4711")) << bytes.toStdString();
  TSmsHostSettings back;
  ASSERT_TRUE(back.LoadFromHostFile(file));
  EXPECT_EQ(back.Sender, "+64 21 999");
  EXPECT_EQ(back.PostParameters, QStringList({"api_key=OlderPlainKey-4711", "to=%Recipient%", "text=%Text%"}));
  // These settings belong to the process and not to the run. Cleared here, they do not carry this
  // gateway into the cases that follow.
  SmsHostSettings().Clear();
}

// No SMS settings are written beforehand, so the start falls back on the host file in the
// program's folder. The case loads that file itself and compares, which keeps it independent of
// the file's contents.
TEST_F(ProgramStartTest, WithoutItsOwnSmsSettingsTheProgramReadsTheDefaultHostFileBesideIt) {
  ReturningUser();
  QString url;
  QStringList parameters;
  EXPECT_EQ(RunUntilShown([&](QWidget&) {
              url = SmsHostSettings().PostURL;
              parameters = SmsHostSettings().PostParameters;
            }),
            0);
  TSmsHostSettings shipped;
  ASSERT_TRUE(shipped.LoadFromHostFile(GetAppFolder() + "SMSHosts/Clickatell.xsms"));
  // Needed beside the comparison below, since two empty addresses would also be equal.
  EXPECT_FALSE(url.isEmpty());
  EXPECT_EQ(url, shipped.PostURL);
  EXPECT_EQ(parameters, shipped.PostParameters);
  // The values read from the default file are saved as the user's own settings by the time the
  // program has closed, so the next start finds a file there.
  EXPECT_TRUE(QFileInfo::exists(Path(Settings("SmsHost.ddt"))));
  SmsHostSettings().Clear();
}

TEST_F(ProgramStartTest, ThePropertiesPanelAnswersThePendingMemberChanges) {
  bool installed = false, panel = false;
  EXPECT_EQ(RunUntilShown([&](QWidget& Window) {
              installed = bool(MainWindowHooks().ConfirmPendingMemberChanges);
              // Called with nothing pending, so no question may come up. If the hook asked one
              // here, the run would hang on a box that nobody answers.
              if (installed) MainWindowHooks().ConfirmPendingMemberChanges();  // nothing pending: no question
              panel = Window.findChild<QWidget*>("pnlMemberPropertiesButtons") != nullptr;
            }),
            0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(panel);
}

TEST_F(ProgramStartTest, TheMessageEditorGetsTheBrowserEngineControl) {
  bool installed = false;
  EXPECT_EQ(RunUntilShown([&](QWidget&) { installed = HtmlEditorFactoryInstalled(); }), 0);
  EXPECT_TRUE(installed);
}

TEST_F(ProgramStartTest, TheAddressValidationRulesFindTheKnownDomainTestAndTheCorrectionsInstalled) {
  // An optional has three states. An answer of false means that the table was asked and does not
  // know the ending, while an empty optional means that nobody answered; comparing with optional
  // values below keeps the two apart.
  std::optional<bool> known, unknown;
  QString repaired = "john.doe2example.com";
  bool fixed = false;
  QString country, language;
  const int result = RunUntilShown([&](QWidget&) {
    known = KnownTLDTest("someone@example.de");
    unknown = KnownTLDTest("someone@example.notadomain");
    // Corrects the text in place. The 2 between name and domain becomes an @, and the returned
    // true says that something was changed.
    fixed = RepairEmailAddress(repaired, true);
    GuessAddressCountry("someone@example.de", true, country, true, language);
  });
  EXPECT_EQ(result, 0);
  // The installed lookup table beside the program answers.
  EXPECT_EQ(known, std::optional<bool>(true));
  EXPECT_EQ(unknown, std::optional<bool>(false));
  EXPECT_TRUE(fixed);
  EXPECT_EQ(repaired, "john.doe@example.com");
  EXPECT_EQ(country, "Germany");
  EXPECT_EQ(language, "German");
  // No log line may speak of opening the lookup table, because the answers above could otherwise
  // come from somewhere else after the table had failed to open.
  EXPECT_TRUE(log.filter("CheckOpenLookupTable").isEmpty()) << log.join("\n").toStdString();
}

// The database layer does not keep a copy of the settings. Values put into the window's records
// after the start must be seen through the services at once, and a value set through the services
// must land in those records. The locals start with values that differ from the expected ones, so
// a service that is not asked cannot pass.
TEST_F(ProgramStartTest, TheMemberDatabaseReadsTheMemberSendingAndCounterSettingsOfTheWindow) {
  int rights = -1, group = -1, months = -1, repaired = -1;
  QString addresses, permitted;
  bool clearNew = true, reminder = false;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto* main = qobject_cast<Tfrmmain*>(&Window);
    ASSERT_TRUE(main);
    TSettingsRecords& s = main->Settings().Records();
    s.MemberSending.ForwardingRights = 3;
    s.MemberSending.ForwardingGroup = 3;
    s.MemberSending.ForwardingAddresses = "*@example.com";
    s.MemberSending.PermittedMemberSendingGroup = "Sports";
    s.Database.ClearNewUserWhenSending = false;
    s.Automated.UpdateReminderDateOnAnySend = true;
    s.Bounce.ResetBounceMonths = 6;
    const TMemberDbServices& services = MemberDbServices();
    rights = services.ForwardingRights();
    group = services.ForwardingGroup();
    addresses = services.ForwardingAddresses();
    permitted = services.PermittedMemberSendingGroup();
    clearNew = services.ClearNewUserWhenSending();
    reminder = services.UpdateReminderDateOnAnySend();
    months = services.ResetBounceMonths();
    // The other direction: the record holds 3 from above, the service sets 2, and the record read
    // on the next line must show 2.
    MemberDbServices().SetForwardingRights(2);
    repaired = s.MemberSending.ForwardingRights;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(rights, 3);
  EXPECT_EQ(group, 3);
  EXPECT_EQ(addresses, "*@example.com");
  EXPECT_EQ(permitted, "Sports");
  EXPECT_FALSE(clearNew);
  EXPECT_TRUE(reminder);
  EXPECT_EQ(months, 6);
  EXPECT_EQ(repaired, 2);
}

// The three sending values are written into the live records and read back through TaskServices(),
// so the tasks must read them at the time of the call. The two hooks are only checked as
// installed; no address changes here.
TEST_F(ProgramStartTest, TheSendingTasksFollowMemberAddressChangesAndReadTheWindowsSendingSettings) {
  bool addressHook = false, summaryHook = false;
  int attempts = -1, perMessage = -1;
  QString neverSend;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto* main = qobject_cast<Tfrmmain*>(&Window);
    ASSERT_TRUE(main);
    TSettingsRecords& s = main->Settings().Records();
    s.Delivery.MaxSendAttempts = 7;
    s.Delivery.MessageRecipientCount = 25;
    s.GeneralSending.NeverSendDomains_List = "*@example.net";
    addressHook = SendTaskAddressHook.Installed();
    summaryHook = RecipientFailureSummaryHook.Installed();
    attempts = TaskServices().MaxSendAttempts();
    perMessage = TaskServices().MessageRecipientCount();
    neverSend = TaskServices().NeverSendDomainsList();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(addressHook);
  EXPECT_TRUE(summaryHook);
  EXPECT_EQ(attempts, 7);
  EXPECT_EQ(perMessage, 25);
  EXPECT_EQ(neverSend, "*@example.net");
}

// Takes a task the whole way: a profile for the loopback server, a send list with two addresses, a
// task that names both, and the scheduler's own entry point to run it. Afterwards the task record,
// the window's active task and the server's mailbox must agree that two messages went out.
TEST_F(ProgramStartTest, TheSchedulersTaskRunIsInstalledAndSendsADueTaskThroughItsProfile) {
  // Prepares a user who has run the program before and switches off the check for an internet
  // connection, so that sending over loopback does not depend on the machine being online.
  ReturningUser("[Settings]\nEmailSoftware=1\n[Toolbox]\nCheckForInternetConnection=False\n");
  qvt::test::PythonSmtpServer server({});
  bool installed = false;
  int status = -1, delivered = -1, active = -1;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto& window = static_cast<Tfrmmain&>(Window);
    installed = SendBatchMessageTaskInstalled() && bool(MainWindowHooks().StartSendingTask);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    TSendingProfile profile;
    profile.ID = 100;
    profile.ProfileName = "Loopback";
    profile.SendingMethod = 4;
    profile.SenderAddress = TSmtpAddress{"List Owner", "owner@example.org"};
    profile.SmtpSettings = MakeSmtpSettings("127.0.0.1", 0, "", "", 0, server.Port(), 30, 1);
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(profile));
    // Gives the name of the list's table. That name, and not the open table, is what the task
    // stores further down.
    const QString list = CreateOrLoadSendMailTable(*db, 1, QString(), true);
    ASSERT_FALSE(list.isEmpty());
    TLORNEXTable& l = *db->tblSendList_Send;
    for (const char* e : {"ann@example.net", "bob@example.net"}) {
      l.Append();
      l.FieldByName("Email")->SetAsString(e);
      // Both recipients start with status 0 and batch 0, the state in which they still have to be
      // sent to. The success count read later comes from the run and not from these rows.
      l.FieldByName("SendStatus")->SetAsInteger(0);
      l.FieldByName("BatchID")->SetAsInteger(0);
      l.Post();
    }
    // The list is closed before the task exists. The run opens it again by name, as it would for a
    // task from an earlier session.
    CloseSendListTable(*db, 1, false);
    const int index =
        qvt::test::AppendSendTask(*db, "Loopback news", 100, MakeTextXMessage("News", "Hello", "", false), list, 2);
    TLORNEXTable& t = *db->tblSendTasks;
    SendBatchMessageTask(index, false);
    // Sending works on the same table and may leave it at another record, so the task is located
    // again before its fields are read.
    ASSERT_TRUE(LocateSendTask(*db, index));
    status = t.FieldByName("Status")->AsInteger();
    delivered = t.FieldByName("RecipientSentSuccess")->AsInteger();
    // Read after the run has returned. A value other than 0 would mean that the window still
    // counts a sending as active and could hold back the next one.
    active = window.GetActiveSendingTaskID();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_EQ(status, tsCompleted);
  EXPECT_EQ(delivered, 2);
  EXPECT_EQ(active, 0);
  EXPECT_EQ(server.Messages().size(), 2);
}

// A member of the running program's database in a new group.
void AddProgramMember(const QString& Email, const QString& Group) {
  TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
  // In this helper an ASSERT_ leaves only the helper. The caller goes on without the member, and
  // its later counts show the failure too.
  ASSERT_TRUE(db && db->DatabaseOpen);
  // A result of 0 or less means that there is no such group yet, and it is then created. Two calls
  // with the same group name therefore put both members into one group.
  int group = GetGroupID(*db->tblGroups, Group, false, false, false);
  if (group <= 0) group = CreateGroup(*db, false, Group, TGroupProperties{});
  TLORNEXTable& m = *db->tblMain;
  m.Append();
  m.FieldByName("Email")->SetAsString(Email);
  // The comma and the quotation marks are chosen for the export: in a CSV file the name has to be
  // enclosed in quotes and its inner quotes doubled, which the backup test looks for.
  m.FieldByName("FullName")->SetAsString("Lee, \"Ann\"");
  m.FieldByName("GroupMembership")->SetAsInteger(0);
  m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
  m.Post();
  // Comes after Post(), when the record has the Index that the membership refers to.
  AddUserToGroup(*db, false, m.FieldByName("Index")->AsInteger(), group, 0, QString(), false, false, false, QString(),
                 true, true);
}

// The file's lines, without their CR LF.
QStringList FileLines(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Splits at CR LF only, so a lone line feed would stay inside a line, and drops empty lines,
  // including the one after the last line end. A file that cannot be opened gives an empty list,
  // the same as an empty file.
  return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

// The backup is made while the program closes, so the case adds a member during the run and looks
// for the file afterwards. The member count is taken inside the run, because the database is
// closed when the file is checked.
TEST_F(ProgramStartTest, TheAutomatedSendingAndTheBackUpOnCloseAreInstalledAndClosingLeavesTheBackup) {
  ReturningUser("[Settings]\nEmailSoftware=1\n[BackUp]\nAutomaticBackUp=1\n");
  bool automated = false, backup = false, exportInstalled = false;
  int members = 0;
  QString folder;
  const int result = RunUntilShown([&](QWidget&) {
    automated = bool(MainWindowHooks().SendAutomatedMessages);
    for (const TServiceHookState& h : ProgramServiceHooks()) {
      if (h.Name == "SetBackUpMailingListHook") backup = h.Installed;
      if (h.Name == "SetExportMembersToFileHook") exportInstalled = h.Installed;
    }
    folder = dmML() ? dmML()->DatabaseFolder() : QString();
    AddProgramMember("ann@example.com", "Readers");
    members = dmML()->MemberDatabase()->tblMain->RecordCount();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(automated);
  EXPECT_TRUE(backup);
  EXPECT_TRUE(exportInstalled);
  // Closing the database backs it up once, through the program's member export.
  const QStringList backups = QDir(folder).entryList({"Backup-*.csv"}, QDir::Files);
  // Exactly one file, since closing passes through several steps and must not back up twice. The
  // assertion also has to hold before the first entry is used below.
  ASSERT_EQ(backups.size(), 1) << backups.join(", ").toStdString();
  EXPECT_TRUE(backups[0].endsWith(QDate::currentDate().toString("yyyy-MM-dd") + ".csv"));
  const QString file = folder + backups[0];
  // The file holds the members' addresses, so neither the group nor others on the system may have
  // read permission.
  EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
  const QStringList lines = FileLines(file);
  // One heading line and one line for each member that was in the table, including any that the
  // new database brought along.
  ASSERT_EQ(lines.size(), 1 + members);
  EXPECT_TRUE(lines[0].startsWith("\"Member ID\",\"E-mail\",\"Group\",\"Full Name\"")) << lines[0].toStdString();
  // Shows the quoting at work: the name with a comma stays one field, and each quotation mark
  // inside it appears twice.
  EXPECT_EQ(lines.filter(",\"ann@example.com\",\"Readers\",\"Lee, \"\"Ann\"\"\",").size(), 1)
      << lines.join("\n").toStdString();
  EXPECT_TRUE(QFileInfo::exists(folder + "Settings_backup.ini"));
}

TEST_F(ProgramStartTest, TheBackUpByEmailQueuesTheExportedListAsItsAttachment) {
  ReturningUser("[Settings]\nEmailSoftware=1\n[BackUp]\nBackUpToEmail=True\nBackUpToFile=False\n"
                "BackUpEmail=owner@example.org\n");
  bool sent = false, exported = false;
  int tasks = 0, members = 0;
  QStringList subjects;
  QString attachments;
  QStringList lines;
  const int result = RunUntilShown([&](QWidget&) {
    AddProgramMember("ann@example.com", "Readers");
    AddProgramMember("bob@example.com", "Writers");
    // Exports the group Writers alone, although the database holds a second group, so the file
    // must contain one member line.
    exported = ExportMembersToFile(dmML()->DatabaseFolder() + "Writers.csv", "Writers");
    lines = FileLines(dmML()->DatabaseFolder() + "Writers.csv");
    TdmML* db = dmML()->MemberDatabase();
    members = db->tblMain->RecordCount();
    sent = RunBackUpMailingList(false, false, false);
    TLORNEXTable& t = *db->tblSendTasks;
    // A filter left on the table would hide tasks, and the count of 1 below would then say nothing
    // about a second message.
    t.SetFiltered(false);
    // This first pass keeps all subjects for the text of a failure. The second pass picks the
    // backup message by the start of its subject and takes the name of its attachment.
    for (t.First(); !t.Eof(); t.Next())
      subjects << t.FieldByName("Subject")->AsString();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("Subject")->AsString().startsWith("Back up of mailing list")) {
        ++tasks;
        attachments = t.FieldByName("Attachments")->AsString().trimmed();
      }
    // Read while the program still runs, as the attachment belongs to a task that is waiting to be
    // sent. If no task was found, the name is empty, nothing is added, and the size check fails.
    lines << FileLines(attachments);
  });
  EXPECT_EQ(result, 0);
  // The export of one group through the hook the remote command uses.
  EXPECT_TRUE(exported);
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines.mid(1, 1).join("").count("@example.com"), 1);
  EXPECT_TRUE(lines[1].contains("\"bob@example.com\",\"Writers\"")) << lines[1].toStdString();
  // The backup by e-mail: one queued message with the whole list attached.
  EXPECT_TRUE(sent);
  EXPECT_EQ(tasks, 1) << subjects.join(" / ").toStdString();
  EXPECT_TRUE(attachments.endsWith(".csv")) << attachments.toStdString();
  // The group's file, then the backup: its heading and one line per member.
  ASSERT_EQ(lines.size(), 2 + 1 + members) << lines.join("\n").toStdString();
  EXPECT_EQ(lines[2], lines[0]);
  EXPECT_EQ(lines.filter("\"ann@example.com\",\"Readers\"").size(), 1);
  // The member of Writers appears twice, once in each file. The member of Readers appears once, in
  // the backup only, which shows that the export of the group left it out.
  EXPECT_EQ(lines.filter("\"bob@example.com\",\"Writers\"").size(), 2);
}

TEST_F(ProgramStartTest, JoiningAMemberToAGroupQueuesTheWelcomeMessageAsAnAutomatedTask) {
  int tasks = -1, type = -1;
  QString to, subject, body;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto& window = static_cast<Tfrmmain&>(Window);
    // Switches on welcome messages for groups that have none assigned. The group created below has
    // no message of its own, so without this setting nothing would be queued.
    window.Settings().Records().Automated.SendWelcomeMessageForUnassignedGroups = true;
    // The message is built from a template file, which must exist before the member joins.
    ASSERT_TRUE(CreateDefaultAckTemplate(GetDefaultWelcomeMessageFile(), TAckTemplateKind::Welcome));
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int group = CreateGroup(*db, false, "Readers", TGroupProperties{});
    TLORNEXTable& m = *db->tblMain;
    m.Append();
    m.FieldByName("Email")->SetAsString("ann@example.com");
    m.FieldByName("FullName")->SetAsString("Ann Lee");
    m.FieldByName("GroupMembership")->SetAsInteger(0);
    m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    m.Post();
    // The ninth argument is true here, while AddProgramMember passes false there. This is the
    // joining from which the case expects a task.
    AddUserToGroup(*db, true, m.FieldByName("Index")->AsInteger(), group, 0, QString(), false, false, true, QString(),
                   true, true);
    TLORNEXTable& t = *db->tblSendTasks;
    t.First();
    tasks = t.RecordCount();
    // With any other number of tasks the first record may be the wrong one or not there at all.
    // The fields then keep their starting values, and the count after the run tells what happened.
    if (tasks != 1) return;
    type = t.FieldByName("MessageType")->AsInteger();
    to = t.FieldByName("SendCustomToRecip")->AsString();
    subject = t.FieldByName("Subject")->AsString();
    body = t.FieldByName("Body")->AsString();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(tasks, 1);
  EXPECT_EQ(type, 3);
  EXPECT_TRUE(to.contains("ann@example.com")) << to.toStdString();
  EXPECT_EQ(subject, "Welcome to our Mailing List");
  // The body may be stored as HTML, where the quotation marks are written as entities, or as plain
  // text. Either form is accepted, as the case is about the group's name being filled in.
  EXPECT_TRUE(body.contains("You have joined the group &quot;Readers&quot;") ||
              body.contains("You have joined the group \"Readers\""))
      << body.toStdString();
}

// The custom values come as texts of the form name=value, one of them with a space in the name.
// After the subscribe each must be found under its name: "Shoe Size=38" gives 38 for Shoe Size.
// The case creates neither field beforehand.
TEST_F(ProgramStartTest, TheCustomValuesOfASubscribeLandInTheMembersCustomFields) {
  bool subscribed = false;
  QString hobby, size;
  const int result = RunUntilShown([&](QWidget&) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    CreateGroup(*db, false, "Readers", TGroupProperties{});
    TListCommands lists(*db, TListCommandSettings{});
    TSubscribeRequest r;
    r.Group = "Readers";
    r.Address = TSmtpAddress{"Ann Lee", "ann@example.com"};
    r.CustomFields = {"Hobby=Chess", "Shoe Size=38"};
    r.DirectEntry = true;
    subscribed = lists.ProcessSubscribeOrUnsubscribe(true, r);
    db->tblMain->SetFiltered(false);
    // If the subscribe did not add the member, the lookup stops here and both texts stay empty, so
    // the comparison fails instead of reading the fields of another record.
    if (!db->tblMain->Locate("Email", "ann@example.com", 0)) return;
    const int member = db->tblMain->FieldByName("Index")->AsInteger();
    hobby = GetMemberCustomFieldText(*db, member, "Hobby");
    size = GetMemberCustomFieldText(*db, member, "Shoe Size");
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(subscribed);
  EXPECT_EQ(hobby, "Chess");
  EXPECT_EQ(size, "38");
}

// Two readers of the same records are checked. The refusal texts come from a service that must
// follow a changed setting between two calls, while SubscribeSettingsOf gathers the settings into
// one object at the moment it is called.
TEST_F(ProgramStartTest, TheAddressRulesAndTheSubscribeCommandReadTheWindowSettings) {
  QString invalid, valid, weak;
  TSubscribeSettings subscribe;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto* main = qobject_cast<Tfrmmain*>(&Window);
    ASSERT_TRUE(main);
    TSettingsRecords& s = main->Settings().Records();
    s.Flags.IgnoreDomains = "*@quiet.example";
    s.Flags.UpdateFieldsOfOldEntry = false;
    s.Database.ConfirmAllSubscribes = true;
    s.Tracking.ResponseGroups = "Sports";
    s.Commands.AllowGroupsContainingSpaces = true;
    s.GeneralSending.AllowVantrelAddresses = true;
    invalid = HistoryServices().AddressRefusalText("nobody.example.com");
    valid = HistoryServices().AddressRefusalText("somebody@example.com");
    // Switched off between the calls. The next address must still be refused, though with a
    // different text, so a basic test remains when the full address rules are off.
    s.Flags.CheckAddressesValid = false;
    weak = HistoryServices().AddressRefusalText("a@bc");
    // Taken last, after the flag above has changed, which is why the collected settings are
    // expected to hold CheckAddressesValid as false.
    subscribe = SubscribeSettingsOf(s, false);
  });
  EXPECT_EQ(result, 0);
  // The failure descriptions name the address rules' refusal.
  EXPECT_EQ(invalid, "Address does not contain an @ symbol");
  // This is the text for an address that no rule refuses, so it stands here for a valid one.
  EXPECT_EQ(valid, "Unknown");
  EXPECT_EQ(weak, "A valid e-mail address was not specified");
  EXPECT_EQ(subscribe.Validation.IgnoreDomains, "*@quiet.example");
  EXPECT_FALSE(subscribe.Validation.CheckAddressesValid);
  EXPECT_TRUE(subscribe.Validation.AllowVantrelAddresses);
  EXPECT_FALSE(subscribe.UpdateFieldsOfOldEntry);
  EXPECT_TRUE(subscribe.Database.ConfirmAllSubscribes);
  EXPECT_EQ(subscribe.Tracking.ResponseGroups, "Sports");
  EXPECT_TRUE(subscribe.AllowGroupsContainingSpaces);
  EXPECT_FALSE(subscribe.UserCanBeAsked);
}

TEST_F(ProgramStartTest, TheGridLayoutsKnowTheLegacyCustomFieldsName) {
  // Emptied before the start, because the services belong to the process and an earlier case may
  // have filled them. What is found during the run was then installed by this start.
  GridServices() = TGridServices();
  bool installed = false, legacy = false, other = true;
  const int result = RunUntilShown([&](QWidget&) {
    const auto& known = GridServices().IsCustomFieldsFieldName;
    installed = bool(known);
    // Stops before an empty function is called. The two answers keep starting values that fail the
    // checks.
    if (!installed) return;
    legacy = known("customfields");
    other = known("Email");
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(legacy);
  EXPECT_FALSE(other);
}

// The member grid's layout work of the window is the program's, not the
// fixture's: the first show reads the stored layout and closing writes it.
TEST_F(ProgramStartTest, TheMemberGridLayoutWorkIsInstalledAndWritesGridLayoutsAtTheEnd) {
  // Removed before the run, so that the file found at the end was written by this run.
  QFile::remove(GridLayoutsFileName());
  bool save = false, read = false, active = false, grid = false;
  const int result = RunUntilShown([&](QWidget& Window) {
    save = bool(MainWindowHooks().SaveGridPositions);
    read = bool(MainWindowHooks().ReadGridColumnData);
    active = GridLayoutsActive();
    grid = Window.findChild<QWidget*>("dxgMain") != nullptr;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(save);
  EXPECT_TRUE(read);
  // The counter rises only when the fixture's own layout function is called. Staying at 0 while
  // the hook is set shows that the start put the program's function in its place.
  EXPECT_EQ(gridLayoutReads, 0) << "the fixture's stand-in was replaced";
  EXPECT_TRUE(active);
  EXPECT_TRUE(grid);
  EXPECT_TRUE(QFileInfo::exists(GridLayoutsFileName()));
  TIniFile layouts(GridLayoutsFileName());
  EXPECT_EQ(layouts.ReadString("dxgMain_dxgMainEmail", "Visible", ""), "True");
  // The layouts were switched on for the whole process by the start, so they are switched off
  // again for the cases that follow.
  SetGridLayoutsActive(false);
}

// All Members on the running program over members added through the member
// routines: every member in dxgMain, the filter box narrowing them.
TEST_F(ProgramStartTest, AllMembersShowsTheMembersOfTheDatabaseInTheMemberGrid) {
  // Eight made-up members with varied texts: an ampersand, an empty company and an apostrophe in
  // both address and name. Together with the member that a new database brings along the grid must
  // show nine rows.
  struct TPerson {
    const char *Email, *Name, *Company, *Country;
  };
  const TPerson people[] = {
      {"ann.lee@example.com", "Ann Lee", "Lee Bakery", "Canada"},
      {"bob.marsh@example.org", "Bob Marsh", "Marsh & Sons", "United Kingdom"},
      {"carla.diaz@example.net", "Carla Diaz", "Diaz Travel", "Spain"},
      {"dieter.kraus@example.de", "Dieter Kraus", "Kraus GmbH", "Germany"},
      {"emma.novak@example.com", "Emma Novak", "", "Czech Republic"},
      {"farid.haddad@example.com", "Farid Haddad", "Haddad Imports", "Lebanon"},
      {"grace.o'brien@example.ie", "Grace O'Brien", "Harbour Books", "Ireland"},
      {"hiro.tanaka@example.jp", "Hiro Tanaka", "Tanaka Works", "Japan"},
  };
  QStringList shown, narrowed, quoted;
  int rows = -1;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto& window = static_cast<Tfrmmain&>(Window);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int readers = CreateGroup(*db, false, "Readers", TGroupProperties{});
    TLORNEXTable& m = *db->tblMain;
    int n = 0;
    for (const TPerson& p : people) {
      m.Append();
      m.FieldByName("Email")->SetAsString(p.Email);
      m.FieldByName("FullName")->SetAsString(p.Name);
      m.FieldByName("Company")->SetAsString(p.Company);
      m.FieldByName("Country")->SetAsString(p.Country);
      // Uses n before it is raised further down, so the counts run 0, 9, 18 and so on up to 63.
      m.FieldByName("AdminSentCount")->SetAsInteger(n * 9);
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
      m.Post();
      // Takes every second person, those with n at 0, 2, 4 and 6, into the group. The grid must
      // nevertheless show the others as well, because this view does not depend on a group.
      if (n++ % 2 == 0)
        AddUserToGroup(*db, true, m.FieldByName("Index")->AsInteger(), readers, 0, QString(), false, false, false,
                       QString(), true, true);
    }
    window.resize(1180, 640);
    window.GoToMode(3);
    TXDataGrid* grid = window.MemberGridView();
    // The model hands out its rows in portions. Its row count covers only what has been fetched,
    // so the lambda fetches until there is no more and reads the address column after that.
    auto emails = [&] {
      QStringList list;
      QAbstractItemModel* model = grid->model();
      while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
      const int column = grid->ColumnByName("dxgMainEmail")->ModelColumn;
      for (int i = 0; i < model->rowCount(); ++i) list << model->index(i, column).data().toString();
      return list;
    };
    shown = emails();
    // Has to follow the call of emails(), which fetched the remaining rows; before it the count
    // could be lower than the number of members.
    rows = grid->model()->rowCount();
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-program-all-members.png"), "PNG"));
    window.AllMembersFilterBox()->setText("dieter");
    // The text in the box alone is not relied on to change the grid; this call applies the filter
    // at once, without waiting for any delay.
    window.UpdateDisplay(true, false);
    narrowed = emails();
    // An apostrophe ends a text in SQL, so this input shows whether the filter carries it
    // properly. The check asks for one row at most: the filter may find the member or nothing, but
    // must not let the whole list through.
    window.AllMembersFilterBox()->setText("grace.o'b");
    window.UpdateDisplay(true, false);
    quoted = emails();
    window.AllMembersFilterBox()->clear();
    window.UpdateDisplay(true, false);
    // With the box empty the full list has to return in the same order, so narrowing must not have
    // changed the data.
    EXPECT_EQ(emails(), shown);
  });
  EXPECT_EQ(result, 0);
  QStringList expected = {"example.member@example.com"};  // the example member of a new database
  for (const TPerson& p : people) expected << p.Email;
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(rows, int(std::size(people)) + 1);
  EXPECT_EQ(narrowed, QStringList{"dieter.kraus@example.de"});
  EXPECT_LE(quoted.size(), 1);
}

// Drives three dialogs one after another. Each opens modally inside the call that starts it, so
// the step that fills it in or closes it is queued with a single-shot timer just before; the timer
// fires in the dialog's own event loop.
TEST_F(ProgramStartTest, TheDatabaseDialogsAreInstalledAndTheCreateCommandMakesTheNamedDatabase) {
  QStringList installed;
  QString created, chooserTitle, folder;
  bool made = false, chosen = true;
  QString propertiesName;
  const int result = RunUntilShown([&](QWidget& Window) {
    installed = InstalledDatabaseDialogServices();
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db);
    // The folder chooser of the open command, as a new user first sees it.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TdlgOpenDB*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      chooserTitle = dlg->windowTitle();
      EXPECT_TRUE(dlg->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-dlgOpenDB.png"), "PNG"));
      QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    // Returns once the queued step has pressed Cancel, and must then report that no database was
    // chosen. The variable starts as true so that the false has to come from the call.
    chosen = db->PromptOpenDatabase();
    // The create command: the name typed, the proposed folder kept, OK.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TdlgDatabaseCreate*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      dlg->edtDatabaseName->selectAll();
      // The old name is selected first, so typing replaces it. The proposed folder is read after
      // the typing, since it is expected to follow the name.
      QTest::keyClicks(dlg->edtDatabaseName, "Chess Club");
      folder = dlg->Folder();
      EXPECT_TRUE(dlg->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-dlgDatabaseCreate.png"), "PNG"));
      QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    });
    // File > New.
    auto* fileMenu = Window.findChild<QMenu*>("tmsFileMenu");
    ASSERT_TRUE(fileMenu);
    QAction* create = Window.findChild<QAction*>("actNewDB");
    ASSERT_TRUE(create);
    EXPECT_TRUE(fileMenu->actions().contains(create));
    create->trigger();
    made = db->DatabaseOpen && db->DatabaseProperties.DatabaseName == "Chess Club";
    // The first entry of the recent list must be the database just created.
    created = db->RecentDatabases.Items().value(0);
    // Its properties, through their command.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TdlgDBProperties*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      propertiesName = dlg->edtDBName->text();
      EXPECT_TRUE(dlg->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-dlgDBProperties.png"), "PNG"));
      QTest::mouseClick(dlg->btnCancel, Qt::LeftButton);
    });
    QAction* properties = Window.findChild<QAction*>("actDBProperties");
    ASSERT_TRUE(properties);
    EXPECT_TRUE(fileMenu->actions().contains(properties));
    properties->trigger();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(installed, QStringList({"SetAskNewDatabaseHook", "SetAskNewPasswordHook", "SetAskPasswordHook",
                                    "SetChooseDatabaseFolderHook", "SetChooseLegacyDatabaseFolderHook"}));
  EXPECT_EQ(chooserTitle, "Create/Open Mailing List Database");
  EXPECT_FALSE(chosen);
  ASSERT_TRUE(made);
  EXPECT_EQ(folder, DefaultDatabasePath("Chess Club"));
  EXPECT_EQ(created, folder);
  EXPECT_TRUE(QFileInfo::exists(folder + "qvt_main.dat"));
  EXPECT_EQ(ReadDatabaseName(folder), "Chess Club");
  EXPECT_EQ(propertiesName, "Chess Club");
}

// The old database is made before the start with tables marked as 1300. The start finds it through
// the registry, asks, and upgrades it after the answer. The checks then want the member kept, the
// tables and the information file at 1802, and a copy of the old main table in the backup folder.
TEST_F(ProgramStartTest, AnOlderDatabaseAtStartUpIsUpgradedOnceTheQuestionIsAnsweredYes) {
  const QString folder = Path("older/");
  {
    TdmML::SetUpEngine();
    qvt::test::TOlderDatabase older;
    older.Create(folder);
    qvt::test::SetTableVersions(folder, 1300, 1300);
    // The program sets up the table engine itself when it starts, so the engine used for the
    // preparation is shut down first and lets go of the files.
    ShutdownEngine();
  }
  SetRegValue("DatabasePath", folder);
  QStringList asked;
  // The question is answered by the user once the program's own message
  // boxes are in place (they answer Cancel offscreen).
  SetMailingListDataModuleFactory([&asked]() -> std::unique_ptr<TMailingListDataModule> {
    SetUserMessageHook([&asked](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      asked << text;
      return TMessageAnswer::OK;
    });
    // Still returns the data module the program uses. The factory is only borrowed as a point in
    // the start that comes after the message boxes are installed and before the database is
    // opened; a hook set earlier would be replaced.
    return std::make_unique<TMemberDataModule>();
  });
  int version = 0, members = 0;
  const int result = RunUntilShown([&](QWidget&) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    version = db->tblMain->GetUserMajorVersion();
    members = db->tblMain->Locate("Email", "ann@example.com", 0) ? 1 : 0;
  });
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_TRUE(asked[0].startsWith("Your database is in an older format.")) << asked.join("\n").toStdString();
  EXPECT_EQ(version, 1802);
  EXPECT_EQ(members, 1);
  EXPECT_TRUE(QFileInfo::exists(folder + "UpgradeBackup/qvt_main.dat"));
  TMemIniFile info(folder + "qvt_info.ddt");
  EXPECT_EQ(info.ReadString("Information", "DBVersion", ""), "1802");
}

// The blocked-address entries and whether all are checked, with the old
// list file "Never.txt" of Lines in the settings folder at the start.
class NeverListStartTest : public ProgramStartTest {
protected:
  // The file is written before the start, when the program looks for it. The lines are then
  // compared through what arrived in the blocked table, which is read while the database is open.
  void Run(const QByteArray& lines) {
    MakeDir(Settings(""));
    Write(Settings("Never.txt"), lines);
    const int result = RunUntilShown([&](QWidget&) {
      TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
      ASSERT_TRUE(db && db->DatabaseOpen);
      TLORNEXTable& blocked = *db->tblBlockedAddresses;
      for (blocked.First(); !blocked.Eof(); blocked.Next()) {
        // Lower case, so that the counts in the tests do not depend on which spelling of a
        // duplicate was kept.
        entries << blocked.FieldByName("Email")->AsString().toLower();
        // One unchecked row makes the result false for good. With an empty table it stays true, so
        // the tests also count the entries.
        allChecked = allChecked && blocked.FieldByName("Checked")->AsVariant().toBool();
      }
    });
    EXPECT_EQ(result, 0);
  }
  QStringList entries;
  bool allChecked = true;
};

// Four lines show four rules: a plain address is taken over, a bare domain becomes an entry for
// all its addresses, the same address in other capitals is not added again, and an empty line is
// ignored. The file is then renamed, so the next start does not import it again.
TEST_F(NeverListStartTest, TheOlderBlockedAddressFileEndsInTheBlockedTableAndIsRenamed) {
  Run("a@example.com\nexample.net\nA@Example.com\n\n");
  EXPECT_EQ(entries.count("a@example.com"), 1) << entries.join(",").toStdString();
  EXPECT_EQ(entries.count("*@example.net"), 1) << entries.join(",").toStdString();
  EXPECT_TRUE(allChecked);
  EXPECT_FALSE(QFileInfo::exists(Path(Settings("Never.txt"))));
  EXPECT_TRUE(QFileInfo::exists(Path(Settings("Never.old"))));
}

TEST_F(NeverListStartTest, ALineTheBlockedTableCannotTakeLeavesTheFileInPlace) {
  // A name of 100 characters before the @ is more than the table accepts. The file must then keep
  // its name, so that the user's list is not lost, and the reason must be in the log.
  Run("b@example.com\n" + QByteArray(100, 'x') + "@example.com\n");
  EXPECT_TRUE(QFileInfo::exists(Path(Settings("Never.txt"))));
  EXPECT_FALSE(QFileInfo::exists(Path(Settings("Never.old"))));
  EXPECT_FALSE(log.filter("Import Blocked List: Error: ").isEmpty()) << log.join("\n").toStdString();
}

// Closing by signal has to do the same work as closing by hand. The case looks for its traces: the
// log from the signal to the end of the close, the settings file, the edit count in the database's
// information file, and the removed socket of the single-instance check.
TEST_F(ProgramStartTest, ASignalEndsTheProgramWithTheClosingWorkOfTheWindow) {
  // The window as the program shows it, saved for a look in the build folder.
  const int result = RunUntilShown([](QWidget& Window) {
    EXPECT_TRUE(Window.grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-program.png"), "PNG"));
  });
  EXPECT_EQ(result, 0);
  // SIGTERM has the number 15 on Linux, which ties this line to the signal raised by
  // RunUntilShown.
  EXPECT_TRUE(Logged("CloseOnSignal: Signal 15"));
  EXPECT_TRUE(Logged("FormClose: End"));
  EXPECT_TRUE(QFileInfo::exists(IniPath()));
  TMemIniFile info(DatabaseFolder() + "qvt_info.ddt");
  EXPECT_EQ(info.ReadString("Information", "EditCount", ""), "1");
  // The file would otherwise tell the next start that a program is still running.
  EXPECT_FALSE(QFileInfo::exists(TOneInstance::ServerPath()));
  // The debug log's start names this system and the program's version.
  EXPECT_TRUE(Logged("FormCreate: Version: " + QCoreApplication::applicationVersion()));
  EXPECT_NE(QCoreApplication::applicationVersion(), "?.?");
  EXPECT_FALSE(QCoreApplication::applicationVersion().isEmpty());
  EXPECT_TRUE(Logged("FormCreate: OS: Linux " + QSysInfo::kernelVersion() + " (" + QSysInfo::prettyProductName() +
                     ")"));
}

// An old-format folder of the legacy fixture, written with the program's engine settings.
QString MakeLegacyFolder(const QString& Folder) {
  TdmML::SetUpEngine();
  qvt::test::TLegacyFolder(Folder).CreateVersion4();
  // Shuts down the engine that was set up two lines earlier, because the program sets it up again
  // at its own start. The call therefore has to be made before RunUntilShown and not from inside
  // its work.
  ShutdownEngine();
  return Folder;
}

// Every question answered Yes (or OK) once the program's own message boxes are in place.
void AnswerEveryQuestion(QStringList& Asked) {
  // Must be called before the run, since the factory is used during the start. Asked is captured
  // by reference in a hook that lasts through the run, so the caller's list has to live at least
  // as long.
  SetMailingListDataModuleFactory([&Asked]() -> std::unique_ptr<TMailingListDataModule> {
    SetUserMessageHook([&Asked](TMessageKind, const QString& text, TMessageButtons buttons, QWidget*) {
      Asked << text;
      // A question with Yes and No gets Yes, anything else OK. OK given to such a question would
      // not count as consent, and the work would stop there.
      return buttons == TMessageButtons::YesNo ? TMessageAnswer::Yes : TMessageAnswer::OK;
    });
    return std::make_unique<TMemberDataModule>();
  });
}

int CountMembers(TdmML& Db, const QStringList& Emails) {
  int found = 0;
  // With the filter off, members hidden from the current view are found too. Each address adds 1
  // at most, and the search moves the table to another record.
  Db.tblMain->SetFiltered(false);
  for (const QString& email : Emails) found += Db.tblMain->Locate("Email", email, 0) ? 1 : 0;
  return found;
}

// The folder is in the old format, so the start has to ask, create a new database in the same
// folder and import the members. The questions are answered by the factory's hook, and their texts
// are checked afterwards in the order in which they came.
TEST_F(ProgramStartTest, AnOldFormatFolderAtStartUpBecomesADatabaseInThatFolderHoldingTheOldMembers) {
  const QString folder = MakeLegacyFolder(Path("legacy/"));
  // "/DB:" takes such a folder as it takes a database folder; the program
  // here reaches it through the registry value the switch stands in for.
  EXPECT_EQ(DatabaseSwitchesFromParams({"QvtDesk", "/DB:" + folder}).DatabaseFolder, folder);
  SetRegValue("DatabasePath", folder);
  QStringList asked;
  AnswerEveryQuestion(asked);
  QString opened;
  int members = 0;
  const int result = RunUntilShown([&](QWidget&) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    opened = db->DatabaseProperties.GetDatabaseFolder();
    members = CountMembers(*db, {"ann@example.com", "bob@example.com", "dave@example.com", "existing@example.com"});
  });
  EXPECT_EQ(result, 0);
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked[0], "The folder, " + folder + ", contains a database from an older version of Quorvant.  This "
                      "database will need to be upgraded so QVT can access it.\r\n\r\nDo you want QVT to do this now?");
  EXPECT_TRUE(asked.contains(
      "Your mailing list database has been imported.  5 members have been added to your database."))
      << asked.join("\n").toStdString();
  // Compared as folders and not as texts, since the two may be spelled differently.
  EXPECT_TRUE(SameFolder(opened, folder)) << opened.toStdString();
  // The message above speaks of five members, while the search was made for four addresses; hence
  // 4.
  EXPECT_EQ(members, 4);
  EXPECT_TRUE(QFileInfo::exists(folder + "qvt_main.dat"));
}

TEST_F(ProgramStartTest, CtrlShiftLImportsTheFolderChosenInTheLegacyChooserIntoTheOpenDatabase) {
  const QString folder = MakeLegacyFolder(Path("legacy/"));
  QStringList asked;
  AnswerEveryQuestion(asked);
  QString title;
  int before = -1, after = -1;
  const int result = RunUntilShown([&](QWidget& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    before = CountMembers(*db, {"ann@example.com", "bob@example.com"});
    // Queued before the key press, because the chooser opens modally inside the handling of that
    // key. The step enters the folder and confirms, which lets the key press return.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TdlgOpenDB*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      title = dlg->windowTitle();
      dlg->edtpath->setEditText(folder);
      dlg->btnOKClick();
    });
    // The window's key table: Ctrl+Shift+L wherever the focus is.
    Window.activateWindow();
    QApplication::setActiveWindow(&Window);
    // Offscreen there may be no widget with the focus. The window itself then gets the key, which
    // is enough because the shortcut has to work wherever the focus is.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &Window;
    QTest::keyClick(focus, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    // The key press returns only after the chooser has closed and the import is done, so the
    // members can be counted right away. Two addresses that were not there before must now be
    // found.
    after = CountMembers(*db, {"ann@example.com", "bob@example.com"});
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(title, "Open Legacy Mailing List Database");
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_TRUE(asked[0].startsWith("This function allows you to import all of the members")) << asked[0].toStdString();
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 2) << asked.join("\n").toStdString();
}

TEST_F(ProgramStartTest, TheFileMenuOpensADatabaseThroughTheOpenWindowAndOffersTheRecentOnes) {
  QStringList asked;
  AnswerEveryQuestion(asked);
  QString chooserTitle, opened;
  QStringList recentEntries;
  const int result = RunUntilShown([&](QWidget& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const QString first = db->DatabaseProperties.GetDatabaseFolder();
    Window.resize(1024, 700);
    QCoreApplication::processEvents();
    // The environment variable can send the pictures to another folder; without it they go to the
    // build folder.
    const QString shots = qEnvironmentVariable("QVT_SCREENSHOT_DIR", QStringLiteral(QVT_BUILD_DIR));
    EXPECT_TRUE(Window.grab().save(shots + "/QvtDesk-main-ribbon.png", "PNG"));
    auto* fileMenu = Window.findChild<QMenu*>("tmsFileMenu");
    auto* fileButton = Window.findChild<QWidget*>("btnFileMenu");
    ASSERT_TRUE(fileMenu && fileButton);
    fileMenu->popup(fileButton->mapToGlobal(QPoint(0, fileButton->height())));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fileMenu->grab().save(shots + "/QvtDesk-file-menu.png", "PNG"));
    // File > Open: the folder chooser; a second database chosen there opens.
    const QString second = Path("second/");
    // The second database has to exist on disk before the chooser can open it. The folder of the
    // first one was noted above, to compare with later.
    ASSERT_TRUE(db->CreateDatabase(second, "Second List", ""));
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<TdlgOpenDB*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      chooserTitle = dlg->windowTitle();
      dlg->edtpath->setEditText(second);
      dlg->btnOKClick();
    });
    QAction* open = Window.findChild<QAction*>("actOpenDB");
    ASSERT_TRUE(open && fileMenu->actions().contains(open));
    fileMenu->close();
    open->trigger();
    ASSERT_TRUE(SameFolder(db->DatabaseProperties.GetDatabaseFolder(), second));
    // The recent list now offers the first one, and choosing it opens it.
    auto* recent = Window.findChild<QMenu*>("mnuRecentMailingLists");
    ASSERT_TRUE(recent);
    // The list of recent databases is filled when the file menu is about to show. Sending the
    // signal by hand fills it without opening the menu.
    emit fileMenu->aboutToShow();
    for (QAction* a : recent->actions()) recentEntries << a->text();
    ASSERT_FALSE(recent->actions().isEmpty());
    recent->actions()[0]->trigger();
    opened = db->DatabaseProperties.GetDatabaseFolder();
    ASSERT_TRUE(SameFolder(opened, first)) << opened.toStdString() << " " << first.toStdString();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(chooserTitle, "Open Mailing List Database");
  // One entry, though two databases are known by then: the one that is open is not offered. The
  // run has already shown that the entry leads back to the first database.
  ASSERT_EQ(recentEntries.size(), 1) << recentEntries.join("|").toStdString();
}

TEST_F(ProgramStartTest, TheImportOfTheOldestFormatIsInstalled) {
  bool installed = false;
  const int result = RunUntilShown([&](QWidget&) {
    for (const TServiceHookState& hook : ProgramServiceHooks())
      if (hook.Name == "SetImportOldestFormatHook") installed = hook.Installed;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
}

}  // namespace

namespace {

// The program as a user starts it over a database with nested groups.
class GroupsViewStartTest : public ProgramStartTest {};

// Builds a three-level tree of groups and two members before the start, one in Football and one in
// Music. In the running program it checks the order in which the tree shows the groups, and then
// the count of members for one chosen group.
TEST_F(GroupsViewStartTest, TheGroupsViewShowsTheDatabasesGroupsInTheirHierarchy) {
  const QString folder = Path("nested/");
  TdmML::SetUpEngine();
  {
    TdmML db;
    db.OpenDatabase(folder, true, TdmML::cmCreate, false, "Clubs", QString());
    ASSERT_TRUE(db.DatabaseOpen);
    const int sports = CreateGroup(db, false, "Sports", TGroupProperties{});
    // The last argument is the ID of the parent group, so each parent must be created before its
    // children.
    const int football = CreateGroup(db, false, "Football", TGroupProperties{}, sports);
    CreateGroup(db, false, "Junior", TGroupProperties{}, football);
    CreateGroup(db, false, "Tennis", TGroupProperties{}, sports);
    const int music = CreateGroup(db, false, "Music", TGroupProperties{});
    CreateGroup(db, false, "Jazz", TGroupProperties{}, music);
    TLORNEXTable& m = *db.tblMain;
    for (const char* email : {"ann@example.com", "bob@example.com"}) {
      m.Append();
      m.FieldByName("Email")->SetAsString(email);
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
      m.Post();
      AddUserToGroup(db, true, m.FieldByName("Index")->AsInteger(), QString(email) == "ann@example.com" ? football : music,
                     0, QString(), false, false, false, QString(), true, true);
    }
    db.CloseDatabase();
  }
  // Comes after the block, in which the data module was closed and destroyed, so nothing still
  // uses the engine. The program then opens the same folder through the registry value.
  ShutdownEngine();
  SetRegValue("DatabasePath", folder);
  QStringList shape;
  QString status;
  const int result = RunUntilShown([&](QWidget& Shown) {
    auto& window = static_cast<Tfrmmain&>(Shown);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    // Set before the reload, because the groups have to be read again for the nesting to show in
    // the tree.
    db->AllowSubGroups = true;
    window.resize(1000, 700);
    window.GroupPanel().Reload();
    window.GoToMode(4);
    TXjvCheckTreeView* tree = window.GroupTree();
    tree->expandAll();
    // Writes each node as parent>name, and a top-level group as its name alone. The list of these
    // texts then holds both the nesting and the order.
    for (TXjvTreeNode* n : tree->AllNodes())
      shape << (n->ParentNode() ? n->ParentNode()->Text() + ">" : QString()) + n->Text();
    for (TXjvTreeNode* n : tree->AllNodes())
      if (n->Text() == "Football") tree->SetNodeChecked(n, true, true);
    window.GroupPanel().btnShowGroupsClick(false);
    status = window.StatusPanelText(0);
    QTest::qWait(100);
    const QImage shot = window.grab().toImage();
    ASSERT_TRUE(shot.save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-groups-view.png"), "PNG"));
  });
  EXPECT_EQ(result, 0);
  // Tennis is placed in the pass that places Sports, Football one pass later.
  EXPECT_EQ(shape, (QStringList{"General", "Music", "Music>Jazz", "Sports", "Sports>Tennis", "Sports>Football",
                                "Football>Junior"}));
  // Football has one member of its own, and Junior below it is empty; the member in Music must not
  // be counted.
  EXPECT_TRUE(status.contains("Selected group contains 1 members")) << status.toStdString();
}


// Counts the retrievals the running program asks for.
class CountingRetrieval : public TRetrievalWindow {
public:
  explicit CountingRetrieval(int& Count) : fCount(Count) {}
  // Counts a retrieval however the program runs it, in the background through Start() or through
  // ShowModal(). Nothing is fetched. ShowWindow() is not counted, as showing begins no work.
  void Start() override { ++fCount; }
  void ShowModal() override { ++fCount; }
  void ShowWindow() override {}

private:
  // A reference to the caller's counter, which therefore has to outlive each window made with it.
  int& fCount;
};

// Here the test process is the running program, and a real second process is started with the
// check switch. The second must hand over its switch and end with code 0, and the first must carry
// out one check for its one account.
TEST_F(ProgramStartTest, ASecondStartWithTheCheckSwitchRunsExactlyOneListMailCheck) {
  ReturningUser();
  TRetrievalAccounts accounts;
  TRetrievalAccount account;
  account.Clear();
  account.AccountType = kOutlookAccount;
  accounts.Add(account);
  // Saved before the start, so that the program knows an account to check.
  ASSERT_TRUE(accounts.SaveToFile(Path(Settings("Accounts.ini"))));
  int retrievals = 0;
  bool checkHook = false, switchHook = false;
  int exitCode = -1;
  const int result = RunUntilShown([&](QWidget&) {
    // The start-up installed the program's own retrieval; counted in its place.
    SetRetrievalWindowHook(
        [&](const TAccountRetrieval&, QWidget*) { return std::make_unique<CountingRetrieval>(retrievals); });
    checkHook = bool(MainWindowHooks().CheckForNewEntries);
    switchHook = bool(MainWindowHooks().ProcessParams);
    QProcess second;
    second.start(QStringLiteral(QVT_DESK_PROGRAM), {"/C"});
    // One limit of 60 seconds covers both waits below. They wait with QTest::qWait, which keeps
    // this process's event loop running; a blocking wait would keep the first program from
    // answering the second, and neither would get further.
    QElapsedTimer bound;
    bound.start();
    while (second.state() != QProcess::NotRunning && bound.elapsed() < 60000) QTest::qWait(20);
    exitCode = second.exitCode();
    while (retrievals == 0 && bound.elapsed() < 60000) QTest::qWait(20);
    QTest::qWait(500);  // a second check would have begun by now
  });
  // The hook captured the local counter by reference, so it must be gone before this function
  // ends.
  SetRetrievalWindowHook({});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(checkHook);
  EXPECT_TRUE(switchHook);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(retrievals, 1);
  EXPECT_EQ(log.filter("CheckForNewEntries: Commence (1)").size(), 1);
}

// Two things are read in the running program: a rule that brings an account of its own, and a
// message in a mailbox on a local Dovecot server. The log has to show that the message was fetched
// and recognised as a command.
TEST_F(ProgramStartTest, TheAccountRunCommandIsInstalledAndReadsAnAccountOfTheRunningProgram) {
  ReturningUser();
  qvt::test::TestCertificateAuthority authority;
  DovecotServer server(authority);
  server.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(server.Started()) << server.StartError().toStdString();
  server.AddMessage("listbox", 1, "From: Ann <ann@example.org>\r\nTo: list@example.net\r\nSubject: subscribe\r\n\r\nx\r\n");
  bool created = false;
  TAutoResponderRuleList rules;
  QString heading;
  const int result = RunUntilShown([&](QWidget&) {
    {
      // A rule with an account of its own, in the running program's settings folder.
      TAutoResponderRule rule;
      rule.Active = true;
      rule.DisplayName = "Price list";
      rule.RuleSubjectText = "price";
      rule.MessageFile = "/nonexistent/quorvant/reply.xmsg";
      rule.DefaultToAccount = 2;
      rule.Account.Clear();
      rule.Account.Name = "Price box";
      // The ini object ends with the surrounding block, before the rules are read from the same
      // file by the call that follows.
      TMemIniFile ini(RespondingRulesFileName());
      rule.SaveToIni(ini, "Task_1");
    }
    rules = GetAutoResponderRuleList();
    TAccountRetrieval request;
    request.Account.Clear();
    request.Account.AccountType = kPopAccount;
    request.Account.Pop = MakePopSettings("127.0.0.1", "listbox", "pw-listbox", 0, server.PlainPort());
    request.IsListAccount = true;
    request.InBackground = true;
    std::unique_ptr<TRetrievalWindow> window = CreateRetrievalWindow(request, nullptr);
    created = window != nullptr;
    if (window) window->Start();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(created);
  ASSERT_EQ(rules.OwnAccounts.size(), 1);
  EXPECT_EQ(rules.OwnAccounts[0].Line, "Task_1");
  // The name in the list is the rule's display name, while the name inside the account stays the
  // account's own.
  EXPECT_EQ(rules.OwnAccounts[0].Name, "Price list");
  EXPECT_EQ(rules.OwnAccounts[0].Account.Name, "Price box");
  // The message was read and taken as a list command.
  EXPECT_FALSE(log.filter("RetrievePopMessages: Message Count: 1").isEmpty()) << log.join("\n").toStdString();
  EXPECT_FALSE(log.filter("ProcessCommandLineEx: Command Type: 1").isEmpty());
}

TEST_F(ProgramStartTest, AFileDroppedOnTheRunningWindowIsOpenedByItsType) {
  ReturningUser();
  Write("members.csv", "Email\nann@example.com\n");
  QStringList texts;
  const int result = RunUntilShown([&](QWidget& Window) {
    {
      MessageRecorder boxes;
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(Path("members.csv"))});
      QDropEvent event(QPointF(30, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      // event() is protected in QWidget and public in QObject. The cast makes the call possible,
      // and since the function is virtual, the window's own handling still runs.
      static_cast<QObject*>(&Window)->event(&event);  // as the platform delivers a drop
      // Gives work that the drop only queued time to run while the recorder is still there to
      // answer its question.
      QTest::qWait(50);
      // Copied before the recorder goes out of scope with the block.
      texts = boxes.texts;
    }
    InstallControlServices();  // the program's message boxes again
  });
  EXPECT_EQ(result, 0);
  // The import is there: the user is asked first (and the recorder's OK is no Yes).
  EXPECT_EQ(texts, QStringList{"Do you want to import the members in the file, " + Path("members.csv") + "?"});
}

}  // namespace

// Lets the window's real timer run the daily work, with the clock held at noon on a chosen day.
// Both stamps say that the last run was the day before, so a run is due; afterwards both must hold
// the chosen day and one greeting must have been asked for.
TEST_F(ProgramStartTest, TheMailCheckTimersDailyTickRunsTheDailyTasksAndStampsToday) {
  ReturningUser("[Settings]\nEmailSoftware=1\n[AutoProcessing]\nSendBirthdayGreetings=True\n");
  const QDate today(2026, 6, 15);
  // The stamps hold whole day numbers, so the date at midnight is turned into such a number for
  // the comparisons.
  const int day = int(QDateTimeToDateTime(QDateTime(today, QTime(0, 0))));
  QStringList greeted;
  TMemberMessageSenders senders;
  // Records the address and reports success. Nothing is sent, and the two other senders only
  // report success as well.
  senders.SendBirthdayGreeting = [&](const TBirthdayGreeting& g) {
    greeted << g.Recipient.Email;
    return true;
  };
  senders.SendReminderMessage = [](int, int) { return true; };
  senders.SendVacationAcknowledgement = [](const TVacationAcknowledgement&) { return true; };
  bool installed = false;
  int lastRun = 0, lastBirthdays = 0;
  const int result = RunUntilShown([&](QWidget& Window) {
    // In place of the program's senders, which it installed at start-up.
    SetMemberMessageSendersHook(senders);
    auto* main = qobject_cast<Tfrmmain*>(&Window);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(main && db && db->DatabaseOpen);
    installed = bool(MainWindowHooks().PerformDailyTasks);
    TLORNEXTable& m = *db->tblMain;
    AppendAndPost(m, [&] {
      m.FieldByName("Email")->SetAsString("june@example.com");
      SetDateTimeField(m, "Birthday", QDateTimeToDateTime(QDateTime(QDate(1990, 6, 15), QTime(0, 0))));
      // The month and day are stored as one number, 6 * 100 + 15 = 615 for 15 June, in agreement
      // with the birthday above.
      m.FieldByName("BirthMonthDay")->SetAsInteger(615);
    });
    // Past the daily time of a day whose run is still due.
    qvt::test::ScopedFixedClock clock(QDateTime(today, QTime(12, 0)));
    TSettingsRecords& r = main->Settings().Records();
    // A time of day is a fraction of a day: 3.0 / 24 is 0.125, or three o'clock. The clock stands
    // at twelve, so the time has passed.
    r.MailCheck.AutomatedDailyProcessingTime = 3.0 / 24;
    r.MailCheck.SecondsToPauseAfterActivity = 0;
    // Both stamps are set to the day before. With today's number in them the work would count as
    // done, and nothing would run.
    r.Flags.LastDailyTaskProcessing = r.Flags.LastBirthdayDeliveryDate = day - 1;
    main->ResetActivityPause();
    main->CommenceTimer(false, false);
    // Waits for the stamp instead of a fixed time, for ten seconds at most. The event loop runs
    // meanwhile, which the timer needs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return r.Flags.LastDailyTaskProcessing == day; }, 10000));
    lastRun = r.Flags.LastDailyTaskProcessing;
    lastBirthdays = r.Flags.LastBirthdayDeliveryDate;
  });
  // The senders write into a local list, so they are taken out before it goes.
  SetMemberMessageSendersHook({});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_EQ(lastRun, day);
  EXPECT_EQ(lastBirthdays, day);
  EXPECT_EQ(greeted, QStringList{"june@example.com"}) << log.filter("PerformDailyTasks").join("\n").toStdString();
}

// Uses the three services one after another on a single member: a vacation of seven days is
// entered, the two clean-up runs go over the pending requests, and a manual bounce removes the
// member. The order matters, because the expiry must be read before the member is gone.
TEST_F(ProgramStartTest, TheListReplyServicesAreInstalledAndWorkOnTheOpenDatabase) {
  QStringList installed;
  bool expirySet = false, expiredRun = false, removed = false, oldRun = false;
  TDateTime expiry = 0;
  const int result = RunUntilShown([&](QWidget&) {
    for (const TServiceHookState& hook : ProgramServiceHooks())
      if (hook.Installed && (hook.Name == "SetDoubleOptConfirmationHook" || hook.Name == "SetManualBounceHook" ||
                             hook.Name == "SetPendingRequestServicesHook"))
        installed << hook.Name;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    TLORNEXTable& m = *db->tblMain;
    AppendAndPost(m, [&] {
      m.FieldByName("Email")->SetAsString("away@example.com");
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    });
    const int member = m.FieldByName("Index")->AsInteger();
    const TSmtpAddress address{"", "away@example.com"};
    expirySet = SetVacationExpiryDate(*db, address, member, 7, 0);
    db->tblPending->SetFiltered(false);
    if (db->tblPending->Locate("UserID", member, 0)) expiry = DateTimeField(*db->tblPending, "ExpiryDate");
    // Must report success although the vacation has a week to go, so a run that finds nothing due
    // counts as done.
    expiredRun = ProcessExpiredVacations();
    oldRun = ProcessOldDoubleOptRequests();
    ProcessManualBounce(address, 0);  // the administrator's deletion as undeliverable
    db->tblMain->SetFiltered(false);
    removed = !db->tblMain->Locate("Index", member, 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(installed.size(), 3) << installed.join(", ").toStdString();
  EXPECT_TRUE(expirySet);
  // The expiry is counted in whole days from today's midnight: at noon on day 100, for example,
  // the time is 100.5, the floor is 100, and the expiry is 107.
  EXPECT_DOUBLE_EQ(expiry, std::floor(CurrentDateTime()) + 7);
  EXPECT_TRUE(expiredRun);
  EXPECT_TRUE(oldRun);
  EXPECT_TRUE(removed);
}

// List mail end to end: messages in the list account's mailbox, a mail
// check through the account-run command, the commands carried out on the
// program's database and the queued answers delivered over loopback SMTP.
TEST_F(ProgramStartTest, ListMailCommandsFromTheMailboxReachTheDatabaseAndTheirAnswersGoOut) {
  ReturningUser("[Settings]\nEmailSoftware=1\n[Toolbox]\nCheckForInternetConnection=False\n");
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  // Builds a plain message with the given sender and subject; the command is in the subject, and
  // the body plays no part.
  const auto mail = [](const char* from, const char* subject) {
    return QByteArray("From: ") + from + "\r\nTo: list@example.net\r\nSubject: " + subject +
           "\r\nDate: Wed, 16 Dec 2026 10:00:00 +0000\r\n\r\nsent by hand\r\n";
  };
  pop.AddMessage("listbox", 1, mail("Ann Lee <ann@members-mail.net>", "subscribe Club"));
  pop.AddMessage("listbox", 2, mail("mallory@example.org", "unsubscribe Club bob@members-mail.net"));
  pop.AddMessage("listbox", 3, mail("mallory@example.org", "BounceRemove bob@members-mail.net"));
  // A delivery report about no member, its report text in a named attachment.
  pop.AddMessage("listbox", 4,
                 "From: postmaster@members-mail.net\r\nTo: list@example.net\r\nSubject: Returned mail\r\n"
                 "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                 "--b\r\nContent-Type: text/plain\r\n\r\nSee the attachment.\r\n"
                 "--b\r\nContent-Type: text/plain; name=\"Details.txt\"\r\n"
                 "Content-Disposition: attachment; filename=\"Details.txt\"\r\n\r\n"
                 "ghost@members-mail.net: user unknown\r\n--b--\r\n");
  qvt::test::PythonSmtpServer smtp({});
  bool installed = false, annInClub = false, bobInClub = false;
  QStringList queued;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto& window = static_cast<Tfrmmain&>(Window);
    installed = ListMailProcessorInstalled();
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    window.Settings().Records().Automated.SubAcknowledgement = true;
    ASSERT_TRUE(CreateDefaultAckTemplate(GetDefaultSubscribeMessageFile(), TAckTemplateKind::SubscribeAck));
    ASSERT_TRUE(CreateDefaultAckTemplate(GetDefaultUnsubDoubleOptMessageFile(),
                                         TAckTemplateKind::UnsubscribeConfirmation));
    // Without a profile for the automated messages the answers would be queued but could not go to
    // the local server.
    qvt::test::SendAutomatedMessagesThroughLoopback(smtp.Port());
    const int club = CreateGroup(*db, false, "Club", TGroupProperties{});
    TLORNEXTable& m = *db->tblMain;
    AppendAndPost(m, [&] {
      m.FieldByName("Email")->SetAsString("bob@members-mail.net");
      m.FieldByName("GroupMembership")->SetAsInteger(0);
      m.FieldByName("LastGroupJoined")->SetAsInteger(-1);
    });
    ASSERT_EQ(AddUserToGroup(*db, true, m.FieldByName("Index")->AsInteger(), club, 0, QString(), false, false, false,
                             QString(), true, true),
              0);
    // The mailbox is worked through by this call, so the group and the queue can be examined
    // directly after it.
    qvt::test::RetrieveListAccount(pop.PlainPort(), "listbox", "pw-listbox");
    // Walks through the links between members and groups, and for each link of this group looks up
    // the member to compare the address without regard to case. The member table must be
    // unfiltered, which is seen to before the first use, as a hidden member would look like one
    // who is not in the group.
    const auto inClub = [&](const char* email) {
      TLORNEXTable& l = *db->tblLinks;
      l.SetFiltered(false);
      for (l.First(); !l.Eof(); l.Next())
        if (l.FieldByName("GroupID")->AsInteger() == club &&
            db->tblMain->Locate("Index", l.FieldByName("UserID")->AsInteger(), 0) &&
            db->tblMain->FieldByName("Email")->AsString().compare(email, Qt::CaseInsensitive) == 0)
          return true;
      return false;
    };
    db->tblMain->SetFiltered(false);
    annInClub = inClub("ann@members-mail.net");
    bobInClub = inClub("bob@members-mail.net");
    TLORNEXTable& t = *db->tblSendTasks;
    t.SetFiltered(false);
    for (t.First(); !t.Eof(); t.Next()) queued << t.FieldByName("SendCustomToRecip")->AsString().trimmed();
    // Called after the queue has been noted, so the list holds the answers as they were queued and
    // not as the sending left them.
    MainWindowHooks().SendAutomatedMessages(false);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(annInClub) << log.filter("Process").join("\n").toStdString();
  EXPECT_TRUE(bobInClub);  // neither the foreign unsubscribe nor the bounce command touched him
  // One answer goes to the new subscriber. The other goes to the member whose removal a stranger
  // asked for: he is asked to confirm and stays in the group until he does.
  EXPECT_EQ(queued, (QStringList{"Ann Lee <ann@members-mail.net>", "bob@members-mail.net"}));
  QStringList received;
  for (const QByteArray& message : smtp.Messages()) {
    const QString text = QString::fromUtf8(message);
    // Takes what follows the first To heading and cuts it at the end of that line. The subject is
    // treated the same way and loses its ID, which differs from run to run.
    const QString to = text.section("\nTo: ", 1).section('\n', 0, 0).trimmed();
    const QString subject = text.section("\nSubject: ", 1).section('\n', 0, 0).trimmed();
    received << to + " | " + subject.section("(QVT-ID:", 0, 0).trimmed();
  }
  // Sorted, because the checks are about who got a message and not about which was delivered
  // first.
  received.sort();
  ASSERT_EQ(received.size(), 2) << received.join("\n").toStdString();
  EXPECT_TRUE(received[0].startsWith("Ann Lee <ann@members-mail.net> | ") || received[0].startsWith("ann@members-mail.net | "))
      << received[0].toStdString();
  EXPECT_TRUE(received[1].startsWith("bob@members-mail.net | ")) << received[1].toStdString();
  EXPECT_FALSE(log.filter("Error: bounce, response and read commands are refused in list mail").isEmpty());
  EXPECT_FALSE(log.filter("IsUndeliverableMessage: TRUE (Details.txt)").isEmpty());
  // Four messages were there and three were used up. The refused command is left for a person to
  // look at.
  EXPECT_EQ(pop.MessageCount("listbox"), 1);  // the refused bounce command stays; the report was consumed
}

// Forged list mail end to end: a flood of subscribe requests naming one
// outside address, and a confirmation without token from its forged From,
// fetched from the mailbox and answered over loopback SMTP.
TEST_F(ProgramStartTest, AFloodOfForgedRequestsSendsOneConfirmationAndATaglessReplySubscribesNobody) {
  ReturningUser("[Settings]\nEmailSoftware=1\n[Toolbox]\nCheckForInternetConnection=False\n");
  qvt::test::TestCertificateAuthority authority;
  DovecotServer pop(authority);
  pop.AddUser("listbox", "pw-listbox");
  ASSERT_TRUE(pop.Started()) << pop.StartError().toStdString();
  // Each message has its own Message-ID, so the requests cannot be taken for copies of a single
  // message. That just one confirmation goes out must then come from the address being the same.
  for (int n = 1; n <= 25; ++n)
    pop.AddMessage("listbox", n,
                   QStringLiteral("From: mallory@outside.example\r\nTo: list@example.net\r\nSubject: subscribe Club "
                                  "target@outside.example\r\nMessage-ID: <flood-%1@outside.example>\r\n"
                                  "Date: Wed, 16 Dec 2026 10:00:00 +0000\r\n\r\nplease\r\n")
                       .arg(n)
                       .toUtf8());
  pop.AddMessage("listbox", 26,
                 "From: target@outside.example\r\nTo: list@example.net\r\nSubject: Re: Please confirm  "
                 "(QVT-ID:15001)\r\nDate: Wed, 16 Dec 2026 10:05:00 +0000\r\n\r\nyes\r\n");
  qvt::test::PythonSmtpServer smtp({});
  bool member = true;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto& window = static_cast<Tfrmmain&>(Window);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    // With double opt-in a subscribe request only leads to a question, and the address joins after
    // it has been confirmed.
    window.Settings().Records().OptIn.SubscribeDoubleOptIn = true;
    ASSERT_TRUE(CreateDefaultAckTemplate(GetDefaultSubDoubleOptMessageFile(), TAckTemplateKind::SubscribeConfirmation));
    qvt::test::SendAutomatedMessagesThroughLoopback(smtp.Port());
    CreateGroup(*db, false, "Club", TGroupProperties{});
    qvt::test::RetrieveListAccount(pop.PlainPort(), "listbox", "pw-listbox");
    db->tblMain->SetFiltered(false);
    member = db->tblMain->Locate("Email", "target@outside.example", 0);
    MainWindowHooks().SendAutomatedMessages(false);
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(member);
  QStringList received;
  for (const QByteArray& message : smtp.Messages())
    received << QString::fromUtf8(message).section("\nTo: ", 1).section('\n', 0, 0).trimmed();
  // The list holds one entry for each message delivered, so this says both who was written to and
  // that it happened once for 25 requests.
  EXPECT_EQ(received, QStringList{"target@outside.example"});
  // Of 26 messages the 25 requests are used up.
  EXPECT_EQ(pop.MessageCount("listbox"), 1);  // the tagless reply stays unprocessed
}

// The file holds lines of the form name: value, as a web form saves them. Processing it must find
// the address and the group and add the member, with no window involved.
TEST_F(ProgramStartTest, ASavedWebFormFileSubscribesItsAddress) {
  bool processed = false, member = false;
  const int result = RunUntilShown([&](QWidget&) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    CreateGroup(*db, false, "Readers", TGroupProperties{});
    const QString file = IncludeTrailingSlash(dmML()->DatabaseFolder()) + "entry.formtxt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_GT(f.write("E-mail: carla@members-mail.net\r\nGroup: Readers\r\nFull Name: Carla Diaz\r\n"), 0);
    f.close();
    processed = ProcessWebFormFile(file);
    db->tblMain->SetFiltered(false);
    member = db->tblMain->Locate("Email", "carla@members-mail.net", 0);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(processed);
  EXPECT_TRUE(member);
}

// Two modal dialogs are open at once, one from the other. The outer step queues the inner one and
// then presses Optimize; that click returns only after the inner step has closed the optimise
// dialog, and the properties are cancelled next.
TEST_F(ProgramStartTest, OptimizeNowInThePropertiesOpensTheOptimiseDialogInManualMode) {
  QString title, section;
  QStringList boxes;
  bool automaticInstalled = false;
  const int result = RunUntilShown([&](QWidget& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetOptimizeDatabaseAutomaticallyHook") automaticInstalled = h.Installed;
    QTimer::singleShot(0, [&] {
      auto* properties = qobject_cast<TdlgDBProperties*>(QApplication::activeModalWidget());
      ASSERT_TRUE(properties);
      // Queued before the button is pressed, because the press does not come back while the new
      // dialog is open.
      QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TdlgOptimizeDatabase*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        title = dlg->windowTitle();
        section = dlg->Section();
        // Only boxes that can be seen are collected, since hidden ones exist in the dialog as
        // well. The expected number therefore depends on which boxes apply to this database.
        for (QCheckBox* box : dlg->findChildren<QCheckBox*>())
          if (box->isVisible()) boxes << box->objectName();
        EXPECT_TRUE(dlg->grab().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-dlgOptimizeDatabase.png"), "PNG"));
        dlg->reject();
      });
      QTest::mouseClick(properties->btnOptimize, Qt::LeftButton);
      QTest::mouseClick(properties->btnCancel, Qt::LeftButton);
    });
    Window.findChild<QAction*>("actDBProperties")->trigger();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(automaticInstalled);
  EXPECT_EQ(title, "Optimize Database Now");
  EXPECT_EQ(section, "Optimize_Defaults");
  // No upgrade backup: eight boxes, the upgrade-files box hidden.
  EXPECT_EQ(boxes.size(), 8) << boxes.join(",").toStdString();
  EXPECT_FALSE(boxes.contains("chkDeleteUpgradeFiles"));
}

// Goes from open to closed and back. After the closing signal no database action may be enabled
// and the window must be on its start view; after reopening, each action that is visible and has
// work behind it must be enabled again.
TEST_F(ProgramStartTest, TheDatabaseActionsFollowTheOpenDatabaseAndTheHelpButtonsHaveTheirTopics) {
  QStringList enabledWhileClosed, disabledWhileOpen;
  int modeWhileClosed = -1;
  bool helpInstalled = false, reopened = false;
  const int result = RunUntilShown([&](QWidget& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    helpInstalled = bool(DialogHost().ShowHelpTopic);
    auto& frm = static_cast<Tfrmmain&>(Window);
    // Moves the window away from view 0 first, so that finding it there afterwards is an effect of
    // the closing.
    frm.SelectMode(2, QString(), true);
    // What the data module tells the window when no database is open.
    MainWindowDatabaseActions(false);
    for (const QString& name : DatabaseActionNames())
      if (frm.ActionList().Action(name)->isEnabled()) enabledWhileClosed << name;
    modeWhileClosed = frm.GetCurrentMode();
    // Opening a database tells the window through the data module.
    db->OpenDatabase(db->DatabaseFolder(), true, TdmML::cmNever, false, QString(), QString());
    reopened = db->DatabaseOpen;
    // A hidden action (the mail-client exports without a mail client) is never
    // enabled, nor one without its work.
    for (const QString& name : DatabaseActionNames()) {
      QAction* action = frm.ActionList().Action(name);
      // Three conditions narrow the check: an action that is hidden or has no handler may stay
      // disabled. What remains in the list is one that should work and does not.
      if (action->isVisible() && !action->isEnabled() && frm.ActionList().HasHandler(name)) disabledWhileOpen << name;
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(helpInstalled);
  EXPECT_TRUE(enabledWhileClosed.isEmpty()) << enabledWhileClosed.join(",").toStdString();
  EXPECT_EQ(modeWhileClosed, 0);
  EXPECT_TRUE(reopened);
  EXPECT_TRUE(disabledWhileOpen.isEmpty()) << disabledWhileOpen.join(",").toStdString();
}

// The key opens three prompts in turn: a folder, a recipient and a subject. A timer answers each
// as it appears, and the case then finds one queued task for each file in the folder.
TEST_F(ProgramStartTest, CtrlShiftJSendsEveryFileOfAFolderToOneRecipient) {
  const QString folder = Path("Reports/");
  MakeDir(folder);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Write(folder + name, "report");
  struct TRow {
    QString Name, Subject, Attachments;
  };
  QList<TRow> rows;
  QStringList prompts;
  const int result = RunUntilShown([&](QWidget& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    SetUserMessageHook([](TMessageKind, const QString&, TMessageButtons, QWidget*) { return TMessageAnswer::OK; });
    // Answers each prompt as it opens: the folder, the recipient, the subject kept.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      for (QWidget* modal : QApplication::topLevelWidgets()) {
        if (!modal->isVisible()) continue;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
          files->setDirectory(folder);
          // QFileDialog makes done() protected, while it is public in QDialog. The cast reaches
          // it, and the dialog still runs its own closing.
          static_cast<QDialog*>(files)->done(QDialog::Accepted);
        } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
          // Noted before anything is entered, so the list shows what each prompt proposed: nothing
          // for the recipient, and a subject made from the folder's name.
          prompts << input->windowTitle() + "|" + input->textValue();
          if (input->windowTitle() == "File Recipient") input->setTextValue("ann@example.com");
          input->done(QDialog::Accepted);
        }
      }
    });
    answer.start(20);
    QTest::keyClick(&Window, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    // Stopped once the key press has returned, so that the timer does not answer windows that
    // belong to later work.
    answer.stop();
    InstallControlServices();
    TLORNEXTable& tasks = *db->tblSendTasks;
    tasks.SetFiltered(false);
    for (tasks.First(); !tasks.Eof(); tasks.Next())
      rows << TRow{tasks.FieldByName("TaskName")->AsString(), tasks.FieldByName("Subject")->AsString(),
                   tasks.FieldByName("Attachments")->AsString()};
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(prompts, (QStringList{"File Recipient|", "Message Subject|Files from Reports"}));
  ASSERT_EQ(rows.size(), 3);
  QStringList attachments;
  for (const TRow& r : rows) {
    EXPECT_EQ(r.Name, "Forwarded Email to ann@example.com");
    EXPECT_EQ(r.Subject, "Files from Reports");
    attachments << QFileInfo(r.Attachments.trimmed()).fileName();
  }
  // The order of the tasks follows the order in which the folder was read, which is not part of
  // the check.
  attachments.sort();
  EXPECT_EQ(attachments, (QStringList{"a.txt", "b.txt", "c.txt"}));
}

// Fills in the remote administration window from a timer and confirms it, then reads the settings
// from disk. The password may appear in the file only in its protected form, and the permitted
// addresses are kept in a file of their own.
TEST_F(ProgramStartTest, TheRemoteAdminWindowOpensFromItsCommandAndSavesTheSettings) {
  bool accepted = false;
  int installed = 0;
  QString caption;
  const int result = RunUntilShown([&](QWidget& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetRemoteAdminCommandHook" || h.Name == "SetMembersMessageHook") installed += h.Installed;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      for (QWidget* d : QApplication::topLevelWidgets()) {
        // The caption doubles as a flag: once it is set, later ticks leave the window alone, so
        // the fields are filled in and the button is pressed once.
        if (d->objectName() != "TdlgRemoteAdmin" || !d->isVisible() || !caption.isEmpty()) continue;
        caption = d->windowTitle();
        d->findChild<QCheckBox*>("chkRemoteAdminCommands")->setChecked(true);
        d->findChild<QCheckBox*>("chkRACPassword")->setChecked(true);
        d->findChild<QLineEdit*>("edtRACPassword")->setText("Secret1");
        d->findChild<QCheckBox*>("chkRACCcAddress")->setChecked(true);
        d->findChild<QLineEdit*>("edtRACCcAddress")->setText("copies@example.org");
        d->findChild<QPushButton*>("btnOK")->click();
      }
    });
    probe.start(20);
    // One entry already there, kept by the window.
    static_cast<Tfrmmain&>(Window).Settings().Records().RemoteAdminAddresses = {"admin@example.org"};
    accepted = EditRemoteAdminSettings(&Window);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(installed, 2);
  EXPECT_EQ(caption, "Remote Administration Commands");
  EXPECT_TRUE(accepted);
  TMemIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Remote_Admin_Commands", "AllowRemoteAdminCommands", ""), "True");
  EXPECT_EQ(ini.ReadString("Remote_Admin_Commands", "RemoteAdminCommandsCcAddress", ""), "copies@example.org");
  // The default is returned only when the key is absent, so "none" means that no plain password
  // entry was written. The next line wants the protected entry to be there.
  EXPECT_EQ(ini.ReadString("Remote_Admin_Commands", "RemoteAdminCommandsPassword", "none"), "none");
  EXPECT_FALSE(ini.ReadString("Remote_Admin_Commands", "RemoteAdminCommandsPasswordX", "").isEmpty());
  QFile settings(IniPath());
  ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
  EXPECT_FALSE(settings.readAll().contains("Secret1"));
  QFile list(Path(Settings("RACAddresses.txt")));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(list.readAll()).trimmed(), "admin@example.org");
}

// Runs without the program, on the functions alone. The calls build on each other: the first one
// names a log file, and a later one without a name must use that file again.
TEST(LogFileEmails, TheSupportRequestAttachesTheFilesThatExistAndRemembersTheLastOne) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString debug = dir.filePath("Debug/"), settings = dir.filePath("Settings/"), log = dir.filePath("task.log");
  ASSERT_TRUE(QDir().mkpath(debug) && QDir().mkpath(settings));
  for (const QString& f : {log, debug + "Debuglog.txt"}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
  }
  // The third candidate, the test-send log, does not exist yet and must be left out. It is created
  // below, and the same question then gives three files.
  EXPECT_EQ(SupportRequestFiles(log, debug, settings), QStringList({log, debug + "Debuglog.txt"}));
  QFile test(settings + "TestSend.txt");
  ASSERT_TRUE(test.open(QIODevice::WriteOnly) && test.write("x") == 1);
  test.close();
  // No file named: the one named last.
  EXPECT_EQ(SupportRequestFiles("", debug, settings),
            QStringList({log, debug + "Debuglog.txt", settings + "TestSend.txt"}));
  // A named file that does not exist, together with empty folders, gives an empty list and not a
  // list of paths that cannot be attached.
  EXPECT_EQ(SupportRequestFiles(dir.filePath("missing.log"), "", ""), QStringList());
  // The address is a setting, empty until set.
  const QString value = MakerAddressValueName(TMakerAddress::SupportEmail);
  WriteRegKeyString(ProgramRegistryKey(), value, "");
  EXPECT_EQ(SupportRequestAddress(), "");
  // Written with a space at each end; the address must come back without them.
  WriteRegKeyString(ProgramRegistryKey(), value, " help@quorvant.example ");
  EXPECT_EQ(SupportRequestAddress(), "help@quorvant.example");
  // Set back to empty, since the registry key is shared with the cases that follow.
  WriteRegKeyString(ProgramRegistryKey(), value, "");
}

// The viewer's "e-mail the log" and the support request open new messages
// of the mail client with the files attached; the log goes to the address
// asked in place of the mail client's send window.
TEST_F(ProgramStartTest, TheLogFileAndTheSupportRequestGoToTheMailClientsOutbox) {
  WriteRegKeyString(ProgramRegistryKey(), MakerAddressValueName(TMakerAddress::SupportEmail), "support@quorvant.example");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString log = dir.filePath("task.log");
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("line one\n") > 0);
  f.close();
  QStringList subjects, to, shown;
  QList<int> attachments;
  const int result = RunUntilShown([&](QWidget&) {
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    // The outbox is the process's: earlier tests may have left messages there.
    const qsizetype earlier = ns->GetDefaultFolder(olFolderOutbox)->Items().size();
    MessageRecorder nothingShown;
    // Has to be set up before the log is sent, because the question for the address opens inside
    // that call. The step enters an address and accepts.
    qvt::test::WhenShown<TdlgAskEmail>([](TdlgAskEmail& d) {
      d.findChild<QLineEdit*>("edtEmail")->setText("desk@example.net");
      d.accept();
    });
    EmailLogFile(nullptr, log, "Sending Log");
    // No file is named here, so the request falls back on the log that was sent just before.
    SendSupportRequest(nullptr, QString());
    shown = nothingShown.texts;
    const auto items = ns->GetDefaultFolder(olFolderOutbox)->Items();
    for (qsizetype i = earlier; i < items.size(); ++i) {
      const PMailItem& item = items[i];
      subjects << item->Property("Subject");
      to << item->Property("To");
      attachments << int(item->Attachments().size());
    }
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
  subjects.sort();
  EXPECT_EQ(subjects, QStringList({"Sending Log", "Support Request for Quorvant"}));
  EXPECT_EQ(to.filter("support@quorvant.example").size(), 1) << to.join(" / ").toStdString();
  EXPECT_EQ(to.filter("desk@example.net").size(), 1) << to.join(" / ").toStdString();
  // Cleared ahead of the assertion below, which would leave the function and skip it.
  WriteRegKeyString(ProgramRegistryKey(), MakerAddressValueName(TMakerAddress::SupportEmail), "");
  ASSERT_EQ(attachments.size(), 2);
  // The smaller of the two attachment counts must be at least 1, so both messages carry a file.
  // The size check before it makes sure there is something to compare.
  EXPECT_GE(*std::min_element(attachments.begin(), attachments.end()), 1);
}

// The remote ExportMailingList command mails the group's members, exported
// by the program, to the administrator.
TEST_F(ProgramStartTest, TheRemoteExportCommandQueuesTheGroupsMembersToTheAdministrator) {
  bool done = false;
  QString subject;
  QStringList lines;
  const int result = RunUntilShown([&](QWidget& Window) {
    TSettingsRecords& r = static_cast<Tfrmmain&>(Window).Settings().Records();
    r.RemoteAdmin.AllowRemoteAdminCommands = true;
    r.RemoteAdmin.RemoteAdminCommandsPassword = "Secret1";
    r.RemoteAdminAddresses = {"admin@example.org"};
    AddProgramMember("ann@example.com", "Club");
    AddProgramMember("bob@example.com", "Other");
    TRemoteAdminRequest request;
    request.ProcessAddress = TSmtpAddress{"", "admin@example.org"};
    request.Password = "Secret1";
    // Runs without asking the user, as a command that arrives by mail would.
    request.Silent = true;
    // Commands are known by number, so the number is looked up from the name instead of being
    // written down here.
    request.Number = GetRemoteAdminCommandIndex("ExportMailingList");
    request.Parameter = "Club";
    done = PerformRemoteAdminCommand(request);
    TLORNEXTable& t = *dmML()->MemberDatabase()->tblSendTasks;
    t.SetFiltered(false);
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("SendCustomToRecip")->AsString().contains("admin@example.org")) {
        subject = t.FieldByName("Subject")->AsString();
        lines = FileLines(t.FieldByName("Attachments")->AsString().trimmed());
      }
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(done);
  EXPECT_TRUE(subject.startsWith("Quorvant Processing Success: ExportMailingList Club")) << subject.toStdString();
  ASSERT_EQ(lines.size(), 2) << lines.join("\n").toStdString();
  EXPECT_TRUE(lines[1].contains("\"ann@example.com\",\"Club\"")) << lines[1].toStdString();
}

// Remote administration's address lists and command scripts reach the
// program's import routines over the open database.
TEST_F(ProgramStartTest, RemoteAddressListsAndScriptsRunThroughTheImportOnTheOpenDatabase) {
  QStringList installed, replies;
  bool listed = false, scripted = false, annInClub = false, bobInClub = true, locked = false;
  const int result = RunUntilShown([&](QWidget& Window) {
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Installed && (h.Name == "SetRemoteAdminAddressImportHook" || h.Name == "SetRemoteAdminScriptHook"))
        installed << h.Name;
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    TSettingsRecords& r = static_cast<Tfrmmain&>(Window).Settings().Records();
    r.RemoteAdmin.AllowRemoteAdminCommands = true;
    r.RemoteAdmin.RemoteAdminCommandsPassword = "Secret1";
    r.RemoteAdminAddresses = {"admin@example.org"};
    const int club = CreateGroup(*db, false, "Club", TGroupProperties{});
    TRemoteAdminRequest request;
    request.ProcessAddress = TSmtpAddress{"", "admin@example.org"};
    request.Password = "Secret1";
    request.Silent = true;
    request.Number = GetRemoteAdminCommandIndex("SubscribeList");
    request.Parameter = "Club";
    // The empty line in the middle must be passed over: the reply speaks of 2 addresses and not of
    // 3.
    request.BodyLines = {"ann@members-mail.net", "", "bob@members-mail.net"};
    listed = PerformRemoteAdminCommand(request);
    request.Number = GetRemoteAdminCommandIndex("ProcessScript");
    // The script names its group in its own lines, so the parameter of the command before it must
    // not remain.
    request.Parameter.clear();
    request.BodyLines = {"unsubscribe Club bob@members-mail.net", "LockGroup Club"};
    scripted = PerformRemoteAdminCommand(request);
    // An ID of 0 or less means that the address is no member. The group is then not asked, and the
    // answer is false.
    const auto inClub = [&](const char* email) {
      const int id = GetMemberIDOfAddress(*db, TSmtpAddress{"", email});
      return id > 0 && IsMemberInGroups(*db, id, "Club");
    };
    annInClub = inClub("ann@members-mail.net");
    bobInClub = inClub("bob@members-mail.net");
    locked = IsGroupLocked(*db, club);
    TLORNEXTable& t = *db->tblSendTasks;
    t.SetFiltered(false);
    // From each reply two parts are kept: the subject without its changing ID and the third line
    // of the body, which carries the count.
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("SendCustomToRecip")->AsString().trimmed() == "admin@example.org")
        replies << t.FieldByName("Subject")->AsString().section("  (QVT-ID:", 0, 0) + " | " +
                       t.FieldByName("Body")->AsString().section("\r\n", 2, 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(installed.size(), 2) << installed.join(", ").toStdString();
  EXPECT_TRUE(listed);
  EXPECT_TRUE(scripted);
  EXPECT_TRUE(annInClub);
  EXPECT_FALSE(bobInClub);
  EXPECT_TRUE(locked);
  EXPECT_EQ(replies, (QStringList{"Quorvant Processing Success: SubscribeList Club | Success: 2 addresses were subscribed",
                                  "Quorvant Processing Success: ProcessScript | Success: 2 command lines were processed"}));
}

namespace qvt::test {
namespace {

TEST_F(ProgramStartTest, TheSendingWindowsAreInstalledAndTheRecipientsDialogShowsOverTheMemberView) {
  const QStringList wanted = {"SetBatchProgressWindowHook", "SetDelaySendingOfNextMessageHook",
                              "SetSendErrorWindowHook", "SetSendingSummaryWindowHook"};
  QStringList installed;
  QString caption;
  bool hostInstalled = false;
  EXPECT_EQ(RunUntilShown([&](QWidget& Window) {
              for (const TServiceHookState& h : ProgramServiceHooks())
                if (h.Installed && wanted.contains(h.Name)) installed << h.Name;
              // The main form is asked for only if a host is installed, and it must be the very
              // window of this run.
              hostInstalled = SendRecipientsHostInstalled() && SendRecipientsHost().MainForm() == &Window;
              if (auto* main = qobject_cast<Tfrmmain*>(&Window)) main->GoToMode(3);  // all members
              // The dialogs exist from this call until they are freed below, and
              // dlgSendRecipients() is valid only between the two. They are freed before the
              // window closes.
              CreateSendRecipientsDialogs(&Window, 1, {});
              TdlgSendRecipients* d = dlgSendRecipients();
              d->show();
              caption = d->windowTitle();
              // A picture of the window does not contain other top-level windows. The dialog is
              // therefore taken separately and painted into the middle of it.
              QPixmap shot = Window.grab();
              QPainter painter(&shot);
              painter.drawPixmap((shot.width() - d->width()) / 2, (shot.height() - d->height()) / 2, d->grab());
              // The painter has to be finished before the picture is saved, as it still works on
              // it until then.
              painter.end();
              shot.save(QStringLiteral(QVT_BUILD_DIR "/send98-recipients-program.png"), "PNG");
              FreeSendRecipientsDialogs();
            }),
            0);
  EXPECT_EQ(installed, wanted);
  EXPECT_TRUE(hostInstalled);
  EXPECT_EQ(caption, "Message Recipients");
}

}  // namespace
}  // namespace qvt::test
namespace {

// Whether the program installed the hook of that name.
bool HookInstalled(const QString& Name) {
  // A name that the program does not list gives false, just like a hook without a provider, so a
  // misspelled name fails a test instead of passing it.
  for (const TServiceHookState& h : ProgramServiceHooks())
    if (h.Name == Name) return h.Installed;
  return false;
}

// Records every message and answers OK.
void RecordMessages(QStringList& Told) {
  // Told is held by reference. The hook must be replaced, for instance by
  // InstallControlServices(), or no message may come any more, before that list goes out of scope.
  SetUserMessageHook([&Told](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
    Told << text;
    return TMessageAnswer::OK;
  });
}

// Hands each visible dialog of that object name to Work while Probe runs.
void WhenShown(QTimer& Probe, const QString& ObjectName, const std::function<void(QDialog&)>& Work) {
  // The name and the work are copied, so temporaries may be passed. The connection ends with
  // Probe, and whatever Work refers to must live as long. Work is called again every 20 ms while
  // the dialog is visible, so it should close the dialog or bear repetition.
  QObject::connect(&Probe, &QTimer::timeout, [ObjectName, Work] {
    for (QWidget* d : QApplication::topLevelWidgets())
      if (d->objectName() == ObjectName && d->isVisible()) Work(*static_cast<QDialog*>(d));
  });
  Probe.start(20);
}

}  // namespace

// A member file named from outside reaches the contact import wizard: a
// complete mapping imports at once, any other file shows the wizard, which
// the import command opens too.
TEST_F(ProgramStartTest, AMemberFileFromOutsideGoesThroughTheImportWizard) {
  MakeDir(Settings("import/"));
  Write(Settings("import/complete.csv"), "Email,Name\nzoe@members-mail.net,Zoe Park\n");
  Write(Settings("import/partial.csv"), "Email,Shoe Size\nyan@members-mail.net,42\n");
  bool installed = false, complete = true, partial = true, commandOpens = false;
  bool zoeInDefault = false, yanFound = true;
  QStringList shown, told;
  const int result = RunUntilShown([&](QWidget& Window) {
    installed = HookInstalled("SetImportMemberFileHook");
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    RecordMessages(told);
    QTimer probe;
    WhenShown(probe, "dlgImport", [&shown](QDialog& d) {
      // Keeps the title and the last part of the path. The title tells the two uses apart, three
      // steps with a file given from outside and two from the command.
      shown << d.windowTitle() + " " + d.findChild<QLineEdit*>("edtFilename_")->text().section('/', -1);
      d.reject();
    });
    complete = ImportMemberFile(Path(Settings("import/complete.csv")));
    partial = ImportMemberFile(Path(Settings("import/partial.csv")));
    static_cast<Tfrmmain&>(Window).ActionList().Action("actImportFromFile")->trigger();
    // Two showings in all, one for the second file and one for the command. A third would mean
    // that the complete file had opened the wizard too.
    commandOpens = shown.size() == 2;
    const int zoe = GetMemberIDOfAddress(*db, TSmtpAddress{"", "zoe@members-mail.net"});
    zoeInDefault = zoe > 0 && IsMemberInGroups(*db, zoe, GetDefaultGroupName(*db));
    // The wizard was cancelled, so this address must not have been added.
    yanFound = GetMemberIDOfAddress(*db, TSmtpAddress{"", "yan@members-mail.net"}) > 0;
    InstallControlServices();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(complete);
  EXPECT_TRUE(zoeInDefault) << told.join("\n").toStdString();
  EXPECT_FALSE(partial);
  EXPECT_FALSE(yanFound);
  EXPECT_TRUE(commandOpens);
  EXPECT_EQ(shown, (QStringList{"Import Contacts (Step 1 of 3) partial.csv", "Import Contacts (Step 1 of 2) "}));
}

// The address utilities read a formatted file through the recipient-file
// dialog: the dialog opens over the file and its load error keeps it from
// closing with OK.
TEST_F(ProgramStartTest, AFormattedAddressFileIsReadThroughTheRecipientFileDialog) {
  MakeDir(Settings("import/"));
  Write(Settings("import/people.xlsx"), "not a workbook");
  bool installed = false, loaded = true;
  QStringList seen, told;
  const int result = RunUntilShown([&](QWidget&) {
    installed = HookInstalled("SetRecipientsFromFileHook");
    RecordMessages(told);
    QTimer probe;
    WhenShown(probe, "dlgRecipientsFromFile", [&seen](QDialog& d) {
      seen << d.windowTitle();
      // The first sight presses OK and the next one cancels. Pressing OK each time would never
      // end, as the file cannot be loaded.
      if (seen.size() == 1) d.findChild<QPushButton*>("btnOK")->click();
      else d.reject();
    });
    QStringList list;
    loaded = LoadAddressesFromFile(nullptr, Path(Settings("import/people.xlsx")), list, false, true);
    InstallControlServices();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_FALSE(loaded);
  ASSERT_GE(seen.size(), 2);
  EXPECT_EQ(seen.first(), "Specify Recipient List File");
  // Until a workbook reader is there the file holds no worksheet to load.
  EXPECT_TRUE(told.contains("Your file could not be imported. Either it does not contain entries, or the file is "
                            "already open in another application."))
      << told.join("\n").toStdString();
}

// The recipients dialog's file source: the program's recipient-file dialog
// is created, edited and freed through the hooks, and its rows are the
// recipients file the send list walks.
TEST_F(ProgramStartTest, TheRecipientsDialogsFileSourceIsTheProgramsRecipientFileDialog) {
  MakeDir(Settings("import/"));
  Write(Settings("import/people.csv"), "Email,Name\nann@members-mail.net,Ann Lee\nbob@members-mail.net,Bob Roe\n");
  const QString file = Path(Settings("import/people.csv"));
  bool accepted = false;
  QString name, freedName;
  QStringList walked;
  bool sourceAfterFree = true;
  const int result = RunUntilShown([&](QWidget& Window) {
    QTimer probe;
    WhenShown(probe, "dlgRecipientsFromFile", [&file](QDialog& d) {
      auto& dialog = static_cast<TdlgRecipientsFromFile&>(d);
      // The timer can meet the dialog more than once. The file is set only while none is loaded,
      // so a repeated tick just presses OK again.
      if (!dialog.Loaded()) dialog.SetFileName(file);
      d.findChild<QPushButton*>("btnOK")->click();
    });
    CreateRecipientFileDialog(&Window, 1);
    accepted = EditRecipientFileDialog(true);
    probe.stop();
    name = LoadedRecipientFileName();
    // The hook is called only when it has a provider and may still give null, so both are covered
    // before the walk. First() and Next() return false at the end, which also handles a file
    // without rows.
    if (TRecipientFileSource* source = RecipientFileSourceHook.Provided() ? RecipientFileSourceHook() : nullptr)
      for (bool more = source->First(); more; more = source->Next()) walked << source->Email() + " " + source->Name();
    FreeRecipientFileDialog();
    freedName = LoadedRecipientFileName();
    sourceAfterFree = RecipientFileSourceHook() != nullptr;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(name, file);
  EXPECT_EQ(walked, (QStringList{"ann@members-mail.net Ann Lee", "bob@members-mail.net Bob Roe"}));
  EXPECT_TRUE(freedName.isEmpty());
  EXPECT_FALSE(sourceAfterFree);
}

namespace {

// The administrator profile of a test: a test-sender profile as "The Club".
bool UseTestSenderProfile() {
  TSendingProfile p;
  p.Clear();
  p.SendingMethod = 8;
  p.SenderAddress = TSmtpAddress{"The Club", "club@example.com"};
  if (!SendingProfiles().SaveChangesToProfile(p)) return false;
  // Uses the ID that saving has left in the profile, and so comes after it. If the saving fails,
  // the function has already returned and the administrator's profile is unchanged.
  SendingProfiles().AdminProfileID = p.ID;
  return true;
}

bool IsInGroup(TdmML& DB, const char* Email, const QString& Group) {
  const int id = GetMemberIDOfAddress(DB, TSmtpAddress{"", Email});
  // The address is looked up first, and an unknown one gives false without asking for its groups.
  return id > 0 && IsMemberInGroups(DB, id, Group);
}

}  // namespace

// A member's message that needs moderation: an attended check shows the
// confirmation window and forwards what the administrator edited; Cancel
// declines; an unattended check never asks and leaves the message.
TEST_F(ProgramStartTest, AModeratedMemberMessageAsksInTheConfirmationWindowOnlyWhenAttended) {
  bool installed = false, unattended = true, declined = true, accepted = false;
  QStringList shown, subjects;
  int tasksAfterUnattended = -1;
  const int result = RunUntilShown([&](QWidget& Window) {
    installed = HookInstalled("SetMemberMessageConfirmationHook");
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    // Gives the window a simple text control in place of the browser engine for the length of this
    // case. It is taken out again at the end of the work.
    SetHtmlEditorFactoryHook([](QWidget* parent) { return new TTextEditHtmlEditor(parent); });
    ASSERT_TRUE(UseTestSenderProfile());
    TSettingsRecords& r = static_cast<Tfrmmain&>(Window).Settings().Records();
    r.MemberSending.AllowMemberSending = true;
    r.MemberSending.ForwardingGroup = 0;
    r.MemberSending.MemberSendingModeration = 2;
    CreateGroup(*db, false, "Sales", TGroupProperties{});
    TListCommands lists(*db, TListCommandSettings{});
    TSubscribeRequest s;
    s.Group = "Sales";
    s.Address = TSmtpAddress{"Ann Lee", "ann@members-mail.net"};
    s.DirectEntry = true;
    ASSERT_TRUE(lists.ProcessSubscribeOrUnsubscribe(true, s));
    // Membership alone does not allow sending to the group. Without this right the message would
    // be refused before the question of moderation came up.
    ASSERT_TRUE(SetSendRightsOfAddress(*db, s.Address, true));
    // Looks only at tasks whose name marks them as a member's message, so other queued messages,
    // such as acknowledgements, do not count.
    const auto memberTasks = [db] {
      QStringList found;
      TLORNEXTable& t = *db->tblSendTasks;
      t.SetFiltered(false);
      for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName("TaskName")->AsString().startsWith("member's message"))
          found << t.FieldByName("Subject")->AsString();
      return found;
    };
    TMessageState m;
    m.ProcessMemberMessages = true;
    m.Sender = TSmtpAddress{"Ann Lee", "ann@members-mail.net"};
    m.Subject = "[Sales] Prices";
    m.BodyLines = {"New prices from Monday."};
    m.ToList = {"list@club.example"};
    QTimer probe;
    // Decides what the timer does with the window: while it is false the window is cancelled,
    // afterwards it is edited and confirmed. It is switched between the second and the third
    // attempt.
    bool accept = false;
    WhenShown(probe, "dlgEditAckMessage", [&](QDialog& d) {
      auto& w = static_cast<TdlgEditAckMessage&>(d);
      shown << w.lblRibbonCaption->text() + " | " + w.lblHeading->text();
      if (!accept) {
        w.btnCancel->click();
        return;
      }
      w.edtSubject->setText("[Sales] Prices (edited)");
      w.btnOK->click();
    });
    m.Attended = false;
    unattended = CallForwardMailMessage(m);
    // Counted right after the unattended attempt, since later ones add a task and a single count
    // at the end could not tell which attempt did it.
    tasksAfterUnattended = int(memberTasks().size());
    m.Attended = true;
    declined = CallForwardMailMessage(m);
    accept = true;
    accepted = CallForwardMailMessage(m);
    probe.stop();
    subjects = memberTasks();
    SetHtmlEditorFactoryHook({});
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_FALSE(unattended);
  EXPECT_EQ(tasksAfterUnattended, 0);
  EXPECT_FALSE(log.filter("Needs moderation, kept for an attended mail check").isEmpty());
  EXPECT_FALSE(declined);
  EXPECT_TRUE(accepted);
  const QString question = "Confirm Member's Message | The user, Ann Lee (ann@members-mail.net), has submitted the "
                           "following message. Do you want to forward it to the group, Sales?";
  // Two showings for three attempts, with the same question both times: the unattended attempt
  // opened nothing.
  EXPECT_EQ(shown, (QStringList{question, question}));
  ASSERT_EQ(subjects.size(), 1);
  EXPECT_TRUE(subjects[0].contains("Prices (edited)")) << subjects[0].toStdString();
}

// Ctrl+Shift+C and "Run Commands..." open the list editor of the command
// list processor; its lines run as a script the user started, remote
// administration commands included.
TEST_F(ProgramStartTest, TheCommandListProcessorRunsTheEnteredLinesAsAUserScript) {
  QStringList captions, told;
  bool annInClub = false, bobInClub = true, locked = false, enabled = false;
  const int result = RunUntilShown([&](QWidget& Window) {
    auto& window = static_cast<Tfrmmain&>(Window);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    const int club = CreateGroup(*db, false, "Club", TGroupProperties{});
    RecordMessages(told);
    QTimer probe;
    // Tells the two openings apart. It is raised each time a text is chosen, so the first window
    // gets the first list and the next one the second.
    int round = 0;
    WhenShown(probe, "TdlgEditEntries", [&](QDialog& d) {
      captions << d.windowTitle() + " | " + d.findChild<QLabel*>("lblHeading")->text();
      d.findChild<QPlainTextEdit*>("memItems")->setPlainText(
          round++ == 0 ? "subscribe Club ann@members-mail.net\nsubscribe Club bob@members-mail.net"
                       : "unsubscribe Club bob@members-mail.net\nLockGroup Club");
      d.accept();
    });
    const QList<QAction*> items = window.Ribbon().OwnItems("Run Commands...");
    ASSERT_FALSE(items.isEmpty());
    enabled = items.first()->isEnabled();
    items.first()->trigger();
    window.RunKeyCommand(TKeyCommand::CommandListProcessor);
    probe.stop();
    annInClub = IsInGroup(*db, "ann@members-mail.net", "Club");
    bobInClub = IsInGroup(*db, "bob@members-mail.net", "Club");
    locked = IsGroupLocked(*db, club);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(enabled);
  const QString caption = "Command List Processor | Specify a list of commands to process";
  EXPECT_EQ(captions, (QStringList{caption, caption}));
  EXPECT_TRUE(annInClub);
  EXPECT_FALSE(bobInClub);
  EXPECT_TRUE(locked);  // a remote administration command, allowed in a script the user started
  // One message for each list, and each speaks of 2 commands.
  EXPECT_EQ(told.filter("Processing of 2 commands were completed successfully.").size(), 2) << told.join("\n").toStdString();
}

// The mail check's watched folders in the running program: a message file
// of the send folder is forwarded to the group in its name, a command script
// of the import folder runs; both end in "Done", a file naming no group in
// "Failed".
TEST_F(ProgramStartTest, TheWatchedFoldersSendMessageFilesAndRunImportedScripts) {
  MakeDir(Settings("send/"));
  MakeDir(Settings("import/"));
  // The group stands in brackets in the file's name, and the rest becomes the subject: "News
  // [Club].txt" goes to Club with the subject News.
  Write(Settings("send/News [Club].txt"), "The club meets on Friday.\n");
  Write(Settings("send/No group.txt"), "Nobody gets this.\n");
  Write(Settings("import/members.xscript"), "subscribe Club ann@members-mail.net\n");
  const QString send = Path(Settings("send")) + "/", import = Path(Settings("import")) + "/";
  bool installed = false, sent = false, imported = false, annInClub = false;
  QStringList tasks;
  const int result = RunUntilShown([&](QWidget&) {
    installed = HookInstalled("SetWatchedFolderHook");
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_TRUE(db && db->DatabaseOpen);
    ASSERT_TRUE(UseTestSenderProfile());
    CreateGroup(*db, false, "Club", TGroupProperties{});
    sent = ProcessWatchedFolder(send, kWatchedFolderSend);
    imported = ProcessWatchedFolder(import, kWatchedFolderImport);
    annInClub = IsInGroup(*db, "ann@members-mail.net", "Club");
    // The queue is read after both folders, so the forwarded message has to be found among
    // whatever the script may have added.
    TLORNEXTable& t = *db->tblSendTasks;
    t.SetFiltered(false);
    for (t.First(); !t.Eof(); t.Next())
      tasks << t.FieldByName("TaskName")->AsString() + " | " + t.FieldByName("Subject")->AsString();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(sent);
  EXPECT_TRUE(imported);
  EXPECT_TRUE(annInClub);
  EXPECT_EQ(tasks.filter("Admin message to Club | News").size(), 1) << tasks.join("\n").toStdString();
  EXPECT_TRUE(QFile::exists(send + "Done/News [Club].txt"));
  EXPECT_TRUE(QFile::exists(send + "Failed/No group.txt"));
  EXPECT_TRUE(QFile::exists(import + "Done/members.xscript"));
  // The file must have been moved and not copied. If it stayed in the folder, the next check would
  // send it again.
  EXPECT_FALSE(QFile::exists(send + "News [Club].txt"));
}
