#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Sending Error": a failed message's error, with Continue Sending (1, also
// Esc) and Abort (3, after a question). The caller reads the show-errors
// choice after the dialog.
class TdlgSendError : public QDialog {
  Q_OBJECT
public:
  enum TResult : int { srContinue = 1, srAbort = 3 };
  explicit TdlgSendError(QWidget* Parent = nullptr);
  ~TdlgSendError() override;

  void SetErrorText(const QString& Text);
  void AppendErrorText(const QString& Text);
  // 0 always show send errors, 1 not for this task, 2 never.
  int ShowErrorsChoice() const;
  void btnAbortClick();
  // The open window, or nullptr.
  static TdlgSendError* Open();

  QLabel* lblHeading;
  QPlainTextEdit* memError;
  QComboBox* cmbShowErrors;
  QPushButton* btnContinue;
  QPushButton* btnAbort;
  QPushButton* btnViewRecipients;

protected:
  void reject() override;
  void showEvent(QShowEvent* Event) override;
};

// The program's sending-error window: shows Text modally and maps the
// answer to the sending module's choice.
int ShowSendErrorDialog(const QString& Text, int& ShowErrorsChoice);
