#pragma once

#include <QString>

#include "foundation/ServiceRegistry.h"

class QWidget;

// The recipients-from-a-file dialog, companion of the recipients dialog,
// reached through one narrow hook each. Without a provider: no file dialog
// exists, no file is loaded and editing the file answers Cancel.

// Creates the file dialog owned by Owner for the message type (1 e-mail,
// 2 SMS, 3 letters); Free frees it.
extern TServiceHook<void(QWidget* Owner, int MessageType)> CreateRecipientFileDialogHook;
extern TServiceHook<void()> FreeRecipientFileDialogHook;
void SetCreateRecipientFileDialogHook(std::function<void(QWidget* Owner, int MessageType)> Hook);
void SetFreeRecipientFileDialogHook(std::function<void()> Hook);
// Shows the file dialog (with OK and Cancel when ShowOKCancel); true on OK.
extern TServiceHook<bool(bool ShowOKCancel)> EditRecipientFileHook;
void SetEditRecipientFileHook(std::function<bool(bool ShowOKCancel)> Hook);
// Shows the file dialog with OK and Cancel, FileName loaded first; true on OK.
extern TServiceHook<bool(const QString& FileName)> OpenRecipientFileHook;
void SetOpenRecipientFileHook(std::function<bool(const QString& FileName)> Hook);
// The loaded file's name ('' when no valid file is loaded).
extern TServiceHook<QString()> RecipientFileNameHook;
void SetRecipientFileNameHook(std::function<QString()> Hook);
// Reloads the file when it changed on disk since it was loaded.
extern TServiceHook<void()> CheckRecipientFileChangedHook;
void SetCheckRecipientFileChangedHook(std::function<void()> Hook);

// The calls with their defaults.
void CreateRecipientFileDialog(QWidget* Owner, int MessageType);
void FreeRecipientFileDialog();
bool EditRecipientFileDialog(bool ShowOKCancel);
bool OpenRecipientFileDialog(const QString& FileName);
QString LoadedRecipientFileName();
void CheckRecipientFileChanged();
