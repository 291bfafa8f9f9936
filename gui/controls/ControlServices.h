#pragma once

#include <QString>

#include <memory>

#include "foundation/UserMessages.h"

class QMessageBox;
class QWidget;

// The message box ShowMessageBox shows: the kind's icon, the buttons asked
// for, the program's display name as title, the text as plain text.
std::unique_ptr<QMessageBox> MakeMessageBox(TMessageKind Kind, const QString& Text, TMessageButtons Buttons,
                                            QWidget* Parent);

// The desktop's message box for a user message: its icon, the buttons asked
// for, the program's display name as title. Without a visible desktop (no
// QApplication, or the offscreen platform) the text is logged instead and
// the answer is the cautious one.
TMessageAnswer ShowMessageBox(TMessageKind Kind, const QString& Text, TMessageButtons Buttons, QWidget* Parent);

// Installs what the controls provide to the layers below: the message boxes
// of the user messages and the desktop beep of the controls.
void InstallControlServices();
