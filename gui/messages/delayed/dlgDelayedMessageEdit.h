#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace Ui {
class TdlgDelayedMessageEdit;
}

// "Create Delayed ...": one follow-up of a delayed-message task file, its
// delay, resend interval and message file.
class TdlgDelayedMessageEdit : public QDialog {
  Q_OBJECT
public:
  explicit TdlgDelayedMessageEdit(QWidget* Owner = nullptr);
  ~TdlgDelayedMessageEdit() override;
  TdlgDelayedMessageEdit(const TdlgDelayedMessageEdit&) = delete;
  TdlgDelayedMessageEdit& operator=(const TdlgDelayedMessageEdit&) = delete;

  // The kind caption ("Delayed Message" when empty) sets the window caption.
  void SetKindCaption(const QString& Caption);
  QString KindCaption() const { return fKind; }
  void SetGroupFields(bool Value) { fGroupFields = Value; }
  // The message folder (settings folder + subfolder + "/").
  void SetFolder(const QString& Folder) { fFolder = Folder; }
  // Campaign messages may be sent at once and show their send date.
  void SetCampaignMode(bool Value);

  // Shows the follow-up of Section of TaskFile. With Clone its message file
  // is copied to the name edtMessageFile already holds (a new one in
  // SubFolder when empty). A missing file is told with ShowErrors and gets a
  // new name.
  void LoadTask(const QString& TaskFile, const QString& SubFolder, bool ShowErrors, bool Clone,
                const QString& Section);
  // Writes the follow-up into Section of TaskFile; False after an error box.
  bool SaveTask(const QString& TaskFile, const QString& Section);
  int GetDelayHours() const;
  void SetDelayHours(int Hours);
  int GetResendDays() const;
  void SetResendDays(int Days);
  void UpdateSubject();
  void UpdateSendDate();

  void btnEditMessageClick();
  void btnOKClick();

  QLabel* lblHeading;
  QSpinBox* spnDelay;
  QComboBox* cmbDelayType;
  QLabel* lblSendDate;
  QCheckBox* chkResend;
  QSpinBox* spnResendInterval;
  QComboBox* cmbResendIntervalType;
  QLineEdit* edtMessageFile;
  QLineEdit* edtSubject;
  QPushButton* btnEditMessage;
  QPushButton* btnOK;
  QPushButton* btnCancel;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  // The named message file, else the same name in the window's folder.
  QString ExistingMessageFile() const;

  std::unique_ptr<Ui::TdlgDelayedMessageEdit> ui;
  QString fKind;
  bool fGroupFields = false;
  QString fFolder;
};

// Edits (IsNew False) or creates Section of TaskFile, a new one cloned from
// CloneFrom when that is given, with its message file in SubFolder of the
// settings folder. True when the follow-up was saved.
bool PromptToEditDelayedMessage(QWidget* Owner, const QString& KindCaption, bool GroupFields,
                                const QString& CloneFrom, bool IsNew, const QString& Section,
                                const QString& SubFolder, const QString& TaskFile);
