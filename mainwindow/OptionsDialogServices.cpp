/*
 * Runs the options window over the program's live settings. DisplayOptions loads a model from the
 * settings records, gives the window a set of callbacks into the main window and the open
 * database, and shows it modally. TProgramOptionsServices answers the model's questions, and its
 * CommitOptions carries a confirmed result into the running window before saving. Several
 * callbacks change the records, the database or the settings file at once, whatever button later
 * closes the window. The installer at the end ties the menu actions and hooks to DisplayOptions.
 */
#include "mainwindow/OptionsDialogServices.h"

#include <QAction>
#include <map>

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

#include "dialogs/options/OptionsModel.h"
#include "dialogs/options/HeldSendingValues.h"
#include "dialogs/options/MemberRecordSettings.h"
#include "dialogs/options/SendingLimitRecords.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/IniFile.h"
#include "foundation/MailRoutines.h"
#include "foundation/ProgramDataFiles.h"
#include "foundation/SettingsFolder.h"
#include "foundation/Termination.h"
#include "foundation/WebFormMapping.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/ModalResults.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/controls/sitBitBtn.h"
#include "gui/dialogs/dlgOptionsOutlook.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/dialogs/options/dlgOptionsAdvancedExtra.h"
#include "gui/dialogs/options/dlgOptionsDBAdvanced.h"
#include "gui/incoming/webforms/WebFormWindows.h"
#include "dialogs/MemberBatchActions.h"
#include "gui/memberdb/BlockedListAutoImport.h"
#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "gui/importexport/ImportFilePrompt.h"
#include "importexport/ImportRoutines.h"
#include "memberdb/BlockedListEntries.h"
#include "mainwindow/IncomingAdminProgramServices.h"
#include "gui/messages/ackeditor/AckMessageEditors.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "incoming/RetrievalAccounts.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/HomePageSettings.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/SetupWizardProgramServices.h"
#include "mainwindow/SmsComposerProgramServices.h"
#include "mainwindow/frmmain.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/dmML.h"
#include "gui/memberdb/OptimizeServices.h"
#include "sending/SendingProfiles.h"
#include "tasks/sendmessage/SendMessageHooks.h"

namespace {

// Null when there is no data module or its database is closed. The callbacks below ask anew at
// each call instead of keeping the pointer.
TdmML* OpenDatabase() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }

}  // namespace

// Null tells the caller that the window has no account list, which is different from an empty one.
const TRetrievalAccounts* TProgramOptionsServices::RetrievalAccounts() const {
  return fWindow.HasRetrievalAccounts() ? &fWindow.RetrievalAccounts() : nullptr;
}

bool TProgramOptionsServices::CheckGroupText(QString& Text, bool AllowAllGroups, bool AllowSeveral) {
  // Without an open database there is no group to check against.
  TdmML* db = OpenDatabase();
  // With no database the text is accepted and left as it is.
  return !db || CheckGroupSupported_GroupsText(*db, Text, AllowAllGroups, AllowSeveral, false);
}

bool TProgramOptionsServices::FailureCopyAddressValid(const QString& Address) {
  return IsValidEmailFormat(Address.trimmed());
}

TMessageAnswer TProgramOptionsServices::AskDontShowAgain(const QString& Caption, const QString& Text,
                                                         bool& DontShow) {
  const int result = MessageDlgDontShowAgain(Caption, Text, TMsgDlgType::mtConfirmation, mbYesNo, mrNo, 0, DontShow);
  // Any result other than mrYes, whichever way the question was closed, counts as No.
  return result == mrYes ? TMessageAnswer::Yes : TMessageAnswer::No;
}

bool TProgramOptionsServices::AdminProfileLacksSmtpHost() {
  TSendingProfile profile;
  fWindow.SendingProfiles().GetProfile(kAdminRole, profile);
  // Only a profile with sending method 4 can lack a host here. A host made up of blanks counts as
  // missing.
  return profile.SendingMethod == 4 && profile.SmtpSettings.Host.trimmed().isEmpty();
}

void TProgramOptionsServices::EditAdminProfile() {
  TSendingProfiles& profiles = fWindow.SendingProfiles();
  profiles.EditProfile(profiles.GetProfileID(kAdminRole));
}

void TProgramOptionsServices::SetEmailSoftware(int Code) { fWindow.SetEmailSoftware(Code); }

// The argument is ignored: the group panel holds the live state and is asked directly.
bool TProgramOptionsServices::AutomaticSearching(bool) const { return fWindow.GetAutomaticSearching(); }

bool TProgramOptionsServices::EachDBHasOwnSettings() const {
  return fWindow.Settings().EachDBHasOwnSettingsStored();
}

// The window style, tray and glyph values are taken from the records, not from Result, so the
// records must already hold the confirmed values when this is called. Result brings what has no
// place there or needs an extra step.
void TProgramOptionsServices::CommitOptions(const TOptionsStoreResult& Result) {
  const TSettingsRecords& records = fWindow.Settings().Records();
  if (fWindow.HasRetrievalAccounts()) fWindow.RetrievalAccounts().SetMemberSendingEnabled(Result.MemberSendingOwnAccount);
  fWindow.SetAutomaticSearching(Result.AutomaticSearching);
  fWindow.SetUIStyle(records.Window.UIStyle2);
  fWindow.SetCloseToTray(records.Window.CloseToTray);
  fWindow.SetButtonGlyphsDisabled(records.Window.DisableAllButtonGlyphs);
  if (Result.SmsSendingChanged) fWindow.UpdateToolbarButtons();
  ApplySendingLimitChoices(records);
  if (Result.ProfileRolesChosen) {
    // A chosen administrator profile and the automated one (0: none).
    if (Result.AdminProfileID > 0) fWindow.SendingProfiles().SetRoleProfileID(kAdminRole, Result.AdminProfileID);
    // Negative IDs are stored as 0: -1 becomes 0, while 7 stays 7. The administrator role above is
    // left alone unless its ID is positive.
    fWindow.SendingProfiles().SetRoleProfileID(kAutomatedRole, std::max(Result.AutomatedProfileID, 0));
  }
  if (Result.OwnSettingsChanged) {
    // The files already in the new place are overwritten only when the user
    // agrees; Settings.ini there then takes the values just confirmed.
    const QString oldFolder = GetSettingsFolder();
    // The old folder had to be read before this call, because GetSettingsFolder answers for the
    // location in force.
    fWindow.Settings().ChangeSettingsLocation(Result.EachDBHasOwnSettings);
    const QString newFolder = GetSettingsFolder();
    // When both locations lead to the same folder there is nothing to copy.
    if (oldFolder != newFolder) CopySettingsFolder(oldFolder, newFolder, false, false, true);
  }
  // Must stay after the change of location, so that the entries are saved in the new place.
  fWindow.SaveEntries();
}

bool Tfrmmain::GetAutomaticSearching() const { return fGroupPanel->IsGroupSearchAutomatic(); }

// The panel acts on the value and the record keeps it for saving, so both are set together.
void Tfrmmain::SetAutomaticSearching(bool On) {
  fGroupPanel->SetGroupSearchAutomatic(On);
  fSettings->Records().Window.AutomaticSearching = On;
}

void Tfrmmain::SetButtonGlyphsDisabled(bool Disabled) {
  fSettings->Records().Window.DisableAllButtonGlyphs = Disabled;
  // The shared flag is set before the repaint is asked for, so the buttons are drawn with the new
  // value.
  SetDisableAllButtonGlyphs(Disabled);
  for (QWidget* w : QApplication::topLevelWidgets()) w->update();
  // An item view paints its rows on its viewport, so the viewport is updated by itself. The tree
  // is tested for null first.
  if (trvMode) trvMode->viewport()->update();
}

namespace {

// "Extra Advanced Options..." of the database's advanced options: the list
// beside the program over the program's settings file. Its failures go to
// the application's exception handling.
void ShowExtraAdvancedOptionsOf(Tfrmmain& Window) {
  TExtraAdvancedOptionsServices services;
  services.SaveEntries = [&Window] { Window.SaveEntries(); };
  services.LoadSettings = [&Window] {
    // LoadSettings needs a string to write a mode to; the value is dropped, and this callback does
    // not switch the view.
    QString mode;
    Window.LoadSettings(mode);
  };
  const QString name = QStringLiteral("AdvOptions.ddt");
  services.OptionsFileName = ProgramDataFolderOf(name) + name;
  services.SettingsIniFileName = GetSettingsIniFilename();
  try {
    ShowExtraAdvancedOptions(services, QApplication::activeWindow());
  } catch (const std::exception& e) {
    HandleApplicationException(e);
  }
}

// The list-wide default of the automated message named by Editor, in the
// message editor; the delayed lists in the task-list window.
void EditListDefaultMessage(const QString& Editor) {
  // Passed to each editor below that takes a first number. The birthday, e-mail update and
  // vacation editors have no such argument.
  constexpr int kListDefault = -99;
  QWidget* owner = QApplication::activeWindow();
  using TEdit = std::function<bool()>;
  // The lambdas refer to the local owner, so the map is built anew at each call and must not be
  // made static or outlive this function.
  const std::map<QString, TEdit> editors = {
      {QStringLiteral("EditWelcomeMessage"), [&] { return EditWelcomeMessage(kListDefault, QString(), owner); }},
      {QStringLiteral("EditReminderMessage"), [&] { return EditReminderMessage(kListDefault, owner); }},
      {QStringLiteral("EditBirthdayMessage"), [&] { return EditBirthdayGreeting(owner); }},
      {QStringLiteral("EditSubscribeAcknowledgement"), [&] { return EditSubscribeAcknowledgement(kListDefault, owner); }},
      {QStringLiteral("EditUnsubscribeAcknowledgement"),
       [&] { return EditUnsubscribeAcknowledgement(kListDefault, owner); }},
      {QStringLiteral("EditModifyAcknowledgement"), [&] { return EditEmailUpdateAcknowledgement(owner); }},
      {QStringLiteral("EditVacationAcknowledgement"), [&] { return EditVacationAcknowledgement(owner); }},
      {QStringLiteral("EditSubscribeDoubleOptInMessage"),
       [&] { return EditSubscribeDoubleOptInMessage(kListDefault, owner); }},
      {QStringLiteral("EditUnsubscribeDoubleOptInMessage"),
       [&] { return EditUnsubscribeDoubleOptInMessage(kListDefault, owner); }},
      {QStringLiteral("EditDelayedWelcomeMessages"),
       [&] { return EditDelayedWelcomeMessages(kListDefault, QString(), QString(), owner); }},
      {QStringLiteral("EditDelayedReminderMessages"),
       [&] { return EditDelayedReminderMessages(kListDefault, QString(), QString(), owner); }},
  };
  const auto found = editors.find(Editor);
  // The names must match exactly, including case. An unknown one is only logged, and no editor
  // opens.
  if (found == editors.end()) {
    AddToDebugLog(QStringLiteral("EditListDefaultMessage"), "Unknown message editor: " + Editor);
    return;
  }
  found->second();
}

// The mail-processing pages' services over the program: the account list,
// remote administration, the group editor and the blocked-address table.
void AddMailProcessingServices(Tfrmmain& Main, TOptionsWindowServices& Window) {
  // Hands out the main window's own list, not a copy, so edits made through the pointer are seen
  // by the rest of the program.
  Window.RetrievalAccounts = [&Main]() -> TRetrievalAccounts* {
    return Main.HasRetrievalAccounts() ? &Main.RetrievalAccounts() : nullptr;
  };
  // The path is worked out when saving, so it follows the settings folder in force at that moment.
  Window.SaveRetrievalAccounts = [&Main] { Main.SaveRetrievalAccounts(SettingsFolderPath(QStringLiteral("Accounts.ini"))); };
  Window.EditRemoteAdminSettings = [] { ::EditRemoteAdminSettings(QApplication::activeWindow()); };
  Window.EditGroupMessages = [&Main](const QString& Group) {
    TdmML* db = OpenDatabase();
    // The member-sending and opt-in switches come from the records as they are now, not from
    // values still being edited in the options window.
    const TSettingsRecords& r = Main.Settings().Records();
    if (db)
      EditGroupByName(*db, Main.GroupTree(), Group, r.MemberSending.AllowMemberSending, true, r.OptIn.UnsubscribeDoubleOptIn,
                      r.OptIn.SubscribeDoubleOptIn);
  };
  // The blocked-address table changes at once; without an open database it is empty.
  Window.BlockedAddressesSummary = [] {
    TdmML* db = OpenDatabase();
    return db ? GetBlockedAddressesSummary(*db) : QString();
  };
  // Goes through the action, so the button does the same as the menu command.
  Window.EditBlockedAddresses = [&Main] { Main.ActionList().Execute(QStringLiteral("actEditBlockedList")); };
  Window.FindBlockedAddresses = [&Main](const QStringList& Texts) {
    // The request below carries no addresses, so the texts from the window go into the live
    // records first. That happens at once, without waiting for OK.
    Main.Settings().Records().Blocking.BlockedAddresses.Assign(Texts);
    TMemberBatchRequest request;
    request.Action = mbaFindBlocked;
    request.AllMembers = true;
    RunMemberBatchOperation(QStringLiteral("Finding Blocked Addresses"), request);
  };
  Window.BrowseForBlockingFile = [](QString& FileName) {
    return BrowseForImportFile(true, FileName, FileName, FileName);
  };
  Window.ClearLastBlockingImport = [] {
    // Written to the properties of the open database, not to the program's settings; without a
    // database nothing happens.
    if (TdmML* db = OpenDatabase()) db->DatabaseProperties.LastAutoImportBlocking = 0;
  };
  Window.ImportBlockingFile = [](const QString& FileName) {
    if (TdmML* db = OpenDatabase()) AutoImportBlockingFile(*db, FileName, true);
  };
  Window.EditAutomaticMessage = [](const QString& Editor) { EditListDefaultMessage(Editor); };
}

}  // namespace

// Prepare encloses the dialog with the main window's preparation and follow-up calls. PageIndex
// chooses the first page, and OnlyThisPage limits the window to it. The result is true only when
// the dialog was accepted.
bool Tfrmmain::DisplayOptions(bool Prepare, int PageIndex, bool OnlyThisPage) {
  const QString tag = QStringLiteral("DisplayOptions");
  AddToDebugLog(tag, QStringLiteral("Start"));
  bool saved = false;
  {
    const THourglass hourglass = ShowHourglass();
    // The services, the model and the dialog are built in this order because each uses the one
    // before it. They are destroyed in reverse, at the end of this block and before "End" is
    // logged.
    TProgramOptionsServices services(*this);
    TOptionsModel model(services);
    // The model takes its values from the records here. A callback that changes the records later
    // must also update the model if the window is to show and keep the change, as SetUpWizard
    // does.
    model.Load(Settings().Records());
    TOptionsWindowServices window;
    window.Database = &OpenDatabase;
    window.MainGroupTree = [this] { return GroupTree(); };
    window.SetAllowSubGroups = [this](bool Allow) {
      Settings().Records().Database.AllowSubGroups = Allow;
      // Root decoration shows which state the tree was loaded with. If it is decorated and Allow
      // is true, nothing is reloaded; if Allow is false, the groups are loaded again.
      if (GroupTree() && GroupTree()->rootIsDecorated() != Allow) GroupPanel().Reload();
    };
    window.SetButtonGlyphsDisabled = [this](bool Disabled) { SetButtonGlyphsDisabled(Disabled); };
    window.ShowOptimizeSettings = [] { Optimize::ShowAutomaticOptimizeSettings(); };
    window.OptimizeDatabaseNow = [] { Optimize::ShowOptimizeDatabaseDialog(); };
    window.SetLoadAllRecords = [this] { SetLoadAllRecords(); };
    window.ShowAdvancedDatabaseOptions = [this] {
      ShowDBAdvancedOptions(Settings().Records(), [this] { ShowExtraAdvancedOptionsOf(*this); },
                            QApplication::activeWindow());
    };
    window.CurrentEmailSoftware = [this] { return EmailSoftware(); };
    // The editor stores the subject rules itself: the settings in memory take them over.
    window.EditWebFormFormat = [this](const QString& Schema) {
      // When the editor returns false there is nothing new to fetch.
      if (!EditWebFormSchema(TWebFormOptionsMode::GeneralOptions, Schema, QApplication::activeWindow())) return;
      TWebFormProcessing stored;
      TMemIniFile ini(GetSettingsIniFilename());
      LoadOptions(ini, stored);
      // Only the subjects are taken from the file. Copying the other stored values would overwrite
      // changes that so far exist only in memory.
      Settings().Records().WebForms.WebFormSubjects = stored.WebFormSubjects;
    };
    window.CreateWebForm = [](const QString& Schema) {
      // The mapping starts out fresh, with nothing but the schema name set.
      TWebFormMapping schema;
      schema.SetSchemaName(Schema);
      ShowWebFormWizard(schema, QApplication::activeWindow());
    };
    // The wizard stores the recipients per message and the "To" address at
    // once; the window takes them over so that its OK keeps them.
    window.SetUpWizard = [this, &model] {
      ::SetUpWizard(*this, false);
      const TSettingsRecords& live = Settings().Records();
      TSendingPageValues& sending = model.Values().Sending;
      sending.RecipientsPerMessage = live.Delivery.MessageRecipientCount;
      sending.ToAddress = live.Flags.DefaultToAddress;
      // The "To" address is switched off at exactly 1 recipient per message; a count of 50, for
      // instance, turns it on.
      sending.ToAddressEnabled = live.Delivery.MessageRecipientCount != 1;
    };
    window.ShowSmsOptions = [this] { return EditProgramSmsSettings(*this); };
    window.ShowHomePageSettings = [this] { ::ShowHomePageSettings(*this); };
    // The button is offered only while the mail client (code 1) is the chosen software.
    window.ShowOutlookOptions = [this] {
      ::ShowOutlookOptions(Settings().Records().Outlook, 1, QApplication::activeWindow());
    };
    window.SendingProfiles = [this] { return &SendingProfiles(); };
    window.SetSendingRightsVisible = [this](bool Visible) {
      // The action list may have no such action, hence the test for null.
      if (QAction* action = ActionList().Action(QStringLiteral("actSendingRights"))) action->setVisible(Visible);
    };
    window.ShowOtherSendingOptions = [this](int RecipientsPerMessage, bool SendReminder) {
      // The two values come from the options window and may differ from the records, so the dialog
      // is opened inside the call that holds them.
      RunWithHeldSendingValues(Settings().Records(), RecipientsPerMessage, SendReminder, [] {
        ::ShowOtherSendingOptions(QApplication::activeWindow(), kOtherOptionsAllTabs);
      });
    };
    window.EditUnforwardableMessage = [] { EditUnforwardableAcknowledgement(QApplication::activeWindow()); };
    AddMailProcessingServices(*this, window);
    // When no window of the program is active, the main window becomes the owner.
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    // The callbacks are moved into the dialog, so each of them must be set before this line. The
    // dialog gets the live records next to the model.
    TdlgOptions dialog(model, Settings().Records(), std::move(window), owner);
    TOptionsPage page;
    // An index without a page, such as the -1 passed by actOptions, leaves the dialog on its own
    // first choice, and OnlyThisPage then has no effect.
    if (OptionsPageOfIndex(PageIndex, page)) {
      dialog.SetActivePage(page);
      if (OnlyThisPage) dialog.ShowOnlyPage(page);
    }
    // Must come before exec; AfterDialogDisplay in the guard below is its counterpart, under the
    // same condition.
    if (Prepare) newformpreparation();
    dialog.HideGroupOptions(false);
    AddToDebugLog(tag, QStringLiteral("ShowModal"));
    // Runs on every way out of the block from here on, also after Cancel or an exception. Being
    // declared after the dialog, it runs while the dialog still exists.
    const auto after = qScopeGuard([&] {
      // The database options may change without OK (the advanced options window).
      LoadMemberRecordSettingsFrom(Settings().Records());
      UpdatePendingOptInFolder();
      if (Prepare) AfterDialogDisplay(false, false);
    });
    saved = dialog.exec() == QDialog::Accepted;
  }
  AddToDebugLog(tag, QStringLiteral("End"));
  return saved;
}

void InstallOptionsDialogServices(Tfrmmain& Window) {
  // The handlers and hooks may be called after the window has been destroyed; the pointer is null
  // then and they do nothing.
  const QPointer<Tfrmmain> window(&Window);
  Window.ActionList().SetHandler(QStringLiteral("actOptions"), [window] {
    if (window) window->DisplayOptions(true, -1, false);
  });
  // The same window as for actOptions, but reduced to the one page.
  Window.ActionList().SetHandler(QStringLiteral("actISPLimits"), [window] {
    if (window) window->DisplayOptions(true, OptionsPageIndex(TOptionsPage::ISPLimits), true);
  });
  // The parent passed in is not used, as DisplayOptions finds its own owner. False also stands for
  // a window that no longer exists.
  SetProgramOptionsDialogHook([window](QWidget*) { return window && window->DisplayOptions(true, -1, false); });
  // The properties window's Edit Groups: this window alone, on its Groups page.
  SetEditGroupsOptionsHook([window] {
    if (window) window->DisplayOptions(true, OptionsPageIndex(TOptionsPage::Groups), true);
  });
}
