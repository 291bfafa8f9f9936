#pragma once

#include <QString>
#include <QStringList>

#include "messages/RecipientServices.h"
#include "tasks/RecipientFileSource.h"

class QWidget;
class TdlgRecipientsFromFile;

// The entry points of the recipient-file dialog for the rest of the program.

// Shows the long-lived dialog modally (OK and Cancel) for a message type,
// loading FileName first when given; true when it closed with OK, the
// column mapping then saved in "Mapping.ddt".
bool EditRecipientListFile(TdlgRecipientsFromFile& Dialog, int MessageType, const QString& FileName = QString());

// The one-off runner of the address utilities: a dialog over the file
// (type 2 for SMS, else 1); on OK every row's address text (the name and
// the address in angle brackets, or the address alone; the phone number for
// SMS) is appended to List and the result is true. An error is shown.
bool LoadAddressesFromRecipientFile(QWidget* Owner, const QString& FileName, QStringList& List, bool Sms);

// The dialog's rows as the send list and the personalization walk them:
// while a row is current the cursor is also the recipients file's row.
class TRecipientFileCursor final : public TRecipientFileSource, public TRecipientFileRow {
public:
  explicit TRecipientFileCursor(TdlgRecipientsFromFile& Dialog) : fDialog(Dialog) {}
  ~TRecipientFileCursor() override;
  TRecipientFileCursor(const TRecipientFileCursor&) = delete;
  TRecipientFileCursor& operator=(const TRecipientFileCursor&) = delete;

  bool First() override;
  bool Next() override;
  QString Email() const override;
  QString Mobile() const override;
  QString Name() const override;
  int RecordCount() const override;
  bool FieldValue(const QString& FieldName, QString& Value) const override;

private:
  bool Current();
  TdlgRecipientsFromFile& fDialog;
};

// Installs the one-off runner as the address utilities' reader of formatted files.
void InstallRecipientFileServices();
