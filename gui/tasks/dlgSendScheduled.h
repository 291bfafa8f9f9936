#pragma once

#include <QDialog>

#include "foundation/ServiceRegistry.h"
#include "foundation/SmtpAddress.h"
#include "foundation/StopDeliveryConditions.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QWidget;
class TdmML;

// The stop-conditions dialog behind "Specify...": edits Conditions, true
// on OK. Default (not installed): the conditions stay as they are (false).
extern TServiceHook<bool(QWidget* Owner, TStopDeliveryConditions& Conditions)> EditStopConditionsHook;
void SetEditStopConditionsHook(std::function<bool(QWidget* Owner, TStopDeliveryConditions& Conditions)> Hook);

// "Advanced Sending Options": when a task starts, its batches and the pause
// after each, whether it recurs, which recipients are skipped and, for an
// existing task, the recipients per message, the displayed To address and
// the sender override. Its choices go into the current row of
// tblSendTasks (SaveToTask); the last choices are remembered in
// "Scheduled_Sending_Defaults" of "Settings.ini".
class TdlgSendScheduled : public QDialog {
  Q_OBJECT
public:
  explicit TdlgSendScheduled(TdmML& DM, QWidget* Parent = nullptr);
  ~TdlgSendScheduled() override;

  // 0 create (the button reads "Send"), 1 edit an existing task.
  void SetMode(int Mode);
  bool IsEditMode() const { return fEditMode; }
  void EnableBuildListOption(bool Enabled);
  bool IsBuildListOptionEnabled() const;
  // The build-list box is enabled and ticked and "Send now" is not chosen.
  bool BuildListWhenSending() const;

  // Fills the dialog from the current task row; an error is shown.
  void LoadFromTask();
  // Writes the choices into the current task row. False, with nothing
  // written, for a completed or archived task (after its message) and on
  // an error.
  bool SaveToTask();
  TSmtpAddress GetSenderOverride() const;
  TSmtpAddress GetDisplayedToAddress() const;
  void SetResendDays(int Days);
  int GetResendDays() const;
  // The OK button's checks; true when the dialog closed with OK.
  bool btnOKClick();

  // Components.
  QRadioButton* rdbStartNow;
  QRadioButton* rdbStartDate;
  QDateEdit* dtSendDate;
  QTimeEdit* dtSendTime;
  QRadioButton* rdbStartManual;
  QLabel* lnkBatchSending;
  QWidget* pnlBatch;
  QCheckBox* chkSendSome;
  QSpinBox* spnSendCount;
  QRadioButton* rdbSendDelay;
  QSpinBox* spnSendDelay;
  QComboBox* cmbSendDelay;
  QRadioButton* rdbSendManual;
  QLineEdit* edtName;
  QLineEdit* edtStopConditions;
  QPushButton* btnStopConditions;
  QCheckBox* chkResend;
  QSpinBox* spnResendInterval;
  QComboBox* cmbResendIntervalType;
  QCheckBox* chkBuildRecipListWhenSend;
  QWidget* pnlCreate;
  QComboBox* cmbSendOrder;
  QWidget* pnlEdit;
  QSpinBox* spnRecipPerMessage;
  QComboBox* cmbToAddress;
  QPushButton* btnToAddress;
  QCheckBox* chkSenderAddress;
  QComboBox* cmbSenderAddress;
  QPushButton* btnSenderAddress;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

protected:
  void done(int Result) override;
  void showEvent(QShowEvent* Event) override;

private:
  void UpdateEnabled();
  void ShowBatchPanel(bool Show);
  void RefreshStopConditions();
  void WriteDefaults();

  TdmML& fDM;
  bool fEditMode = false;
  bool fBuildListEnabled = true;
  int fTaskRecipPerMessage = 1;
  bool fTaskPersonalized = false;
  TStopDeliveryConditions fStops;
};

// Edits the schedule of the current task: true when it was saved.
bool ShowSendScheduleDialog(TdmML& DM, QWidget* Owner);
