#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

class QWidget;
class TdlgSendRecipients;
class TdmML;

// What the send-message and campaign windows share about profiles,
// senders and recipients.

// The profile chosen in a profile box (ComboID from it), else the
// administrator messages' profile.
int ChosenSendingProfileID(int ComboID);
// The sending method of the profile.
int SendingMethodOfProfile(int ProfileID);

// The internal server sends one message per recipient: with Ask the user
// is asked to make that permanent (True when Yes); RecipientsPerMessage
// becomes 1 in every case. Nothing for other methods.
bool ApplySingleRecipientRule(int Method, int& RecipientsPerMessage, bool Ask, QWidget* Owner);

// One group addressed by the main window's selection: its reply address
// sends, through its profile (the administrator messages' when it has
// none). False, nothing set, for no group or several.
bool SingleGroupSender(TdmML& DM, TSmtpAddress& Sender, int& ProfileID);

// The recipients for the user: the one address when Total is 1 (the custom
// list's first line or the current member's), else the dialog's caption.
QString DescribeSendRecipients(TdmML& DM, TdlgSendRecipients& Recipients, int Total);

// The address the To question starts from: DefaultTo when valid, else the
// automated messages' sender named "Mailing List Recipients".
TSmtpAddress DisplayedToStart(const TSmtpAddress& DefaultTo);
inline const QString kDisplayedToPrompt = QStringLiteral(
    "Specify the address that appears in the To field when you send messages to your mailing list:");

// The confirmation before sending: "Sending To: " ..., then Setting with
// its "|" as line breaks.
QString SendingConfirmationText(const QString& Setting, const QString& Recipients, int Total,
                                const TSmtpAddress& Sender);
