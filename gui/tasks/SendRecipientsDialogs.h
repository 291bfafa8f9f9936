#pragma once

#include <functional>

class QWidget;
class TdlgSendRecipients;

// The program-wide pair of recipient dialogs around one editing window: the
// recipients dialog and its recipients-from-file companion. Every window
// that uses them creates the pair before it is shown and frees it after it
// closes.

// Creates the recipients dialog owned by Owner for the message type (1
// e-mail, 2 SMS, 3 letters) with the change callback, then the file
// dialog owned by the recipients dialog. An existing pair is freed first.
void CreateSendRecipientsDialogs(QWidget* Owner, int MessageType, std::function<void()> Changed);
// Frees the file dialog, then the recipients dialog; the member table gets
// its filter and index back.
void FreeSendRecipientsDialogs();
// The recipients dialog of the pair; nullptr when none exists.
TdlgSendRecipients* dlgSendRecipients();
