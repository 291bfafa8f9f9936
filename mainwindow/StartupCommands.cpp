/*
 * Turns start-up arguments, dropped files, the send log and Outlook selections into actions of the
 * main window. ProcessParams asks the switch table for one action and runs it; a plain file name
 * goes on to OpenFileByExtension, where dropped files arrive as well. Much of the work belongs to
 * services installed at run time, so the code asks whether a service is there before it calls it
 * and tells the user when it is not. New messages, resends and Outlook senders meet in
 * PromptToSendMessage, which needs a sending profile and brackets the window with
 * newformpreparation and AfterDialogDisplay.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "foundation/AsciiCase.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/dlgGroupSelectMultiple.h"
#include "mainwindow/ActivityRecord.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SendingCommands.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/StartupSwitches.h"
#include "mainwindow/frmmain.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/dmML.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendListTable.h"

namespace {

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

// These two markers travel in the Source argument in place of a message file name. The
// send-message window receives them unchanged, so their spelling must agree with
// TSendMessageRequest::Source.
const QString kEditTaskSource = QStringLiteral("Edit_T~A~S~K");
const QString kResendLogSource = QStringLiteral("Resend_L~O~G");
// The same number must be given when the send list is opened and when it is closed, or another
// copy would be closed.
constexpr int kSendListEditCopy = 0;

// What cannot be done because its service is not installed; the user asked for it.
void TellNotAvailable(QWidget* Owner, const QString& What) {
  ShowUserMessage(TMessageKind::Error, What + QStringLiteral(" is not available in this version of Quorvant."),
                  TMessageButtons::OK, Owner);
}

// Files named from outside (a second start, a drop) are imported only after
// the user's Yes, whatever the import would run without asking.
void AskAndImportMemberFile(QWidget* Owner, const QString& FileName) {
  // Tested before the question, so that the user is not asked to confirm an import that cannot
  // run.
  if (!ImportMemberFileAvailable()) {
    TellNotAvailable(Owner, QStringLiteral("Importing members from a file"));
    return;
  }
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("Do you want to import the members in the file, %1?").arg(FileName),
                      TMessageButtons::YesNo, Owner) == TMessageAnswer::Yes)
    ImportMemberFile(FileName);
}

// Null when there is no data module or no open database. Each caller has to test the result, since
// a command can arrive before a database is open.
TdmML* OpenStartupDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

}  // namespace

// Carries out at most one action per call. For the Outlook switches Param2 holds the entry ID or
// the name of a file listing several; for "/X" and "/C" the other arguments are ignored.
void Tfrmmain::ProcessParams(const QString& Param1, const QString& Param2, const QString& Param3) {
  const QString tag = QStringLiteral("ProcessParams");
  const THourglass hourglass = ShowHourglass();
  Log(tag, QStringLiteral("Start: ") + Param1);
  TSwitchContext context;
  QString importFile;
  // Looked up before the table is asked, because SwitchAction does no file access and only sees
  // the outcome. A named file that does not exist has already been reported here, so the None that
  // "/IMPORT:" in Param1 then yields needs no further message.
  context.ImportFileFound = GetSwitchValue(QStringLiteral("/IMPORT:"), Param1, Param2, Param3, false, importFile);
  context.CloseToTray = fCloseToTray;
  context.TrayIconVisible = IsTrayIconVisible();
  switch (SwitchAction(Param1, Param2, Param3, context)) {
    case TSwitchAction::Import:
      AskAndImportMemberFile(this, importFile);
      break;
    case TSwitchAction::CheckForNewEntries:
      CheckForNewEntries(true);
      break;
    case TSwitchAction::OutlookSync:
      if (OutlookSyncAvailable()) RunOutlookSync(0);
      else TellNotAvailable(this, QStringLiteral("The Outlook contact synchronization"));
      break;
    case TSwitchAction::ForwardOutlookMessage:
      ForwardOutlookMessage(Param2);
      break;
    case TSwitchAction::SendToOutlookSelection:
      SendToOutlookSelection(Param2);
      break;
    case TSwitchAction::AddMailItemsToGroup:
      AddOutlookSelectionToGroup(Param2, true);
      break;
    case TSwitchAction::AddContactsToGroup:
      AddOutlookSelectionToGroup(Param2, false);
      break;
    case TSwitchAction::HideToTray:
      SendToSystemTray(true);
      break;
    // This is also where unrecognised arguments end up. An empty Param1 or a "/TRAY" that does not
    // apply has no extension, so OpenFileByExtension gets the kind None and returns silently.
    case TSwitchAction::OpenFile:
      // The name as given: file names are case-sensitive here.
      OpenFileByExtension(Param1);
      break;
    case TSwitchAction::None:
      break;
  }
  Log(tag, QStringLiteral("End"));
}

void Tfrmmain::OpenFileByExtension(const QString& FileName) {
  const TFileKind kind = FileKindOfExtension(FileName, UsesExtendedMapi());
  // The kind is settled before the file is looked for, so an argument that is not a known file
  // type causes no "could not be located" box.
  if (kind == TFileKind::None) return;
  Log(QStringLiteral("OpenFileByExtension"), QStringLiteral("File: ") + FileName);
  if (!QFileInfo(FileName).isFile()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The specified file could not be located: %1").arg(FileName),
                    TMessageButtons::OK, this);
    return;
  }
  switch (kind) {
    case TFileKind::WebForm:
      if (!WebFormFileAvailable()) {
        TellNotAvailable(this, QStringLiteral("Processing a saved web form submission"));
      } else if (ShowUserMessage(TMessageKind::Question,
                                 QStringLiteral("Do you want to process the web form submission in the file, %1?")
                                     .arg(FileName),
                                 TMessageButtons::YesNo, this) == TMessageAnswer::Yes) {
        ProcessWebFormFile(FileName);
      }
      break;
    case TFileKind::MemberFile:
      AskAndImportMemberFile(this, FileName);
      break;
    case TFileKind::MessageFile:
      PromptToSendMessage(FileName, false, nullptr);
      break;
    case TFileKind::Campaign:
      // The leading :: picks the free function declared with the hooks, whatever members the
      // window class has.
      if (OpenCampaignAvailable()) ::PromptToSendCampaign(FileName);
      else TellNotAvailable(this, QStringLiteral("Opening a campaign"));
      break;
    // Already returned on above; listed so that the switch names each kind.
    case TFileKind::None:
      break;
  }
}

void Tfrmmain::dragEnterEvent(QDragEnterEvent* Event) {
  // Accepts on the presence of URLs alone. Whether they are local files is sorted out in
  // dropEvent.
  if (Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void Tfrmmain::dropEvent(QDropEvent* Event) {
  // Web addresses are left out here, so the list may be empty even though the drag was accepted;
  // WMDropFiles copes with that.
  QStringList files;
  for (const QUrl& url : Event->mimeData()->urls())
    if (url.isLocalFile()) files.append(url.toLocalFile());
  Event->acceptProposedAction();
  // Handled once the drop has ended, so the source is not kept waiting.
  QPointer<Tfrmmain> self(this);
  // Runs on the next pass of the event loop. The window is the timer's context object, so the call
  // is dropped if the window is destroyed before then.
  QTimer::singleShot(0, this, [self, files] {
    if (self) self->WMDropFiles(files);
  });
}

// Opens the first file of the list and ignores the rest: dropping a.csv and b.csv together offers
// a.csv alone for import.
void Tfrmmain::WMDropFiles(const QStringList& FileNames) {
  const QString tag = QStringLiteral("WMDropFiles");
  setAcceptDrops(false);
  // Further drops are refused while the file is handled, since message boxes and dialogs keep the
  // event loop running. The destructor turns dropping on again on each way out, the early return
  // and an exception included.
  struct TAcceptAgain {
    Tfrmmain& Window;
    ~TAcceptAgain() { Window.setAcceptDrops(true); }
  } again{*this};
  Log(tag, QStringLiteral("FileCount: %1").arg(FileNames.size()));
  if (FileNames.isEmpty()) return;
  Log(tag, QStringLiteral("File: ") + FileNames.first());
  OpenFileByExtension(FileNames.first());
}

// Returns true only when the window reports a send. Recipients may be null, which leaves the
// request's list empty; otherwise the list is copied. The profile test comes before
// newformpreparation, so its early return leaves nothing to undo, while later failures run on to
// AfterDialogDisplay.
bool Tfrmmain::PromptToSendMessage(const QString& Source, bool ChooseRecipientsFirst, const QStringList* Recipients) {
  const QString tag = QStringLiteral("PromptToSendMessage");
  Log(tag, QStringLiteral("Start (sending = %1)").arg(Source));
  if (!SendingProfiles().HasProfiles()) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("You have not created a sending profile.  You can do this under File > Options, "
                                   "Sending"),
                    TMessageButtons::OK, this);
    return false;
  }
  Log(tag, QStringLiteral("Commence, createdmmailsend"));
  CreatedmMailSend(*this);
  newformpreparation();
  const bool editTask = Source.compare(kEditTaskSource, Qt::CaseInsensitive) == 0;
  TdmML* db = OpenStartupDatabase();
  bool result = false;
  bool listOpen = false;
  // When a task is edited no send list is loaded here, so there is none to close afterwards
  // either.
  bool keepList = editTask;
  Log(tag, QStringLiteral("Create SendMailTable"));
  if (!editTask) {
    if (db) {
      try {
        // An empty result means the list could not be made. That and an exception are treated
        // alike: listOpen stays false, the window is skipped and the method returns false after
        // its clean-up.
        listOpen = !CreateOrLoadSendMailTable(*db, kSendListEditCopy, QString(), false).isEmpty();
      } catch (const std::exception& E) {
        Log(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
      }
    }
    if (!listOpen) Log(tag, QStringLiteral("CreateSendMailTable not created"));
  }
  if (editTask || listOpen) {
    Log(tag, QStringLiteral("CreateForms"));
    if (!SendMessageWindowAvailable()) {
      TellNotAvailable(this, QStringLiteral("The send-message window"));
    } else {
      TSendMessageRequest request;
      request.Source = Source;
      request.EditTask = editTask;
      request.ChooseRecipientsFirst = ChooseRecipientsFirst;
      if (Recipients) request.Recipients = *Recipients;
      request.Owner = this;
      try {
        const TSendMessageResult shown = ShowSendMessageWindow(request);
        result = shown.Sent;
        // The window can hand the list over to a task. Closing it below would then take it away
        // from its new owner, so one request to keep it is enough.
        keepList = keepList || shown.KeepSendList;
      } catch (const std::exception& E) {
        const QString message = ExceptionMessage(E);
        Log(tag, QStringLiteral("Send Dialog Error: ") + message);
        QString text;
        // The cause is recognised by words in the error text, case ignored, and the first match
        // decides. The division case also sets a flag in the settings records before the message
        // is shown.
        if (message.contains(QLatin1String("division by zero"), Qt::CaseInsensitive)) {
          fSettings->Records().Debug.LazyResetOfDivisionByZeroFix = true;
          text = QStringLiteral("Quorvant has fixed an Internet Explorer issue that caused a crash.  You can now "
                                "display the send dialog");
        } else if (message.contains(QLatin1String("mshtml.dll"), Qt::CaseInsensitive)) {
          text = QStringLiteral("An error was encountered loading an HTML file:\r\n\r\n") + message +
                 QStringLiteral("\r\n\r\nRemove the invalid \"<!DOCTYPE>\" tag from the HTML file and try again");
        } else {
          text = QStringLiteral("An error was encountered displaying the send dialog:\r\n\r\n") + message;
        }
        ShowUserMessage(TMessageKind::Error, text, TMessageButtons::OK, this);
      }
      Log(tag, QStringLiteral("Free Forms"));
    }
  }
  // Closes only a list that was opened above. It runs after the catch block, so an error in the
  // window does not leave the list open.
  if (listOpen && !keepList && db) CloseSendListTable(*db, kSendListEditCopy, true);
  Log(tag, QStringLiteral("Close NewFormPrep"));
  AfterDialogDisplay(false, false);
  ResetActivityPause();
  Log(tag, QStringLiteral("End"));
  return result;
}

// Works on the record the send-log table currently stands on. The tests run from left to right, so
// the table is not touched before it is known to exist and be active.
void Tfrmmain::ResendFromSendLog() {
  TdmML* db = OpenStartupDatabase();
  if (!db || !db->tblSendLog || !db->tblSendLog->Active() || db->tblSendLog->RecordCount() == 0) {
    Log(QStringLiteral("ResendFromSendLog"), QStringLiteral("No send-log entry"));
    return;
  }
  TLORNEXTable& log = *db->tblSendLog;
  // The number selects the window: 2 goes to SMS and 3 to the letter editor, both given the stored
  // body. Other values go to the send-message window, which gets a marker and not the body.
  const int type = log.FieldByName("ExtraInt")->AsInteger();
  const QString body = log.FieldByName("Body")->AsString();
  if (type == 2) {
    if (SmsWindowAvailable()) PromptToSendSMSMessage(QStringList(), body);
    else TellNotAvailable(this, QStringLiteral("The SMS window"));
  } else if (type == 3) {
    if (LetterEditorAvailable()) OpenLetterEditorOverWindow(*this, false, body);
    else TellNotAvailable(this, QStringLiteral("The letter editor"));
  } else {
    PromptToSendMessage(kResendLogSource, false, nullptr);
  }
}

// False covers a missing service, no open database, a cancelled group dialog, an error and an item
// that was not sent. An error is shown here and does not reach the caller.
bool Tfrmmain::ForwardOutlookMessage(const QString& EntryID) {
  const QString tag = QStringLiteral("ForwardOutlookMessage");
  Log(tag, QStringLiteral("Start, EntryID: ") + EntryID);
  bool result = false;
  try {
    Log(tag, QStringLiteral("Initialize"));
    if (!ForwardMailClientItemAvailable()) {
      TellNotAvailable(this, QStringLiteral("Forwarding an Outlook message"));
      return false;
    }
    TdmML* db = OpenStartupDatabase();
    if (!db) {
      Log(tag, QStringLiteral("No DB"));
      return false;
    }
    Log(tag, QStringLiteral("Prompt for group"));
    QString groups;
    bool exclude = false;
    if (!ShowGroupSelectMultipleDialog(*db, this, groups, exclude,
                                       QStringLiteral("Select the groups to forward your Outlook message to:")))
      return false;
    // The service takes one string, so the dialog's exclude choice is folded into it: "News" with
    // exclude set becomes "NOT News", meaning the other groups.
    if (exclude) groups = QStringLiteral("NOT ") + groups;
    Log(tag, QStringLiteral("GetItemFromEntryID"));
    result = ForwardMailClientItem(EntryID, groups);
    CommenceTimer(false, true);
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("ERROR: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered forwarding your Outlook message: ") + ExceptionMessage(E),
                    TMessageButtons::OK, this);
  }
  return result;
}

void Tfrmmain::SendToOutlookSelection(const QString& EntryIDOrFile) {
  try {
    // Reading comes before the service test, so a temporary item-list file is removed even when
    // the senders cannot be read.
    const QStringList ids = ReadOutlookEntryIDs(EntryIDOrFile, GetTempFolder());
    if (!MailClientItemSendersAvailable()) {
      TellNotAvailable(this, QStringLiteral("Reading the senders of an Outlook selection"));
      return;
    }
    const QStringList addresses = MailClientItemSenders(ids);
    CreatedmMailSend(*this);
    if (!addresses.isEmpty())
      PromptToSendMessage(QString(), false, &addresses);
    else
      ShowUserMessage(TMessageKind::Information, QStringLiteral("No addresses were found in the selection"),
                      TMessageButtons::OK, this);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered processing your Outlook selection: ") +
                        ExceptionMessage(E),
                    TMessageButtons::OK, this);
  }
}

void Tfrmmain::AddOutlookSelectionToGroup(const QString& EntryIDOrFile, bool MailItems) {
  try {
    const QStringList ids = ReadOutlookEntryIDs(EntryIDOrFile, GetTempFolder());
    if (!AddMailClientItemsAvailable()) {
      TellNotAvailable(this, QStringLiteral("Adding an Outlook selection to groups"));
      return;
    }
    MainWindow::SetOperationCancelled(false);
    newformpreparation();
    try {
      AddMailClientItemsToGroup(ids, MailItems);
    } catch (...) {
      AfterDialogDisplay(true, false);
      throw;
    }
    AfterDialogDisplay(true, false);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered processing your Outlook selection: ") +
                        ExceptionMessage(E),
                    TMessageButtons::OK, this);
  }
}
