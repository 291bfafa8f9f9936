#pragma once

#include <QString>

class Tfrmmain;

// Small routines of the main window around the member commands.

// An address typed into a control: empty is invalid (with Tell, "You have
// not specified an e-mail address."); one the validation rules accept is
// valid; any other is, with Tell, offered to the user with the reason, and
// every answer but No accepts it. Without Tell an invalid address is false.
bool ControlHasValidEmailAddress(Tfrmmain& Window, const QString& Address, bool CheckRestrictions, bool Tell,
                                 const QString& Groups = QString(), const QString& Country = QString());

// Ctrl+L: the send log's last entry (its filter cleared) is sent again when
// it has a subject, a body or a sender; else the user is told there is none.
void ResendLastSentMessage(Tfrmmain& Window);

// Before members are entered by hand: the sending module is created when
// manual entries are acknowledged or confirmed by double opt-in.
void EnsureMailSendForAcknowledgements(Tfrmmain& Window);

// A new, empty file "~msg<n>.htm" (n below 9999) of the private temporary
// folder, created exclusively; '' when none could be made.
QString TempHTMLFile();
