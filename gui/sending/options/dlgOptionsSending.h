#pragma once

#include <QDialog>

#include <memory>

#include "sending/OtherSendingOptions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TExFontComboBox;

namespace Ui {
class TdlgOptionsSending;
}

// "Other Sending Options": the message editor's defaults and, on the
// second tab, the options of automated and bulk sending. A thin view over
// TOtherSendingOptions; OK stores into the records, Cancel stores nothing.
class TdlgOptionsSending : public QDialog {
  Q_OBJECT
public:
  // Mode below 2 shows the "Message Editor" tab, Mode 0 also the other one.
  TdlgOptionsSending(const TOtherSendingRecords& Records, const TOtherSendingContext& Context, int Mode,
                     QWidget* Owner = nullptr);
  ~TdlgOptionsSending() override;
  void accept() override;

  QTabWidget* pgcOptions;
  QWidget* tsMessageEditor;
  QWidget* tsOtherOptions;
  // "Message Editor"
  QCheckBox* chkOneClickSending;
  QCheckBox* chkShowPreviewBeforeSending;
  QCheckBox* chkCheckSpellingBeforeSending;
  TExFontComboBox* cmbDefaultFont;
  QComboBox* cmbDefaultFontSize;
  QCheckBox* chkWebSafeFontsOnly;
  QLineEdit* edtStationeryFolder;
  QPushButton* btnStationeryFolder;
  QLabel* lblDefaultStationery;
  QLineEdit* edtDefaultStationery;
  QPushButton* btnDefaultStationery;
  QLineEdit* edtClipArtFolder;
  QPushButton* btnClipArtFolder;
  QSpinBox* edtJPEGQuality;
  QCheckBox* chkResizeLargeImages;
  QLineEdit* edtImagesFolder;
  QPushButton* btnImagesFolder;
  QPushButton* btnViewImages;
  // " Other Sending Options "
  QSpinBox* edtMaxSendAttempts;
  QLabel* lblResendDelay;
  QSpinBox* edtResendDelay;
  QLabel* lblReminderFrequency;
  QSpinBox* edtReminderFrequency;
  QComboBox* cmbReminderUnits;
  QLabel* lblReminderAnniversary;
  QComboBox* cmbReminderAnniversary;
  QCheckBox* chkLogAutomatedMessages;
  QCheckBox* chkPreventSleep;
  QSpinBox* edtPreventSleepMinutes;
  QCheckBox* chkShowSendingErrors;
  QCheckBox* chkAddUserIDToHeader;
  QComboBox* cmbSendTasksOrder;
  QComboBox* cmbXMailer;
  QSpinBox* edtCheckStopConditions;
  QLabel* lblAmazonMethod;
  QComboBox* cmbAmazonMethod;
  QLineEdit* edtCustomHeader;
  QCheckBox* chkShowProgress;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

private:
  void TakeComponents();
  void Connect();
  void ShowValues();
  void TakeValues();
  void UpdateEnabled();
  void SelectFolder(QLineEdit* Field, bool StartAtField);
  void SelectStationery();

  std::unique_ptr<Ui::TdlgOptionsSending> ui;
  TOtherSendingRecords fRecords;
  TOtherSendingOptions fOptions;
  bool fOtherTab;
};

// Shows the dialog modally over Records; true after OK.
bool ShowOtherSendingOptions(QWidget* Owner, int Mode, const TOtherSendingRecords& Records,
                             const TOtherSendingContext& Context);
