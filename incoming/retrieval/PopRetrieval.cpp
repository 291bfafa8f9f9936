/*
 * Walks a POP3 mailbox and decides for each message whether it leaves the server.
 * RetrievePopMessages runs the session and hands each message number to RetrieveAPopMessage, which
 * downloads the message, lets TakeApart fill the pipeline's shared TMessageState and calls
 * MessageFound. The outcome becomes a disposition, which the loop carries out as a deletion, a
 * forward followed by a deletion, or nothing. The state still holds the message while Forward
 * runs, because it is cleared only when the next retrieval starts. Deletions take effect at QUIT,
 * so the IDs of processed messages are kept in a file until then.
 */
#include "incoming/retrieval/PopRetrieval.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include "foundation/DatabaseSecret.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MemberAddressLookup.h"
#include "foundation/MemberIDTag.h"
#include "incoming/MimeMessage.h"
#include "incoming/Pop3Client.h"
#include "incoming/UndeliverableDetection.h"
#include "incoming/retrieval/MessagePipeline.h"
#include "incoming/retrieval/ProcessedMessages.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "incoming/retrieval/TemporaryAttachments.h"
#include "memberdb/EventCounts.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfile.h"
#include "sending/mailsend/SmtpHeaderSet.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace {

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString ErrorText(const std::exception& E) { return QString::fromUtf8(E.what()); }

// The pump runs at most this often between messages.
constexpr qint64 kPumpIntervalMS = 1500;

QStringList AddressTexts(const QList<TSmtpAddress>& List) {
  QStringList out;
  for (const TSmtpAddress& a : List) out << GetSmtpAddressText(a);
  return out;
}

// The Content-Type value of a part as written (parameters kept).
QString FullContentType(const TMimePart& Part) {
  // AddBody looks for a parameter of the type (x-avg=cert), so the header as written is preferred.
  // The parsed ContentType serves only when the part has no such header.
  for (const TMimeHeader& h : Part.Headers)
    if (h.Name.compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0) return QString::fromLatin1(h.Value);
  return Part.ContentType;
}

QString FullContentType(const TMimeMessage& M) {
  const QString raw = QString::fromLatin1(M.RawHeader(QStringLiteral("Content-Type")));
  return raw.isEmpty() ? M.ContentType : raw;
}

// Groups digits the English way whatever the system locale is: 12345 becomes 12,345.
QString WithThousands(int N) { return QLocale(QLocale::English).toString(N); }

}  // namespace

// Pipeline and Client are held by reference and must outlive this object. The ID file is named
// from the account ID at construction, so the account must already be in the state by then.
TPopRetrieval::TPopRetrieval(TMessagePipeline& Pipeline, TPop3Client& Client, TPopRunOptions Options)
    : fPipeline(Pipeline),
      fClient(Client),
      fOptions(Options),
      fProcessedFile(TProcessedMessages::FileNameForAccount(Pipeline.State().Account.ID)) {}

// A run that serves only auto-responders gives false, since neither pair of conditions mentions
// them.
bool TPopRetrieval::NeedAttachments() const {
  const TMessageState& st = fPipeline.State();
  const TRetrievalSettings& s = fPipeline.Settings();
  return (st.ProcessMemberMessages && s.ForwardAttachments) ||
         (st.ProcessListMail && (s.FailedMail || s.AllowRemoteAdminCommands));
}

// Errors are told apart by their text. The exact disconnect text is the one RetrieveAPopMessage
// throws, and it gives an empty string, so rewording it in one place would make the message
// appear.
QString TPopRetrieval::SessionErrorText(const QString& Error, const QString& Host) {
  if (Error.toUpper().contains(QStringLiteral("GRACEFULLY")))
    return QStringLiteral("An error was encountered connecting to your POP Server: ") + Host;
  if (Error == u"You were disconnected from the POP server") return QString();
  return QStringLiteral("An error was encountered accessing your POP Server: ") + Error;
}

bool TPopRetrieval::RetrievePopMessages() {
  const QString tag = QStringLiteral("RetrievePopMessages");
  TMessageState& st = fPipeline.State();
  Log(tag, QStringLiteral("Start"));
  st.ReportLines.clear();
  fLastError.clear();
  bool ok = false;
  // IDs marked for deletion in this session. They leave the file only after Quit has returned.
  QSet<QByteArray> deletedNow;
  TProcessedMessages processed(fProcessedFile);
  bool hasUidl = false;
  try {
    Pop_Connect(fClient, st.Account.Pop, fOptions.TimeOutMS);
    // A server that gives a smaller size than it sends is held to the limit
    // too, with room for servers that count line ends as one byte.
    if (fOptions.PopMaxMessageSize > 0)
      fClient.SetMaxMessageSize(qint64(fOptions.PopMaxMessageSize) * 2048 + (qint64(64) << 10));
    if (fProgress) fProgress(-1, 0, QStringLiteral("Connected to Mail Server..."));
    int count = 0;
    qint64 size = 0;
    fClient.Stat(count, size);
    const int choke = fPipeline.Settings().ChokeDownload;
    // A setting of 0 or 1 means no limit. With 50 and 200 waiting messages, count becomes 50 and
    // the loop takes numbers 1 to 50.
    if (choke >= 2 && choke < count) count = choke;
    Log(tag, QStringLiteral("Message Count: ") + QString::number(count));
    Log(tag, QStringLiteral("Mailbox Size: ") + QString::number(size / 1024) + QStringLiteral("KB"));
    QMap<int, QByteArray> ids;
    hasUidl = fClient.Uidl(ids);
    if (hasUidl) {
      processed.Load();
      const QList<QByteArray> onServer = ids.values();
      // IDs the server no longer lists belong to messages that are gone, so dropping them keeps
      // the file from growing.
      processed.KeepOnly(QSet<QByteArray>(onServer.begin(), onServer.end()));
    } else {
      Log(tag, QStringLiteral("The server offers no UIDL"));
    }
    const QMap<int, qint64> sizes = count > 0 ? fClient.List() : QMap<int, qint64>();
    QElapsedTimer pump;
    pump.start();
    for (int n = 1; n <= count; ++n) {
      Log(tag, QStringLiteral("Process message #") + QString::number(n));
      if (fProgress) fProgress(n, count, QString());
      // Events are handled before Aborted is asked, so a cancel that arrives as an event can stop
      // the run before this message is fetched.
      if (pump.elapsed() >= kPumpIntervalMS) {
        QCoreApplication::processEvents();
        pump.restart();
      }
      Log(tag, QStringLiteral("Check Canceled status"));
      if (RetrievalServices().Aborted()) {
        Log(tag, QStringLiteral("ABORTED"));
        // Leaves only the loop: Quit still follows, so deletions marked so far take effect and the
        // result is true.
        break;
      }
      // Empty when the server offers no UIDL. Such a message can be neither recognised nor
      // recorded.
      const QByteArray id = ids.value(n);
      if (hasUidl && processed.Contains(id)) {
        // Processed in a session that ended before its deletions took effect.
        Log(tag, QStringLiteral("Already processed, Delete Message #") + QString::number(n));
        fClient.Delete(n);
        deletedNow.insert(id);
        continue;
      }
      Log(tag, QStringLiteral("check message size"));
      // A message of exactly the limit passes: with 100 KB, 102400 bytes are fetched and 102401
      // are left on the server. A number missing from the list counts as 0 and is fetched.
      if (fOptions.PopMaxMessageSize > 0 && sizes.value(n) > qint64(fOptions.PopMaxMessageSize) * 1024) {
        Log(tag, QStringLiteral("Skipping message that is larger than: %1KB").arg(fOptions.PopMaxMessageSize));
        continue;
      }
      if (fProgress)
        fProgress(n, count, QStringLiteral("Retrieving message %1 of %2").arg(WithThousands(n), WithThousands(count)));
      Log(tag, QStringLiteral("Retrieve Message"));
      const TDispositionChoice choice = RetrieveAPopMessage(n, NeedAttachments());
      bool remove = choice.Disposition == TPopDisposition::Delete;
      // The message is deleted only when the forward was queued. Otherwise it stays on the server
      // and comes up again at the next check.
      if (choice.Disposition == TPopDisposition::ForwardThenDelete) remove = Forward(choice.ForwardTo);
      if (!remove) continue;
      // The ID is saved before the deletion is sent. If the session drops before QUIT, the server
      // still has the message, and the next run finds the ID and does not process it twice.
      if (hasUidl && !id.isEmpty() && !processed.Add(id))
        Log(tag, QStringLiteral("Error: the processed message could not be recorded"));
      fClient.Delete(n);
      if (!id.isEmpty()) deletedNow.insert(id);
      Log(tag, QStringLiteral("Delete Message #") + QString::number(n));
    }
    Log(tag, QStringLiteral("All messages processed"));
    // Stands inside the try on purpose: when Quit throws, the IDs stay in the file, because the
    // deletions are not confirmed.
    fClient.Quit();
    // The server has carried out the deletions.
    if (hasUidl) processed.Remove(deletedNow);
    ok = true;
  } catch (const std::exception& E) {
    // Reached when the session itself fails, including the disconnect that RetrieveAPopMessage
    // throws on. IDs recorded so far remain in the file for the next run.
    fLastError = ErrorText(E);
    Log(tag, QStringLiteral("ERROR: ") + fLastError);
    fClient.Abort();
  }
  Log(tag, QStringLiteral("End"));
  return ok;
}

// Makes the message's folder on first use and returns the path of the new file. Each failure
// throws, which RetrieveAPopMessage catches, so one file that cannot be saved ends the work on
// that message and not the session.
QString TPopRetrieval::SaveInFolder(const QString& Name, const QByteArray& Data) {
  TMessageState& st = fPipeline.State();
  if (st.AttachmentsFolder.isEmpty()) {
    st.AttachmentsFolder = MakeAttachmentsFolder();
    if (st.AttachmentsFolder.isEmpty()) throw EError(QStringLiteral("The temporary folder could not be made."));
  }
  const QString path = AttachmentFilePath(st.AttachmentsFolder, Name);
  if (path.isEmpty()) throw EError(QStringLiteral("No free file name for ") + Name);
  QFile file(path);
  // The flush is checked as well, because write may only fill a buffer and a full disk can show up
  // first when the data goes out.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(Data) != Data.size() || !file.flush()) {
    file.remove();
    throw EError(QStringLiteral("The file could not be saved: ") + path);
  }
  file.close();
  return path;
}

// Called for the main body and then for each text part, so a later plain part replaces an earlier
// plain body, and likewise for HTML. IsHtml is set here but not reset, so BodyText gives the HTML
// even when a plain part follows.
void TPopRetrieval::AddBody(QStringList& BodyLines, QStringList& HtmlBodyLines, bool& IsHtml, const QString& Text,
                            const QString& ContentType) {
  const QString tag = QStringLiteral("AddBody");
  Log(tag, QStringLiteral("Content type: ") + ContentType);
  if (Text.trimmed().isEmpty()) return;
  if (!BodyLines.isEmpty() && ContentType.contains(QStringLiteral("x-avg=cert;"), Qt::CaseInsensitive)) return;
  QString text = Text;
  // Without this the split at the line feed would leave a carriage return at the end of each line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // A type without HTM in it, even an empty one, counts as plain. For HTML the length is taken
  // after the line ends were shortened: "abc" with CRLF came as 5 characters but has 4 here, so it
  // is ignored.
  if (!ContentType.toUpper().contains(QStringLiteral("HTM"))) {
    Log(tag, QStringLiteral("Set Message Body: "));
    BodyLines = text.split(u'\n');
  } else if (text.size() >= 5) {
    Log(tag, QStringLiteral("Set HTML Body: "));
    HtmlBodyLines = text.split(u'\n');
    IsHtml = true;
  }
}

// The tag is judged first, then the bare value is resolved to an address, and the use of an
// untagged value is counted last.
TSmtpAddress TPopRetrieval::HeaderSenderOf(const QString& Value, const QString& SentMessage) {
  const QString tag = QStringLiteral("HeaderSenderOf");
  if (Value.trimmed().isEmpty()) return {};
  TdmML* dm = RetrievalServices().Database();
  const TMemberIDValue read = ReadMemberIDValue(dm ? ConfirmationSecretOrNone(dm->DatabaseFolder()) : QByteArray(), Value);
  if (read.State == TMemberIDTagState::Forged) {
    Log(tag, QStringLiteral("The member-ID tag does not verify: no member"));
    return {};
  }
  const QString value = read.Value;
  TSmtpAddress a;
  if (IsUIDAddress(value)) {
    GetMemberAddressFromUID(value, a);
  } else if (value.indexOf(u'%') >= 1) {
    // The percent sign must have something before it: in "%x" it is at position 0, so the value
    // resolves to no member.
    a = MakeSmtpAddressFromEmail(MemberIDHeaderAddress(value), false);
  }
  // Tested before the use is counted, so a value that resolves to nobody is not recorded.
  if (!IsSmtpAddressValid(a)) return {};
  if (read.State == TMemberIDTagState::Untagged && dm) {
    // A value of the older form anyone could write: it names its member once per sent message.
    TEventCounts uses(TEventCounts::FileNameInFolder(dm->DatabaseFolder()));
    // The key joins the value and the sent message, so reports about two messages are counted
    // apart. The first report finds a count of 0 and passes, a second about the same message finds
    // 1 and names no member. Reports without a known Message-ID share one key per value.
    const QString key = value + u' ' + SentMessage;
    if (uses.Count(QStringLiteral("untagged member id"), key, CurrentDateTime(), TEventCounts::kKeepDays) > 0) {
      Log(tag, QStringLiteral("A member-ID value without tag that was used before: no member"));
      return {};
    }
    uses.Add(QStringLiteral("untagged member id"), key, CurrentDateTime());
  }
  return a;
}

QString TPopRetrieval::SentMessageIDOf(const TMimeMessage& Mime) {
  // The multiline option lets the caret match at any line start, so a header quoted deep inside a
  // part is found. The white space after the colon may include a line break, which covers an ID
  // folded onto the next line.
  static const QRegularExpression id(QStringLiteral("^Message-ID:\\s*(<[^>\\s]+>)"),
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
  for (const TMimePart& part : Mime.Parts) {
    // A part without decoded text is searched in its first 65536 bytes only, which bounds the work
    // on large attachments. Latin-1 maps each byte to one character, so binary data cannot fail to
    // convert.
    const QRegularExpressionMatch m = id.match(part.Text.isEmpty() ? QString::fromLatin1(part.Data.left(1 << 16)) : part.Text);
    if (m.hasMatch()) return m.captured(1);
  }
  const QRegularExpressionMatch m = id.match(Mime.Body);
  return m.hasMatch() ? m.captured(1) : QString();
}

// Expects a state fresh from ClearMessage: attachments and report lines are appended, and
// ReportText is taken only while it is empty.
void TPopRetrieval::TakeApart(const TMimeMessage& Mime, bool KeepAttachments) {
  const QString tag = QStringLiteral("RetrieveAPopMessage");
  TMessageState& st = fPipeline.State();
  Log(tag, QStringLiteral("Get Recipients"));
  st.ToList = AddressTexts(Mime.To);
  st.CcList = AddressTexts(Mime.Cc);
  Log(tag, QStringLiteral("Recipients: ") + st.ToList.join(QStringLiteral(", ")));
  Log(tag, QStringLiteral("Recipient Count: ") + QString::number(st.ToList.size() + st.CcList.size()));
  Log(tag, QStringLiteral("Get Body"));
  // The main body goes in before the parts, so that AddBody can ignore a certification part that
  // follows it.
  if (!Mime.Body.isEmpty()) AddBody(st.BodyLines, st.HtmlBodyLines, st.IsHtml, Mime.Body, FullContentType(Mime));
  if (st.ProcessListMail) {
    QString uid = Mime.Header(QStringLiteral("X-Mailer-UID"));
    // Must run once per message: the lookup counts the use of an untagged value, so a second call
    // for the same report would find no member.
    st.HeaderSender = HeaderSenderOf(uid, SentMessageIDOf(Mime));
    Log(tag, QStringLiteral("QVTHeaderEmail: ") + st.HeaderSender.Email);
  }
  Log(tag, QStringLiteral("Get message parts: ") + QString::number(Mime.Parts.size()));
  // An inline part that is no report, message or text, such as a picture, fits no branch and is
  // left out.
  for (int i = 0; i < Mime.Parts.size(); ++i) {
    const TMimePart& part = Mime.Parts[i];
    const QString item = QStringLiteral("Item#") + QString::number(i);
    const QString type = part.ContentType;
    Log(tag, item + QStringLiteral(" Content Type: ") + type);
    if (part.IsAttachment()) {
      Log(tag, item + QStringLiteral(" is an attachment"));
      // A named delivery report is the report text of undeliverable detection.
      if (IsDetailsReportName(part.FileName) && st.ReportText.isEmpty()) st.ReportText = part.Text;
      // Comes after the report name test, so undeliverable detection gets its text even in runs
      // that save no attachments.
      if (!KeepAttachments) continue;
      QString name = part.FileName;
      if (name.isEmpty() && type == u"message/rfc822") name = QStringLiteral("message.eml");
      const QString path = SaveInFolder(name, part.Data);
      Log(tag, QStringLiteral("Processing Attachment: ") + name + QStringLiteral(", ") + path);
      Log(tag, QStringLiteral("Content-ID for ") + name + QStringLiteral(": ") + part.ContentID);
      // The entry is the path alone or path, bar and content ID. ForwardPopMessage cuts it at the
      // bar again: "a.png|img1" gives "a.png".
      st.Attachments << (part.ContentID.isEmpty() ? path : path + u'|' + part.ContentID);
      if (type.toUpper().contains(QStringLiteral("TEXT")) || type.toUpper().contains(QStringLiteral("MESSAGE"))) {
        if (!part.Text.trimmed().isEmpty()) st.ReportLines << part.Text.split(u'\n');
      }
    } else if (type.contains(QStringLiteral("/delivery-status"), Qt::CaseInsensitive) ||
               type.contains(QStringLiteral("/global-delivery-status"), Qt::CaseInsensitive) ||
               type.contains(QStringLiteral("/rfc822-headers"), Qt::CaseInsensitive)) {
      Log(tag, item + QStringLiteral(" is ") + type);
      // These types are tested before IsText, since a text/rfc822-headers part could otherwise
      // replace the message body.
      st.ReportLines << part.Text.split(u'\n');
    } else if (type.compare(QLatin1String("message/rfc822"), Qt::CaseInsensitive) == 0) {
      Log(tag, item + QStringLiteral(" is EML attachment"));
      // Unlike a part marked as an attachment, an inline message is saved whatever KeepAttachments
      // says.
      st.Attachments << SaveInFolder(QStringLiteral("message.eml"), part.Data);
    } else if (part.IsText()) {
      Log(tag, item + QStringLiteral(" is text"));
      AddBody(st.BodyLines, st.HtmlBodyLines, st.IsHtml, part.Text, FullContentType(part));
    }
  }
}

// A failure with one message is logged and gives the default disposition, so the loop can go on.
// Only a lost connection is thrown to the caller.
TDispositionChoice TPopRetrieval::RetrieveAPopMessage(int Number, bool KeepAttachments) {
  const QString tag = QStringLiteral("RetrieveAPopMessage");
  TMessageState& st = fPipeline.State();
  Log(tag, QStringLiteral("Start, Message #") + QString::number(Number));
  Log(tag, QStringLiteral("Initialise"));
  st.ClearMessage();
  // ClearMessage keeps the folder, so it is reset here. Without this the files of all messages
  // would land in the folder of the first one.
  st.AttachmentsFolder.clear();
  TDispositionChoice choice;
  try {
    Log(tag, QStringLiteral("Retrieving message #") + QString::number(Number));
    const QByteArray raw = fClient.Retrieve(Number);
    // The saved copy goes with the message to the error log and the rules.
    const QString messageFile = SaveInFolder(QStringLiteral("Message.eml"), raw);
    fPipeline.AddFileToDelete(messageFile);
    // Has to follow SaveInFolder, which sets AttachmentsFolder; before that the name is empty.
    fPipeline.AddFolderToDelete(st.AttachmentsFolder);
    const TMimeMessage mime = ParseMimeMessage(raw);
    TakeApart(mime, KeepAttachments);
    st.CharSet = mime.CharSet;
    Log(tag, QStringLiteral("CharSet: ") + st.CharSet);
    Log(tag, QStringLiteral("Call MessageFound"));
    st.IsDeliveryNotice = false;
    // Points to a local object, so it is reset both after the call and in the handler. Otherwise
    // the state would keep a pointer to a destroyed message.
    st.Mime = &mime;
    // A missing or unreadable date becomes 0.
    const TDateTime date = mime.DateTime.isValid() ? QDateTimeToDateTime(mime.DateTime.toLocalTime()) : 0;
    const QStringList attachments = st.Attachments;
    const QString folder = st.AttachmentsFolder;
    const TMessageOutcome outcome =
        fPipeline.MessageFound(messageFile, mime.Subject, mime.From, date, st.ToList, st.CcList, attachments,
                               st.ReportText, folder);
    st.Mime = nullptr;
    Log(tag, QStringLiteral("MessageFound done: ") +
                 (outcome == TMessageOutcome::Processed ? QStringLiteral("True") : QStringLiteral("False")));
    if (outcome == TMessageOutcome::NotProcessed && st.Account.UnknownMessageAction == 1)
      Log(tag, QStringLiteral("Adding to Error log: ") + st.Subject);
    // IsDeliveryNotice is read only now because it is false until MessageFound has let the
    // pipeline work on the message.
    choice = PopDisposition(outcome, st.Account, st.IsDeliveryNotice, fOptions.POPDontForwardBounces);
  } catch (const std::exception& E) {
    st.Mime = nullptr;
    const QString text = ErrorText(E);
    Log(tag, QStringLiteral("Error: ") + text);
    // With the connection gone the remaining messages cannot be read either, so this ends the
    // whole session.
    if (text.toLower().contains(QStringLiteral("gracefully")))
      throw EError(QStringLiteral("You were disconnected from the POP server"));
    choice = TDispositionChoice();
  }
  Log(tag, QStringLiteral("End, result: ") +
               (choice.Disposition == TPopDisposition::Keep ? QStringLiteral("False") : QStringLiteral("True")));
  return choice;
}

bool TPopRetrieval::Forward(const QString& Addresses) {
  return fForward ? fForward(Addresses, fPipeline) : ForwardPopMessage(Addresses, fPipeline);
}

// The result decides whether the caller deletes the message from the server. Blank addresses
// return at once without a history entry, while an invalid sender or a refused queueing goes on to
// the failure entry below.
bool ForwardPopMessage(const QString& Addresses, TMessagePipeline& Pipeline) {
  const QString tag = QStringLiteral("ForwardPopMessage");
  const TMessageState& st = Pipeline.State();
  Log(tag, QStringLiteral("SendMessageNoFile_ALT, Sender: ") + st.Sender.Email);
  if (Addresses.trimmed().isEmpty()) return false;
  bool queued = false;
  if (IsSmtpAddressValid(st.Sender)) {
    QStringList files;
    for (const QString& entry : st.Attachments) files << entry.section(u'|', 0, 0);
    // The queued message refers to these files by path, while RetrieveAPopMessage registered their
    // folder for deletion, so both are marked to be kept before queueing.
    for (const QString& f : files) Pipeline.KeepFile(f);
    if (!files.isEmpty()) Pipeline.KeepFolder(st.AttachmentsFolder);
    TSmtpAddress recipient;
    QStringList extra;
    // A single address goes into recipient. Several go into extra and recipient stays empty: "x,
    // ,y" gives x and y, as the blank entry is skipped.
    if (Addresses.contains(u',')) {
      for (const QString& a : Addresses.split(u',', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) extra << a.trimmed();
    } else {
      recipient = MakeSmtpAddressFromEmail(Addresses.trimmed(), false);
    }
    TXMessage message;
    TSmtpAddress sender;
    QStringList ignored;
    Pipeline.GetMessageDetails(message, ignored, sender);
    TSmtpAddress from;
    if (Pipeline.Settings().UseSenderAddressForForwarding) {
      from = st.Sender;
      const QString banner = QStringLiteral("*** Message forwarded at %1 from QVT POP Account (Sender: %2) ***")
                                 .arg(DateTimeToText(st.MessageDate), GetSmtpAddressText(st.Sender));
      if (message.IsHTML) {
        const qsizetype body = message.Body.toUpper().indexOf(QStringLiteral("<BODY"));
        const qsizetype close = body >= 0 ? message.Body.indexOf(u'>', body) : -1;
        // Sender text can hold angle brackets or ampersands, which would be read as markup if they
        // were not escaped.
        const QString html = banner.toHtmlEscaped() + QStringLiteral("\n<P>\n");
        if (close >= 0) message.Body.insert(close + 1, html);
        else message.Body.prepend(html);
      } else {
        message.Body = banner + QStringLiteral("\n\n") + message.Body;
      }
      // Stands outside the branch because an HTML message has a plain text version too, and both
      // must show the banner.
      message.PlainTextBody = banner + QStringLiteral("\n\n") + message.PlainTextBody;
    }
    queued = SendMessageNoFile_ALT(QStringLiteral("Forwarded POP message to ") + Addresses, message, recipient,
                                   kAutomatedRoleProfileID, from, files, true, extra, QString());
  }
  if (!queued) {
    Log(tag, QStringLiteral("Delivery Failure"));
    // Without an open database or history table the failure is noted in the debug log only.
    if (TdmML* dm = RetrievalServices().Database(); dm && dm->tblHistory) {
      THistoryDataTable history(*dm->tblHistory);
      AddToGeneralHistory(history, -102, QStringLiteral("Delivery Failure"), 0, 0, 0);
    }
  }
  return queued;
}
