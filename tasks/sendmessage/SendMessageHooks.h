#pragma once

#include <functional>

class QWidget;

// The dialogs the send-message window's File menu opens, installed by the
// program. Without a provider the user is told the dialog is not available
// and false comes back (nothing changed).

// "Other Sending Options"; true when the options may have changed. Mode 0
// (the Options window) shows both tabs, Mode 1 (this window) the "Message
// Editor" tab alone.
constexpr int kOtherOptionsAllTabs = 0;
constexpr int kOtherOptionsEditorTabOnly = 1;
bool ShowOtherSendingOptions(QWidget* Owner, int Mode);
void SetOtherSendingOptionsHook(std::function<bool(QWidget* Owner, int Mode)> Hook);
// The program options; true when they may have changed.
bool ShowProgramOptions(QWidget* Owner);
void SetProgramOptionsDialogHook(std::function<bool(QWidget* Owner)> Hook);
