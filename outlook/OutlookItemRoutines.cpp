/*
 * Reads mail items through a chain of sources and deletes, moves or marks them. With the Extended
 * MAPI switch on, a wrapped item supplies fields that the plain properties lack; with it off, the
 * configured sender method decides which fallbacks run. Readers mostly log a failed step and go on
 * with the next one, so an empty result can stand for missing data as well as for an error. A
 * count of failed sender lookups is shared by all calls and leads to a single message box.
 */
#include "outlook/OutlookItemRoutines.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "outlook/RedemptionObjects.h"
#include "outlook/SavedFiles.h"

// GetOutlookProperty answers for these two names only.
const QString kSenderEmailSchema = QStringLiteral("http://schemas.microsoft.com/mapi/proptag/0x0C1F001E");
const QString kSmtpAddressSchema = QStringLiteral("http://schemas.microsoft.com/mapi/proptag/0x39FE001E");

namespace {

// Failures counts since the last sender address found; Shown keeps the box from appearing again
// until ResetItemRoutines.
struct TItemState {
  int Failures = 0;
  bool Shown = false;
};
TItemState& State() {
  static TItemState s;
  return s;
}

TServiceHook<int()>& AskExchangeHook() {
  static TServiceHook<int()> hook("SetAskExchangeAddressDetectionHook", "the Exchange address question");
  return hook;
}
// Builds the hook during static initialization instead of at its first use.
[[maybe_unused]] const bool gRegistered = (AskExchangeHook(), true);

void Log(const char* Tag, const QString& Text) { AddToDebugLog(QLatin1String(Tag), Text); }

bool Switch() { return ExtendedMAPISwitch(); }

// Without debug settings method 1 applies: the reply recipients are tried, and the reply step only
// when no address was found.
int SenderMethod() {
  const TDebugSettings* d = OutlookProgramSettings().Debug;
  return d ? d->SenderEmailRetrievalMethod : 1;
}

bool LookUpExchange() {
  const TOutlookSettings* o = OutlookProgramSettings().Outlook;
  return o && o->RetrieveExchangeAddresses == 1;
}

bool MarkReadBeforeDelete() {
  const TOutlookSettings* o = OutlookProgramSettings().Outlook;
  // On by default; MarkMessage may switch it off while the program runs.
  return !o || o->OutlookMarkReadBeforeDelete;
}

TSafeMailItem Safe(const PMailItem& Item) {
  TSafeMailItem s;
  s.SetItem(Item);
  return s;
}

QString P(const PMailItem& Item, const char* Name) { return Item->Property(QLatin1String(Name)); }

// Blanks, double and single quotes off both ends.
QString StripName(QString Name) {
  // "'Sales Team' " in double quotes becomes Sales Team: the loops peel mixed quotes and blanks
  // from the ends, while the inner blank stays.
  static const QString strip = QStringLiteral(" \"'");
  while (!Name.isEmpty() && strip.contains(Name.front())) Name.remove(0, 1);
  while (!Name.isEmpty() && strip.contains(Name.back())) Name.chop(1);
  return Name;
}

// The first recipient of the item's reply: the reply recipients, else the sender.
TMailRecipient ReplyRecipient(const PMailItem& Item) {
  const QList<TMailRecipient> reply = Item->ReplyRecipients();
  if (!reply.isEmpty()) return reply.first();
  const QString email = P(Item, "SenderEmailAddress");
  // Thrown so that the caller counts a missing sender as a failure of the reply method.
  if (email.isEmpty()) throw EError(QStringLiteral("The message has no sender to reply to"));
  return {P(Item, "SenderName"), email, 1};
}

}  // namespace

void SetAskExchangeAddressDetectionHook(std::function<int()> Hook) { AskExchangeHook().Set(std::move(Hook)); }

// Returns -1 when no question is installed; the caller below acts on 1 only.
int AskExchangeAddressDetectionOfProgram() { return AskExchangeHook().Provided() ? AskExchangeHook()() : -1; }

void ResetItemRoutines() { State() = TItemState(); }

int SenderRetrievalFailures() { return State().Failures; }

void GetMessageContentFields(const PMailItem& Item, QString& Subject, QString& Body, bool& IsHTML, QString& HTMLBody,
                             bool WantHTML) {
  const char* tag = "GetMessageContentFields";
  Subject = P(Item, "Subject");
  Body = P(Item, "Body");
  // A body with both angle brackets is read again as PR_BODY. If that fails, the first text stays.
  if (Switch() && Body.contains(u'<') && Body.contains(u'>')) {
    try {
      Body = Safe(Item).Fields(PR_BODY);
    } catch (const std::exception& E) {
      Log(tag, QStringLiteral("PR_BODY Error: ") + ExceptionMessage(E));
    }
  }
  // A report whose text starts with five question marks and goes on is treated as empty, so the
  // report steps below can replace it. Exactly five marks, being shorter than 6, are kept.
  if (Body.size() >= 6 && Body.startsWith(QStringLiteral("?????")) && Item->Class() == olReport) Body.clear();
  // With the switch on, the text comes from the first recipient, counted from 1, followed by its
  // address on a new line. The saved-file way below is then not tried, even when no report text
  // was found.
  if (Body.isEmpty() && Switch()) {
    try {
      const TSafeMailItem safe = Safe(Item);
      const QString report = safe.RecipientFields(1, PR_REPORT_TEXT);
      if (!report.isEmpty()) Body = report + QStringLiteral("\r\n") + safe.RecipientFields(1, PR_EMAIL_ADDRESS);
    } catch (const std::exception& E) {
      Log(tag, QStringLiteral("Report text retrieval ERROR: ") + ExceptionMessage(E));
    }
  } else if (Body.isEmpty() && Item->Class() == olReport) {
    // The report saved as text into the private temporary folder and read back.
    try {
      Body = ReadSavedItemText(Item, QStringLiteral("~report"));
    } catch (const std::exception& E) {
      Log(tag, QStringLiteral("Report text retrieval ERROR: ") + ExceptionMessage(E));
    }
  }
  if (WantHTML) {
    GetHTMLBody(Item, IsHTML, HTMLBody);
  } else {
    IsHTML = false;
    HTMLBody.clear();
  }
}

// After an error the outputs keep whatever they held at that point, so a caller should set them
// beforehand.
void GetHTMLBody(const PMailItem& Item, bool& IsHTML, QString& HTMLBody) {
  try {
    HTMLBody = P(Item, "HTMLBody");
    IsHTML = !HTMLBody.isEmpty();
    // Except in version 1 the body format alone decides, so HTMLBody can be filled while IsHTML is
    // false. In version 1 a body marked as converted from plain text counts as HTML only if it
    // holds an image.
    if (GetOutlookVersion(nullptr) != 1) {
      IsHTML = P(Item, "BodyFormat") == u"2";
    } else if (HTMLBody.contains(QStringLiteral("<!-- Converted from text/plain format -->"))) {
      IsHTML = HTMLBody.contains(QStringLiteral("<IMG"), Qt::CaseInsensitive);
    }
  } catch (const std::exception& E) {
    Log("GetHTMLBody", QStringLiteral("Get HTMLBody Error: ") + ExceptionMessage(E));
  }
}

QString ChooseSenderAddress(const QString& Address, const QString& Name) {
  // A sender without an address may carry it in the name; a name without "@" gives an empty
  // result.
  if (!Address.isEmpty()) return Address;
  return Name.contains(u'@') ? Name : QString();
}

void ReportSenderRetrievalProblem(const QString& MethodName) {
  TItemState& s = State();
  ++s.Failures;
  // The first ten failures pass silently and the eleventh shows the box. A success in between sets
  // the count back to 0 but leaves Shown as it is.
  if (s.Failures <= 10 || s.Shown) return;
  s.Shown = true;
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("%1 is experiencing problems with every attempt to retrieve the sender address of "
                                 "an e-mail.")
                          .arg(QStringLiteral("Quorvant")) +
                      QStringLiteral("\r\n\r\n") +
                      QStringLiteral("You may be low on memory or it may be because the %1 method is not supported "
                                     "on your system.")
                          .arg(MethodName) +
                      QStringLiteral("\r\n\r\n") +
                      QStringLiteral("You may need to change your sending method under File > Options, Other, "
                                     "Outlook Options."));
}

QString GetOutlookProperty(const PMailItem& Item, const QString& SchemaName) {
  try {
    if (SchemaName.compare(kSenderEmailSchema, Qt::CaseInsensitive) == 0) return P(Item, "SenderEmailAddress");
    if (SchemaName.compare(kSmtpAddressSchema, Qt::CaseInsensitive) == 0) return Item->SenderSmtpAddress();
  } catch (const std::exception& E) {
    Log("GetOutlookProperty", SchemaName + QStringLiteral(": ") + ExceptionMessage(E));
  }
  return QString();
}

// Tries the sources in order, most of them only while the address is empty or still an X.500 one.
// With the switch on, the wrapped item's fields follow the plain ones; with it off, the property
// accessor comes next and then the configured method. The failure count starts again once a
// fallback finds an address.
void GetOutlookMessageSender(const PMailItem& Item, QString& Email, QString& Name) {
  const char* tag = "GetOutlookMessageSender";
  Email.clear();
  Name.clear();
  const bool on = Switch();
  const int method = SenderMethod();
  // A step that found an address is a success: the failure count starts again.
  const auto reset = [&Email] {
    if (!Email.isEmpty()) State().Failures = 0;
  };
  const auto error = [tag](const char* Step, const std::exception& E) {
    Log(tag, QLatin1String(Step) + ExceptionMessage(E));
  };
  // Reports have a single source and leave Name empty.
  if (Item->Class() == olReport) {
    Email = GetOutlookProperty(Item, kSenderEmailSchema);
    Log(tag, QStringLiteral("END, Retrieved Address: ") + Email);
    return;
  }
  try {
    Email = P(Item, "SenderEmailAddress");
    Name = P(Item, "SenderName");
  } catch (const std::exception& E) {
    error("Sender Error: ", E);
    // Clears both, so an address read before the name failed is not kept alone.
    Email.clear();
    Name.clear();
  }
  if (Email.isEmpty() && (on || method == 1 || method == 3)) {
    try {
      const QList<TMailRecipient> reply = Item->ReplyRecipients();
      if (!reply.isEmpty()) {
        Email = ChooseSenderAddress(reply.first().Address, reply.first().Name);
        Name = reply.first().Name;
      }
      reset();
    } catch (const std::exception& E) {
      error("REPLY RECIPIENTS Error: ", E);
      // Counted only with the switch off; otherwise the wrapped item still offers further sources.
      if (!on) ReportSenderRetrievalProblem(QStringLiteral("ReplyRecipients"));
    }
  }
  if (on) {
    const TSafeMailItem safe = Safe(Item);
    if (Email.isEmpty()) {
      try {
        Email = safe.Fields(PR_SENT_REPRESENTING_EMAIL_ADDRESS);
        Name = safe.SenderName();
        reset();
      } catch (const std::exception& E) {
        error("PR_SENT_REPRESENTING_EMAIL_ADDRESS Error: ", E);
      }
    }
    // An X.500 address is an internal Exchange name and not usable on the Internet, so a better
    // one is looked for. If reading the field throws, the earlier address stays.
    if (Email.isEmpty() || IsX500Address(Email)) {
      try {
        Email = safe.Fields(PR_SENDER_EMAIL_ADDRESS);
        // Of the two SMTP values the sender's own entry goes first. Without the Exchange lookup,
        // or when neither holds "@", the X.500 address is kept.
        if (LookUpExchange() && IsX500Address(Email)) {
          const QString sender = safe.SenderFields(PR_SMTP_ADDRESS);
          const QString own = safe.Fields(PR_SMTP_ADDRESS);
          if (sender.contains(u'@')) Email = sender;
          else if (own.contains(u'@')) Email = own;
        }
        Name = safe.SenderName();
        reset();
      } catch (const std::exception& E) {
        error("PR_SENDER_EMAIL_ADDRESS Error: ", E);
      }
    }
  } else {
    if (Email.isEmpty() || IsX500Address(Email)) {
      try {
        Email = GetOutlookProperty(Item, kSenderEmailSchema);
        if (LookUpExchange() && IsX500Address(Email)) {
          const QString smtp = GetOutlookProperty(Item, kSmtpAddressSchema);
          if (smtp.contains(u'@')) Email = smtp;
        }
        // Unlike the branch above, this one drops an address without "@"; under method 1 the reply
        // step below then gets its turn.
        if (!Email.contains(u'@')) Email.clear();
        Name = P(Item, "SenderName");
        reset();
      } catch (const std::exception& E) {
        error("PropertyAccessor Error: ", E);
      }
    }
    // Method 2 replaces even an address that was found, while method 1 only fills an empty one.
    if (method == 2 || (method == 1 && Email.isEmpty())) {
      TMailRecipient reply;
      bool replied = false;
      try {
        reply = ReplyRecipient(Item);
        replied = true;
      } catch (const std::exception& E) {
        error("Reply Error: ", E);
        ReportSenderRetrievalProblem(QStringLiteral("Reply Method"));
        Email.clear();
        Name.clear();
      }
      if (replied) {
        Name = reply.Name;
        Email = ChooseSenderAddress(reply.Address, Name);
        reset();
      }
    }
    if (method == 4) {
      // The separate messaging session is not offered by the store.
      Log(tag, QStringLiteral("MAPI retrieval Error: the mail store offers no separate messaging session"));
      ReportSenderRetrievalProblem(QStringLiteral("MAPI retrieval"));
    }
    if (method == 5) {
      // Method 5 takes the address from the sender's name alone, so it ends empty when that name
      // holds no "@".
      try {
        Name = P(Item, "SenderName");
        Email = ChooseSenderAddress(QString(), Name);
      } catch (const std::exception&) {
      }
    }
  }
  Log(tag, QStringLiteral("END, Retrieved Address: ") + Email);
}

TSmtpAddress GetOutlookMessageSenderAddress(const PMailItem& Item) {
  try {
    QString email, name;
    GetOutlookMessageSender(Item, email, name);
    return MakeSmtpAddress(email, name, true);
  } catch (const std::exception& E) {
    Log("GetOutlookMessageSenderAddress", ExceptionMessage(E));
    return TSmtpAddress();
  }
}

void GetOutlookMessageRecipients(const PMailItem& Item, QStringList* ToList, QStringList* CCList,
                                 TSmtpAddress& FirstTo, QStringList* BCCList) {
  const char* tag = "GetOutlookMessageRecipients";
  // A list may be null when the caller does not want that kind of recipient.
  for (QStringList* l : {ToList, CCList, BCCList})
    if (l) l->clear();
  FirstTo = TSmtpAddress();
  if (Item->Class() == olReport) return;
  QList<TMailRecipient> recipients;
  try {
    recipients = Item->Recipients();
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("ERROR getting address: ") + ExceptionMessage(E));
    return;
  }
  bool firstTo = true;
  for (const TMailRecipient& r : recipients) {
    QString address = r.Address;
    const QString name = StripName(r.Name);
    if (IsX500Address(address) && !address.contains(u'@')) {
      // The question is put before the setting is read, so a setting changed by the answer already
      // counts for this recipient.
      const int asked = AskExchangeAddressDetectionOfProgram();
      if (LookUpExchange() || asked == 1) {
        try {
          // A lookup that throws leaves the X.500 address in place. One that finds no "@" address
          // returns an empty text, and the recipient is then left out below.
          address = GetExchangeEmailForRecipient(r);
        } catch (const std::exception& E) {
          Log(tag, QStringLiteral("ERROR getting Exchange address: ") + ExceptionMessage(E));
        }
      }
    }
    if (address.isEmpty()) continue;
    const QString entry = CombineNameAndEmail(address, name);
    QStringList* list = r.Type == 1 ? ToList : r.Type == 2 ? CCList : r.Type == 3 ? BCCList : nullptr;
    if (list) list->append(entry);
    // FirstTo is set even when ToList is null, from the first type 1 recipient that still has an
    // address.
    if (r.Type == 1 && firstTo) {
      FirstTo = MakeSmtpAddress(address, name, true);
      firstTo = false;
    }
  }
}

// With the switch off, a recipient without an SMTP address raises an error; with it on, the
// address is resolved instead. A result without "@" leaves Address empty.
void GetExchangeAddressForRecipient(const TMailRecipient& Recipient, TSmtpAddress& Address) {
  Address = TSmtpAddress();
  QString email;
  if (Switch()) {
    std::unique_ptr<TMapiUtils> utils = CreateRedemptionMapiUtils();
    email = Recipient.SmtpAddress.isEmpty() ? utils->ResolveSmtpAddress(Recipient.Address) : Recipient.SmtpAddress;
  } else {
    if (Recipient.SmtpAddress.isEmpty())
      throw EError(QStringLiteral("The address entry is no Exchange user: ") + Recipient.Address);
    email = Recipient.SmtpAddress;
  }
  if (email.contains(u'@')) Address.Email = email;
}

QString GetExchangeEmailForRecipient(const TMailRecipient& Recipient) {
  TSmtpAddress a;
  GetExchangeAddressForRecipient(Recipient, a);
  return a.Email;
}

void GetAttachmentsOfMessage(const PMailItem& Item, QStringList& List, const QString& Folder, bool Save) {
  const char* tag = "GetAttachmentsOfMessage";
  List.clear();
  const QList<TMailAttachment> attachments = Item->Attachments();
  const bool on = Switch();
  for (int n = 0; n < attachments.size(); ++n) {
    const TMailAttachment& a = attachments[n];
    // Passed over in the list but still counted by n, so n + 1 below keeps matching the
    // attachment's 1-based position.
    if (a.FileName.isEmpty()) continue;
    QString cid;
    if (on) {
      // A failure here costs only the content ID; the attachment is still listed under its plain
      // path.
      try {
        cid = Safe(Item).AttachmentFields(n + 1, PR_ATTACH_CONTENT_ID);
      } catch (const std::exception& E) {
        Log(tag, QStringLiteral("CID ERROR: ") + ExceptionMessage(E));
      }
    }
    QString path = a.FileName;
    if (Save) {
      try {
        path = SaveAttachmentData(Folder.isEmpty() ? GetTempFolder() : Folder, a.FileName, a.Data);
      } catch (const std::exception& E) {
        Log(tag, ExceptionMessage(E));
        ShowUserMessage(TMessageKind::Error,
                        QStringLiteral("An error was encountered retrieving the attachment: %1.").arg(a.FileName));
        // An attachment that could not be saved is left out of the list, and the remaining ones
        // are still processed.
        continue;
      }
    }
    List.append(cid.isEmpty() ? path : MakeAddressWithId(path, true, cid));
  }
}

QString GetOutlookAttachmentAsText(const TMailAttachment& Attachment) {
  if (Attachment.Type != 1 && Attachment.Type != 5) return QString();
  static const QStringList kExtensions = {QStringLiteral("txt"), QStringLiteral("msg"), QStringLiteral("eml"),
                                          QStringLiteral("html"), QStringLiteral("htm")};
  // Only the last extension counts, in any case: "Notes.TXT" is read and "notes.txt.zip" is not.
  if (!kExtensions.contains(QFileInfo(Attachment.FileName).suffix().toLower())) return QString();
  try {
    return ReadThroughTempCopy(Attachment.FileName, Attachment.Data);
  } catch (const std::exception& E) {
    Log("GetOutlookAttachmentAsText", ExceptionMessage(E));
    return QString();
  }
}

bool MarkMessage(const PMailItem& Item, bool Read) {
  try {
    // The property is the opposite of the argument, so marking as read writes "False".
    Item->SetProperty(QStringLiteral("UnRead"), Read ? QStringLiteral("False") : QStringLiteral("True"));
    return true;
  } catch (const std::exception& E) {
    const QString text = ExceptionMessage(E);
    Log("MarkMessage", QStringLiteral("Error: ") + text);
    // This error turns off marking before deletion in the program's settings, so later deletions
    // and moves no longer try it.
    if (text.contains(QStringLiteral("Incorrect function"), Qt::CaseInsensitive))
      if (TOutlookSettings* o = OutlookProgramSettings().Outlook) o->OutlookMarkReadBeforeDelete = false;
    return false;
  }
}

void DeleteOutlookItem(const PMailClient& App, const PMailItem& Item, bool Permanently) {
  // The result is ignored: an item that cannot be marked is still deleted.
  if (MarkReadBeforeDelete()) MarkMessage(Item, true);
  // A deletion puts the item into Deleted Items; a permanent one deletes it
  // from there too. A deletion that cannot go that way removes it at once.
  try {
    const PMailSession ns = App->GetNameSpace(QStringLiteral("MAPI"));
    const PMailFolder deleted = ns->GetDefaultFolder(olFolderDeletedItems);
    const PMailFolder parent = Item->Parent();
    // An item that already lies in Deleted Items, or has no parent, skips the move and is deleted
    // directly at the end.
    if (parent && parent->EntryID() != deleted->EntryID()) {
      // Read before the move, because the permanent deletion fetches the item again by this ID
      // from its new place.
      const QString id = Item->EntryID();
      Item->Move(deleted);
      if (!Permanently) return;
      ns->GetItemFromID(id)->Delete();
      return;
    }
  } catch (const std::exception& E) {
    Log("DeleteOutlookItem", QStringLiteral("Deleted Items Error: ") + ExceptionMessage(E));
  }
  // Outside the try, so an error of this last deletion reaches the caller.
  Item->Delete();
}

void MoveOutlookItem(const PMailItem& Item, const PMailFolder& TargetFolder) {
  // Unlike DeleteOutlookItem, a failed move is only logged and the caller is not told.
  try {
    if (MarkReadBeforeDelete()) MarkMessage(Item, true);
    Item->Move(TargetFolder);
  } catch (const std::exception& E) {
    Log("MoveOutlookItem", QStringLiteral("Error: ") + ExceptionMessage(E));
  }
}

void GetOutlookMessageAsXMessage(const PMailItem& Item, bool WantHTML, TXMessage& Message) {
  Message.Subject = P(Item, "Subject");
  Message.PlainTextBody = P(Item, "Body");
  Message.CharSet.clear();
  // Preset because GetHTMLBody leaves its outputs alone when the first read fails; the message
  // then falls back to the plain text.
  bool isHtml = false;
  QString html;
  if (WantHTML) GetHTMLBody(Item, isHtml, html);
  Message.Urgent = P(Item, "Importance") == u"2";
  Message.IsHTML = isHtml;
  Message.Body = isHtml ? html : Message.PlainTextBody;
}

TDateTime GetOutlookMessageSentDate(const PMailItem& Item, TDateTime Default) {
  // The text is tried as an RFC 2822 date and then as an ISO date. An unreadable or too large
  // value gives Default, while a readable one below 1 becomes the current time.
  try {
    const QString text = P(Item, "SentOn").trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!dt.isValid()) dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) return Default;
    const TDateTime value = QDateTimeToDateTime(dt.toLocalTime());
    if (value > 110000) return Default;
    if (value < 1) return CurrentDateTime();
    return value;
  } catch (const std::exception&) {
    return Default;
  }
}
