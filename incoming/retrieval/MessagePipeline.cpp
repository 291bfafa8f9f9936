#include "incoming/retrieval/MessagePipeline.h"

#include <QFile>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "incoming/retrieval/AutoResponderMatcher.h"
#include "incoming/retrieval/AutoResponderRule.h"
#include "incoming/retrieval/TemporaryAttachments.h"
#include "memberdb/ProcessingErrors.h"
#include "memberdb/ProcessingErrorsTable.h"
#include "memberdb/dmML.h"

namespace {

// 1 January 1950.
constexpr TDateTime kEarliestMessageDate = 18264;

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString ErrorText(const std::exception& E) { return QString::fromUtf8(E.what()); }

}  // namespace

TMessagePipeline::TMessagePipeline(const TMessageState& Run, TRetrievalSettings Settings)
    : fState(Run),
      fSettings(std::move(Settings)),
      fResponders(std::make_unique<TAutoResponderMatcher>(RespondingRulesFileName(), SettingsFolderPath(QStringLiteral("Responder/")),
                                                          fSettings, TAnsweredSenders::DefaultFileName())) {}

TMessagePipeline::~TMessagePipeline() = default;

void TMessagePipeline::SetProcessAddress() {
  if (IsSmtpAddressValid(fState.HeaderSender)) {
    Log(QStringLiteral("MessageFound"), QStringLiteral("Using HeaderID as Sender address"));
    fState.ProcessAddress = MakeSmtpAddress(fState.HeaderSender.Email, fState.Sender.Name, false);
  } else if (fSettings.DoNotSupportSenderAddress) {
    Log(QStringLiteral("MessageFound"), QStringLiteral("Sender address NOT ALLOWED as process address"));
    fState.ProcessAddress = TSmtpAddress();
  } else {
    fState.ProcessAddress = fState.Sender;
  }
}

TMessageOutcome TMessagePipeline::MessageFound(const QString& MessageFile, const QString& Subject,
                                               const TSmtpAddress& Sender, TDateTime Date, const QStringList& To,
                                               const QStringList& Cc, const QStringList& Attachments,
                                               const QString& ReportText, const QString& Folder) {
  const QString tag = QStringLiteral("MessageFound");
  Log(tag, QStringLiteral("Start.  Sender: %1, Subject: %2, Attachments: %3")
               .arg(Sender.Email, Subject)
               .arg(Attachments.size()));
  Log(tag, QStringLiteral("To: ") + To.join(QStringLiteral(", ")));
  Log(tag, QStringLiteral("Cc: ") + Cc.join(QStringLiteral(", ")));
  TMessageOutcome outcome = TMessageOutcome::Failed;
  try {
    fState.MessageFile = MessageFile;
    fState.MessageDate = Date < kEarliestMessageDate ? CurrentDateTime() : Date;
    fState.Subject = Subject;
    fState.Sender = MakeSmtpAddress(Sender.Email, Sender.Name, fSettings.FixNameCasing);
    fState.Attachments = Attachments;
    fState.ToList = To;
    fState.CcList = Cc;
    fState.ReportText = ReportText;
    fState.AttachmentsFolder = Folder;
    SetProcessAddress();
    fState.FirstRecipient = To.isEmpty() ? QString() : MakeSmtpAddressFromEmail(To.first(), false).Email;
    outcome = ProcessCurrentMessage();
  } catch (const std::exception& E) {
    outcome = TMessageOutcome::Failed;
    ++fFailed;
    Log(QStringLiteral("[MessageFound"), QStringLiteral("Error: ") + ErrorText(E));
    if (fAttended) {
      const TMessageAnswer answer = ShowUserMessage(
          TMessageKind::Question,
          QStringLiteral("Error processing the entry, %1. Do you want to continue processing?").arg(Sender.Email),
          TMessageButtons::YesNo, fParent);
      if (answer != TMessageAnswer::Yes) RetrievalServices().SetAborted(true);
    }
  }
  Log(tag, QStringLiteral("End, Result: ") +
               (outcome == TMessageOutcome::Processed      ? QStringLiteral("True")
                : outcome == TMessageOutcome::NotProcessed ? QStringLiteral("False")
                                                           : QStringLiteral("Error")));
  if (fState.KeepAttachments) {
    for (const QString& entry : fState.Attachments) KeepFile(entry.section(u'|', 0, 0));
    KeepFolder(Folder);
  } else {
    for (const QString& entry : fState.Attachments) AddFileToDelete(entry.section(u'|', 0, 0));
    AddFolderToDelete(Folder);
  }
  if (!MessageFile.isEmpty()) AddFileToDelete(MessageFile);
  return outcome;
}

TMessageOutcome TMessagePipeline::ProcessCurrentMessage() {
  const QString tag = QStringLiteral("ProcessCurrentMessage");
  fState.KeepAttachments = false;
  if (fState.ProcessListMail && CallListMailProcessor(fState)) {
    ++fProcessed;
    Log(tag, QStringLiteral("Mailing List Email Processed"));
    return TMessageOutcome::Processed;
  }
  if (fState.ProcessAutoResponders && fResponders->IsAutoResponderMessage(fState)) {
    ++fProcessed;
    Log(tag, QStringLiteral("Auto Responder Processed"));
    return TMessageOutcome::Processed;
  }
  if (fState.ProcessMemberMessages &&
      (CallIsMembersMessage(fState) || fState.Subject.contains(QStringLiteral("SendToGroup"), Qt::CaseInsensitive) ||
       fState.Subject.contains(QStringLiteral("RelayToGroup"), Qt::CaseInsensitive))) {
    ++fProcessed;
    if (CallForwardMailMessage(fState)) {
      fState.KeepAttachments = true;
      Log(tag, QStringLiteral("Message Forwarded"));
      return TMessageOutcome::Processed;
    }
    // Taken as a member's message but not forwarded: it stays on the server
    // whatever the unknown-message action says.
    return TMessageOutcome::Failed;
  }
  Log(tag, QStringLiteral("Message NOT Processed"));
  ++fUnprocessed;
  if (fState.Account.UnknownMessageAction == 1) {
    Log(tag, QStringLiteral("Adding to Error log: ") + fState.Subject);
    // The row holds the whole message, so the temporary copies can go.
    RecordUnknownMessage();
  }
  return TMessageOutcome::NotProcessed;
}

void TMessagePipeline::RecordUnknownMessage() {
  TdmML* dm = RetrievalServices().Database();
  if (!dm || !dm->tblErrors) throw EError(QStringLiteral("No open database for the processing-error log."));
  TProcessingErrorsDataTable table(*dm->tblErrors);
  // An unknown message (-111, failure 13): the subject in the group column,
  // the files saved from it in the custom-field column, the body as details.
  // The row names those files, so they stay.
  AddToErrorLog(table, -111, 0, fState.Sender, TQVTAddress(), QString(), &fState.Attachments, fState.Subject,
                fState.MessageDate, fState.MessageFile, 13, fState.BodyText(), true);
  fState.KeepAttachments = true;
}

void TMessagePipeline::AddFileToDelete(const QString& File) {
  if (!File.isEmpty() && !fFilesToDelete.contains(File)) fFilesToDelete << File;
}

void TMessagePipeline::AddFolderToDelete(const QString& Folder) {
  if (!Folder.isEmpty() && !fFoldersToDelete.contains(Folder)) fFoldersToDelete << Folder;
}

void TMessagePipeline::KeepFile(const QString& File) { fFilesToDelete.removeAll(File); }

void TMessagePipeline::KeepFolder(const QString& Folder) { fFoldersToDelete.removeAll(Folder); }

void TMessagePipeline::CleanUp() {
  for (const QString& file : std::as_const(fFilesToDelete)) {
    Log(QStringLiteral("GetMessages.FormClose"), QStringLiteral("Flag: ") + file);
    if (QFile::exists(file) && !QFile::remove(file))
      Log(QStringLiteral("GetMessages.FormClose"), QStringLiteral("Error: could not delete ") + file);
  }
  fFilesToDelete.clear();
  for (const QString& folder : std::as_const(fFoldersToDelete)) CheckDeleteTemporaryAttachmentsFolder(folder, true);
  fFoldersToDelete.clear();
}

void TMessagePipeline::GetMessageDetails(TXMessage& Message, QStringList& Attachments, TSmtpAddress& Sender) const {
  Message = MakeXMessage(fState.Subject, fState.BodyText(), fState.BodyLines.join(u'\n'), fState.IsHtml,
                         fState.CharSet, false);
  Attachments = fState.Attachments;
  Sender = fState.Sender;
}
