#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;
struct TSendingProfile;

// A push button named Name, added to Layout.
QPushButton* AddNamedButton(QBoxLayout* Layout, const QString& Text, const char* Name);
// The bottom row of a dialog: Left (when given) on the left, then "OK"
// (the default, btnOK) and "Cancel" (btnCancel) on the right.
void AddOKCancelRow(QBoxLayout* Layout, QPushButton*& OK, QPushButton*& Cancel, QPushButton* Left = nullptr);
// "Send Test Email..." of a profile through the installed sending module;
// without one the user is told the command is not available.
void SendProfileTestEmail(QWidget* Owner, TSendingProfile& Profile);
