// The send-message window's loading: the start texts, a task or sending-log
// row shown again, files opened into the editor or dropped on the window,
// and the personalization question.
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/UserMessages.h"
#include "gui/sending/SendingProfileCombo.h"
#include "memberdb/dmML.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/RecipientCount.h"
#include "tasks/RecipientFileDialogHooks.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "tasks/sendmessage/SendMessageLoad.h"
#include "gui/tasks/sendmessage/dlgSendMessage.h"

namespace {

const QString kRecipientFiles = QStringLiteral("*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;*.adt;*.xscript");
const QString kImageFiles = QStringLiteral("*.GIF;*.JPEG;*.JPG;");
const QString kPersonalQuestion = QStringLiteral(
    "Send Personal Messages?\n\nAs you have inserted personalization fields into your message Quorvant will send "
    "separate emails to each recipient.");

void Log(const QString& Text) { AddToDebugLog(QStringLiteral("dlgSendMessage"), Text); }

}  // namespace

void TdlgSendMessage::RunStartText(const QString& Text) {
  Log(QStringLiteral("Start text: ") + Text);
  if (Text.compare(kStartEditTask, Qt::CaseInsensitive) == 0 ||
      Text.compare(kStartResendTask, Qt::CaseInsensitive) == 0)
    LoadFromCurrentTask();
  else if (Text.compare(kStartResendLog, Qt::CaseInsensitive) == 0)
    LoadFromSendLog();
  else
    EditorFileOpened(Text);
  fraEditor->SetModified(false);
}

void TdlgSendMessage::LoadFromCurrentTask() {
  TSendMessageLoaded l;
  try {
    if (!fDM.tblSendTasks || fDM.tblSendTasks->IsEmpty()) throw EError(QStringLiteral("Task ID not found"));
    l = ReadCurrentTaskMessage(fDM);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was displaying your message: \r\n") + ExceptionMessage(E),
                    TMessageButtons::OK, this);
    return;
  }
  if (l.ProfileID > 0) {
    const QSignalBlocker block(cmbSendProfile);
    SetSelectedSendingProfileIDInCombo(cmbSendProfile, l.ProfileID);
  }
  fRecipientsPerMessage = l.RecipientsPerMessage > 0 ? l.RecipientsPerMessage : fSettings.MessageRecipientCount;
  fSenderOverride = l.Sender;
  ClearSmtpAddress(fGroupSender);
  fDisplayRecipients = l.DisplayRecipients;
  fDisplayedTo = l.DisplayedTo;
  fCc = l.Cc;
  fBcc = l.Bcc;
  DisplayMessage(l);
  fraEditor->DateFormat = l.DateFormat;
  fraEditor->DateCurrentYear = l.CurrentYear;
  ProfileChanged();
  UpdateRecipientStatus(fEditMode == 1 ? l.Total : -1);
}

bool TdlgSendMessage::LoadFromSendLog() {
  TSendMessageLoaded l;
  bool found = false;
  try {
    found = ReadCurrentSendLogMessage(fDM, l);
  } catch (const std::exception& E) {
    Log(QStringLiteral("LoadFromSendLog: ") + ExceptionMessage(E));
  }
  if (!found) {
    ControlBeep();
    return false;
  }
  // A sending-log row is shown, never trusted: its attachments open only after asking.
  SetupAttachments(true);
  DisplayMessage(l);
  return true;
}

void TdlgSendMessage::DisplayMessage(const TSendMessageLoaded& Loaded) {
  try {
    const TXMessage& m = Loaded.Message;
    edtSubject->setText(m.Subject);
    TfraAttachment* attachments = fraEditor->AttachmentFrame();
    attachments->LoadFromMemoField(QString(), false);
    attachments->AddFileList(Loaded.Attachments, false);
    fraEditor->SetEmbeddedImages({});
    fraEditor->SetHTMLMode(m.IsHTML, false);
    if (m.IsHTML) fraEditor->SetHTMLBody(m.Body);
    else fraEditor->SetPlainTextBody(m.Body);
    fraEditor->SetHTMLBasePath(Loaded.HTMLBasePath);
    if (!m.CharSet.isEmpty()) fraEditor->SetCharSet(m.CharSet);
    if (Loaded.CustomizedPlainText && m.IsHTML) {
      fraEditor->SetCustomPlainTextBody(m.PlainTextBody);
      fraEditor->SetCustomizedPlainText(true);
    } else {
      fraEditor->SetCustomizedPlainText(false);
    }
    if (QAction* important = fraEditor->ImportantAction()) important->setChecked(m.Urgent);
    // Pictures are looked for, never browsed for: the source is not the user's own.
    if (m.IsHTML) fraEditor->CheckSourceForEmbeddedImages(false, m.Body, false);
    const QStringList listed = attachments->GetAttachmentList();
    const QStringList kept = CheckMissingAttachments(listed, [this](const QString& File) {
      return ShowUserMessage(TMessageKind::Question, MissingAttachmentQuestion(File), TMessageButtons::YesNo, this) ==
             TMessageAnswer::Yes;
    });
    if (kept != listed) {
      attachments->LoadFromMemoField(QString(), false);
      attachments->AddFileList(kept, false);
    }
    fraEditor->GetTrueAttachmentsList();
    UpdateSizeStatus();
    UpdateHeading();
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was displaying your message: \r\n") + ExceptionMessage(E),
                    TMessageButtons::OK, this);
  }
}

void TdlgSendMessage::EditorFileOpened(const QString& FileName) {
  if (FileName.compare(kStartEditTask, Qt::CaseInsensitive) == 0 ||
      FileName.compare(kStartResendTask, Qt::CaseInsensitive) == 0 ||
      FileName.compare(kStartResendLog, Qt::CaseInsensitive) == 0) {
    RunStartText(FileName);
    return;
  }
  if (FileExtInList(FileName, kRecipientFiles)) {
    if (fEditMode == 1) {
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Recipients of an active message cannot be modified."),
                      TMessageButtons::OK, this);
      return;
    }
    TdlgSendRecipients* r = dlgSendRecipients();
    if (OpenRecipientFileDialog(FileName) && r && !LoadedRecipientFileName().isEmpty()) {
      r->SetRecipientSource(rsFile);
      UpdateAddressRows();
      UpdateRecipientStatus(-1);
    }
    return;
  }
  if (IsFileExt(FileName, QStringLiteral(".css"))) {
    fraEditor->LoadCSSFile(FileName, false);
    return;
  }
  // A message file is shown, never trusted: its attachments open only after asking.
  SetupAttachments(true);
  if (fraEditor->OpenMessageFromFile(FileName, edtSubject, true)) {
    fraEditor->GetTrueAttachmentsList();
    UpdateSizeStatus();
    UpdateHeading();
  }
}

void TdlgSendMessage::FilesDropped(const QStringList& FileNames) {
  setAcceptDrops(false);
  for (const QString& file : FileNames) {
    if (!QFileInfo(file).isFile()) continue;
    if (FileExtInList(file, kImageFiles)) {
      const QString question =
          QStringLiteral("You have dropped an image (%1) onto the window. Do you want to insert the image into your "
                         "message?\r\n\r\nYES: Insert the image into the message\r\nNO: Add the file as an "
                         "attachment")
              .arg(ExtractFileName(file));
      if (ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) == TMessageAnswer::Yes) {
        fraEditor->InsertImage(file, true);
        continue;
      }
    }
    fraEditor->AttachmentFrame()->AddFile(file, true);
  }
  setAcceptDrops(true);
}

void TdlgSendMessage::dragEnterEvent(QDragEnterEvent* Event) {
  if (Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void TdlgSendMessage::dropEvent(QDropEvent* Event) {
  QStringList files;
  for (const QUrl& url : Event->mimeData()->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  Event->acceptProposedAction();
  // Handled once the drop has ended, so the source is not kept waiting.
  QPointer<TdlgSendMessage> self(this);
  QTimer::singleShot(0, this, [self, files] {
    if (self) self->FilesDropped(files);
  });
}

bool TdlgSendMessage::EditorAllowUseOfPersonalizationFields() {
  if (fRecipientsPerMessage == 1) return true;
  if (!fSettings.DontWarnWhenSwitchingToPersonalized &&
      ShowUserMessage(TMessageKind::Question, kPersonalQuestion, TMessageButtons::OKCancel, this) !=
          TMessageAnswer::OK)
    return false;
  fRecipientsPerMessage = 1;
  UpdateAddressRows();
  UpdateRecipientStatus(fTotal);
  return true;
}
