#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "foundation/SmtpAddress.h"
#include "foundation/StopDeliveryConditions.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TdmML;

namespace Ui {
class TdlgNewCampaign;
}

// What the campaign window reads from the program besides the send-message
// window's settings.
struct TCampaignWindowSettings {
  TSendMessageSettings Sending;
  QString DateFormat, CurrentYear;  // the personalization date settings
  std::function<void()> AbortRequest;  // stops a recipient-list build still running
  std::function<void()> Closed;        // the main window's clean-up after the window
};

// "New Campaign": named messages to one set of recipients, each after its
// own delay, kept in a ".xcamp" file; Start Sending queues one sending task
// per checked message. The recipients dialog of the program-wide pair must
// exist while the window is shown.
class TdlgNewCampaign : public QDialog {
  Q_OBJECT
public:
  TdlgNewCampaign(TdmML& DM, const TCampaignWindowSettings& Settings, QWidget* Owner = nullptr);
  ~TdlgNewCampaign() override;
  TdlgNewCampaign(const TdlgNewCampaign&) = delete;
  TdlgNewCampaign& operator=(const TdlgNewCampaign&) = delete;

  // The campaign file the window works on; the pending new file until saved.
  QString CampaignFile() const { return fFile; }
  QString PendingNewFile() const { return fPendingNewFile; }
  bool Saved() const { return fSaved; }
  int CampaignID() const { return fCampaignID; }
  // 0 nothing queued, 1 tasks on a built list, 2 tasks whose list is built when sending starts.
  int Outcome() const { return fOutcome; }

  // Reads FileName into the window (a pending new file is deleted first).
  void LoadCampaignFile(const QString& FileName);
  // "Reload Recent...".
  void LoadCampaign();
  bool SaveCampaign();
  bool ValidateCampaign();
  void UpdateRecipientStatus(int Count);
  int GetTotalRecipientCount();
  int GetRecipientsPerMessage() const;
  // The recipients description and the sender as the sending log names it.
  QString GetRecipientsDescription() const;
  TSmtpAddress GetSender() const;
  int CurrentProfileID() const;
  TSmtpAddress SenderOverride() const { return fSenderOverride; }
  // The message of list row Index when it is checked, sendable and its file may be read.
  bool LoadCampaignTask(int Index, int& DelayHours, QString& MessageFile, int& ResendDays);
  // Section new (CloneFrom '' or the section cloned) or edited.
  void EditTask(const QString& Section, const QString& CloneFrom, bool IsNew);
  // The section of list row Index.
  QString SectionAt(int Index) const;

  void btnSendClick();
  void btnSaveClick();
  void btnAddClick();
  void btnCloneClick();
  void btnEditClick();
  void btnDeleteClick();
  void RenameSelected();
  void SetAllChecked(bool Checked);
  void btnAddressClick();
  void btnStopConditionsClick();
  void reject() override;

  QLineEdit* edtName;
  QPushButton* btnReuse;
  QPushButton* btnAddTo;
  QComboBox* edtTo;
  QPushButton* btnAddCC;
  QComboBox* edtCC;
  QPushButton* btnAddBCC;
  QComboBox* edtBCC;
  QLabel* lblRecipients;
  QListWidget* cbxTasks;
  QAction* actActivateAll;
  QAction* actDeactivateAll;
  QPushButton* btnAdd;
  QPushButton* btnClone;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QLineEdit* edtStopConditions;
  QPushButton* btnStopConditions;
  QLabel* lblProfile;
  QComboBox* cmbSendProfile;
  QPushButton* btnProfile;
  QCheckBox* chkBuildRecipListWhenSend;
  QPushButton* btnSend;
  QPushButton* btnCancel;
  QPushButton* btnSave;
  QPushButton* btnHelp;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void done(int Result) override;

private:
  int CurrentMethod() const;
  void ProfileChanged(bool AskNew);
  void SingleRecipientRule(bool Ask);
  int SendFieldMode() const;
  void UpdateAddressBoxes();
  void ReloadTasks(const QString& Select);
  void MarkUnsaved() { fSaved = false; }
  bool NeedSelection() const;
  bool FormCloseQuery();
  void DeletePendingNewFile();
  void TakeGroupSelection();
  int BuildRecipientList(int SendLogID);
  bool ConfirmSending();
  bool AskToAddress();
  void StoreSettings();
  QString StopConditionsText() const;

  std::unique_ptr<Ui::TdlgNewCampaign> ui;
  TdmML& fDM;
  TCampaignWindowSettings fSettings;
  QString fFile;
  QString fPendingNewFile;
  bool fSaved = true;
  int fCampaignID = 0;
  TStopDeliveryConditions fStops;
  TSmtpAddress fSenderOverride, fGroupSender, fTo, fCc, fBcc;
  int fRecipientsPerMessage = 1;
  int fTotal = 0;
  bool fEstimated = false;
  int fOutcome = 0;
  bool fUpdating = false;
  bool fShown = false;
  bool fClosing = false;
};

// The open campaign window (the global reference the automated-message
// editor's preview and profile read); nullptr while none is open.
TdlgNewCampaign* dlgNewCampaign();
