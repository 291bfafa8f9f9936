#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"

// The rules behind the address entry dialogs and the recent-address combo
// boxes, on plain lists so that they can be tested without widgets.

// The two special items of an address combo box, compared exactly.
inline const QString kNoneAddressItem = QStringLiteral("None");
inline const QString kEditAddressesItem = QStringLiteral("Edit Addresses...");

// A combo box keeps at most this many items after a selection.
constexpr int kMaxAddressComboItems = 11;

// Items without the empty lines and the two special items.
QStringList WithoutSpecialAddressItems(const QStringList& Items);

// The saved items of an address list file, special items and empty lines
// dropped; empty when the file is missing or cannot be read.
QStringList ReadAddressListFile(const QString& FileName);
// Replaces the file with the items, one a line; false when it fails.
bool WriteAddressListFile(const QString& FileName, const QStringList& Items);

// Address moved to the top of Items and selected: the "None" item for an
// empty address (nothing changes without one), else the item equal to the
// bare e-mail or to the display text (ignoring case) is taken out, the
// list is cut to ten items from the end and the display text goes first.
// False when nothing changed.
bool MoveAddressToTop(QStringList& Items, const TSmtpAddress& Address);

// The address an item stands for; empty for "None" and "Edit Addresses...".
TSmtpAddress AddressOfComboItem(const QString& Item);

// The list rebuilt from the editor's lines without the validity check:
// cleaned and restricted ones dropped as asked, "@domain" turned into
// "*@domain", lines already in List (ignoring case) and empty ones skipped.
struct TAddressListOptions {
  bool CleanAddresses = false;
  bool DropRestricted = false;
};
void AppendEditedAddresses(QStringList& List, const QStringList& Lines, const TAddressListOptions& Options,
                           const std::function<bool(const QString&)>& IsRestricted);

// What the validity check needs: the restricted-address test, the never-send
// list (addresses and "*@domain" items), the address check without
// restrictions, and the progress display (false once cancelled).
struct TAddressCheck {
  std::function<bool(const QString& Email)> IsRestricted;
  QString NeverSendDomains;
  std::function<bool(const TSmtpAddress&)> IsValid;
  std::function<bool(const QString& Line)> ShowProgress;
};
// The validity check of the editor's lines: valid ones appended to List,
// the rejected lines returned (each logged with its reason). A cancel stops
// at once; Cancelled then tells so.
QStringList CheckEditedAddresses(QStringList& List, const QStringList& Lines, const TAddressCheck& Check,
                                 bool& Cancelled);

// The heading of the rejected-address window.
QString AddressFailuresHeading(qsizetype Count, bool AskToContinue);
