#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

class QComboBox;
class QWidget;

// The recent-address combo boxes beside sender, administrator, To, Cc, Bcc
// and reply addresses, each backed by a list file in the settings folder
// ("AdminAddresses.ddt", "ToAddresses.ddt", ...). The items are display
// texts, most recently used first, with "None" and "Edit Addresses..." as
// the caller asks.

// The settings folder's list file of that name.
QString AddressListFilePath(const QString& Name);

// Fills the combo from the file (when given and present), offers "None"
// with AllowNone, selects Address and ends with "Edit Addresses..." with
// AllowEdit.
void FillEmailAddressCombo(QComboBox& Combo, const TSmtpAddress& Address, const QString& FileName, bool AllowEdit,
                           bool AllowNone);
// Moves Address to the top and selects it (see MoveAddressToTop).
void SetEmailAddressCombo(QComboBox& Combo, const TSmtpAddress& Address);
// The selected item as an address; empty for none, "None" and "Edit Addresses...".
TSmtpAddress GetEmailAddressFromCombo(const QComboBox& Combo);
// The "Specify..." button beside a combo: asks for an address starting from
// the selected one (DefaultAddress when it has none); a given address goes
// to the top and the items are saved to FileName. True when one was given.
bool AskEmailAddressForCombo(QWidget* Owner, QComboBox& Combo, const QString& Message, const QString& FileName,
                             const TSmtpAddress& DefaultAddress);
// "Edit Addresses..." was chosen: the items are edited as a list, written to
// FileName and the combo refilled; a failed write leaves it as it was.
bool EmailAddressComboChange(QComboBox& Combo, const TSmtpAddress& Address, const QString& FileName, bool AllowEdit,
                             bool AllowNone);
// The item's icon by its kind (special items, addresses, none for empty).
void DrawEmailAddressComboItem(QComboBox& Combo, int Index);
