#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "tasks/recipientfile/ClockDelay.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class TdmMailSend;
class TdmML;
class TSpellChecker;

// The settings the SMS composer reads, as the main window holds them.
struct TSmsComposerSettings {
  bool OneClickSending = true;
  bool CheckSpellingBeforeSending = false;
  bool ShowPreviewBeforeSending = false;
  int SendSMSOrder = 0;                     // the order of the built send list
  QString AdminSendingConfirmationMessage;  // "|" separates its lines; '' asks nothing
  QString DateFormat, CurrentYear;          // the personalization defaults of a new SMS
  std::function<void()> BeepIfEnabled;      // the program's completion beep (when it is on)
  std::function<TdmMailSend*()> MailSend;   // the test sends' module; unset: the editor's
};

// The SMS composer: an SMS written as plain text with its recipients,
// sent now, scheduled or tested, or the text and start of a queued SMS
// task edited. A sent SMS becomes a sending task with its own send list
// (the composer's list, GetSendListTable 0, which the caller opened). The
// recipients dialog of the program-wide pair (CreateSendRecipientsDialogs,
// type 2) must exist while the window is shown.
class TdlgSendSMS : public QDialog {
  Q_OBJECT
public:
  TdlgSendSMS(TdmML& DM, const TSmsComposerSettings& Settings, QWidget* Owner = nullptr);
  ~TdlgSendSMS() override;
  TdlgSendSMS(const TdlgSendSMS&) = delete;
  TdlgSendSMS& operator=(const TdlgSendSMS&) = delete;

  // Edit mode on the current task row (tblSendTasks positioned on it):
  // its text, start, date options and recipient line. False, with "An error
  // was encountered loading your message task: " shown, on failure.
  bool LoadFromCurrentTask();
  bool EditMode() const { return fEditMode; }
  // Numbers (with names) as the recipients: the recipients dialog's list.
  void SetNumbers(const QStringList& Numbers);
  void SetText(const QString& Text);
  QString MessageText() const;
  // The recipient line and count from the recipients dialog, then the status.
  void UpdateRecipients();

  // The text check (the personalization fields found first).
  bool ValidateText();
  // Sends now or, Scheduled, after the start is chosen.
  void SendClick(bool Scheduled);
  // Queues the SMS as a task; True when it stands.
  bool QueueSms();
  // Writes the task row (NewRow, or the current one in edit mode).
  bool SaveSMSTaskSettings(bool NewRow);
  // "Preview SMS Message"; with Confirm it must end with OK.
  bool ShowPreview(bool Confirm);
  void SendTestClick();
  // Edit mode: checks the text, saves it into the task and closes.
  void SaveChangesClick();
  // A text file is loaded; a recipient-list file becomes the recipients.
  void OpenFile(const QString& FileName);
  bool SaveToFile(const QString& FileName);
  // The recipients dialog, then the recipient line and count.
  void ToClick();
  // "Sending Options...": the gateway settings and the start.
  void SendingOptionsClick();
  // Inserts Text at the cursor.
  void InsertText(const QString& Text);

  bool Queued() const { return fQueued; }
  int QueuedTaskIndex() const { return fTaskIndex; }
  int RecipientCount() const { return fCount; }
  bool Personalized() const { return fPersonalized; }
  QStringList Fields() const { return fFields; }
  bool HasStart() const { return fHasStart; }
  TDateTime StartValue() const { return fStart; }
  QString FileName() const { return fFileName; }
  // The unsent changes ask "Do you want to save changes?" on closing.
  bool Modified() const { return fModified; }

  void reject() override;

  // Components.
  QPlainTextEdit* memMessage;
  QPushButton* btnTo;
  QLineEdit* edtTo;
  QToolButton* btnSend;
  QMenu* mnuSend;
  QAction* actSendNow;
  QAction* actSendScheduled;
  QAction* actSendTest;
  QAction* actSendToTestRecipient;
  QAction* actPreview;
  QAction* actSaveChanges;
  QAction* actCancel;
  QAction* actOpen;
  QMenu* mnuOpenRecent;
  QAction* actSave;
  QAction* actSaveAs;
  QAction* actPrint;
  QMenu* mnuPersonalize;
  QAction* actCustomText;
  QAction* actPersonalizeOptions;
  QAction* actHelp;
  QAction* actSendingOptions;
  QAction* actCheckSpelling;
  QAction* actLiveSpellCheck;
  QAction* actAutoCorrectText;
  QAction* actSpellingOptions;
  QStatusBar* stbStatus;
  QLabel* lblStatusRecipients;
  QLabel* lblStatusCharacters;

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  void BuildForm();
  void BuildSpelling();
  void UpdateTitle();
  void UpdateStatus();
  void TextChanged();
  void RecomputeFields();
  bool CheckSpelling(bool& Stopped);
  bool ConfirmSending();
  bool CanClose();
  void FillPersonalizeMenu();
  void FillRecentMenu();
  void OpenClick();
  void SaveClick();
  void SaveAsClick();
  void PrintClick();
  TdmMailSend* MailSend() const;

  TdmML& fDM;
  TSmsComposerSettings fSettings;
  bool fEditMode = false;
  bool fShown = false;
  bool fQueued = false;
  bool fModified = false;
  int fTaskIndex = -1;
  int fCount = 0;
  bool fEstimated = false;
  bool fPersonalized = false;
  QStringList fFields;
  QStringList fTaskFields;  // the edited task's stored field list
  QString fDateFormat, fCurrentYear;
  bool fHasStart = false;
  TDateTime fStart = 0;
  QString fFileName;
  QString fDisplayRecipients;  // the edited task's recipient line
  TClockDelay fStatusDelay{450};
  QTimer* fTmrStatus;
  TSpellChecker* fSpell = nullptr;
};
