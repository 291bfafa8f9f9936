/*
 * Binds the main window's sending actions to functions that check the database and the selection,
 * prepare the window and then open a send window or start a batch run. Commands on the selected
 * members pass through the batch operation, which either collects addresses or numbers into a list
 * or sends a file to each member. Preparation is undone by scope guards, so early returns and
 * exceptions restore the window as well.
 */
#include "mainwindow/SendingCommands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScopeGuard>

#include "dialogs/MemberBatchActions.h"
#include "foundation/DateRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SendingProgramServices.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/StartupCommandHooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommandHooks.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "tasks/StopConditionRecheck.h"

namespace {

TdmML* OpenMemberDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

// An action that is not in the list yields its internal name, so the batch run has a caption in
// any case.
QString CaptionOf(Tfrmmain& Window, const char* Action) {
  QAction* a = Window.ActionList().Action(QLatin1String(Action));
  return a ? a->text() : QLatin1String(Action);
}

// The window prepared for a send window, restored and its activity pause
// ended when the returned guard goes, also on failure.
auto PrepareForSendWindow(Tfrmmain& Window) {
  // The mail module is made before the window is prepared. Callers must keep the returned guard in
  // a named variable; if it were discarded, the window would be restored at once, before the send
  // window opens.
  CreatedmMailSend(Window);
  Window.newformpreparation();
  return qScopeGuard([&Window] {
    Window.AfterDialogDisplay(false, false);
    Window.ResetActivityPause();
  });
}

// What the batch action collects of the selected members; false when
// nothing is selected or the run failed.
bool CollectOfSelection(Tfrmmain& Window, const char* Action, int BatchAction, QStringList& Collected) {
  // The selection check comes first, so the member list is not gathered for nothing.
  if (!CheckMembersSelected(Window, true)) return false;
  TMemberBatchRequest request;
  request.Action = BatchAction;
  request.MemberIDs = GetSelectedMemberIDs(Window);
  // The run fills the caller's list through this pointer, so the list has to live until the run
  // returns. A true result can still leave it empty, which the callers test for.
  request.Collected = &Collected;
  return RunMemberBatchOperation(CaptionOf(Window, Action), request);
}

void EmailToSelection(Tfrmmain& Window) {
  if (!OpenMemberDatabase()) return;
  QStringList addresses;
  // A failed run and a run that found no address both end here without a further message.
  if (!CollectOfSelection(Window, "actEmailToSelection", mbaCollectAddresses, addresses) || addresses.isEmpty())
    return;
  Window.PromptToSendMessage(QString(), false, &addresses);
}

void SmsToSelection(Tfrmmain& Window) {
  if (!OpenMemberDatabase()) return;
  // Unlike the e-mail command, this prepares the window before collecting. The guard therefore has
  // to stand above the returns below, so that a cancelled run and an empty number list restore the
  // window too.
  const auto restore = PrepareForSendWindow(Window);
  QStringList numbers;
  if (!CollectOfSelection(Window, "actSMSToSelection", mbaCollectMobiles, numbers)) return;
  if (numbers.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("None of the selected contacts have a mobile phone number."),
                    TMessageButtons::OK, &Window);
    return;
  }
  PromptToSendSMSMessage(numbers, QString());
}

void NewSms(Tfrmmain& Window) {
  // Pending group changes are settled before the window is prepared for the send window. The print
  // commands below keep the same order.
  Window.GroupPanel().ConfirmShowPendingGroups();
  const auto restore = PrepareForSendWindow(Window);
  PromptToSendSMSMessage(QStringList(), QString());
}

// The chooser starts in the message folder, else in the program's folder.
void SendMessageFromFile(Tfrmmain& Window) {
  // Database and selection are checked before the file chooser, so nobody picks a file that could
  // not be sent.
  if (!OpenMemberDatabase() || !CheckMembersSelected(Window, true)) return;
  QString folder = Window.Settings().Records().UserDefaults.DefaultMessageFolder;
  if (folder.isEmpty()) folder = QApplication::applicationDirPath();
  const QString file =
      SelectFileToOpen(QStringLiteral("Select Message File to Send"),
                       QStringLiteral("Mailing List Message File (*.qvt)|*.qvt|All Files (*.*)|*.*"),
                       QDir(folder).filePath(QString()), QString());
  // An empty name means that no file was chosen; nothing has been changed up to here.
  if (file.isEmpty()) return;
  TMemberBatchRequest request;
  request.Action = mbaSendMessageFile;
  request.MemberIDs = GetSelectedMemberIDs(Window);
  request.Text = file;
  RunMemberBatchOperation(CaptionOf(Window, "actSendMessageFromFile"), request);
  // Refreshed whatever the run returned, since a run that stopped early may already have changed
  // some members.
  Window.RefreshMemberProperties();
}

void RecheckSendingTasks(Tfrmmain& Window) {
  TdmML* db = OpenMemberDatabase();
  if (!db) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Override cursors are stacked in Qt, so each set needs one restore; the guard provides it even
  // if the recheck throws.
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  RecheckStopConditions(*db, CurrentDateTime(), Window.Settings().Records().Delivery.CheckStopConditionsFrequency);
}

void PrintLettersOrLabels(Tfrmmain& Window, bool Labels) {
  Window.GroupPanel().ConfirmShowPendingGroups();
  OpenLetterEditorOverWindow(Window, Labels, QString());
}

}  // namespace

void OpenLetterEditorOverWindow(Tfrmmain& Window, bool Labels, const QString& Text) {
  Window.newformpreparation();
  // Placed after the preparation and before the editor, so the window is restored even if the
  // editor throws. No activity pause is ended here, unlike in PrepareForSendWindow.
  const auto restore = qScopeGuard([&Window] { Window.AfterDialogDisplay(false, false); });
  ShowLetterEditor(Text, Labels);
}

// The handlers hold the window by reference, so they may run only while it exists; it has to
// outlive the action list's use of them.
void InstallSendingCommands(Tfrmmain& Window) {
  TActionList& list = Window.ActionList();
  list.SetHandler(QStringLiteral("actNewEmailToFile"),
                  [&Window] { Window.PromptToSendMessage(QString(), true, nullptr); });
  list.SetHandler(QStringLiteral("actEmailToSelection"), [&Window] { EmailToSelection(Window); });
  list.SetHandler(QStringLiteral("actNewSMS"), [&Window] { NewSms(Window); });
  list.SetHandler(QStringLiteral("actSMSToSelection"), [&Window] { SmsToSelection(Window); });
  list.SetHandler(QStringLiteral("actSendMessageFromFile"), [&Window] { SendMessageFromFile(Window); });
  list.SetHandler(QStringLiteral("actRecheckStopConditions"), [&Window] { RecheckSendingTasks(Window); });
  list.SetHandler(QStringLiteral("actPrintLetters"), [&Window] { PrintLettersOrLabels(Window, false); });
  list.SetHandler(QStringLiteral("actPrintLabels"), [&Window] { PrintLettersOrLabels(Window, true); });
}
