#pragma once

#include <QString>

#include "foundation/UserMessages.h"

class QWidget;

// The desktop's message box for a user message: its icon, the buttons asked
// for, the program's display name as title. Without a visible desktop (no
// QApplication, or the offscreen platform) the text is logged instead and
// the answer is the cautious one.
TMessageAnswer ShowMessageBox(TMessageKind Kind, const QString& Text, TMessageButtons Buttons, QWidget* Parent);

// Installs what the controls provide to the layers below: the message boxes
// of the user messages and the desktop beep of the controls.
void InstallControlServices();
