#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/SmtpAddress.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class TdmML;
class TfraEditor;
struct TSendMessageLoaded;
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
  bool DontWarnWhenSwitchingToPersonalized = false;
  bool OneClickSending = true;
  bool MessageFormatHTML = true;
  bool HtmlSourceCodePreservation = true;
  // Stores the values the window changed (MessageRecipientCount,
  // DefaultToAddress, SendEmailsOrder); unset: kept for this window only.
  std::function<void(const TSendMessageSettings&)> Store;
  // The settings as they are now (after the options dialogs); unset: kept.
  std::function<TSendMessageSettings()> Reload;
  // The program's completion beep (when it is on).
  std::function<void()> BeepIfEnabled;
};

// The start texts of the window besides a message file.
inline const QString kStartEditTask = QStringLiteral("Edit_T~A~S~K");
inline const QString kStartResendTask = QStringLiteral("Resend_T~A~S~K");
inline const QString kStartResendLog = QStringLiteral("Resend_L~O~G");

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

  // 1 edits the message of the current task (tblSendTasks positioned on
  // it): the recipient rows are locked and Send saves into the task; 0 a
  // new message.
  void SetEditMode(int Mode);
  int EditMode() const { return fEditMode; }
  // kStartEditTask, kStartResendTask, kStartResendLog, a file to open or
  // ''; loaded once the editor's control exists.
  void SetStartText(const QString& Text);
  // The current task's message, recipients per message, sender, profile,
  // total and address rows.
  void LoadFromCurrentTask();
  // The current sending-log row's message; a beep and nothing else when
  // there is none. False then.
  bool LoadFromSendLog();
  // Shows a stored message; each attachment that cannot be found is kept
  // only when the user says so.
  void DisplayMessage(const TSendMessageLoaded& Loaded);
  // A file opened into or dropped on the editor: a recipient file becomes
  // the recipients, a style sheet the message's CSS, anything else the message.
  void EditorFileOpened(const QString& FileName);
  // Files dropped on the window: images asked about, the rest attached.
  void FilesDropped(const QStringList& FileNames);
  // Whether the editor may insert personalization fields (one recipient per message).
  bool EditorAllowUseOfPersonalizationFields();
  int RecipientsPerMessage() const { return fRecipientsPerMessage; }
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

  // The File menu.
  QPushButton* btnFile;
  QAction* actOtherSendingOptions;
  QAction* actProgramOptions;
  QAction* actCloseWindow;
  QPushButton* btnProfile;

  // Components.
  QLabel* lblProfile;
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
  QPushButton* btnInsert;  // the editor's Insert menu
  QStatusBar* stbStatus;
  QLabel* lblStatusRecipients;
  QLabel* lblStatusSize;
  QLabel* lblStatusFormat;
  QLabel* lblCc;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  // Key-up events go to the editor's host keys.
  void keyReleaseEvent(QKeyEvent* Event) override;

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
  bool SaveEditedTask();
  void RunStartText(const QString& Text);
  void InternalServerCheck(bool Ask);
  void ResetFromSettings();
  void ApplyProfileSignature(bool Replace);
  void SetupAttachments(bool FromOutside);
  void TakeGroupSelection();
  void StoreSettings();
  void AfterOptionsChanged();
  bool ShowPreview(bool Confirm);
  bool AskDisplayedToAddress();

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
  QString fStartText;
  QString fDisplayRecipients;  // the edited task's recipients caption
  int fSignatureID = 0;        // the profile signature the new message holds (0 none)
  QTimer* fStatusTimer;
  QTimer* fSubjectTimer;
};
