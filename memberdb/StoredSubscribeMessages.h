#pragma once

#include <QString>
#include <functional>

#include "foundation/SmtpAddress.h"

class TdmML;
class TLORNEXTable;

// The subscribe message as received, stored with a membership row
// (tblLinks) or a processing-error row (tblErrors): SubscribeMessage holds
// its bytes, SubscribeMessageExt its file extension without the dot.

// Writes the stored message of Table's current row (tblLinks or tblErrors)
// to a new file made exclusively in the user's temporary folder, named
// "Message_<date>_<time>" after the row's date. The stored extension is used
// only when it is letters and digits (it came in with a mail); otherwise the
// file gets ".txt". The file name, '' when there is no stored message or
// writing failed (told to the user with ShowError).
QString SaveStoredSubscribeMessage(TdmML& DM, TLORNEXTable& Table, bool ShowError);

// The member of the address has a membership of the group with a stored
// message; False on any failure. tblLinks stands on the membership row.
bool HasStoredSubscribeMessage(TdmML& DM, const TSmtpAddress& Member, int GroupID);
bool HasStoredSubscribeMessageOfGroup(TdmML& DM, const TSmtpAddress& Member, const QString& GroupName);
// Saves the stored message of the membership and opens it in the viewer of
// received messages; any failure is told as no message stored.
void ShowStoredSubscribeMessage(TdmML& DM, const TSmtpAddress& Member, int GroupID);
void ShowStoredSubscribeMessageOfGroup(TdmML& DM, const TSmtpAddress& Member, const QString& GroupName);

// The viewer of a received message saved to a file, which the messages
// subsystem installs (it owns the file from then on).
using TStoredMessageViewerHook = std::function<void(const QString& FileName)>;
void SetStoredMessageViewerHook(TStoredMessageViewerHook Hook);
// Opens the file in the installed viewer; False, with the missing service
// logged, when there is none.
bool ShowStoredMessageFile(const QString& FileName);
