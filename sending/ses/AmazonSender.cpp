/*
 * Delivers one message to many recipients through the Amazon SES API, taking them either from the
 * send list table or from a plain address list. The caller first sets settings, recipients and
 * message, in that order, because personalizing overrides the grouping chosen with the recipients.
 * Start then loops: it peeks for a further recipient, fills a group, hands it to SendOne and books
 * the result. A stop request travels through the shared send cancel flag, which is read before
 * each recipient and after each message. Progress and questions reach the window through
 * callbacks, nearly all of which may be unset.
 */
#include "sending/ses/AmazonSender.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/SendingSpeedText.h"
#include "memberdb/dmML.h"
#include "messages/RandomField.h"
#include "platform/Clock.h"
#include "sending/AmazonSes.h"
#include "sending/AmazonSesEndpoint.h"
#include "sending/DurationText.h"
#include "sending/EmailServerMime.h"
#include "sending/MimeEncoding.h"
#include "sending/SendingLimits.h"
#include "sending/SendingProfiles.h"
#include "sending/batch/BatchDelivery.h"
#include "sending/mailsend/dmMailSend.h"
#include "sending/ses/SendDelayHook.h"
#include "tableengine/sql/LORNEXTable.h"
#include "sending/SendingGuards.h"

namespace {

// The method number under which the sending limits and speeds are looked up; SendRouteOf maps 6 to
// the Amazon API.
constexpr int kMethod = 6;
// Waits up to this many milliseconds pass without a countdown window.
constexpr std::uint32_t kWaitWindowAboveMs = 3500;
// Start compares the caught text with this constant to choose its message box, so both uses must
// share it.
const QString kNoRecipients = QStringLiteral("No message recipients");

// Groups digits by the user's locale, so that 12345 reads "12,345" in an English one.
QString Number(int N) { return QLocale().toString(N); }

}  // namespace

TAmazonSender::TAmazonSender(TdmMailSend& MailSend, TBatchDelivery* Batch, TdmML* DM)
    : fMailSend(MailSend), fBatch(Batch), fDM(DM) {}

TAmazonSender::~TAmazonSender() = default;

void TAmazonSender::DebugLog(const QString& Tag, const QString& Text) const { AddToDebugLog(Tag, Text); }

// ---- Set-up ----

void TAmazonSender::InitializeSettings(const TAmazonApiSettings& Settings, const TSmtpAddress& Sender, int ErrorMode,
                                       const TSendingSignature& Signature) {
  fSettings = Settings;
  fSender = Sender;
  fErrorMode = ErrorMode;
  fSignature = Signature;
  DebugLog(QStringLiteral("InitializeSettings"), QStringLiteral("AmazonSender.SesHost: ") + GetAmazonSesEndpoint());
}

void TAmazonSender::InitializeRecipients(bool FromSendList, const QStringList& AddressList, const QStringList& To,
                                         const QStringList& Cc, const QStringList& Bcc, int MaxSendCount,
                                         int RecipientCount, int SendField, int RecipientsPerMessage) {
  // Falls back to the address list unless batch, data module and table are all there. Later code
  // relies on this and uses fBatch and fDM unchecked whenever fFromSendList is set.
  fFromSendList = FromSendList && fBatch && fDM && fDM->tblSendList_Send;
  fAddressList = AddressList;
  fTo = To;
  fCc = Cc;
  fBcc = Bcc;
  // 0 means no maximum, and a negative value is treated the same way.
  fMaxSendCount = std::max(0, MaxSendCount);
  fRecipientCount = RecipientCount;
  // A count of zero or less asks for the real size of the source. It feeds the totals shown to the
  // user and the check for an empty run.
  if (fRecipientCount <= 0)
    fRecipientCount = fFromSendList ? fDM->tblSendList_Send->RecordCount() : int(fAddressList.size());
  const int requested = std::max(1, RecipientsPerMessage);
  fPerMessage = requested;
  const int cap = SendingLimits().AmazonSmtpMaxRecipPerMessage;
  // A cap of 0 or 1 is ignored. With 50 requested and a cap of 20, each message takes 20.
  if (cap > 1 && cap < fPerMessage) fPerMessage = cap;
  fSendField = SendField >= 0 && SendField <= 2 ? SendField : 0;
  const int fixed = int(To.size() + Cc.size() + Bcc.size());
  // Moves the recipients to To where another field makes no sense: one Bcc recipient without a To,
  // Cc recipients without a To, one recipient in all, or one per message. Several Bcc recipients
  // without a To stay in Bcc.
  if ((fSendField == 2 && fRecipientCount == 1 && To.isEmpty()) ||
      (fSendField == 1 && fRecipientCount > 0 && To.isEmpty()) || fRecipientCount + fixed == 1 || requested == 1)
    fSendField = 0;
}

void TAmazonSender::InitializeMessage(const TXMessage& Message, const QStringList& Attachments, bool Personalize) {
  // Has to be set before the body is built below, which reads the charset from fMessage.
  fMessage = Message;
  fPersonalize = Personalize;
  if (fPersonalize) {
    // One recipient a message, so it goes in To as for a request of one.
    fPerMessage = 1;
    fSendField = 0;
  }
  // The lists are filled afresh, so a second call does not add to the files of the first.
  fAttachments.clear();
  fImages.clear();
  fAttachmentsPersonalized = false;
  for (const QString& line : Attachments) {
    if (line.trimmed().isEmpty()) continue;
    QString path, id;
    bool hasId = false;
    ParseAddressWithId(line, path, hasId, id);
    // Checked before anything is sent: one file of a refused type stops the set-up with an
    // exception.
    if (!IsAttachmentAllowedByAmazon(path, false))
      throw EError(QStringLiteral("Cannot attach file, %1: This file type is not supported by Amazon SES.").arg(path));
    // An entry without an ID is an attachment; one with an ID is an image for the HTML body. In a
    // plain text message an entry with an ID goes into neither list.
    if (!hasId) {
      fAttachments << path;
      if (HasPersonalizationFields(path)) fAttachmentsPersonalized = true;
    } else if (Message.IsHTML) {
      // The whole line is kept when it has an ID, because BuildEmailMultipartBody parses it again
      // to get that ID.
      fImages << (id.isEmpty() ? path : line);
    }
  }
  // This body serves every message unless the run is personalized; then Personalize builds a new
  // one for each recipient.
  BuildEmailMultipartBody(Message.IsHTML ? Message.Body : QString(), GetXMessageText(Message), fImages,
                          fAttachments, fBody, fBoundary);
}

void TAmazonSender::BuildEmailMultipartBody(const QString& HtmlBody, const QString& PlainBody,
                                            const QStringList& Images, const QStringList& Attachments,
                                            QByteArray& Body, QString& Boundary) {
  const QString tag = QStringLiteral("BuildEmailMultipartBody");
  DebugLog(tag, QStringLiteral("Start"));
  TEmailServerMime mime;
  mime.Clear();
  if (fMessage.CharSet.size() > 1) mime.Charset = fMessage.CharSet;
  // "-" leaves the encoding out, "7BIT" in any case selects 7bit, and any other text, including
  // none, gives quoted-printable.
  const QString override = fMailSend.SendSettings().OverrideContentTransferEncoding.trimmed();
  mime.TextEncoding = override == QLatin1String("-")                            ? etNoEncoding
                      : override.compare(QLatin1String("7BIT"), Qt::CaseInsensitive) == 0 ? et7Bit
                                                                                            : etQuotedPrintable;
  // The raw message declares multipart/mixed, so the root is always that container.
  mime.ForceMixed = true;
  DebugLog(tag, QStringLiteral("GetPlainText"));
  // An empty text part is replaced by three blanks, so the plain part always has content.
  mime.SetPlainText(PlainBody.isEmpty() ? QStringLiteral("   ") : PlainBody);
  if (!HtmlBody.isEmpty()) {
    DebugLog(tag, QStringLiteral("GetHTML"));
    mime.SetHtmlText(HtmlBody);
    DebugLog(tag, QStringLiteral("Get embedded images"));
    for (const QString& line : Images) {
      if (line.trimmed().isEmpty()) continue;
      DebugLog(tag, QStringLiteral("Add Graphic: ") + line);
      QString path, id;
      bool hasId = false;
      ParseAddressWithId(line, path, hasId, id);
      mime.AddFile(path, true, id);
    }
  }
  DebugLog(tag, QStringLiteral("Get attachments"));
  for (const QString& line : Attachments) {
    if (line.trimmed().isEmpty()) continue;
    DebugLog(tag, QStringLiteral("Add Attachment: ") + line);
    mime.AddFile(line, false);
  }
  DebugLog(tag, QStringLiteral("BuildBody"));
  mime.Build();
  Body = mime.Text();
  // The header built later must name this boundary, so it has to be kept together with the body.
  Boundary = mime.GetBoundary();
  DebugLog(tag, QStringLiteral("Boundary: ") + Boundary);
  AddToDebugLog(tag, QStringLiteral("End: \r\n") + QString::fromUtf8(Body), false);
}

// ---- Recipients ----

bool TAmazonSender::NextRecipient(bool Peek, int Key, TSmtpAddress& Address) {
  ClearSmtpAddress(Address);
  // Pause and abort end the supply of recipients, which also ends the main loop.
  const int cancel = SendCancelFlag();
  if (cancel == scPause || cancel == scAbort) return false;
  // A maximum is a maximum: the run takes at most that many.
  if (fMaxSendCount > 0 && fTaken >= fMaxSendCount) {
    DebugLog(QStringLiteral("_GetNextRecipient"), QStringLiteral("Exceeded Max Send Count: %1").arg(fMaxSendCount));
    return false;
  }
  if (!fFromSendList) {
    // The address list is used up as the run proceeds; a peek leaves its first entry in place.
    if (fAddressList.isEmpty()) return false;
    SetSmtpAddressText(Address, fAddressList.first());
    if (!Peek) fAddressList.removeFirst();
    return true;
  }
  // Also runs for a peek, so the main loop can end with LimitReached set before another message is
  // begun.
  if (ExceededMaximumSendingCountForPeriod(kMethod)) {
    fBatch->LimitReached = true;
    DebugLog(QStringLiteral("_GetNextRecipient"),
             QStringLiteral("Exceeded ISP Sending Limit of: %1").arg(SendingLimits().Amazon.RecipientsPerDay));
    return false;
  }
  TLORNEXTable& list = *fDM->tblSendList_Send;
  // Moves to the first row once per run. Afterwards the table's own position marks how far the run
  // has come, so nothing else may move it meanwhile.
  if (!fListStarted) {
    list.First();
    fListStarted = true;
  }
  while (!list.Eof() && list.FieldByName(QStringLiteral("SendStatus"))->AsInteger() != 0) list.Next();
  // Rows with a SendStatus other than 0 have been skipped by now. Even a peek moves past them,
  // which is harmless because they would not be taken anyway.
  if (list.Eof()) return false;
  Address = MakeSmtpAddress(list.FieldByName(QStringLiteral("Email"))->AsString(),
                            list.FieldByName(QStringLiteral("FullName"))->AsString(), false);
  if (!Peek) {
    // Marks the row with the key of its message while the table still stands on it; moving on
    // first would mark the next recipient.
    fBatch->SetCurrentRecipientSendAttempted(1, Key);
    list.Next();
  }
  return true;
}

bool TAmazonSender::HasMoreRecipients() {
  TSmtpAddress a;
  return NextRecipient(true, 0, a);
}

bool TAmazonSender::GetNextRecipient(TSmtpAddress& Address, int Key) {
  if (!NextRecipient(false, Key, Address)) return false;
  // Raised only for a recipient really taken, so the peeks in HasMoreRecipients do not use up the
  // maximum.
  ++fTaken;
  if (fFromSendList) IncrementSendingCountForCurrentRestrictedPeriod(kMethod, 1);
  return true;
}

// ---- The run ----

void TAmazonSender::Start() {
  try {
    // Thrown inside the try block, so an empty run is logged and reported like any other error.
    if (fRecipientCount <= 0) throw EError(kNoRecipients);
    DebugLog(QStringLiteral("AmazonSender"), QStringLiteral("calling StartSend"));
    StartSending();
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    // StartSending catches errors from its own loop. What arrives here is the empty run or an
    // error from the steps around that loop.
    fFailed = true;
    fMailSend.AddToSendLog(QStringLiteral("Commence Sending Error: ") + text);
    fMailSend.SetLastError(text);
    if (fErrorMode != 0)
      ShowUserMessage(TMessageKind::Error, text == kNoRecipients
                                               ? QStringLiteral("SENDING ERROR: no recipients specified for message")
                                               : QStringLiteral("SES Sending Error: ") + text,
                      TMessageButtons::OK, Owner);
  }
}

void TAmazonSender::StartSending() {
  fMailSend.AddToSendLog(QStringLiteral("Commencing SES Delivery via: ") + GetAmazonSesEndpoint());
  if (fBatch) {
    fBatch->Batch_ResetVars();
    fBatch->ResetSendingTimes();
  }
  // A new run starts counting at zero; totals and speed depend on these values.
  fTaken = fMessageNumber = fSent = fSuccess = fFailure = 0;
  fSecondsPerMessage = 0;
  fStartTick = GetTickCount();
  if (fPerMessage <= 1) {
    fTotal = fRecipientCount;
    DebugLog(QStringLiteral("StartSending"), QStringLiteral("TotalMessagesToSend: %1").arg(fTotal));
  } else {
    // Rounds up, so a last partial group counts as a message: 10 recipients in groups of 4 give
    // (10 + 3) / 4 = 3.
    fTotal = (fRecipientCount + fPerMessage - 1) / fPerMessage;
    DebugLog(QStringLiteral("StartSending"),
             QStringLiteral("TotalMessagesToSend: %1 (%2,%3)").arg(fTotal).arg(fRecipientCount).arg(fPerMessage));
  }
  UpdateProgress();
  try {
    while (HasMoreRecipients()) {
      // Fresh copies for each message: the fixed addresses go out with every one, and the
      // recipients added below must not carry over.
      QStringList to = fTo, cc = fCc, bcc = fBcc;
      // The fixed addresses receive a copy of each message, so they count towards the period's
      // limit each time.
      IncrementSendingCountForCurrentRestrictedPeriod(kMethod, int(to.size() + cc.size() + bcc.size()));
      // The key ties the rows of one message together, so that its result can later be booked for
      // all of them. Without a batch a counter of its own does.
      const int key = fBatch ? fBatch->NewBatchID() : ++fOwnKey;
      TSmtpAddress single;
      int taken = 0;
      QStringList texts;
      for (int i = 0; i < fPerMessage; ++i) {
        TSmtpAddress a;
        // Running out in the middle of a group is normal; the message then goes to those already
        // collected.
        if (!GetNextRecipient(a, key)) break;
        ++taken;
        // Ends up as the last recipient taken. It identifies the message fully only when the group
        // has one member, as in a personalized run.
        single = a;
        const QString text = GetSmtpAddressText(a);
        texts << text;
        fMailSend.AddToSendLog(QStringLiteral("Adding Recipient: ") + text);
        (fSendField == 1 ? cc : fSendField == 2 ? bcc : to) << text;
      }
      // The peek can succeed and the taking still fail, for example when counting the fixed
      // addresses has just reached the period's limit. No message goes out without a recipient
      // from the source.
      if (taken == 0) break;
      ++fMessageNumber;
      SendOne(to, cc, bcc, key, single, taken, fMessageNumber);
      // A message refused by SES does not set fFailed, so the run goes on to the next group. Stop
      // requests end it here.
      if (fFailed || SendCancelFlag() != scGoOn) break;
    }
  } catch (const std::exception& e) {
    const QString text = ExceptionMessage(e);
    fFailed = true;
    fMailSend.SetLastError(text);
    fMailSend.AddToSendLog(QStringLiteral("SES Send Error: ") + text);
    if (fErrorMode != 0) ShowUserMessage(TMessageKind::Error, QStringLiteral("SES Send Error: ") + text, TMessageButtons::OK, Owner);
  }
  fMailSend.AddToSendLog(QStringLiteral("Completed sending"));
  fMailSend.AddToSendLog(QStringLiteral("Success Count: %1").arg(fSuccess));
  fMailSend.AddToSendLog(QStringLiteral("Failure Count: %1").arg(fFailure));
  // A run without a single success counts as failed, even if no exception occurred.
  if (fSuccess < 1) fFailed = true;
}

void TAmazonSender::SendOne(QStringList& To, QStringList& Cc, QStringList& Bcc, int Key, const TSmtpAddress& Single,
                            int Taken, int MessageNumber) {
  QString sender = GetSmtpAddressText(fSender);
  // Personalize changes these copies, so the placeholders in fMessage and fSender are still there
  // for the next recipient.
  QString subject = fMessage.Subject;
  QByteArray body = fBody;
  if (fPersonalize) Personalize(Single, sender, subject, body);

  // Asked after personalizing, so the time spent on that already counts towards the wait.
  const std::uint32_t wait = GetAmazonRequiredWaitMS();
  if (wait > kWaitWindowAboveMs) {
    // Takes half a second off and rounds down to whole seconds: a wait of 4000 ms shows 3 seconds.
    const int answer = DelaySendingOfNextMessage(Owner, int((wait - 500) / 1000), false);
    if (answer == 2) StopRequested(false);
    if (answer == 111) StopRequested(true);
    // StopRequested asks the user first. If the answer is no, the flag still says go on and the
    // message is sent after all.
    if (SendCancelFlag() != scGoOn) {
      fFailed = true;
      return;
    }
  }

  const QString caption = Taken == 1 ? GetSmtpAddressEmail(Single) : QStringLiteral("Message #%1").arg(MessageNumber);
  // The callback returns the line that later status texts refer to; -1 stands for no line.
  const int line = OnAddLine ? OnAddLine(caption) : -1;
  if (OnLineStatus) OnLineStatus(line, QStringLiteral("Sending..."));
  const QString recipients = (To + Cc + Bcc).join(QStringLiteral(", "));
  QString response;
  // The window reports a failure itself, so the request shows no box of its own.
  QString header = BuildAmazonRawMessage(subject, To, Cc, Bcc, sender, fBoundary);
  // Extra lines must join the header here, before the empty line added below, or they would become
  // body text. Lines that are not well formed are left out.
  for (const QString& extra : fExtraHeaderLines)
    if (IsWellFormedHeaderLine(extra)) header += extra + QStringLiteral("\r\n");
  const TSesResult result = SesSendRawEmail(fSettings, false, SendingLimits().Amazon.RecipientsPerSecond, sender,
                                            header.toUtf8() + QByteArrayLiteral("\r\n") + body, To, Cc, Bcc,
                                            response);
  if (result == TSesResult::Success) {
    fMailSend.AddToSendLog(QStringLiteral("Successful send for ") + recipients);
    if (OnLineStatus) OnLineStatus(line, QStringLiteral("Sent Successfully"));
    // For a send list the batch books the result under the key and returns the number to add.
    // Otherwise every recipient of the message counts, so a group of 4 adds 4 here but 1 to fSent.
    fSuccess += fFromSendList ? fBatch->SetRecipientSendSuccessOrFailure(1, Key, QString(), true, -1, Single.Email)
                              : Taken;
  } else {
    if (OnLineStatus) OnLineStatus(line, QStringLiteral("Error: ") + response);
    fFailure += fFromSendList ? fBatch->SetRecipientSendSuccessOrFailure(1, Key, response, false, -1, Single.Email)
                              : Taken;
    if (fErrorMode != 0)
      fMailSend.ShowSendError(QStringLiteral("Delivery via SES failed: \r\n\r\n") + response, fErrorMode == 1);
    fMailSend.AddToSendLog(QStringLiteral("Major Sending Error for %1: %2").arg(recipients, response));
    // Kept even when no box is shown, so the caller can still learn the reason.
    fMailSend.SetLastError(response);
  }
  // Counts refused messages too, since progress measures the work done and not its success.
  ++fSent;
  UpdateProgress();
}

void TAmazonSender::Personalize(const TSmtpAddress& Recipient, QString& Sender, QString& Subject, QByteArray& Body) {
  ResetRandomFieldValue();
  QStringList values;
  const bool found =
      fFromSendList && fBatch->GetPersonalizationFieldsForRecipient(1, Recipient.Email, values, -1);
  // Missing values are logged but do not stop the message; its texts are then personalized without
  // them.
  if (!found) fMailSend.AddToSendLog(QStringLiteral("Unable to get personalization fields for ") + Recipient.Email);
  // Without a batch there is nothing to fill in the fields with, so the message goes out with the
  // body built by InitializeMessage.
  if (!fBatch) return;
  if (HasPersonalizationFields(Sender)) {
    QString text;
    fBatch->PersonalizeText(Sender, false, text, QString(), values, Recipient);
    TSmtpAddress parsed;
    SetSmtpAddressText(parsed, text);
    // A placeholder in the sender may yield an unusable address; the administrator's sender
    // address then takes its place.
    Sender = IsSmtpAddressValid(parsed) ? text : GetSmtpAddressText(SendingProfiles().GetSenderAddress(kAdminRole));
  }
  fMailSend.AddToSendLog(QStringLiteral("Getting Data for ") + Recipient.Email);
  const QString htmlSignature = fSignature.GetText(true, false, QString(), 0);
  const QString textSignature = fSignature.GetText(false, false, QString(), 0);
  QString plain, html;
  fBatch->PersonalizeText(GetXMessageText(fMessage), false, plain, textSignature, values, Recipient);
  if (fMessage.IsHTML) fBatch->PersonalizeText(fMessage.Body, true, html, htmlSignature, values, Recipient);
  QStringList attachments = fAttachments;
  // The paths are worked out only if one of them contains a field; otherwise the same files serve
  // everyone.
  if (fAttachmentsPersonalized) fBatch->PersonalizeAttachments(attachments, fAttachments, values, Recipient);
  QString boundary;
  BuildEmailMultipartBody(html, plain, fImages, attachments, Body, boundary);
  // SendOne builds the header from fBoundary after this call. With the old value the header would
  // not match the new body and the parts could not be found.
  fBoundary = boundary;
  if (HasPersonalizationFields(Subject)) {
    QString subject;
    fBatch->PersonalizeText(Subject, false, subject, textSignature, values, Recipient);
    Subject = subject;
  }
}

// ---- Progress and buttons ----

void TAmazonSender::UpdateProgress() {
  // More messages than planned may go out, so the count shown stops at the total.
  const int done = std::min(fSent, fTotal);
  if (fSent > 0) {
    if (fBatch) {
      fSecondsPerMessage = fBatch->MeasureSecondsPerRecipient(done, kMethod);
    } else {
      fSecondsPerMessage = double(GetTickCount() - fStartTick) / 1000.0 / double(std::max(1, done));
    }
  }
  if (OnProgress) OnProgress(Progress());
  // Handles window events after every message for the first 30, then after about one in ten, so a
  // long run spends less time on them.
  if (ProcessMessages && (fSent < 30 || QRandomGenerator::global()->bounded(10) == 0)) ProcessMessages();
}

TAmazonSenderProgress TAmazonSender::Progress() const {
  TAmazonSenderProgress p;
  const int done = std::min(fSent, fTotal);
  // The 64-bit product keeps large counts from overflowing before the division.
  int percent = fTotal > 0 ? int(qint64(done) * 100 / fTotal) : 0;
  // Shows 1% once anything is done: 1 of 500 would otherwise round down to 0%. 100% is kept for a
  // finished run.
  if (done > 0 && percent == 0) percent = 1;
  if (done < fTotal && percent >= 100) percent = 99;
  p.Position = percent;
  p.SendCount = QStringLiteral("%1% (%2 of %3)").arg(percent).arg(Number(done), Number(fTotal));
  p.Task = QStringLiteral("Sending Emails to %1 recipients").arg(Number(fRecipientCount));
  p.Subject = fMessage.Subject;
  // The division rounds down, so 2 successes and 1 failure read "66% (1 failures)". Before the
  // first result the text stays empty.
  if (fSuccess > 0 && fFailure == 0)
    p.SuccessRate = QStringLiteral("100%");
  else if (fSuccess + fFailure > 0)
    p.SuccessRate = QStringLiteral("%1% (%2 failures)").arg(fSuccess * 100 / (fSuccess + fFailure)).arg(fFailure);
  const qint64 elapsed = fStartTick > 0 ? qint64((GetTickCount() - fStartTick) / 1000) : 0;
  p.TimeTaken = SecondsToDurationText(elapsed, true, false);
  // No speed has been measured before the first message, so speed and time remaining stay empty
  // until then.
  if (fSent > 0) {
    p.SendSpeed = FormatSendingSpeed(true, fSecondsPerMessage);
    p.TimeRemaining = GetEstimatedSendingTimeText(done, fTotal, kMethod, fSecondsPerMessage);
  }
  return p;
}

void TAmazonSender::StopRequested(bool PauseButton) {
  if (OnPausedLook) OnPausedLook(true);
  // The pause button cancels instead where pausing is not allowed, and the question is worded to
  // match.
  const bool pause = PauseButton && fMailSend.PauseAllowed;
  const int request = pause ? scPause : scAbort;
  const QString question =
      pause ? QStringLiteral("Are you sure you want to pause delivery?\r\n\r\nNote: You can restart the task later in "
                             "the Sending Tasks dialog")
            : QStringLiteral("Are you sure you want to cancel delivery?");
  // A request that is already set is not asked about again.
  if (request != SendCancelFlag() &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, Owner) == TMessageAnswer::Yes) {
    if (OnCaption) OnCaption(QStringLiteral("Terminating delivery..."));
    fFailed = true;
    AddToDebugLog(QStringLiteral("dlgSesSend.btnCancelClick"), QStringLiteral("New State=%1").arg(request));
    SetSendCancelFlag(request);
  } else if (SendCancelFlag() == scGoOn && OnPausedLook) {
    OnPausedLook(false);
  }
}
