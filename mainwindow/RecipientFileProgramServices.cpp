#include "mainwindow/RecipientFileProgramServices.h"

#include <QPointer>

#include <memory>

#include "tasks/RecipientFileDialogHooks.h"
#include "tasks/RecipientFileSource.h"
#include "gui/tasks/recipientfile/RecipientFileServices.h"
#include "gui/tasks/recipientfile/dlgRecipientsFromFile.h"

namespace {

// The dialog belongs to its owner window as well: whichever goes first frees it.
struct TRecipientFileDialog {
  QPointer<TdlgRecipientsFromFile> Dialog;
  std::unique_ptr<TRecipientFileCursor> Cursor;
  int MessageType = kRecipientEmail;
};

TRecipientFileDialog& Current() {
  static TRecipientFileDialog current;
  return current;
}

void Free() {
  Current().Cursor.reset();
  delete Current().Dialog.data();
}

// The dialog while it lives; its cursor goes with it.
TdlgRecipientsFromFile* Dialog() {
  if (!Current().Dialog) Current().Cursor.reset();
  return Current().Dialog.data();
}

}  // namespace

void InstallRecipientFileProgramServices() {
  SetCreateRecipientFileDialogHook([](QWidget* Owner, int MessageType) {
    Free();
    Current().Dialog = new TdlgRecipientsFromFile(Owner);
    Current().Dialog->SetMessageType(MessageType);
    Current().MessageType = MessageType;
    Current().Cursor = std::make_unique<TRecipientFileCursor>(*Current().Dialog);
  });
  SetFreeRecipientFileDialogHook([] { Free(); });
  SetEditRecipientFileHook([](bool ShowOKCancel) {
    TdlgRecipientsFromFile* dialog = Dialog();
    if (!dialog) return false;
    if (ShowOKCancel) return EditRecipientListFile(*dialog, Current().MessageType);
    // Shown to look at: no OK and Cancel, the loaded file stays the source.
    dialog->SetModalButtons(false);
    dialog->exec();
    return dialog->Loaded();
  });
  SetOpenRecipientFileHook([](const QString& FileName) {
    TdlgRecipientsFromFile* dialog = Dialog();
    return dialog && EditRecipientListFile(*dialog, Current().MessageType, FileName);
  });
  SetRecipientFileNameHook([] {
    const TdlgRecipientsFromFile* dialog = Dialog();
    return dialog && dialog->Loaded() ? dialog->GetFileName() : QString();
  });
  SetCheckRecipientFileChangedHook([] {
    if (TdlgRecipientsFromFile* dialog = Dialog()) dialog->CheckSourceFileChanged();
  });
  SetRecipientFileSourceHook([]() -> TRecipientFileSource* {
    const TdlgRecipientsFromFile* dialog = Dialog();
    return dialog && dialog->Loaded() ? Current().Cursor.get() : nullptr;
  });
}
