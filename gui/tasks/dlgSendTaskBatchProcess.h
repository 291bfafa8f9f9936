#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// "Specify E-mail Addresses...": the addresses (pasted, or from "Get From...":
// a file, the mail client's folders, the member picker) whose send status in a task
// is to change, the action and, for "Mark as Undeliverable", the bounce
// type. The chosen indexes are kept for the program's run.
class TdlgSendTaskBatchProcess : public QDialog {
  Q_OBJECT
public:
  // ShowEmailFolder: the main window's e-mail software setting is not 0.
  TdlgSendTaskBatchProcess(QWidget* Parent, bool ShowEmailFolder);

  // The action (0-6) and bounce type (0-2) chosen.
  int GetAction() const;
  int GetBounceType() const;
  // The non-empty lines of the memo.
  QStringList Lines() const;
  // Pastes the clipboard; with Extract only the addresses found in it.
  void Paste(bool Extract);
  // The indexes OK keeps for the next opening (both start at 0).
  static void ResetRememberedIndexes();

  QLabel* lblPrompt;
  QPlainTextEdit* memAddresses;
  QLabel* lblExample;
  QPushButton* btnPaste;
  QPushButton* btnGetFrom;
  QMenu* mnuGetFrom;
  QComboBox* cmbAction;
  QLabel* lblBounceType;
  QComboBox* cmbBounceType;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void accept() override;

private:
  void AddLines(const QStringList& Lines);
  void UpdateBounceType();
};

class TRecipientStatus;
// Batch Process Addresses: the dialog, and on OK with a line or more the
// chosen action on the listed addresses of Status's list. True when applied.
bool BatchProcessAddresses(QWidget* Parent, TRecipientStatus& Status, bool ShowEmailFolder);
