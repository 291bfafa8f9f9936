#include "gui/tasks/AddressListCombo.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "dialogs/EntryListRules.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/dlgEditText.h"
#include "sending/SendingProfiles.h"

namespace {

QStringList ListEntries(const QString& ListFile) {
  QStringList list;
  LoadSettingsList(list, ListFile, QString(), {});
  QStringList out;
  for (const QString& line : list)
    if (!line.trimmed().isEmpty()) out << line.trimmed();
  return out;
}

}  // namespace

bool CheckEnteredAddress(const QString& Text, TSmtpAddress& Address, QString& Error) {
  ClearSmtpAddress(Address);
  if (Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n')) || Text.contains(QChar(0))) {
    Error = QStringLiteral("The address may not hold line breaks or NUL characters.");
    return false;
  }
  const QString text = Text.trimmed();
  if (text.isEmpty()) {
    Error = QStringLiteral("You have not specified an e-mail address.");
    return false;
  }
  SetSmtpAddressText(Address, text);
  if (!IsSmtpAddressValid(Address)) {
    Error = QStringLiteral("\"%1\" is not a valid e-mail address.").arg(text);
    return false;
  }
  return true;
}

void FillAddressListCombo(QComboBox& Combo, const QString& ListFile, const TSmtpAddress& Current) {
  const QSignalBlocker block(Combo);
  Combo.setEditable(true);
  Combo.clear();
  const QString current = IsSmtpAddressEmpty(Current) ? QString() : GetSmtpAddressText(Current);
  if (!current.isEmpty()) Combo.addItem(current);
  for (const QString& entry : ListEntries(ListFile))
    if (entry.compare(current, Qt::CaseInsensitive) != 0) Combo.addItem(entry);
  Combo.addItem(kAddressComboNone);
  Combo.addItem(kAddressComboEdit);
  Combo.setCurrentIndex(0);
  if (current.isEmpty() && Combo.count() == 2) Combo.setEditText(QString());
}

QString AddressListComboText(const QComboBox& Combo) {
  const QString text = Combo.currentText().trimmed();
  if (text == kAddressComboNone || text == kAddressComboEdit) return QString();
  return Combo.currentText();
}

bool AddToAddressListFile(const QString& ListFile, const TSmtpAddress& Address) {
  const QString text = GetSmtpAddressText(Address);
  QStringList list{text};
  for (const QString& entry : ListEntries(ListFile))
    if (entry.compare(text, Qt::CaseInsensitive) != 0) list << entry;
  return SaveSettingsList(list, ListFile);
}

bool EditAddressListFile(QWidget* Owner, QComboBox& Combo, const QString& ListFile) {
  const QString keep = AddressListComboText(Combo);
  QStringList items = ListEntries(ListFile);
  const bool ok = EditEntryList(Owner, QStringLiteral("Edit Addresses"), elfKeepOrder, items, QString(),
                                QStringLiteral("Specify the addresses (one per line):"));
  if (ok && !SaveSettingsList(items, ListFile))
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered saving ") + ListFile + ".",
                    TMessageButtons::OK, Owner);
  TSmtpAddress current;
  SetSmtpAddressText(current, keep);
  FillAddressListCombo(Combo, ListFile, current);
  return ok;
}

bool AskAddressForCombo(QWidget* Owner, QComboBox& Combo, const QString& ListFile, const QString& Prompt,
                        const TSmtpAddress& Default, TSmtpAddress& Chosen) {
  QString text = IsSmtpAddressEmpty(Default) ? QString() : GetSmtpAddressText(Default);
  for (;;) {
    if (!EditTextCompact(QStringLiteral("Specify E-mail Address"), Prompt, text)) return false;
    QString error;
    if (CheckEnteredAddress(text, Chosen, error)) break;
    ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, Owner);
  }
  if (!AddToAddressListFile(ListFile, Chosen))
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered saving ") + ListFile + ".",
                    TMessageButtons::OK, Owner);
  FillAddressListCombo(Combo, ListFile, Chosen);
  return true;
}

bool AskDisplayedToAddress(QWidget* Owner, QComboBox& Combo) {
  TSmtpAddress def = SendingProfiles().GetSenderAddress(kAdminRole), chosen;
  def.Name = QStringLiteral("Mailing List Recipients");
  return AskAddressForCombo(
      Owner, Combo, kToAddressList,
      QStringLiteral("Specify the address that appears in the To field when you send messages to your mailing list:"),
      def, chosen);
}

bool AskSenderOverride(QWidget* Owner, QComboBox& Combo) {
  TSmtpAddress chosen;
  if (!AskAddressForCombo(Owner, Combo, kSenderAddressList,
                          QStringLiteral("Specify the sender (reply) address that will be used for this message:"),
                          SendingProfiles().GetSenderAddress(kAdminRole), chosen))
    return false;
  if (!HasPersonalizationFields(GetSmtpAddressText(chosen))) SendingProfiles().DefaultEmailAddress = chosen;
  return true;
}

void ConnectAddressListEditing(QWidget* Owner, QComboBox& Combo, const QString& ListFile) {
  QObject::connect(&Combo, &QComboBox::activated, Owner, [Owner, &Combo, ListFile](int) {
    if (Combo.currentText() == kAddressComboEdit) EditAddressListFile(Owner, Combo, ListFile);
  });
}
