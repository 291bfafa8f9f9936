#pragma once

#include <QDialog>
#include <QString>

#include "foundation/SmtpAddress.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class TdmML;
class TfraEditor;
struct TSendMessageSaved;

// The settings the send-message window reads, as the main window holds them.
struct TSendMessageSettings {
  int MessageRecipientCount = 49;
  int AutoIndividualizeMaxRecipientCount = 30;
  int SendEmailsOrder = 0;
  bool ShowPreviewBeforeSending = false;
  bool AlwaysSpecifyCharSet = true;
  QString SendField = QStringLiteral("2");
  bool DontShowToAddressWarning = false;
  QString AdminSendingConfirmationMessage;
  int AmazonSmtpMaxRecipPerMessage = 50;
  TSmtpAddress DefaultToAddress;
};

// "Message": a bulk message written in the editor frame with its recipients,
// profile, sender and To, Cc and Bcc rows, stored on Send as a sending task
// with its recipient list. The recipients dialog of the program-wide pair
// (CreateSendRecipientsDialogs) must exist while the window is shown.
class TdlgSendMessage : public QDialog {
  Q_OBJECT
public:
  TdlgSendMessage(TdmML& DM, const TSendMessageSettings& Settings, QWidget* Owner = nullptr);
  ~TdlgSendMessage() override;
  TdlgSendMessage(const TdlgSendMessage&) = delete;
  TdlgSendMessage& operator=(const TdlgSendMessage&) = delete;

  // 0 a new message; editing a task's message is not offered yet.
  void SetEditMode(int Mode);
  // 0 nothing saved, 1 a task with its list, 2 a task whose list is built when sending starts.
  int SaveResult() const { return fSaveResult; }
  // The posted task's Index (-1 before).
  int SavedTaskIndex() const { return fSavedTaskIndex; }
  TfraEditor* Editor() const { return fraEditor; }

  // 0 send now, 1 with the scheduling options, 2 a test copy.
  void btnSendClick(int Mode);
  // The recipients dialog, then the rows and the status.
  void btnRecipientsClick();
  // The recipients per message for the current profile and total.
  int GetRecipientCountPerMessage();
  int MessageSendingField();
  // The first status panel, for Count recipients (-1: compute them).
  void UpdateRecipientStatus(int Count);
  // Closes after the close query (Escape, Cancel).
  void reject() override;

  // Components.
  QComboBox* cmbSendProfile;
  QLabel* lblSender;
  QPushButton* btnRecipients;
  QLabel* lblRecipients;
  QComboBox* cmbTo;
  QComboBox* cmbCc;
  QComboBox* cmbBcc;
  QLineEdit* edtSubject;
  TfraEditor* fraEditor;
  QPushButton* btnSend;
  QPushButton* btnSendLater;
  QPushButton* btnSendTest;
  QStatusBar* stbStatus;
  QLabel* lblStatusRecipients;
  QLabel* lblStatusSize;
  QLabel* lblStatusFormat;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

private:
  int CurrentProfileID() const;
  int CurrentMethod() const;
  TSmtpAddress CurrentSender() const;
  void ProfileChanged();
  void UpdateAddressRows();
  void UpdateHeading();
  void UpdateSizeStatus();
  bool ReadAddressRows();
  bool CheckBeforeSend();
  bool ConfirmSending();
  bool SaveMessage(int Kind, bool BuildLater, const QString& GroupFilter, TSendMessageSaved& Saved);
  bool ScheduledSend();
  QString GetRecipientsText();
  bool CanClose();

  TdmML& fDM;
  TSendMessageSettings fSettings;
  TSmtpAddress fSenderOverride, fGroupSender, fDisplayedTo, fCc, fBcc;
  int fEditMode = 0;
  int fTotal = 0;
  bool fEstimated = false;
  int fRecipientsPerMessage = 49;
  bool fSaved = false;
  int fSaveResult = 0;
  int fSavedTaskIndex = -1;
  bool fShown = false;
  QTimer* fStatusTimer;
};
