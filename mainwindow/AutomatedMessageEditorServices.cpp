/*
 * Connects the message editors to the running program through callbacks and picks the right editor
 * for the incoming set-up windows. The install routine fills the hooks once; each then copies
 * values between the settings records and an editor's own structure, opens another dialog, or asks
 * the sending profiles. Hooks that need the window hold a guarded pointer to it, and those that
 * need the member database test that it is open. The last two functions are called directly and
 * derive captions and section names from what the caller passes.
 */
#include "mainwindow/AutomatedMessageEditorServices.h"

#include <QPointer>

#include "gui/incoming/dlgTaskListEdit.h"
#include "gui/messages/delayed/dlgDelayedMessageEdit.h"
#include "gui/memberdb/GroupEditRules.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "incoming/setup/TaskListRules.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/dmML.h"
#include "gui/messages/ackeditor/AckEditorHooks.h"
#include "gui/messages/ackeditor/AckMessageEditors.h"
#include "sending/AmazonSes.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "tasks/sendmessage/SendMessageRules.h"

namespace {

// The group editor's message kinds in their order (TGroupMessageKind).
const TAckEditorKind kGroupKinds[] = {TAckEditorKind::SubscribeAck,         TAckEditorKind::UnsubscribeAck,
                                      TAckEditorKind::Welcome,              TAckEditorKind::Reminder,
                                      TAckEditorKind::SubscribeDoubleOptIn, TAckEditorKind::UnsubscribeDoubleOptOut};
// These two kinds open list editors and have no entry in kGroupKinds, so they must be handled
// before that array is indexed.
constexpr int kDelayedWelcomeKind = 6;
constexpr int kDelayedReminderKind = 7;

// The name of the saved group FileID ('' for a group not saved yet).
QString GroupNameOf(int FileID) {
  // A missing module, a closed database or an absent group table also gives an empty name, so the
  // editor still opens.
  TMailingListDataModule* dm = dmML();
  if (FileID <= 0 || !dm || !dm->DatabaseOpen() || !dm->MemberDatabase()->tblGroups) return QString();
  return GetGroupName(*dm->MemberDatabase()->tblGroups, FileID, true);
}

void EditGroupMessageKind(int Kind, int FileID, QWidget* Owner) {
  const QString name = GroupNameOf(FileID);
  if (Kind == kDelayedWelcomeKind || Kind == kDelayedReminderKind) {
    if (Kind == kDelayedWelcomeKind) EditDelayedWelcomeMessages(FileID, name, QString(), Owner);
    else EditDelayedReminderMessages(FileID, name, QString(), Owner);
    return;
  }
  // Bounds the index into kGroupKinds, whose order has to follow the enum; a kind outside the
  // range opens nothing.
  if (Kind < gmkSubscribeAck || Kind > gmkDoubleOptOut) return;
  // The group editor names the file, also for a group it has not saved yet.
  EditAutomatedMessage(kGroupKinds[Kind], FileID, name, Owner, GroupMessageFileName(Kind, FileID));
}

// The preview over the members of the selected groups, one per message,
// through a recipient dialog pair made for it; false while the member table
// is closed or empty.
bool PreviewSelectedMembers(Tfrmmain* Window, const TAckPreviewRun& Run, bool& Result) {
  // The return value tells whether a preview was run and Result what it answered; on false, Result
  // is left untouched.
  TMailingListDataModule* dm = dmML();
  if (!Window || !dm || !dm->DatabaseOpen()) return false;
  TLORNEXTable* members = dm->MemberDatabase()->tblMain.get();
  if (!members || !members->Active() || members->IsEmpty()) return false;
  CreateSendRecipientsDialogs(Window, 1, {});
  // Frees the dialogs on every way out, also when Run raises. Source points into the recipient
  // dialog, so Run must be done with the recipients when it returns.
  struct TFreePair {
    ~TFreePair() { FreeSendRecipientsDialogs(); }
  } freePair;
  TdlgSendRecipients* recipients = dlgSendRecipients();
  if (!recipients) return false;
  constexpr int kSelectedGroupsSource = 1;
  recipients->SetRecipientSource(kSelectedGroupsSource);
  recipients->SortMembersForSending(Window->Settings().Records().Delivery.SendEmailsOrder);
  // Count and recipients are taken after the source and the order are set, so that both describe
  // the same sorted selection.
  TAckPreviewSource source;
  source.Description = QStringLiteral("Mailing List");
  source.RecipientCount = recipients->GetRecipientCount();
  source.Recipients = &recipients->PreviewRecipients();
  Result = Run(source);
  return true;
}

}  // namespace

void InstallAutomatedMessageEditorServices(Tfrmmain& Window) {
  // The hooks stay installed after this returns. The guarded pointer turns null when the window is
  // destroyed, so a late call returns defaults, false or nothing instead of using a dangling
  // reference.
  QPointer<Tfrmmain> window(&Window);
  SetAckEditorSettingsHooks(
      [window] {
        TAckEditorSettings s;
        if (!window) return s;
        const TSettingsRecords& r = window->Settings().Records();
        s.SendReminderFrequency = r.Automated.SendReminderFrequency;
        s.AckLanguage = r.Automated.AckLanguage;
        s.AlwaysReadPersonalizationFieldsFromDB = r.Flags.AlwaysReadPersonalizationFieldsFromDB;
        s.ShownDelayedMessagesWarning = r.Flags.ShownDelayedMessagesWarning;
        return s;
      },
      [window](const TAckEditorSettings& s) {
        if (!window) return;
        TSettingsRecords& r = window->Settings().Records();
        // Just these two flags travel back and are saved; a change an editor makes to
        // SendReminderFrequency or AckLanguage in its structure is dropped.
        r.Flags.AlwaysReadPersonalizationFieldsFromDB = s.AlwaysReadPersonalizationFieldsFromDB;
        r.Flags.ShownDelayedMessagesWarning = s.ShownDelayedMessagesWarning;
        window->Settings().SaveEntries();
      });
  SetGroupMessageEditorHook(&EditGroupMessageKind);
  SetDelayedListEditorHook(
      [](const TDelayedListSetup& S, const QString& Email, const QString& GroupName, QWidget* Owner) {
        // The cast takes S.Mode as it is, so its numbers have to match TTaskListKind.
        return EditTaskList(TTaskListKind(S.Mode), S.TaskFile, Email, GroupName, S.Title, S.NamePrefix, Owner);
      });
  SetAckMemberPreviewHook([window](const TAckPreviewRun& Run, bool& Result) {
    return PreviewSelectedMembers(window, Run, Result);
  });
  SetAckAutomatedProfileHook([] {
    const int id = SendingProfiles().GetProfileID(kAutomatedRole);
    return id > 0 ? QString::number(id) : QString();
  });
  SetAckAttachmentCheckHook([](const QString& File) {
    const int method = SendingProfiles().GetSendingMethod(kAutomatedRole);
    // With a method other than the two Amazon ones, a file passes without being looked at.
    return (method != kMethodAmazonApi && method != kMethodAmazonSmtp) || IsAttachmentAllowedByAmazon(File, true);
  });
}

bool EditIncomingSetupMessageFile(QWidget* Owner, const QString& FileName, const QString& Caption) {
  if (Caption == QLatin1String("Auto-Responder Message")) return EditAutoResponderMessage(FileName, Owner);
  // "Edit Delayed " + kind caption, the label kind caption + " Recipient".
  const QString prefix = QStringLiteral("Edit Delayed ");
  // "Edit Delayed Welcome Message" gives the label "Welcome Message Recipient"; a caption without
  // the prefix is used whole.
  const QString kind = Caption.startsWith(prefix) ? Caption.mid(prefix.size()) : Caption;
  return EditDelayedMessageFile(Caption, kind + QStringLiteral(" Recipient"), FileName, false, Owner);
}

bool EditDelayedListEntry(QWidget* Owner, int Kind, const QString& TaskFile, const QString& Section,
                          const QString& SourceSection, bool IsNew) {
  // A kind that is neither responder nor reminder is treated as a welcome message.
  const bool responder = Kind == int(TTaskListKind::DelayedResponder);
  QString caption = QStringLiteral("Welcome Message");
  if (responder) caption = QStringLiteral("Auto-Responder");
  else if (Kind == int(TTaskListKind::DelayedReminder)) caption = QStringLiteral("Reminder Message");
  return PromptToEditDelayedMessage(Owner, caption, !responder, SourceSection, IsNew, Section,
                                    responder ? QStringLiteral("Responder") : QStringLiteral("GroupMessages"),
                                    TaskFile);
}
