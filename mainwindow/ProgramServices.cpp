#include "mainwindow/AutomatedMessageEditorServices.h"
#include "mainwindow/FileToolCommands.h"
#include "mainwindow/HelpWebCommands.h"
#include "mainwindow/HistoryImportCommands.h"
#include "mainwindow/ToolMenuCommands.h"
#include "mainwindow/LogEntryCommands.h"
#include "mainwindow/LogMessageViewing.h"
#include "mainwindow/ProgramServices.h"

#include "dialogs/EntryListRules.h"
#include "dialogs/WatchedFolders.h"
#include "foundation/DebugLogHook.h"
#include "gui/controls/ControlServices.h"
#include "gui/dialogs/DialogServices.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/incoming/webforms/WebFormWindows.h"
#include "gui/messages/MessageDialogServices.h"
#include "gui/memberdb/DatabaseDialogServices.h"
#include "gui/memberdb/DatabaseUpgradeServices.h"
#include "gui/memberdb/GroupPickerServices.h"
#include "gui/importexport/ImportFilePrompt.h"
#include "importexport/ImportRoutines.h"
#include "gui/importexport/ImportServices.h"
#include "importexport/ScriptImport.h"
#include "gui/importexport/dlgImport.h"
#include "incoming/PopLogin.h"
#include "incoming/remoteadmin/RemoteAdministration.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/AddressDialogProgramServices.h"
#include "mainwindow/AutomatedMessageProgramServices.h"
#include "mainwindow/AutomationServices.h"
#include "mainwindow/BlockedListProgramServices.h"
#include "mainwindow/CampaignProgramServices.h"
#include "mainwindow/CheckDriverHooks.h"
#include "mainwindow/CustomFilterCatalogue.h"
#include "mainwindow/DailyTaskServices.h"
#include "mainwindow/DirectDeliveryProgramServices.h"
#include "mainwindow/EditorProgramServices.h"
#include "mainwindow/FolderExtractionProgramServices.h"
#include "mainwindow/GridGroupCommands.h"
#include "mainwindow/GroupEditorCommands.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/HistoryGridsServices.h"
#include "mainwindow/HomePageSettings.h"
#include "mainwindow/ImportProgramSettings.h"
#include "mainwindow/IncomingAdminProgramServices.h"
#include "mainwindow/FolderProcessingProgramServices.h"
#include "mainwindow/HarvestProgramServices.h"
#include "mainwindow/LegacyImportCommand.h"
#include "mainwindow/LetterEditorProgramServices.h"
#include "mainwindow/ListMailProgramServices.h"
#include "mainwindow/ListReplyProgramServices.h"
#include "mainwindow/LogFileEmails.h"
#include "mainwindow/MailClientProgramServices.h"
#include "mainwindow/MailClientSyncProgramServices.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/MainWindowUtilityServices.h"
#include "mainwindow/MaintenanceProgramServices.h"
#include "mainwindow/MemberBatchServices.h"
#include "mainwindow/MemberDialogProgramServices.h"
#include "mainwindow/OptionsDialogServices.h"
#include "mainwindow/OtherSendingOptionsProgramServices.h"
#include "mainwindow/PhoneCallProgramServices.h"
#include "mainwindow/HelpPanelProgramServices.h"
#include "mainwindow/MemberExportProgramServices.h"
#include "mainwindow/OfficeProgramServices.h"
#include "mainwindow/IncomingSetupProgramServices.h"
#include "mainwindow/SetupWizardProgramServices.h"
#include "mainwindow/OutlookExportProgramServices.h"
#include "mainwindow/MemberGridServices.h"
#include "mainwindow/PropertiesPanel.h"
#include "mainwindow/RecipientFileProgramServices.h"
#include "mainwindow/ReportProgramServices.h"
#include "mainwindow/RetrievalProgramServices.h"
#include "mainwindow/SendMessageProgramServices.h"
#include "mainwindow/SendingProfileProgramServices.h"
#include "mainwindow/SendTaskWindowServices.h"
#include "mainwindow/SendTasksGridServices.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SendingCommands.h"
#include "mainwindow/ServiceProviders.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SmsComposerProgramServices.h"
#include "mainwindow/SmsProgramServices.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/StatisticsServices.h"
#include "mainwindow/SubscribeSettings.h"
#include "mainwindow/TaskProgramServices.h"
#include "mainwindow/WindowCommandServices.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "memberdb/MemberDatabaseServices.h"
#include "messages/editor/personalization/PersonalizationServices.h"
#include "gui/messages/webengine/WebEngineHtmlEditor.h"
#include "outlook/OutlookServices.h"
#include "platform/SystemSleep.h"
#include "tasks/forward/MessageFileForwarding.h"
#include "gui/sending/ses/AmazonSesServices.h"
#include "gui/tasks/recipientfile/RecipientFileServices.h"

namespace {

// Remote administration's address lists and command scripts through the import routines.
void InstallRemoteAdminImportServices(Tfrmmain& Window) {
  SetRemoteAdminAddressImportHook([&Window](TdmML& DM, const TRemoteAdminAddressLines& L) {
    TImportContext context{DM, UnattendedImportSettingsOf(Window.Settings().Records()), {}};
    TImportFileOptions o;
    o.Action = L.Action;
    o.Group = L.Group;
    o.ShowProgress = true;
    o.ProgressCaption = L.ProgressCaption;
    o.SourceTag = L.SourceTag;
    o.SendAcknowledgement = L.Acknowledge;
    o.SendDoubleOptIn = L.Acknowledge;
    return ImportFile(context, L.Lines, o);
  });
  SetRemoteAdminScriptHook([&Window](TdmML& DM, const QStringList& Lines) {
    TImportContext context{DM, UnattendedImportSettingsOf(Window.Settings().Records()), {}};
    return ImportXScriptFile(context, Lines, false, false);
  });
}

// The contact import wizard over the open database: the prompting import
// of a file named from outside (it imports a complete file at once, else
// shows the wizard) and the two import commands.
TImportWizardHost ImportWizardHostOf(Tfrmmain& Window, TdmML& DM) {
  TSettingsRecords& r = Window.Settings().Records();
  TImportWizardHost h{DM, UnattendedImportSettingsOf(r), &r.UserDefaults, &r.Automated, &r.OptIn,
                      Window.GroupPanel().GetCurrentGroups(), nullptr};
  h.Settings.AllowNoEmail = !r.Database.OnlyInsertEmailEntries;
  return h;
}

void InstallImportWizardServices(Tfrmmain& Window) {
  const auto host = [&Window](TdmML& DM) { return ImportWizardHostOf(Window, DM); };
  const auto openDatabase = []() -> TdmML* {
    return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
  };
  SetImportMemberFileHook([&Window, host, openDatabase](const QString& FileName) {
    TdmML* db = openDatabase();
    if (!db) {
      AddToDebugLog(QStringLiteral("ImportMemberFile"), QStringLiteral("No open database: ") + FileName);
      return false;
    }
    return ImportMemberFileThroughWizard(host(*db), FileName, false, &Window);
  });
  Window.ActionList().SetHandler(QStringLiteral("actImportFromFile"), [&Window, host, openDatabase] {
    if (TdmML* db = openDatabase()) ShowImportWizard(host(*db), QString(), &Window);
  });
  Window.ActionList().SetHandler(QStringLiteral("actImportFromBackup"), [&Window, host, openDatabase] {
    TdmML* db = openDatabase();
    QString file;
    if (!db || !BrowseForImportFile(false, QString(), QString(), file) || file.isEmpty()) return;
    ImportMemberFileThroughWizard(host(*db), file, false, &Window);
  });
}

// The watched folders of the mail check: message files of the send folder
// forwarded to the groups in their names, member files and command scripts
// of the import folder imported without questions.
void InstallWatchedFolderServices(Tfrmmain& Window) {
  SetWatchedFolderHook([&Window](const QString& Folder, int Mode) {
    TdmML* db = dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
    if (!db) {
      AddToDebugLog(QStringLiteral("ProcessWatchedFolder"), QStringLiteral("No open database: ") + Folder);
      return false;
    }
    ProcessWatchedFolderFiles(Folder, Mode == kWatchedFolderSend, [&Window, db, Mode](const QString& File,
                                                                                     const QString& Name) {
      if (Mode == kWatchedFolderSend)
        return ForwardMessageFileToGroup(*db, ForwardingSettingsOf(Window.Settings().Records()), File, false, Name);
      if (IsXScriptFile(File)) {
        TImportContext context{*db, UnattendedImportSettingsOf(Window.Settings().Records()), {}};
        return ImportXScriptFileByName(context, File, false, false) >= 0;
      }
      return ImportMemberFileThroughWizard(ImportWizardHostOf(Window, *db), File, true, &Window);
    });
    return true;
  });
}

// "Run Commands..." (Ctrl+Shift+C): the lines the user enters run as a
// command script the user started, then the display is refreshed.
void InstallCommandListProcessor(Tfrmmain& Window) {
  Window.Ribbon().SetItemHandler(QStringLiteral("Run Commands..."), [&Window] {
    TdmML* db = dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
    if (!db) return;
    QStringList lines;
    if (!EditEntryList(&Window, QStringLiteral("Command List Processor"), elfKeepOrder, lines, QString(),
                       QStringLiteral("Specify a list of commands to process")))
      return;
    TImportContext context{*db, UnattendedImportSettingsOf(Window.Settings().Records()), {}};
    ImportXScriptFile(context, lines, true, true);
    Window.UpdateDisplay(true, false);
  });
}

}  // namespace

void InstallProgramServices(Tfrmmain& Window) {
  InstallControlServices();           // message boxes, the desktop beep
  InstallDialogServices();            // progress window, removal record, custom field list
  SetCustomFilterCatalogueHook([] { return &DialogsCustomFilterCatalogue(); });  // the Other Filters view's filters
  InstallImportServices();            // the import-file prompt
  InstallMemberDatabaseServices();    // member address lookup, group messages, custom values of the list commands
  InstallMainWindowServices(Window);  // settings, open database, splash
  InstallMemberGridServices(Window);  // member grid layouts ("GridLayouts.ddt"), grid cache
  InstallHistoryGridsServices(Window);  // the log views' grids, their month commands and data sources
  InstallStatisticsServices(Window);  // the statistics views, their chart commands and reports
  InstallPropertiesPanelServices(Window);  // the properties panel's pending member edits
  // Folder chooser, new database, password prompt, encryption.
  InstallDatabaseDialogServices([]() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; });
  // The upgrade of older databases, with the settings its data steps read.
  InstallDatabaseUpgradeServices(
      [&Window] {
        const TSettingsRecords& records = Window.Settings().Records();
        return TUpgradeSettings{records.UserDefaults.OverrideCharSet,
                                records.Personalization.PersonalizationCustomDateFormat,
                                records.Personalization.PersonalizationCustomDateCurrentYearText};
      },
      [&Window] { return Window.isVisible(); });
  InstallGroupPickerServices([]() -> TdmML* {  // the group chooser
    return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr;
  });
  InstallTaskProgramServices(Window);  // sending settings, member address in tasks, left-out recipients
  InstallSendingProgramServices(Window);  // the sending module: the merge's sending log
  InstallPopLoginService();  // POP before SMTP: the sending module's POP login
  InstallSendTaskWindowServices(Window);  // task properties frame, old-task clean-up, archived node, recipient bounces
  InstallSendingProfileProgramServices(Window);  // the profile editor, the profile list, the signature windows
  InstallSendMessageProgramServices(Window);  // the send-message window behind PromptToSendMessage, "New Email"
  InstallCampaignServices(Window);  // the campaign window: "New Campaign...", ".xcamp" files, the editor's campaign preview
  InstallSendTasksGridServices(Window);  // the task views' grid and its commands
  InstallAmazonSesServices([&Window] { return CreatedmMailSend(Window); },  // sending method 6 and its window
                           [&Window] { return Window.Settings().Records().Legacy.AmazonSesApiURL; });
  InstallSmsProgramServices(Window);  // the SMS method through its delivery window, the phone-number test
  InstallSmsComposerServices(Window);  // the SMS composer, the SMS task's message and start editors
  InstallDirectDeliveryProgramServices(Window);  // methods 5 and multi-connection 4: the direct-delivery window
  InstallLegacyImportServices(Window);  // old-format folders: the open's import, its command
  InstallOutlookServices(TOutlookProgramSettings::Of(Window.Settings().Records()));  // mail-client store
  InstallMailClientProgramServices(Window);  // methods 1 and 3, the store's submitter, connection errors
  InstallOutlookExportProgramServices(Window);  // members into contacts, groups into distribution lists
  InstallMemberExportProgramServices(Window);  // "Export Members...": the export dialog and module
  InstallOfficeProgramServices(Window);  // document conversion, grid print and save, "Print Members..."
  InstallLetterEditorServices(Window);  // "Print Letters...", "Print Labels...": the letter and label editor; re-sent letters
  InstallLetterMergeProgramServices(Window);  // the letter and label editor's "Print" and "Preview": the mail merge
  InstallMailClientSyncProgramServices(Window);  // the contact synchronization: wizard, quick and daily runs
  InstallWebEngineHtmlEditor();  // the message editor's HTML control
  InstallMessageDialogServices();  // the editor's link, line and table dialogs
  SetPersonalizationDatabaseHook(  // the personalization pickers' member database
      []() -> TdmML* { return dmML() ? dmML()->MemberDatabase() : nullptr; });
  InstallAutomationServices(Window);  // automated messages, the mailing-list backup
  InstallWindowCommandServices(Window);  // the list-mail check, start-up and handed-over arguments
  InstallDailyTaskServices(Window);  // the daily run of the mail-check timer and of closing
  InstallAutomatedMessageProgramServices(Window);  // templates and senders of the automated messages
  InstallListReplyProgramServices(Window);  // undeliverable reports, opt-in confirmations, vacation expiry
  InstallRetrievalProgramServices(Window);  // the account-run command: retrieval window, auto-responder rules
  InstallIncomingSetupProgramServices(Window);  // account wizard, POP details and test, stop conditions
  InstallSetupWizardProgramServices(Window);  // the setup wizard of the first start and of the Options window
  InstallListMailProgramServices(Window);  // list-mail classification, its commands, web-form submissions
  InstallWebFormWindowServices(  // the schema combos, editor and wizard over the open database
      [] { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; });
  InstallIncomingAdminProgramServices(Window);  // remote administration by e-mail, members' messages to a group
  InstallFolderProcessingServices(Window);  // the folder tasks of the mail check, the add-in's forwarding of one item
  InstallHarvestServices(Window);  // address harvesting: "Add from Outlook", "Add from Address Book", "/A" and "/B"
  InstallRemoteAdminImportServices(Window);  // its address lists and command scripts through the import
  InstallImportWizardServices(Window);  // the contact import wizard: files named from outside, the import commands
  InstallBlockedListServices(Window);  // the blocked-address editor, its import command, the daily import
  InstallWatchedFolderServices(Window);  // the send and import folders of the mail check
  InstallCommandListProcessor(Window);  // "Run Commands...": command lines typed by the user
  InstallRecipientFileServices();  // formatted files of the address utilities through the recipient-file dialog
  InstallRecipientFileProgramServices();  // the recipients dialog's file source
  InstallAddressDialogProgramServices(Window);  // the address dialog of the sending layer, mailed summaries
  InstallGroupEditorCommands(Window);  // the group editor, its commands, the list summary
  InstallAutomatedMessageEditorServices(Window);  // "Edit Message" for every automated message, the delayed lists
  InstallMemberDialogProgramServices(Window);  // member picker, add/remove addresses, address update, member find
  InstallGridGroupCommands(Window);  // quick find, letter menu, check marks, group panel position, group history
  InstallFolderExtractionServices(Window);  // "Add/Remove from Folder...": addresses from the files of a folder
  // Before the member commands, which ask at installation whether these exist.
  InstallPhoneCallServices(Window);  // "Call Member" behind "Phone Member..."
  InstallMemberBatchServices(Window);  // the batch member operation
  InstallMemberCommands(Window);  // the member window and the member commands
  InstallSendingCommands(Window);  // new SMS, e-mail and SMS to the selection, message files, the task recheck
  InstallHelpPanelServices(Window);  // the help area's panel, F1 on the windows' Help buttons
  InstallHomePageSettingsCommand(Window);  // the home page's chart settings
  InstallFileToolCommands(Window);  // copies to folders, group finder and export, about box, key folders
  InstallHelpWebCommands(Window);  // start guide, FAQ, forum, web site, support mail, the update check
  InstallHistoryImportCommands(Window);  // the log views' Import entries
  InstallToolMenuCommands(Window);  // SQL editor, daily tasks, structure check, subscription import, debug logging
  InstallLogMessageViewing(Window);  // "View Message" of the log views, stored subscribe messages
  InstallLogEntryCommands(Window);  // the log views' commands on their selected rows
  InstallLogFileEmails(Window);  // the viewer's e-mails of a log file and the support request
  InstallEditorProgramServices(Window);  // the editor's test copies, the preview's member window
  InstallMaintenanceProgramServices(Window);  // optimise, repair and clean-up of the database
  InstallOptionsDialogServices(Window);  // the Options window: File > Options, the hooks of the send-message and properties windows
  InstallOtherSendingOptionsProgramServices(Window);  // "Other Sending Options" of the send-message and Options windows
  InstallMainWindowUtilityServices(Window);  // help topics, database actions, the registration command
  InstallReportProgramServices(Window);  // the sending, group and member reports and their settings
  SetSystemSleepLog([](const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); });  // keep-awake lines
}
