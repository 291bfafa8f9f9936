#pragma once

class QString;
class QWidget;
class Tfrmmain;

// Wires the automated-message editors into the running program: their
// settings over the window's, the group editor's message buttons and
// delayed lists, the task-list window of the delayed lists, the message
// editors of the delayed-message and auto-responder windows, and the
// automated messages' profile and attachment rule.
void InstallAutomatedMessageEditorServices(Tfrmmain& Window);

// The message editor of the incoming set-up windows: "Auto-Responder
// Message" opens the auto-responder editor, any other caption ("Edit
// Delayed Message") the delayed-message editor with that caption.
bool EditIncomingSetupMessageFile(QWidget* Owner, const QString& FileName, const QString& Caption);

// One entry of a delayed list (task-list kinds 2 to 4) in "Create Delayed
// Message": welcome and reminder messages in "GroupMessages" with the group
// field, auto-responder ones in "Responder". True when it was saved.
bool EditDelayedListEntry(QWidget* Owner, int Kind, const QString& TaskFile, const QString& Section,
                          const QString& SourceSection, bool IsNew);
