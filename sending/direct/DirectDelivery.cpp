/*
 * Runs one sending or validation job over a set of server sessions called slots.
 * InitializeSettings, SetRecipients and SetMessage prepare it in that order, then StartSending
 * fills the slots and starts the server. From there the server's events drive the work:
 * PrepareData supplies a copy, a result is recorded, and AssignNextRecipient loads the slot again.
 * fRows and fSlots share the slot index, and a row with an empty Caption is idle. Once all rows
 * are idle, Tick aborts the server, and its finish event leads to Finish.
 */
#include "sending/direct/DirectDelivery.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "memberdb/SendingSpeedText.h"
#include "messages/PersonalizationFields.h"
#include "messages/RandomField.h"
#include "platform/Clock.h"
#include "sending/AmazonSes.h"
#include "sending/DnsQuery.h"
#include "sending/DurationText.h"
#include "sending/EmailServerMime.h"
#include "sending/MimeEncoding.h"
#include "sending/SendingLimits.h"
#include "sending/batch/BatchDelivery.h"
#include "sending/direct/DirectDeliveryHooks.h"
#include "sending/mailsend/dmMailSend.h"
#include "foundation/UserMessages.h"
#include "foundation/DateRoutines.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

using namespace EmailResult;

namespace {

QString Thousands(int N) { return QLocale(QLocale::English).toString(N); }

// Percent that shows neither 0 % nor 100 % before the work is done.
int CalcPercent(int Done, int Total) {
  if (Total <= 0) return 0;
  if (Done >= Total) return 100;
  const int p = static_cast<int>(std::floor(100.0 * Done / Total));
  // 1 of 1000 floors to 0 and is raised to 1, while 999 of 1000 gives 99, so work begun and work
  // unfinished both stay visible.
  return std::clamp(p, Done > 0 ? 1 : 0, 99);
}

// A header field name that fits its line.
bool IsFieldName(const QString& Name) { return Name.size() <= 76 && IsHeaderName(Name); }

// Reply lines of an AUTH exchange keep their code only.
QString MaskAuthLine(const QString& Line, bool& InAuth) {
  const QString t = Line.trimmed();
  if (t.startsWith(QLatin1String("AUTH"), Qt::CaseInsensitive)) {
    InAuth = true;
    return QStringLiteral("AUTH ****");
  }
  if (t.startsWith(QLatin1String("334"))) {
    InAuth = true;
    return QStringLiteral("334 ****");
  }
  if (InAuth && !t.isEmpty() && !t.front().isDigit()) return QStringLiteral("****");
  if (InAuth && t.size() >= 3 && t.front().isDigit()) InAuth = false;
  return Line;
}

// The lines of Text at each CR LF, lone CR or lone LF.
QStringList BodyLines(const QString& Text) { return ToCrLfLineBreaks(Text).split(QStringLiteral("\r\n")); }

}  // namespace

TDirectDelivery::TDirectDelivery(TdmMailSend& MailSend, TdmML* DM, TBatchServices Services)
    : fMailSend(MailSend), fDM(DM), fServices(std::move(Services)) {
  // The batch object exists only when fDM is given. SetRecipients therefore turns task mode off
  // without fDM, and task code may use fBatch unchecked.
  if (fDM) fBatch = std::make_unique<TBatchDelivery>(fMailSend, *fDM, fServices);
  fServer.Port = QStringLiteral("25");
  fServer.OnEMailProcessed = [this](int Slot, const QString& Recipient, int Err, int MX, int RC, const QString& Host) {
    Processed(Slot, Recipient, Err, MX, RC, Host);
  };
  fServer.OnPrepareData = [this](int Slot, QString& To, QString& Cc, QString& Subject, QString& Header, QString& Extra,
                                 QStringList& Body, TContentType& Type, QStringList& CcList, QStringList& BccList) {
    PrepareData(Slot, To, Cc, Subject, Header, Extra, Body, Type, CcList, BccList);
  };
  // The flag has to outlive the constructor, because masking a line depends on whether an earlier
  // line opened an AUTH exchange.
  auto inAuth = std::make_shared<bool>(false);
  fServer.OnDisplayMsg = [this, inAuth](int, const QString& Msg) {
    Debug(QStringLiteral("LogEventStatus"), MaskAuthLine(Msg, *inAuth));
  };
  fServer.OnEmailConnected = [this](int Slot) {
    Debug(QStringLiteral("EmailServer"), QStringLiteral("Thread Connected: %1").arg(Slot));
    // An empty Caption marks an idle slot, so an event that arrives late for it changes nothing.
    if (!HasRow(Slot) || Row(Slot).Caption.isEmpty()) return;
    Row(Slot).Status = QStringLiteral("Sending Message");
    Row(Slot).Image = DirectRowImage::Sending;
    Changed();
  };
  fServer.OnEmailMailFrom = [this](int Slot) {
    // E-mail validation: RCPT for the address on the open connection.
    if (fValidation && HasRow(Slot) && !Row(Slot).Caption.isEmpty()) fServer.ValidateRecipient(Slot);
  };
  fServer.OnEMailValid = [this](int Slot) {
    Debug(QStringLiteral("EmailServer"), QStringLiteral("Thread Valid: %1").arg(Slot));
    if (!HasRow(Slot) || Row(Slot).Caption.isEmpty()) return;
    Row(Slot).Image = DirectRowImage::Done;
    if (!fValidation) return;
    Row(Slot).Status = QStringLiteral("Address Validated");
    Row(Slot).Time.clear();
    RecordResult(Slot, true, QString());
    // A validated address is finished at this point, so the slot goes straight on to the next one
    // without waiting for a quit event.
    ++fProcessed;
    Changed();
    AssignNextRecipient(Slot);
  };
  fServer.OnEmailSent = [this](int Slot) {
    Debug(QStringLiteral("EmailServer"), QStringLiteral("Thread Sent: %1").arg(Slot));
    if (fValidation) {
      fServer.SendMailFromAgain(Slot);
      return;
    }
    // The result is recorded here, but the slot gets its next recipient from OnEmailQuit, after
    // the session has closed its message.
    if (!HasRow(Slot) || Row(Slot).Caption.isEmpty()) return;
    Row(Slot).Status = QStringLiteral("Message Sent");
    Row(Slot).Image = DirectRowImage::Done;
    Row(Slot).Time.clear();
    RecordResult(Slot, true, QString());
    ++fProcessed;
    Changed();
  };
  fServer.OnEmailQuit = [this](int Slot) {
    Debug(QStringLiteral("EmailServer"), QStringLiteral("Thread Quit: %1").arg(Slot));
    AssignNextRecipient(Slot);
  };
  fServer.OnSendRetry = [this](int Slot, const QString& Kind) {
    if (fValidation) return;
    Debug(QStringLiteral("EmailServer"), QStringLiteral("Thread Retry: %1").arg(Slot));
    if (Kind == QLatin1String("MX") && HasRow(Slot) && !Row(Slot).Caption.isEmpty()) {
      Row(Slot).Status = QStringLiteral("Retrying Next MX");
      Row(Slot).Image = DirectRowImage::Connecting;
      Changed();
    }
    // The row clock starts again, so the next attempt gets the full time limit in Tick and isn't
    // charged for the one before.
    if (static_cast<size_t>(Slot) < fSlots.size()) fSlots[static_cast<size_t>(Slot)].Start = GetTickCount();
  };
  fServer.OnFinished = [this](bool Aborted) { Finish(Aborted); };
}

TDirectDelivery::~TDirectDelivery() {
  // Cleared before the abort, which may report the end of the run; Finish would then call back
  // into an owner that is destroying this object.
  fServer.OnFinished = nullptr;
  if (fServer.Busy()) fServer.Abort();
}

void TDirectDelivery::Debug(const QString& Tag, const QString& Text) const {
  if (OnDebug)
    OnDebug(Tag, Text);
  else
    AddToDebugLog(Tag, Text);
}

// Without a SendCancel service the flag is kept in fOwnCancel, which SetState writes when
// SetSendCancel is missing as well.
int TDirectDelivery::CancelFlag() const { return fServices.SendCancel ? fServices.SendCancel() : fOwnCancel; }

void TDirectDelivery::Changed() {
  if (OnChanged) OnChanged();
}

// Has to come before InitializeSettings, which reads the delivery port, the persistent connection
// setting and the address for undeliverable reports from fOptions.
void TDirectDelivery::SetOptions(const TDirectDeliveryOptions& Options) {
  fOptions = Options;
  fServer.XMailer = fOptions.XMailer;
  fServer.CaCertificates = fOptions.CaCertificates;
  fServer.DnsPort = fOptions.DnsPort;
  fServer.UseMXForDomainChecks = fOptions.UseMXLookUpForDomainValidation;
}

void TDirectDelivery::SetValidationMode(bool Validation) { fValidation = Validation; }

void TDirectDelivery::SetValidateMethod(int Method) {
  fValidateMethod = Method;
  fServer.ValidateType = Method == 2 ? TValidateType::FullMXValidate : TValidateType::DomainValidateOnly;
}

QString TDirectDelivery::EncodeHeaderText(const QString& Text) const {
  return EncodeHeaderWord(SanitizeHeaderValue(Text), fServer.CharSet.isEmpty() ? QStringLiteral("utf-8") : fServer.CharSet);
}

void TDirectDelivery::InitializeSettings(bool Internal, const QString& Dns, const QString& Host, const QString& Helo,
                                         const TSmtpAddress& Sender, const TSendingSignature& Signature,
                                         int Connections, int ConnectTimeOut, int SendTimeOut, bool ReadReceipt,
                                         bool RecordBounces, int ErrorLevel) {
  // SetRecipients reads this to force one recipient per message, so the server kind must be
  // settled first.
  fInternal = Internal;
  if (Internal) {
    fServer.SetDns(Dns.trimmed());
    fServer.SetHostType(htInternal);
    fServer.Signon = Helo;
    fServer.Port = fOptions.DeliveryPort;
  } else {
    fServer.SetDns(QString());
    fServer.SetHostType(htExternal);
    fServer.Host = Host.trimmed();
    fServer.OnlyConnectOnce = fOptions.PersistentMultiSMTPSend;
    fServer.Signon.clear();
  }
  // Zero or a negative number of connections would leave the run without a slot.
  fConnections = std::max(1, Connections);
  fServer.SetConnections(fConnections);
  fSender = Sender;
  fSignature = Signature;
  // Undeliverable reports go to the envelope sender; no Return-Path line is written.
  const TSmtpAddress envelope =
      IsSmtpAddressValid(fOptions.UndeliverableMessagesAddress) ? fOptions.UndeliverableMessagesAddress : Sender;
  fServer.From = GetSmtpAddressEmail(envelope);
  // The visible sender stays Sender even when the envelope uses the address for undeliverable
  // reports.
  fServer.HeaderFrom = EncodeHeaderText(GetSmtpAddressText(Sender));
  fServer.RequestReadReceipt = ReadReceipt;
  fConnectTimeOut = ConnectTimeOut;
  fSendTimeOut = SendTimeOut;
  fRecordBounces = RecordBounces;
  fErrorLevel = ErrorLevel;
  const QString tag = QStringLiteral("InitializeSettings");
  Debug(tag, QStringLiteral("EmailServer.From: ") + fServer.From);
  Debug(tag, QStringLiteral("EmailServer.HeaderFrom: ") + fServer.HeaderFrom);
  Debug(tag, QStringLiteral("EmailServer.PersistentMultiSMTPSend: ") +
                 (fServer.OnlyConnectOnce ? QStringLiteral("True") : QStringLiteral("False")));
}

void TDirectDelivery::SetRelayConnection(const QString& Port, const QString& Username, const QString& Password,
                                         TAuthType Auth, TSmtpTlsMode Tls) {
  // Replaces the port whichever server kind is in use, so it belongs to relay runs and comes after
  // InitializeSettings, which sets the port for internal ones.
  fServer.Port = Port;
  fServer.Username = Username;
  fServer.Password = Password;
  fServer.SetAuthType(Auth);
  fServer.RelayTlsMode = Tls;
}

void TDirectDelivery::SetRecipients(bool TaskMode, const QStringList& Manual, const QString& SkipList,
                                    const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                                    int MaxSendCount, int Total, int RecipientKind, int RecipientsPerMessage) {
  // Task mode needs the send list; without it the recipients come from the Manual lines.
  fTaskMode = TaskMode && fDM && fDM->tblSendList_Send;
  fManual = Manual;
  fSkipList = SkipList;
  fTo = To;
  fCc = Cc;
  fBcc = Bcc;
  // Zero stands for no limit, and negative values are folded into it.
  fMaxSendCount = std::max(0, MaxSendCount);
  // Straight to the exchangers each copy goes to one recipient's domain.
  fPerMessage = fInternal ? 1 : std::max(1, RecipientsPerMessage);
  fTotal = Total;
  // A missing total is taken from the source in use: the record count of the list, or the number
  // of manual lines, blank ones included.
  if (fTotal <= 0) {
    if (fTaskMode) {
      fTotal = fDM->tblSendList_Send->RecordCount();
    } else {
      fTotal = static_cast<int>(fManual.size());
    }
  }
  const int fixed = static_cast<int>(To.size() + Cc.size() + Bcc.size());
  // A lone recipient goes into To whatever kind was asked for. One list recipient plus one fixed
  // Cc makes two, so with several recipients per message RecipientKind still applies.
  fKind = (fTotal + fixed == 1 || fPerMessage == 1) ? 0 : RecipientKind;
}

void TDirectDelivery::SetMessage(const TXMessage& Message, const QStringList& Attachments, bool PerMember) {
  fMessage = Message;
  // Set before the body is built, because BuildEmailBody chooses between plain text and MIME by
  // it.
  fServer.ContentType = Message.IsHTML ? ctMultiPart : ctPlainText;
  fAttachments.clear();
  fImages.clear();
  for (const QString& line : Attachments) {
    if (line.startsWith(QLatin1String("CID//"))) {
      // Inline images need HTML to refer to them, so for a plain text message these lines are
      // dropped and not sent as attachments.
      if (Message.IsHTML) fImages << line;
    } else if (!line.trimmed().isEmpty()) {
      fAttachments << line;
    }
  }
  fAttachmentsHaveFields = ListHasPersonalizationFields(Attachments);
  fPerMember = PerMember;
  // Attachment lines with fields can't be resolved without a recipient, so in that case the build
  // is left to PrepareData for each copy.
  if (!(fPerMember && fAttachmentsHaveFields))
    BuildEmailBody(Message.Body, GetXMessageText(Message), fAttachments, fPrebuiltBody, fPrebuiltHeader);
  fPrebuiltLines = BodyLines(fPrebuiltBody);
  fServer.SetPriority(Message.Urgent ? ptHigh : ptNormal);
}

void TDirectDelivery::BuildEmailBody(const QString& Html, const QString& Plain, const QStringList& Attachments,
                                     QString& Body, QString& Header) {
  // A plain text message needs no MIME parts: the body is the text itself, and the empty header
  // tells the callers to leave the multipart header alone.
  if (fServer.ContentType != ctMultiPart) {
    Body = Plain;
    Header.clear();
    return;
  }
  TEmailServerMime mime;
  mime.Clear();
  if (!fServer.CharSet.isEmpty()) mime.Charset = fServer.CharSet;
  const QString encoding = fOptions.OverrideContentTransferEncoding.trimmed();
  // "-" turns the encoding off and "7bit" in any case selects 7-bit; an empty or other value gives
  // quoted-printable.
  mime.TextEncoding = encoding == QLatin1String("-")                               ? etNoEncoding
                      : encoding.compare(QLatin1String("7BIT"), Qt::CaseInsensitive) == 0 ? et7Bit
                                                                                        : etQuotedPrintable;
  // No Message-ID in the shared header block: the client writes one per copy.
  mime.SetPlainText(Plain.isEmpty() ? QStringLiteral("   ") : Plain);
  mime.SetHtmlText(Html);
  for (const QString& line : fImages) {
    // An image line reads CID//, the id, ///, then the path. In "CID//logo///a.png" the separator
    // is at 9, so the id is the 4 characters from 5, "logo", and the path starts at 12. Without a
    // separator all after CID// is the path.
    const qsizetype sep = line.indexOf(QLatin1String("///"));
    const QString id = sep > 5 ? line.mid(5, sep - 5) : QString();
    const QString path = sep >= 0 ? line.mid(sep + 3) : line.mid(5);
    if (!path.trimmed().isEmpty()) mime.AddFile(path.trimmed(), true, id);
  }
  for (const QString& a : Attachments)
    if (!a.trimmed().isEmpty()) mime.AddFile(a.trimmed(), false);
  mime.Build();
  Body = QString::fromLatin1(mime.Text());
  Header = mime.HeaderBlock();
  fServer.SetBody({});
}

// ---- Recipients ----

bool TDirectDelivery::NextRecipient(bool Take, QString& Recipient, int& RecNo) {
  // Finds the next recipient and stays on it. Take matters for the manual lines, where it removes
  // the line; in task mode the current row stays the candidate until TakeNextRecipient marks it or
  // moves past it. RecNo is set in task mode alone.
  const QString tag = QStringLiteral("_GetNextRecipient");
  const int flag = CancelFlag();
  // Pause and abort both stop the supply, so the recipient that would have been next is left
  // untaken.
  if (flag == 1 || flag == 2) return false;
  if (!fTaskMode) {
    while (!fManual.isEmpty()) {
      const QString line = fManual.first().trimmed();
      if (line.isEmpty()) {
        fManual.removeFirst();
        continue;
      }
      if (fMaxSendCount > 0 && fTaken >= fMaxSendCount) return false;
      // A skipped address counts as taken, failed and processed, so the progress still adds up to
      // the total. The skip list applies here when the internal server delivers.
      if (fInternal && !fSkipList.isEmpty() && IsEmailInList(ExtractAngleAddress(line), fSkipList)) {
        fMailSend.AddToSendLog(QStringLiteral("Skipping address from no send list: %1").arg(line));
        fManual.removeFirst();
        ++fTaken;
        ++fFailure;
        ++fProcessed;
        continue;
      }
      Recipient = line;
      if (Take) fManual.removeFirst();
      return true;
    }
    return false;
  }
  if (fMaxSendCount > 0 && fTaken >= fMaxSendCount) {
    Debug(tag, QStringLiteral("Exceeded Max Send Count: %1").arg(fMaxSendCount));
    return false;
  }
  // Checked at each request, since sending itself uses up the period's allowance and can reach the
  // limit in the middle of a run.
  if (ExceededMaximumSendingCountForPeriod(Method())) {
    fLimitReached = true;
    if (fBatch) fBatch->LimitReached = true;
    Debug(tag, QStringLiteral("Exceeded ISP Sending Limit"));
    return false;
  }
  TLORNEXTable& list = *fDM->tblSendList_Send;
  // The list is rewound once per object; later requests go on from the current row, so skipped
  // rows that stay pending aren't met again.
  if (!fListStarted) {
    list.First();
    fListStarted = true;
  }
  for (; !list.Eof(); list.Next()) {
    if (list.FieldByName("SendStatus")->AsInteger() != 0) continue;
    const QString email = list.FieldByName("Email")->AsString().trimmed();
    if (fValidation) {
      // The caches hold domain results, so they answer just in a domain check. A full validation
      // asks the server about each address.
      const bool known = DomainCheck() && fCaches.IsValid(email), failed = DomainCheck() && fCaches.IsInvalid(email);
      const bool skipped = !fSkipList.isEmpty() && IsEmailInList(email, fSkipList);
      if (known || failed || skipped) {
        fMailSend.AddToSendLog((skipped ? QStringLiteral("Skipping address from no check list: %1")
                                : known ? QStringLiteral("Skipping domain that is already confirmed: %1")
                                        : QStringLiteral("Skipping domain that is already FAILED: %1"))
                                   .arg(email));
        // The skip list outranks a failed domain: an address found in both is recorded as valid
        // and without a reason.
        RecordValidation(email, !failed || skipped, failed && !skipped ? QStringLiteral("Domain not Found!") : QString());
        ++fProcessed;
        Changed();
        continue;
      }
    } else if (fInternal && !fSkipList.isEmpty() && IsEmailInList(email, fSkipList)) {
      // Counted as failed; the row stays pending.
      fMailSend.AddToSendLog(QStringLiteral("Skipping address from no send list: %1").arg(email));
      ++fTaken;
      ++fFailure;
      ++fProcessed;
      Changed();
      // The check at the top of the method isn't reached again inside this loop, so skips have to
      // test the limit themselves. The row is stepped over first because it was already counted.
      if (fMaxSendCount > 0 && fTaken >= fMaxSendCount) {
        list.Next();
        return false;
      }
      continue;
    }
    Recipient = CombineNameAndEmail(email, list.FieldByName("FullName")->AsString());
    RecNo = list.RecNo();
    return true;
  }
  return false;
}

// Not a pure query: it can step over rows, drop blank lines and count skipped addresses. The
// recipient it finds is left in place, so asking twice gives the same one.
bool TDirectDelivery::HasNextRecipient() {
  QString r;
  int recNo = -1;
  return NextRecipient(false, r, recNo);
}

bool TDirectDelivery::TakeNextRecipient(QString& Recipient, int Mark, int& RecNo) {
  // May fail even right after HasNextRecipient said yes, because the cancel flag and the period
  // limit are read again.
  if (!NextRecipient(true, Recipient, RecNo)) return false;
  if (fTaskMode && fValidation) {
    fDM->tblSendList_Send->Next();  // validation leaves the row as it is
  } else if (fTaskMode) {
    // The row taken stays current; marked attempted, the next walk passes it.
    fBatch->SetCurrentRecipientSendAttempted(1, Mark);
    RecNo = fDM->tblSendList_Send->RecNo();
    // The period's allowance is used when the recipient is taken, so a delivery that fails later
    // has counted too.
    IncrementSendingCountForCurrentRestrictedPeriod(Method(), 1);
  }
  ++fTaken;
  return true;
}

void TDirectDelivery::FillListView(int Count) {
  const QString tag = QStringLiteral("FillListView");
  // Sized for all slots first, so Row(slot) is valid inside the loop; both vectors are cut to the
  // filled slots at the end.
  fRows.assign(static_cast<size_t>(Count), TDirectDeliveryRow{});
  fSlots.assign(static_cast<size_t>(Count), TSlot{});
  QStringList recipients;
  int filled = 0;
  for (int slot = 0; slot < Count; ++slot) {
    if (!HasNextRecipient()) {
      Debug(tag, QStringLiteral("No recipients remaining"));
      break;
    }
    // One mark per slot and message. It is stored as RecordID below, and RecordResult uses it to
    // find the rows again.
    const int mark = fBatch ? fBatch->NewBatchID() : slot + 1;
    TDirectDeliveryRow& row = Row(slot);
    TSlot& s = fSlots[static_cast<size_t>(slot)];
    QString address;
    if (fPerMessage == 1) {
      int recNo = -1;
      if (!TakeNextRecipient(address, mark, recNo)) break;
      row.Caption = address;
      s.Recipient = address;
      s.RecNo = recNo;
      fMailSend.AddToSendLog(QStringLiteral("Adding recipient: ") + address);
    } else {
      row.Caption = QStringLiteral("Message #%1").arg(++fMessageNumber);
      // A grouped message has no recipients yet. The placeholder holds the slot until PrepareData
      // gathers the real ones.
      address = SmtpPlaceholderAddress;
      s.Grouped = true;
      fMailSend.AddToSendLog(QStringLiteral("Preparing message thread: ") + row.Caption);
    }
    row.Image = DirectRowImage::Connecting;
    row.Status = QStringLiteral("Connecting...");
    row.RecordID = mark;
    s.Start = GetTickCount();
    recipients << address;
    ++filled;
  }
  fRows.resize(static_cast<size_t>(filled));
  fSlots.resize(static_cast<size_t>(filled));
  fServer.SetRecipients(recipients);
  // With fewer recipients than connections just the filled slots are opened, though the server is
  // given at least one.
  fServer.SetConnections(std::max(1, filled));
  Changed();
}

void TDirectDelivery::AssignNextRecipient(int Slot) {
  // Loads the slot with its next recipient or, when there is none, marks it idle. It runs after
  // each result, and the guard stops late events from starting new sessions once the run has
  // finished.
  if (!HasRow(Slot) || fFinished) return;
  try {
    TDirectDeliveryRow& row = Row(Slot);
    TSlot& s = fSlots[static_cast<size_t>(Slot)];
    // A relay connection kept between messages (PersistentMultiSMTPSend)
    // after a delivered message carries the next one; aborting it would
    // undo the setting.
    const bool keep = !fValidation && row.Image == DirectRowImage::Done && fServer.KeepsConnection(Slot);
    // E-mail validation drops the connection without QUIT; the next address gets a new one.
    if (!row.Caption.isEmpty() && !DomainCheck()) {
      Debug(QStringLiteral("EmailServer"), QStringLiteral("Finishing Thread: %1").arg(Slot));
      // A session that can't be reused is dropped before the slot is loaded again; a kept one has
      // just its counters reset.
      if (!keep) fServer.AbortSession(Slot);
      fServer.ResetSessionCounters(Slot);
    }
    // The stagger wait comes before the next recipient is taken, so Pause or
    // Abort in it leaves that recipient pending.
    if (!fValidation && fTaskMode && fConnections == 1 && fOptions.StaggerDelay > 0 && DelaySendingOfNextMessage &&
        HasNextRecipient()) {
      const int answer = DelaySendingOfNextMessage(fOptions.StaggerDelay);
      if (answer == 2) SetState(2);
      // A pause just sets the flag. HasNextRecipient below then answers no, and the slot is
      // released as at the end of the list.
      if (answer == 111) SetState(1);
      // An abort has already run Finish inside SetState, so the slot must not be loaded any more.
      if (fFinished) return;
    }
    if (HasNextRecipient()) {
      const int mark = fBatch ? fBatch->NewBatchID() : Slot + 1;
      QString address;
      // Clears what belonged to the previous recipient: the last error, the validation attempts,
      // the one reconnect and the gathered group.
      s = TSlot{};
      if (fPerMessage == 1) {
        int recNo = -1;
        if (!TakeNextRecipient(address, mark, recNo)) {
          // The recipient seen a moment ago is no longer available. Starting over lets
          // HasNextRecipient decide whether the slot gets another or goes idle.
          AssignNextRecipient(Slot);
          return;
        }
        row.Caption = address;
        s.Recipient = address;
        s.RecNo = recNo;
      } else {
        address = SmtpPlaceholderAddress;
        row.Caption = QStringLiteral("Message #%1").arg(++fMessageNumber);
        s.Grouped = true;
      }
      row.Status = QStringLiteral("Connecting...");
      row.Image = DirectRowImage::Connecting;
      row.Time.clear();
      row.RecordID = mark;
      s.Start = GetTickCount();
      fServer.SetSlotRecipient(Slot, address);
      s.Start = GetTickCount();
      // A domain check is a lookup and needs no mail session. Otherwise the recipient goes to the
      // server, over a new connection unless the old one was kept.
      if (DomainCheck())
        fServer.ValidateRecipient(Slot);
      else
        fServer.SendToRecipient(Slot, !keep);
      Changed();
      return;
    }
    Debug(QStringLiteral("EmailServer"), QStringLiteral("Calling finish (%1)").arg(Slot));
    fServer.MarkSessionDone(Slot);
    // The empty Caption is what the check below and Tick read as idle.
    row = TDirectDeliveryRow{};
    s = TSlot{};
    Changed();
    // The last slot done ends the run from the event loop now, not at the
    // next tick of the row clock.
    if (std::all_of(fRows.begin(), fRows.end(), [](const TDirectDeliveryRow& R) { return R.Caption.isEmpty(); }))
      QTimer::singleShot(0, &fServer, [this] { Tick(); });
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e));
  }
}

// ---- Each copy ----

QString TDirectDelivery::ExtraHeaderFor(const QString& Recipient) const {
  QStringList lines;
  // Lines built here pass this filter, so a bad field name or an empty value gives no line at all,
  // not a broken header.
  const auto add = [&](const QString& Name, const QString& Value) {
    const QString v = SanitizeHeaderValue(Value).trimmed();
    if (IsFieldName(Name) && !v.isEmpty()) lines << Name + QStringLiteral(": ") + EncodeHeaderText(v);
  };
  const QString email = ExtractAngleAddress(Recipient);
  // False for the placeholder of a grouped message, which has no single member whose ID could be
  // written.
  const bool real = email.contains(QLatin1Char('@')) && email.compare(SmtpPlaceholderAddress, Qt::CaseInsensitive) != 0;
  if (real && fOptions.AddUserIDToHeader && fOptions.MemberIDText)
    add(QStringLiteral("X-Mailer-UID"), fOptions.MemberIDText(email, true));
  const QString field = fOptions.CustomHeaderField.trimmed();
  QString value = fOptions.CustomHeaderValue;
  if (!field.isEmpty() && !value.isEmpty()) {
    if (value.contains(QLatin1Char('%')) && real)
      value.replace(QStringLiteral("%MemberID%"), fOptions.MemberIDText ? fOptions.MemberIDText(email, false) : QString(),
                    Qt::CaseInsensitive);
    add(field, value);
  }
  // These fields steer Amazon SES, so they are left out for other hosts.
  if (IsAmazonSmtpHost(fServer.Host)) {
    add(QStringLiteral("X-SES-MESSAGE-TAGS"), fOptions.AmazonMessageTags);
    // The text %TASKID% stands for the active task: with ID 12 the set is named TASK12. An empty
    // setting gives no line.
    const QString set = fOptions.AmazonConfigurationSet.trimmed();
    add(QStringLiteral("X-SES-CONFIGURATION-SET"),
        set.compare(QLatin1String("%TASKID%"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("TASK%1").arg(fOptions.ActiveTaskID)
            : set);
  }
  if (IsSmtpAddressValid(fOptions.OverrideReplyToAddress))
    add(QStringLiteral("Reply-To"), "<" + GetSmtpAddressEmail(fOptions.OverrideReplyToAddress) + ">");
  for (const QString& line : fExtraHeaderLines)
    if (IsWellFormedHeaderLine(line)) lines << line;
  return lines.join(QStringLiteral("\r\n"));
}

void TDirectDelivery::AddFixedRecipients(const QString& Main, int Kind, QString& HeaderTo, QString& HeaderCC,
                                         QStringList& Cc, QStringList& Bcc) {
  Q_UNUSED(Bcc);
  Debug(QStringLiteral("EmailServer1PrepareData"), QStringLiteral("Adding Custom Recipients to: ") + HeaderTo);
  // Kind says which header already holds the main recipient. A fixed address equal to it is
  // skipped in that list, so the copy doesn't go there twice.
  const QString main = ExtractAngleAddress(Main);
  const auto same = [&](const QString& Line) { return ExtractAngleAddress(Line).compare(main, Qt::CaseInsensitive) == 0; };
  const auto join = [&](QString& Header, const QString& Line) {
    Header = Header.isEmpty() ? EncodeHeaderText(Line) : Header + QStringLiteral(", ") + EncodeHeaderText(Line);
  };
  int count = 0;
  for (const QString& line : fTo) {
    if (line.trimmed().isEmpty() || (Kind == 0 && same(line))) continue;
    join(HeaderTo, line.trimmed());
    Cc << ExtractAngleAddress(line);
    ++count;
  }
  for (const QString& line : fCc) {
    if (line.trimmed().isEmpty() || (Kind == 1 && same(line))) continue;
    join(HeaderCC, line.trimmed());
    Cc << ExtractAngleAddress(line);
    ++count;
  }
  for (const QString& line : fBcc) {
    if (line.trimmed().isEmpty() || (Kind == 2 && same(line))) continue;
    // Added to the recipients without a header line, which is what keeps a blind copy hidden from
    // the others.
    Cc << ExtractAngleAddress(line);
    ++count;
  }
  if (count > 0) IncrementSendingCountForCurrentRestrictedPeriod(Method(), count);
}

void TDirectDelivery::PrepareData(int Slot, QString& HeaderTo, QString& HeaderCC, QString& Subject,
                                  QString& MultiPartHeader, QString& ExtraHeader, QStringList& Body,
                                  TContentType& ContentType, QStringList& Cc, QStringList& Bcc) {
  Q_UNUSED(ContentType);
  // Validation ends before any message data, so there is no copy to fill.
  if (fValidation) return;
  try {
    const QString recipient = HasRow(Slot) ? fSlots[static_cast<size_t>(Slot)].Recipient : QString();
    ExtraHeader = ExtraHeaderFor(recipient.isEmpty() ? HeaderTo : recipient);
    Debug(QStringLiteral("SMTPSend"), QStringLiteral("ExtraHeader: ") + ExtraHeader);
    Subject = EncodeHeaderText(fMessage.Subject);
    const bool grouped = HasRow(Slot) && fSlots[static_cast<size_t>(Slot)].Grouped;
    // Personalized text needs exactly one recipient, so a grouped message uses the shared prebuilt
    // body even when fPerMember is set.
    if (!grouped && fPerMember && !recipient.isEmpty()) {
      const TSmtpAddress to = MakeSmtpAddress(ExtractAngleAddress(recipient), ExtractNameBeforeAngle(recipient), false);
      fMailSend.AddToSendLog(QStringLiteral("Getting Data for ") + GetSmtpAddressEmail(to));
      ResetRandomFieldValue();
      QStringList fields;
      // Task mode is tested first because the fields come from the send list row. When none are
      // found this is logged and the copy goes on with an empty field list.
      if (!fTaskMode || !fBatch->GetPersonalizationFieldsForRecipient(1, GetSmtpAddressEmail(to), fields,
                                                                       fSlots[static_cast<size_t>(Slot)].RecNo))
        fMailSend.AddToSendLog(QStringLiteral("Unable to get personalization fields for ") + GetSmtpAddressEmail(to));
      const QString textSig = fSignature.GetText(false, true, QString(), 0);
      const QString htmlSig = fSignature.GetText(true, true, QString(), 0);
      QString plain, html, subject;
      if (fBatch) {
        fBatch->PersonalizeText(GetXMessageText(fMessage), false, plain, textSig, fields, to);
        fBatch->PersonalizeText(fMessage.Body, fMessage.IsHTML, html, fMessage.IsHTML ? htmlSig : textSig, fields, to);
        fBatch->PersonalizeText(fMessage.Subject, false, subject, textSig, fields, to);
      } else {
        plain = GetXMessageText(fMessage);
        html = fMessage.Body;
        subject = fMessage.Subject;
      }
      QStringList attachments = fAttachments;
      // Resolved from the shared fAttachments into a local list, so one recipient's file names
      // don't carry over to the next.
      if (fAttachmentsHaveFields && fBatch) fBatch->PersonalizeAttachments(attachments, fAttachments, fields, to);
      QString body, header;
      BuildEmailBody(html, plain, attachments, body, header);
      Body = BodyLines(body);
      if (!header.isEmpty()) MultiPartHeader = header;
      Subject = EncodeHeaderText(subject);
    } else {
      Body = fPrebuiltLines;
      if (!fPrebuiltHeader.isEmpty()) MultiPartHeader = fPrebuiltHeader;
    }
    if (grouped) {
      // The session asks more than once per copy; the recipients are taken once.
      TSlot& s = fSlots[static_cast<size_t>(Slot)];
      if (!s.GroupTaken) {
        s.GroupTaken = true;
        // The rows of the group share the slot's mark, so a single result later reaches all of
        // them.
        const int mark = Row(Slot).RecordID;
        // The last message may stay smaller: 25 recipients at 10 per message are gathered as 10,
        // 10 and 5.
        for (int i = 0; i < fPerMessage; ++i) {
          QString r;
          int recNo = -1;
          if (!HasNextRecipient() || !TakeNextRecipient(r, mark, recNo)) break;
          const QString email = ExtractAngleAddress(r);
          // To and Cc recipients get a header entry besides their delivery address. The remaining
          // kind is blind and is kept to the address list.
          if (fKind == 0) {
            s.GroupTo = s.GroupTo.isEmpty() ? EncodeHeaderText(r) : s.GroupTo + QStringLiteral(", ") + EncodeHeaderText(r);
            s.GroupRcpt << email;
          } else if (fKind == 1) {
            s.GroupCc = s.GroupCc.isEmpty() ? EncodeHeaderText(r) : s.GroupCc + QStringLiteral(", ") + EncodeHeaderText(r);
            s.GroupRcpt << email;
          } else {
            s.GroupBcc << email;
          }
        }
      }
      HeaderTo = s.GroupTo;
      HeaderCC = s.GroupCc;
      Cc = s.GroupRcpt;
      Bcc = s.GroupBcc;
      AddFixedRecipients(QString(), fKind, HeaderTo, HeaderCC, Cc, Bcc);
    } else if (!fInternal && !recipient.isEmpty()) {
      Cc.clear();
      Bcc.clear();
      HeaderCC.clear();
      AddFixedRecipients(recipient, fKind, HeaderTo, HeaderCC, Cc, Bcc);
    }
    if (!recipient.isEmpty() && !grouped) HeaderTo = EncodeHeaderText(recipient);
  } catch (const std::exception& e) {
    const QString text = QStringLiteral("Prepare data error: ") + ExceptionMessage(e);
    fMailSend.AddToSendLog(text);
    if (fErrorLevel != 0) ShowUserMessage(TMessageKind::Error, text);
  }
}

// ---- Results ----

void TDirectDelivery::Processed(int Slot, const QString& Recipient, int Err, int MXIndex, int RCIndex,
                                const QString& Host) {
  // Sorts the codes a session reports: progress is logged, domain checks go to ValidationResult,
  // and a failure is either tried again or recorded. Successful deliveries are recorded by the
  // OnEmailSent handler instead.
  if (!HasRow(Slot)) return;
  try {
    // A grouped slot has no recipient of its own, so the log names it by its caption, such as
    // "Message #3".
    const QString shown = fSlots[static_cast<size_t>(Slot)].Recipient.isEmpty() ? Row(Slot).Caption
                                                                                 : fSlots[static_cast<size_t>(Slot)].Recipient;
    if (!Row(Slot).Caption.isEmpty()) {
      if (Err == ConnectOk) fMailSend.AddToSendLog(QStringLiteral("Connected to server for delivery of %1").arg(shown));
      Debug(QStringLiteral("EmailServer"), QStringLiteral("Process status for %1: %2 (%3)")
                                               .arg(shown, TEmailServer::ResultCodeToText(Err))
                                               .arg(Err));
    }
    Q_UNUSED(Recipient);
    if (DomainCheck()) {
      // A lookup cut off by an abort says nothing about the domain, so it must not be cached as
      // invalid.
      if (Err == UserAborted) return;
      if (Row(Slot).Caption.isEmpty())
        AssignNextRecipient(Slot);
      else
        ValidationResult(Slot, Err);
      return;
    }
    if (Row(Slot).Caption.isEmpty()) return;
    TSlot& slot = fSlots[static_cast<size_t>(Slot)];
    if (Err == MxRetryComplete || Err == RcRetryComplete) {
      // No exchanger or attempt left: the refusal before the retry is the result.
      ProcessThreadAsError(Slot, slot.LastError > 0 ? slot.LastError : ConnectFailed, QString());
      AssignNextRecipient(Slot);
      return;
    }
    // From here on the code means a failure; values of 0 or below carry none to record.
    if (Err <= 0) return;
    // Validation leaves a connect that did not start and an abort to the row clock.
    if (fValidation && (Err == ConnectFailed || Err == UserAborted)) return;
    // Kept before any retry, because a retry that runs out reports just that, and the branch above
    // needs the real cause.
    slot.LastError = Err;
    if (Err == UserAborted && (fAbortedByUser || fFinished)) return;
    // Retries are for direct delivery of messages; a relay's answer and a validation result are
    // taken as they come.
    if ((fOptions.ConnectRetry || fOptions.MXRetry) && fInternal && !fValidation && RCIndex < 2) {
      if (Err > 10000 && fOptions.ConnectRetry && !slot.Reconnected) {
        // Allows one reconnect per recipient. The flag lasts until AssignNextRecipient resets the
        // slot, so a second such error moves on to the next exchanger or becomes the result.
        slot.Reconnected = true;
        fMailSend.AddToSendLog(QStringLiteral("Reconnecting to server for delivery of %1").arg(shown));
        fSlots[static_cast<size_t>(Slot)].Start = GetTickCount();
        fServer.SendToRecipient(Slot, true);
        return;
      }
      if (fOptions.MXRetry && MXIndex >= 0 && Err != UserAborted) {
        fMailSend.AddToSendLog(QStringLiteral("Reconnecting to server for delivery of %1").arg(shown));
        fSlots[static_cast<size_t>(Slot)].Start = GetTickCount();
        fServer.RetryNextMX(Slot);
        return;
      }
    }
    // The host is named only when several are configured, separated by commas, as the log would
    // otherwise not show which one refused.
    ProcessThreadAsError(Slot, Err, fServer.Host.contains(QLatin1Char(',')) ? Host : QString());
    AssignNextRecipient(Slot);
  } catch (const std::exception& e) {
    fMailSend.AddToSendLog(QStringLiteral("Processing error for %1: %2").arg(Row(Slot).Caption, ExceptionMessage(e)));
  }
}

void TDirectDelivery::ProcessThreadAsError(int Slot, int Code, const QString& Host) {
  // Shows, logs and counts a failure but doesn't load the slot again; the callers do that with
  // AssignNextRecipient. An idle slot is ignored, so a late error isn't counted twice.
  if (!HasRow(Slot) || Row(Slot).Caption.isEmpty()) return;
  const QString error = TEmailServer::ResultCodeToText(Code) + QStringLiteral(" (%1)").arg(Code);
  QString who = Row(Slot).Caption;
  if (!Host.isEmpty()) who += QStringLiteral(" on ") + Host;
  TDirectDeliveryRow& row = Row(Slot);
  fLastFailure = error;
  row.Status = QStringLiteral("Send Error: ") + error;
  row.Image = DirectRowImage::Error;
  row.Time.clear();
  ++fProcessed;
  // With a single manual recipient the failure is also the outcome of the whole call, so it is
  // kept as the last error.
  if (!fTaskMode && fTotal == 1) fMailSend.SetLastError(error);
  if (IsMajorError(Code)) {
    // No mark is written for the member here, because the fault doesn't concern the address; just
    // the failure count rises.
    if (fValidation) ++fFailure;
    if (fErrorLevel != 0)
      fMailSend.ShowSendError(QStringLiteral("Error encountered sending your email: \n\n") + error, fErrorLevel == 1);
    fMailSend.AddToSendLog(QStringLiteral("Major Sending Error for %1: %2").arg(who, error));
    fMailSend.SetLastError(error);
  } else if (IsPermanentError(Code, false)) {
    fMailSend.AddToSendLog(QStringLiteral("Mail Delivery Error for %1: %2").arg(who, error));
    if (fErrorLevel == 2)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Sending of message to %1 failed: %2").arg(who, error));
    if (fValidation) {
      // RecordResult raises fFailure through RecordValidation, so unlike the other two branches
      // this one doesn't count by itself.
      RecordResult(Slot, false, error);
    } else if (fInternal && fRecordBounces) {
      // In direct delivery the refusal comes within the session, so the undeliverable address is
      // recorded at once.
      const QString email = ExtractAngleAddress(fSlots[static_cast<size_t>(Slot)].Recipient);
      if (!email.isEmpty())
        RecordUndeliverable(MakeSmtpAddress(email, ExtractNameBeforeAngle(fSlots[static_cast<size_t>(Slot)].Recipient), false),
                            error, QDateTimeToDateTime(GetClock().Now()));
    }
  } else {
    // A temporary failure in validation leaves the member's mark as it was.
    if (fValidation) ++fFailure;
    fMailSend.AddToSendLog(QStringLiteral("Delivery Error for %1: %2").arg(who, error));
    if (fErrorLevel == 2)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Sending of message to %1 failed: %2").arg(who, error));
  }
  // Sending failures of all three kinds are recorded here. Validation was dealt with in the
  // branches above and would be counted twice.
  if (!fValidation) RecordResult(Slot, false, error);
  Changed();
}

void TDirectDelivery::RecordResult(int Slot, bool Success, const QString& Reason) {
  if (!HasRow(Slot)) return;
  const TSlot& s = fSlots[static_cast<size_t>(Slot)];
  // Falls back to the caption for a grouped slot. Both are empty for an idle slot, which has
  // nothing to record.
  const QString recipient = s.Recipient.isEmpty() ? Row(Slot).Caption : s.Recipient;
  if (recipient.isEmpty()) return;
  if (fValidation) {
    RecordValidation(recipient, Success, Reason);
    return;
  }
  int& count = Success ? fSuccess : fFailure;
  if (fTaskMode) {
    // Adds the number of rows marked, so a message to 10 recipients raises the count by 10 while
    // fProcessed rises by one.
    count += fBatch->SetRecipientSendSuccessOrFailure(1, Row(Slot).RecordID, Reason, Success, s.RecNo,
                                                      ExtractAngleAddress(s.Recipient));
  } else {
    ++count;
  }
  fMailSend.AddToSendLog((Success ? QStringLiteral("Successful send for ") : QStringLiteral("Failed send for ")) +
                         recipient);
  if (fBatch) fSecondsPerRecipient = fBatch->MeasureSecondsPerRecipient(fSuccess + fFailure, Method());
}

// ---- The run ----

void TDirectDelivery::StartSending() {
  const QString tag = QStringLiteral("StartSending");
  if (fValidation) {
    // Validation talks to the recipients' own domains, so it runs as internal whatever
    // InitializeSettings was given.
    fInternal = true;
    fServer.SetHostType(htInternal);
    if (fValidateMethod == 0) fCaches.Load(fOptions.SettingsFolder);
  }
  if (fTotal <= 0 && fManual.isEmpty() && !fTaskMode) throw EError(QStringLiteral("No message recipients"));
  if (fServer.Dns().isEmpty() && fInternal) {
    QString dns = GetSystemDnsServer(1);
    // The second system DNS server is tried when the first gives no address.
    if (dns.isEmpty()) dns = GetSystemDnsServer(2);
    fServer.SetDns(dns);
  }
  if (fInternal) {
    fMailSend.AddToSendLog(QStringLiteral("DNS Server: ") + fServer.Dns());
    if (fErrorLevel != 0 && fServer.Dns().isEmpty())
      throw EError(QStringLiteral("Your DNS server could not be determined/accessed.  Ensure that your firewall does "
                                  "not prevent Quorvant from accessing the Internet."));
    fMailSend.AddToSendLog(QStringLiteral("Commencing Send via Internal Server"));
  } else {
    if (fServer.Dns().isEmpty()) fServer.SetDns(fOptions.FallbackDns);
    fMailSend.AddToSendLog(QStringLiteral("Commencing Send via server: ") + fServer.Host);
    if (fServer.Host.trimmed().isEmpty())
      throw EError(QStringLiteral("You have not specified an SMTP server to connect to."));
  }
  if (fBatch) {
    // The batch counters have to be reset before FillListView, which already marks the first
    // recipients as attempted.
    fBatch->Batch_ResetVars();
    fBatch->ResetSendingTimes();
  } else {
    fOwnCancel = 0;
  }
  // Also before FillListView: taking and skipping recipients there raises these counts, and a
  // later reset would lose them.
  fTaken = fMessageNumber = fProcessed = fSuccess = fFailure = 0;
  fEnding = false;
  fStartTick = GetTickCount();
  if (fPerMessage == 1) {
    fTotalMessages = fTotal;
    Debug(tag, QStringLiteral("TotalMessagesToSend: %1").arg(fTotalMessages));
  } else {
    // Rounds up, so 25 recipients at 10 per message make 3 messages.
    fTotalMessages = (fTotal + fPerMessage - 1) / fPerMessage;
    Debug(tag, QStringLiteral("TotalMessagesToSend: %1 (%2,%3)").arg(fTotalMessages).arg(fTotal).arg(fPerMessage));
  }
  // Connect 60 and send 120 give 240; short settings are raised to 200.
  fServer.SetTimeOut(std::max(200, 2 * fConnectTimeOut + fSendTimeOut));
  fServer.SetSubject(EncodeHeaderText(fMessage.Subject));
  // Personalized copies get their body from PrepareData one by one, so no shared body is handed
  // over that could go out in its place.
  if (fPerMember) {
    fServer.SetBody({});
    fServer.SetMultiPartHeader(QString());
  } else {
    fServer.SetBody(fPrebuiltLines);
    fServer.SetMultiPartHeader(fPrebuiltHeader);
  }
  fServer.SetSendStyle(TSendStyle::Selective);
  // E-mail validation drives RCPT itself (Manual); a domain check needs no session step.
  fServer.SetServerAction(!fValidation           ? TServerAction::SendMail
                          : DomainCheck() ? TServerAction::ValidateMail
                                                 : TServerAction::Manual);
  // No more slots than messages: 10 connections for 3 messages open 3. The inner maximum keeps one
  // slot when the total is zero.
  const int rows = std::min(fConnections, std::max(fTotalMessages, 1));
  Debug(QStringLiteral("FillListView"), QStringLiteral("Call FillListView (%1,%2)").arg(fConnections).arg(fTotalMessages));
  FillListView(rows);
  if (fRows.empty() && fValidation && fProcessed > 0) {
    // The caches and the skip list answered every address: nothing to look up.
    fRunning = true;
    Finish(false);
    return;
  }
  if (fRows.empty()) throw EError(QStringLiteral("There are no recipients for this message."));
  fMailSend.AddToSendLog(QStringLiteral("Connecting..."));
  // Tick does nothing until this is set, so it goes before the start, whose events may already
  // arrive during the call.
  fRunning = true;
  fServer.Start();
  if (DomainCheck())
    for (int slot = 0; slot < static_cast<int>(fRows.size()); ++slot) fServer.ValidateRecipient(slot);
}

void TDirectDelivery::ValidationResult(int Slot, int Err) {
  TDirectDeliveryRow& row = Row(Slot);
  TSlot& s = fSlots[static_cast<size_t>(Slot)];
  if (Err != 0) {
    // Three repeats follow the first lookup, so a domain is recorded as not found after the fourth
    // error in a row.
    if (s.Attempt < 3) {
      row.Status = QStringLiteral("Validate Attempt #%1").arg(++s.Attempt);
      Changed();
      fServer.ValidateRecipient(Slot);
      return;
    }
    ++fProcessed;
    // Cached so that further addresses of this domain are answered in NextRecipient without
    // another lookup.
    fCaches.AddInvalid(s.Recipient);
    row.Status = QStringLiteral("Domain not Found!");
    row.Image = DirectRowImage::Error;
    RecordResult(Slot, false, QStringLiteral("Domain not Found!"));
  } else {
    fCaches.AddValid(s.Recipient);
    row.Status = QStringLiteral("Address Validated");
    row.Image = DirectRowImage::Done;
    RecordResult(Slot, true, QString());
    ++fProcessed;
  }
  Changed();
  AssignNextRecipient(Slot);
}

void TDirectDelivery::RecordValidation(const QString& Recipient, bool Valid, const QString& Reason) {
  const TSmtpAddress address = MakeSmtpAddress(ExtractAngleAddress(Recipient), QString(), false);
  // A member that can't be marked is logged, and the address still counts by its validation
  // result.
  if (fDM && !fDM->SetMemberValidated(address, Valid, Reason))
    fMailSend.AddToSendLog(QStringLiteral("Unable to record the validation of %1").arg(Recipient));
  ++(Valid ? fSuccess : fFailure);
  fMailSend.AddToSendLog((Valid ? QStringLiteral("Successful send for ") : QStringLiteral("Failed send for ")) +
                         Recipient);
}

void TDirectDelivery::TimeOutSlot(int Slot) {
  Debug(QStringLiteral("EmailServer"), QStringLiteral("Time out Thread: %1").arg(Slot));
  // 10060 ends up in the error text as "(10060)", which the batch recognizes as a time-out when it
  // counts consecutive ones.
  ProcessThreadAsError(Slot, 10060, QString());
  AssignNextRecipient(Slot);
}

void TDirectDelivery::KillSlot(int Slot) {
  // Ending a slot by hand is handled as a time-out: its recipient is recorded as failed and the
  // slot moves on.
  if (HasRow(Slot) && !Row(Slot).Caption.isEmpty()) TimeOutSlot(Slot);
}

void TDirectDelivery::Tick() {
  // Before the start and after the finish there are no running slots to time, though a queued call
  // may still arrive.
  if (!fRunning || fFinished) return;
  bool any = false;
  const std::uint64_t now = GetTickCount();
  for (int slot = 0; slot < static_cast<int>(fRows.size()); ++slot) {
    TDirectDeliveryRow& row = Row(slot);
    if (row.Caption.isEmpty()) continue;
    any = true;
    const std::uint64_t start = fSlots[static_cast<size_t>(slot)].Start;
    // The ticks are unsigned, so a start later than now would wrap to a huge age and time the slot
    // out at once.
    const int s = now > start ? static_cast<int>((now - start) / 1000) : 0;
    row.Time = s > 0 && s <= 1000 && row.Image != DirectRowImage::Error && row.Image != DirectRowImage::Done
                   ? QStringLiteral("%1 sec.").arg(s)
                   : QString();
    // Both limits count from the same start. With 30 to connect and 60 to send, a row may stay
    // connecting for 30 seconds and has 90 in all once it is past that.
    const int limit = row.Image == DirectRowImage::Connecting ? fConnectTimeOut : fConnectTimeOut + fSendTimeOut;
    // This can load the slot with a new recipient or leave it idle. The pass still counts it as
    // busy, so the end of the run is found by a later call.
    if (s > limit && row.Image != DirectRowImage::Error) TimeOutSlot(slot);
  }
  Changed();
  if (!any && !fEnding) {
    // Once: the component's end follows from the event loop.
    fEnding = true;
    Debug(QStringLiteral("EmailServer"), QStringLiteral("Aborting..."));
    // Nothing is left to deliver at this point; the abort is how a normal run is closed as well.
    fServer.Abort();
  }
}

void TDirectDelivery::SetState(int State) {
  Debug(QStringLiteral("dlgEmailServer.btnCancelClick"), QStringLiteral("New State=%1").arg(State));
  // Any state is stored in the flag that CancelFlag reads. A pause does no more than that:
  // sessions under way finish, and no new recipient is handed out.
  if (fServices.SetSendCancel)
    fServices.SetSendCancel(State);
  else
    fOwnCancel = State;
  if (State == 2) {
    // Set before the abort, so Processed ignores the aborted sessions it reports and doesn't
    // record their recipients as failed.
    fAbortedByUser = true;
    fFailed = true;
    if (fServer.Busy()) fServer.Abort();
    Finish(true);
  }
}

void TDirectDelivery::Finish(bool Aborted) {
  // Can't tell success from failure, as Tick ends a normal run with an abort too. The outcome is
  // taken from fAbortedByUser and the success count.
  Q_UNUSED(Aborted);
  if (fFinished) return;
  // Set first because Finish can be reached both from the server's event and from SetState; the
  // second arrival then returns at the check above.
  fFinished = true;
  fRunning = false;
  fMailSend.AddToSendLog(QStringLiteral("Completed sending"));
  fMailSend.AddToSendLog(QStringLiteral("Success Count: %1").arg(fSuccess));
  fMailSend.AddToSendLog(QStringLiteral("Failure Count: %1").arg(fFailure));
  if (fBatch) fBatch->tblSendList_FlushBuffers(1);
  if (fValidation && fValidateMethod != 2) fCaches.Save(fOptions.SettingsFolder);  // errors ignored
  // One delivered message is enough for success, even beside failures. A run the user aborted is
  // not a success, however many went out.
  const bool success = !fAbortedByUser && fSuccess > 0;
  fFailed = !success;
  // Comes last, so the handler finds the counts, the flags and the flushed list in their final
  // state.
  if (OnFinished) OnFinished(success);
}

TDirectDelivery::TTexts TDirectDelivery::Texts() const {
  TTexts t;
  // Capped, so the text can't read 11 of 10 and the percentage stays at 100 or below.
  const int shown = std::min(fProcessed, fTotalMessages);
  t.Percent = CalcPercent(shown, fTotalMessages);
  t.SendCount = QStringLiteral("%1% (%2 of %3)").arg(t.Percent).arg(Thousands(shown), Thousands(fTotalMessages));
  t.Title = QStringLiteral("Quorvant (Sending - %1%)").arg(t.Percent);
  if (fInternal)
    t.Task = QStringLiteral("Sending messages to %1 recipients via the Internal SMTP Server").arg(Thousands(fTotal));
  else if (fPerMessage == 1)
    t.Task = QStringLiteral("Sending messages to %1 recipients via SMTP").arg(Thousands(fTotal));
  else
    t.Task = QStringLiteral("Sending %1 messages to %2 recipients via SMTP").arg(Thousands(fTotalMessages), Thousands(fTotal));
  // A caption set on the batch replaces the texts above; validation below replaces that one in
  // turn.
  if (fBatch && !fBatch->TaskCaption.isEmpty()) t.Task = fBatch->TaskCaption;
  if (fValidation) {
    // Counts recorded answers rather than the total, so the percentage describes the addresses
    // checked so far and is 0 before the first.
    const int done = fSuccess + fFailure;
    t.Task = QStringLiteral("Validating %1 e-mail addresses").arg(Thousands(fTotal));
    t.SubjectDesc = QStringLiteral("Results:");
    t.Subject = QStringLiteral("%1% of the %2 addresses were validated")
                    .arg(done > 0 ? fSuccess * 100 / done : 0)
                    .arg(Thousands(done));
  } else if (fBatch && !fBatch->TaskName.isEmpty()) {
    t.SubjectDesc = QStringLiteral("Name:");
    t.Subject = fBatch->TaskName;
  } else {
    t.SubjectDesc = QStringLiteral("Subject:");
    t.Subject = fMessage.Subject;
  }
  const int recorded = fSuccess + fFailure;
  // A plain 100% needs a run without failures. The division below drops fractions, so 199 of 200
  // shows as 99%. Before the first result the text stays empty.
  if (fSuccess > 0 && fFailure == 0)
    t.SuccessRate = QStringLiteral("100%");
  else if (recorded > 0)
    t.SuccessRate = QStringLiteral("%1% (%2 failures)").arg(fSuccess * 100 / recorded).arg(Thousands(fFailure));
  const qint64 elapsed = fStartTick ? static_cast<qint64>((GetTickCount() - fStartTick) / 1000) : 0;
  t.TimeTaken = SecondsToDurationText(elapsed, false, false);
  if (recorded > 0) {
    // The batch's measured speed is preferred. Until there is one, the average of the run is used:
    // 120 seconds for 40 recipients make 3 seconds each.
    const double perRecipient = fSecondsPerRecipient > 0 ? fSecondsPerRecipient : double(elapsed) / recorded;
    t.SendSpeed = FormatSendingSpeed(false, perRecipient);
    t.TimeRemaining = GetEstimatedSendingTimeText(recorded, fTotal, Method(), perRecipient);
  }
  return t;
}
