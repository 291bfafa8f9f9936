#include "gui/tasks/recipientfile/RecipientFileServices.h"

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/AddressText.h"
#include "gui/tasks/recipientfile/dlgRecipientsFromFile.h"

bool EditRecipientListFile(TdlgRecipientsFromFile& Dialog, int MessageType, const QString& FileName) {
  Dialog.SetMessageType(MessageType);
  Dialog.SetModalButtons(true);
  if (!FileName.isEmpty() && FileName != Dialog.GetFileName()) Dialog.SetFileName(FileName);
  return Dialog.exec() == QDialog::Accepted;
}

bool LoadAddressesFromRecipientFile(QWidget* Owner, const QString& FileName, QStringList& List, bool Sms) {
  try {
    TdlgRecipientsFromFile dialog(Owner);
    dialog.SetModalButtons(true);
    dialog.SetMessageType(Sms ? kRecipientSms : kRecipientEmail);
    dialog.SetFileName(FileName);
    if (dialog.exec() != QDialog::Accepted) return false;
    for (dialog.FirstRecord(); dialog.HasRecord(); dialog.NextRecord()) {
      const QString text = Sms ? dialog.GetPhone() : GetSmtpAddressText(dialog.GetAddress());
      if (!text.trimmed().isEmpty()) List << text;
    }
    return true;
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered importing from your file: ") + ExceptionMessage(E),
                    TMessageButtons::OK, Owner);
    return false;
  }
}

TRecipientFileCursor::~TRecipientFileCursor() {
  if (RecipientFileRow() == this) SetRecipientFileRow(nullptr);
}

bool TRecipientFileCursor::Current() {
  const bool has = fDialog.HasRecord();
  SetRecipientFileRow(has ? this : nullptr);
  return has;
}

bool TRecipientFileCursor::First() {
  fDialog.FirstRecord();
  return Current();
}

bool TRecipientFileCursor::Next() {
  fDialog.NextRecord();
  return Current();
}

QString TRecipientFileCursor::Email() const { return fDialog.GetAddress().Email; }
QString TRecipientFileCursor::Mobile() const { return fDialog.GetPhone(); }
QString TRecipientFileCursor::Name() const { return fDialog.GetFullName(); }
int TRecipientFileCursor::RecordCount() const { return fDialog.GetRecipientCount(); }

bool TRecipientFileCursor::FieldValue(const QString& FieldName, QString& Value) const {
  try {
    Value = fDialog.GetFieldValue(FieldName, true);
    return true;
  } catch (const EError&) {
    return false;
  }
}

void InstallRecipientFileServices() {
  SetRecipientsFromFileHook([](QWidget* Owner, const QString& FileName, bool Phones, QStringList& Recipients) {
    return LoadAddressesFromRecipientFile(Owner, FileName, Recipients, Phones);
  });
}
