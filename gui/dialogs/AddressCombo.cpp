#include "gui/dialogs/AddressCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

#include "dialogs/AddressListRules.h"
#include "foundation/DebugLogHook.h"
#include "foundation/SettingsFolder.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "gui/dialogs/dlgAskEmailList.h"

namespace {

QStringList ComboItems(const QComboBox& Combo) {
  QStringList items;
  for (int i = 0; i < Combo.count(); ++i) items << Combo.itemText(i);
  return items;
}

void SetComboItems(QComboBox& Combo, const QStringList& Items, int Selected) {
  const QSignalBlocker block(Combo);
  Combo.clear();
  Combo.addItems(Items);
  for (int i = 0; i < Combo.count(); ++i) DrawEmailAddressComboItem(Combo, i);
  Combo.setCurrentIndex(Selected);
}

}  // namespace

QString AddressListFilePath(const QString& Name) { return QDir(GetSettingsFolder()).filePath(Name); }

void FillEmailAddressCombo(QComboBox& Combo, const TSmtpAddress& Address, const QString& FileName, bool AllowEdit,
                           bool AllowNone) {
  QStringList items = ComboItems(Combo);
  if (!FileName.isEmpty() && QFileInfo::exists(FileName)) items = ReadAddressListFile(FileName);
  items = WithoutSpecialAddressItems(items);
  if (AllowNone) items << kNoneAddressItem;
  SetComboItems(Combo, items, -1);
  SetEmailAddressCombo(Combo, Address);
  if (AllowEdit) {
    items = ComboItems(Combo);
    const int selected = Combo.currentIndex();
    items << kEditAddressesItem;
    SetComboItems(Combo, items, selected);
  }
}

void SetEmailAddressCombo(QComboBox& Combo, const TSmtpAddress& Address) {
  static const QString kTag = QStringLiteral("_SetEmailAddressCombo");
  AddToDebugLog(kTag, "Set to: " + (Address.Email.isEmpty() ? kNoneAddressItem : GetSmtpAddressText(Address)));
  QStringList items = ComboItems(Combo);
  if (MoveAddressToTop(items, Address)) SetComboItems(Combo, items, 0);
  AddToDebugLog(kTag, "Is now: " + Combo.currentText());
}

TSmtpAddress GetEmailAddressFromCombo(const QComboBox& Combo) {
  return Combo.currentIndex() < 0 ? TSmtpAddress() : AddressOfComboItem(Combo.itemText(Combo.currentIndex()));
}

bool AskEmailAddressForCombo(QWidget* Owner, QComboBox& Combo, const QString& Message, const QString& FileName,
                             const TSmtpAddress& DefaultAddress) {
  TSmtpAddress address = GetEmailAddressFromCombo(Combo);
  if (address.Email.isEmpty()) address = DefaultAddress;
  if (!AskEmailAddress(Owner, Message, address)) return false;
  SetEmailAddressCombo(Combo, address);
  if (!FileName.isEmpty() && !WriteAddressListFile(FileName, ComboItems(Combo)))
    AddToDebugLog(QStringLiteral("AskEmailAddressForCombo"), "Could not save " + FileName);
  return true;
}

bool EmailAddressComboChange(QComboBox& Combo, const TSmtpAddress& Address, const QString& FileName, bool AllowEdit,
                             bool AllowNone) {
  QStringList list = WithoutSpecialAddressItems(ComboItems(Combo));
  if (!AskEmailAddressList(Combo.window(), list, QStringLiteral("Edit your address list:"), true, false, false,
                           false))
    return false;
  if (!WriteAddressListFile(FileName, list)) {
    AddToDebugLog(QStringLiteral("EmailAddressComboChange"), "Could not save " + FileName);
    return false;
  }
  FillEmailAddressCombo(Combo, Address, FileName, AllowEdit, AllowNone);
  return true;
}

void DrawEmailAddressComboItem(QComboBox& Combo, int Index) {
  const QString text = Combo.itemText(Index);
  QStyle* style = QApplication::style();
  QIcon icon;
  if (text == kEditAddressesItem) icon = style->standardIcon(QStyle::SP_FileDialogDetailedView);
  else if (text == kNoneAddressItem) icon = style->standardIcon(QStyle::SP_DialogCancelButton);
  else if (!text.isEmpty()) icon = style->standardIcon(QStyle::SP_FileIcon);
  Combo.setItemIcon(Index, icon);
}
