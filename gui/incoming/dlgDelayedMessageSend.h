#pragma once

#include <QDialog>

#include <memory>

#include "foundation/DateRoutines.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
namespace Ui {
class TdlgDelayedMessageSend;
}

// "Create Delayed Message": when a delayed message goes to typed-in
// recipients and whether it keeps being resent.
class TdlgDelayedMessageSend : public QDialog {
  Q_OBJECT
public:
  TdlgDelayedMessageSend(const QString& TaskFile, const QString& Section, const QString& MessageFolder,
                         int RecipientCount, QWidget* Parent = nullptr);
  ~TdlgDelayedMessageSend() override;

  void btnOKClick();
  // The send time chosen, from Now.
  TDateTime SendAt(TDateTime Now) const;
  bool Resend() const;

  QLineEdit* edtMessageFile;
  QPushButton* btnEditMessage;
  QRadioButton* rdbSendNow;
  QRadioButton* rdbSendAtDate;
  QSpinBox* spnDelay;
  QComboBox* cmbDelayType;
  QCheckBox* chkResend;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  std::unique_ptr<Ui::TdlgDelayedMessageSend> ui;
};

// Asks when the entry Section of TaskFile is sent to RecipientCount
// addresses; True on OK with the resend choice and the send time.
bool AskDelayedMessageSend(QWidget* Owner, const QString& TaskFile, const QString& Section,
                           const QString& MessageFolder, int RecipientCount, bool& Resend, TDateTime& SendAt);
