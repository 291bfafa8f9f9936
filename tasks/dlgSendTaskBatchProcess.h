#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// Where "Get From..." takes addresses; each hook, when not installed, logs
// the missing service and the dialog reports that the source is not available.
void SetBatchListFileHook(std::function<bool(QStringList& Lines)> Hook);          // a list file read
void SetBatchMemberPickerHook(std::function<bool(QStringList& Lines)> Hook);      // members or groups picked
void SetBatchMailFolderAddressesHook(std::function<bool(QStringList& Lines)> Hook);  // the mail client's folders

// "Specify E-mail Addresses...": the addresses whose send status in a task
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
