#pragma once

#include <QString>
#include <QStringList>

#include "foundation/SmtpAddress.h"

class QComboBox;
class QWidget;

// The address combos of the sending windows: the entries of a list file in
// the settings folder ("ToAddresses.ddt", ...) with the current address
// first, then "None" and "Edit Addresses...".

inline const QString kAddressComboNone = QStringLiteral("None");
inline const QString kAddressComboEdit = QStringLiteral("Edit Addresses...");

// An address typed or chosen: trimmed, free of CR, LF and NUL, and a valid
// address. False with Error set otherwise; Address gets the parsed value.
bool CheckEnteredAddress(const QString& Text, TSmtpAddress& Address, QString& Error);

// Fills Combo (editable) from ListFile with Current first and selected
// (nothing selected, the first entry shown, when Current is empty).
void FillAddressListCombo(QComboBox& Combo, const QString& ListFile, const TSmtpAddress& Current);
// The combo's text; '' for "None" and "Edit Addresses...".
QString AddressListComboText(const QComboBox& Combo);
// Puts Address first in ListFile (once, ignoring case); false when the file
// could not be written.
bool AddToAddressListFile(const QString& ListFile, const TSmtpAddress& Address);
// Edits ListFile's entries in the list editor and refills Combo; true on OK.
bool EditAddressListFile(QWidget* Owner, QComboBox& Combo, const QString& ListFile);
// Asks for an address (Prompt, starting from Default); on OK the address is
// checked (an invalid one is shown and asked again), added to ListFile and
// put into Combo. False when cancelled.
bool AskAddressForCombo(QWidget* Owner, QComboBox& Combo, const QString& ListFile, const QString& Prompt,
                        const TSmtpAddress& Default, TSmtpAddress& Chosen);

// The list files of the displayed To address and of the sender override.
inline const QString kToAddressList = QStringLiteral("ToAddresses.ddt");
inline const QString kSenderAddressList = QStringLiteral("AdminAddresses.ddt");
// "Specify..." beside the displayed To address (starting from the admin
// profile's sender named "Mailing List Recipients"), and beside the sender
// override, whose choice without personalization fields becomes the
// profiles' default sender.
bool AskDisplayedToAddress(QWidget* Owner, QComboBox& Combo);
bool AskSenderOverride(QWidget* Owner, QComboBox& Combo);
// Choosing "Edit Addresses..." in Combo edits ListFile.
void ConnectAddressListEditing(QWidget* Owner, QComboBox& Combo, const QString& ListFile);
