#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TXFormPlacement;

// "Specify E-mail Addresses...": an editor of addresses or domains, one a
// line, filled by typing, pasting, a file, the mail client's folders or the
// member picker.
class TdlgAskEmailList : public QDialog {
  Q_OBJECT
public:
  TdlgAskEmailList(QWidget* Parent, bool Phones);

  void SetMessage(const QString& Message);
  void SetLines(const QStringList& Lines);
  QStringList Lines() const;
  void SetValidityCheckShown(bool Shown);
  // The box is shown and ticked.
  bool ValidityCheckChosen() const;
  // The entries of the "Get From..." menu.
  QMenu* GetFromMenu() const { return fGetFrom; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Paste(bool ExtractOnly);
  void AppendLines(const QStringList& Lines);

  bool fPhones;
  QLabel* lblMessage;
  QPlainTextEdit* memAddresses;
  QCheckBox* chkCheckValid;
  QPushButton* btnPaste;
  QPushButton* btnGetFrom;
  QMenu* fGetFrom;
  TXFormPlacement* fPlacement;
};

// Edits List in the dialog with Message as its label. On OK List is rebuilt
// from the lines (with the validity check when its box is shown and ticked)
// and the result is true when the editor held a line; Cancel leaves it.
bool AskEmailAddressList(QWidget* Owner, QStringList& List, const QString& Message, bool ShowValidityCheck,
                         bool CleanAddresses, bool DropRestricted, bool Phones);
// The same over a comma text; on OK Result is the items joined with ",".
bool AskEmailAddressListText(QWidget* Owner, const QString& Text, const QString& Message, bool ShowValidityCheck,
                             bool CleanAddresses, bool DropRestricted, bool Phones, QString& Result);
// The validity check of the dialog's lines into List, with the progress
// display and the list of the rejected lines afterwards.
void EditAddressList(QWidget* Owner, QStringList& List, const QStringList& Lines);
