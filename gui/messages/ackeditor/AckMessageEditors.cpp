/*
 * Opens the editor window on the message file of an automated message and saves the result. The
 * entry points for single messages end in EditAckMessageFile, most of them through OpenKind, which
 * builds the setup and has the file prepared first. The delayed lists take another path:
 * EditDelayedList asks its warning question and hands over to the task-list window behind a hook.
 * Settings are read through AckEditorSettings and written back whole, so each change starts from a
 * fresh copy.
 */
#include "gui/messages/ackeditor/AckMessageEditors.h"

#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "messages/EditorSettings.h"
#include "gui/messages/ackeditor/AckEditorHooks.h"
#include "gui/messages/ackeditor/dlgEditAckMessage.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"

namespace {

// Empty until SetDelayedListEditorHook is called; EditDelayedList tests it before use.
TServiceHook<bool(const TDelayedListSetup&, const QString&, const QString&, QWidget*)> gDelayedListEditor{
    "SetDelayedListEditorHook", "the task-list window of the delayed messages"};

// Opens the kind after its file is made ready; false when that failed (shown).
bool OpenKind(TAckEditorKind Kind, int GroupIndex, const QString& GroupName, QWidget* Owner,
              const QString& FileName = QString()) {
  // The order matters: the setup gives the kind's own paths, an override then replaces the file
  // name, and only then is the file prepared. An override changes nothing else, so the caption,
  // heading and recent file remain the kind's, and saving also copies the overriding file over
  // that recent file if the kind has one.
  TAckEditorSetup setup = AckEditorSetup(Kind, GroupIndex);
  if (!FileName.isEmpty()) setup.FileName = FileName;
  if (!PrepareAckEditorFile(Kind, GroupIndex, GroupName, setup)) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered creating the file, %1.").arg(setup.FileName),
                    TMessageButtons::OK, Owner);
    return false;
  }
  return EditAckMessageFile(setup, Owner);
}

// Shared by the welcome and reminder lists; Welcome selects the setup, and with it the mode, the
// task file and the warning text.
bool EditDelayedList(bool Welcome, int GroupIndex, const QString& GroupName, const QString& Email, QWidget* Owner) {
  // Tested before the question, so the user is not asked about, and the settings do not record, a
  // warning for a window that cannot open.
  if (!gDelayedListEditor.Provided()) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Not available yet in this version: the delayed message lists."),
                    TMessageButtons::OK, Owner);
    return false;
  }
  const TDelayedListSetup setup = DelayedListSetup(Welcome, GroupIndex, GroupName);
  TAckEditorSettings settings = AckEditorSettings();
  if (!settings.ShownDelayedMessagesWarning) {
    if (ShowUserMessage(TMessageKind::Question, setup.Warning, TMessageButtons::YesNo, Owner) != TMessageAnswer::Yes)
      return false;
    // Stored only after Yes. After No the flag stays false and the question comes again next time.
    settings.ShownDelayedMessagesWarning = true;
    StoreAckEditorSettings(settings);
  }
  return gDelayedListEditor(setup, Email, GroupName, Owner);
}

}  // namespace

// Runs the window modally and writes files only after it was accepted. False covers both a
// cancelled window and a failed save.
bool EditAckMessageFile(const TAckEditorSetup& Setup, QWidget* Owner) {
  const QString tag = QStringLiteral("PromptToEditMessage");
  AddToDebugLog(tag, QStringLiteral("Start: ") + Setup.Heading);
  TdlgEditAckMessage window(Owner);
  window.SetCaption(Setup.Caption);
  window.HelpTopic = Setup.HelpTopic;
  window.RecipientLabel = Setup.RecipientLabel;
  // The field groups follow from the setup's flags, so GroupFields and SummaryFields must be final
  // before this function is called.
  window.InitializeEditor(kAckEditorFeatures, AckEditorFieldGroups(Setup));
  window.SetHeading(Setup.Heading);
  // The attachment callback below captures this reference, which is valid as long as the local
  // window. The acceptance callback can only turn a yes into a no: a file already refused stays
  // refused and the hook is not asked.
  TfraEditor& editor = *window.Editor;
  // The sending method of the automated messages may refuse some files.
  editor.AttachmentFrame()->Setup(
      QString(), false, [&editor](QObject*, const QString& Text) { editor.NotifyAttachmentsChanged(Text); },
      [](QObject*, const QString& Entry, bool& Accept) { Accept = Accept && AckAttachmentAllowed(Entry); }, true);
  // Only the starting text may come from the recent file. If the message file is missing and the
  // recent one exists, the recent text is opened, but OK still saves to Setup.FileName.
  QString load;
  if (SafeFileExists(Setup.FileName)) load = Setup.FileName;
  else if (!Setup.RecentFile.isEmpty() && SafeFileExists(Setup.RecentFile)) load = Setup.RecentFile;
  // The format setting applies only to an empty start; otherwise the message is loaded from the
  // chosen file.
  if (load.isEmpty()) editor.SetHTMLMode(EditorSettings().MessageFormatHTML);
  else editor.OpenMessageFromFile(load, window.edtSubject, false);  // a failure is shown and leaves it empty
  const QString note = AckEditorFooterNote(Setup.SummaryFields, AckEditorSettings().AckLanguage);
  if (!note.isEmpty()) editor.SetFooterText(note);
  if (window.exec() != QDialog::Accepted) return false;

  // The folder must exist before SaveToFile. If it cannot be made, nothing is saved and no setting
  // changes.
  if (!EnsureFolder(ExtractFilePath(Setup.FileName), false)) return false;
  const QString subject = window.Subject();
  // This copy serves only the placeholder search; SaveToFile works from the editor itself. If
  // reading throws, the string stays empty and the subject alone is searched.
  QString body;
  try {
    body = editor.GetMessageBody(false, true);
  } catch (const std::exception&) {
  }
  // Read again after the window has closed, because the store writes the whole structure: a copy
  // taken before exec would undo settings changed meanwhile.
  TAckEditorSettings settings = AckEditorSettings();
  // The switch goes one way. A message with a "%Field:" placeholder turns it on, and a later
  // message without one leaves it on, since other messages may still need it.
  if (!settings.AlwaysReadPersonalizationFieldsFromDB && NeedsFieldsFromDatabase(subject, body)) {
    settings.AlwaysReadPersonalizationFieldsFromDB = true;
    StoreAckEditorSettings(settings);
  }
  // The message file comes first, as it is the source of the recent copy. A failed copy is only
  // logged and the result is still true, because the message itself has been saved.
  if (!editor.SaveToFile(Setup.FileName, true, subject)) return false;
  // The recent file is replaced whole or not at all.
  if (!Setup.RecentFile.isEmpty() && !CopyFileChecked(Setup.FileName, Setup.RecentFile, true))
    AddToDebugLog(tag, QStringLiteral("The recent file could not be replaced: ") + Setup.RecentFile);
  AddToDebugLog(tag, QStringLiteral("End: saved ") + Setup.FileName);
  return true;
}

bool EditAutomatedMessage(TAckEditorKind Kind, int GroupIndex, const QString& GroupName, QWidget* Owner,
                          const QString& FileName) {
  return OpenKind(Kind, GroupIndex, GroupName, Owner, FileName);
}

bool EditSubscribeAcknowledgement(int GroupIndex, QWidget* Owner) {
  return OpenKind(TAckEditorKind::SubscribeAck, GroupIndex, QString(), Owner);
}
bool EditUnsubscribeAcknowledgement(int GroupIndex, QWidget* Owner) {
  return OpenKind(TAckEditorKind::UnsubscribeAck, GroupIndex, QString(), Owner);
}
// There is no group to choose for this message, so the shared template's value fills the argument,
// as it does for the vacation, birthday and unforwardable messages.
bool EditEmailUpdateAcknowledgement(QWidget* Owner) {
  return OpenKind(TAckEditorKind::EmailUpdateAck, kMailingListTemplate, QString(), Owner);
}
bool EditVacationAcknowledgement(QWidget* Owner) {
  return OpenKind(TAckEditorKind::VacationAck, kMailingListTemplate, QString(), Owner);
}
// Passes the group's name on, which the preparation needs to find an older welcome file named
// after the group.
bool EditWelcomeMessage(int GroupIndex, const QString& GroupName, QWidget* Owner) {
  return OpenKind(TAckEditorKind::Welcome, GroupIndex, GroupName, Owner);
}
bool EditReminderMessage(int GroupIndex, QWidget* Owner) {
  return OpenKind(TAckEditorKind::Reminder, GroupIndex, QString(), Owner);
}
bool EditSubscribeDoubleOptInMessage(int GroupIndex, QWidget* Owner) {
  return OpenKind(TAckEditorKind::SubscribeDoubleOptIn, GroupIndex, QString(), Owner);
}
bool EditUnsubscribeDoubleOptInMessage(int GroupIndex, QWidget* Owner) {
  return OpenKind(TAckEditorKind::UnsubscribeDoubleOptOut, GroupIndex, QString(), Owner);
}
bool EditBirthdayGreeting(QWidget* Owner) {
  return OpenKind(TAckEditorKind::Birthday, kMailingListTemplate, QString(), Owner);
}
bool EditUnforwardableAcknowledgement(QWidget* Owner) {
  return OpenKind(TAckEditorKind::Unforwardable, kMailingListTemplate, QString(), Owner);
}

// Goes past OpenKind, so no built-in content is written first. The setup for this kind has no file
// name, and the caller's must be filled in before the window opens.
bool EditAutoResponderMessage(const QString& FileName, QWidget* Owner) {
  TAckEditorSetup setup = AckEditorSetup(TAckEditorKind::AutoResponder, kMailingListTemplate);
  setup.FileName = FileName;
  return EditAckMessageFile(setup, Owner);
}

// The kind's setup leaves the caption, label and file name open, so they come from the caller.
// GroupFields has to be set before the window is opened, because it adds 4 to the field groups the
// frame is given.
bool EditDelayedMessageFile(const QString& Caption, const QString& RecipientLabel, const QString& FileName,
                            bool GroupFields, QWidget* Owner) {
  TAckEditorSetup setup = AckEditorSetup(TAckEditorKind::DelayedMessage, kMailingListTemplate);
  setup.Caption = Caption;
  setup.RecipientLabel = RecipientLabel;
  setup.FileName = FileName;
  setup.GroupFields = GroupFields;
  return EditAckMessageFile(setup, Owner);
}

// The two list entry points differ only in the flag that selects the welcome or the reminder list.
bool EditDelayedWelcomeMessages(int GroupIndex, const QString& GroupName, const QString& Email, QWidget* Owner) {
  return EditDelayedList(true, GroupIndex, GroupName, Email, Owner);
}
bool EditDelayedReminderMessages(int GroupIndex, const QString& GroupName, const QString& Email, QWidget* Owner) {
  return EditDelayedList(false, GroupIndex, GroupName, Email, Owner);
}

void SetDelayedListEditorHook(TDelayedListEditor Hook) { gDelayedListEditor.Set(std::move(Hook)); }
