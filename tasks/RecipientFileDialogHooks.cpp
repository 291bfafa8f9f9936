/*
 * Holds the hooks to the recipients-from-file dialog and the plain functions that call them. A
 * setter moves the provider's function into its hook, and the matching call function asks
 * Provided() before using it. Without a provider the calls therefore do nothing or return false or
 * an empty name, and the hook itself is not invoked.
 */
#include "tasks/RecipientFileDialogHooks.h"

TServiceHook<void(QWidget*, int)> CreateRecipientFileDialogHook{"SetCreateRecipientFileDialogHook",
                                                                "the recipients-from-file dialog"};
TServiceHook<void()> FreeRecipientFileDialogHook{"SetFreeRecipientFileDialogHook", "the recipients-from-file dialog"};
TServiceHook<bool(bool)> EditRecipientFileHook{"SetEditRecipientFileHook", "the recipients-from-file dialog"};
TServiceHook<bool(const QString&)> OpenRecipientFileHook{"SetOpenRecipientFileHook", "the recipients-from-file dialog"};
TServiceHook<QString()> RecipientFileNameHook{"SetRecipientFileNameHook", "the recipients file"};
TServiceHook<void()> CheckRecipientFileChangedHook{"SetCheckRecipientFileChangedHook", "the recipients file check"};

void SetCreateRecipientFileDialogHook(std::function<void(QWidget*, int)> Hook) {
  CreateRecipientFileDialogHook.Set(std::move(Hook));
}
void SetFreeRecipientFileDialogHook(std::function<void()> Hook) { FreeRecipientFileDialogHook.Set(std::move(Hook)); }
void SetEditRecipientFileHook(std::function<bool(bool)> Hook) { EditRecipientFileHook.Set(std::move(Hook)); }
void SetOpenRecipientFileHook(std::function<bool(const QString&)> Hook) { OpenRecipientFileHook.Set(std::move(Hook)); }
void SetRecipientFileNameHook(std::function<QString()> Hook) { RecipientFileNameHook.Set(std::move(Hook)); }
void SetCheckRecipientFileChangedHook(std::function<void()> Hook) {
  CheckRecipientFileChangedHook.Set(std::move(Hook));
}

// The dialog is made for one owner and message type; without a provider the call returns quietly,
// so the caller needs no test of its own.
void CreateRecipientFileDialog(QWidget* Owner, int MessageType) {
  if (CreateRecipientFileDialogHook.Provided()) CreateRecipientFileDialogHook(Owner, MessageType);
}
void FreeRecipientFileDialog() {
  if (FreeRecipientFileDialogHook.Provided()) FreeRecipientFileDialogHook();
}
// The && stops before the hook when there is no provider, and the resulting false reads the same
// as Cancel.
bool EditRecipientFileDialog(bool ShowOKCancel) {
  return EditRecipientFileHook.Provided() && EditRecipientFileHook(ShowOKCancel);
}
bool OpenRecipientFileDialog(const QString& FileName) {
  return OpenRecipientFileHook.Provided() && OpenRecipientFileHook(FileName);
}
// An empty name covers both a missing provider and a provider with no valid file loaded.
QString LoadedRecipientFileName() { return RecipientFileNameHook.Provided() ? RecipientFileNameHook() : QString(); }
void CheckRecipientFileChanged() {
  if (CheckRecipientFileChangedHook.Provided()) CheckRecipientFileChangedHook();
}
