#pragma once

#include <QString>

#include <functional>

class QWidget;

// The main window's services the message preview reaches.

// Edits the member with the e-mail Address in the member window. Default:
// "This command is not available." is shown and nothing is edited.
void SetPreviewEditMemberHook(std::function<void(QWidget* Parent, const QString& Address)> Hook);
void EditPreviewMember(QWidget* Parent, const QString& Address);
