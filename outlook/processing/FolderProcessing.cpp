#include "outlook/processing/FolderProcessing.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/ProgramSettings.h"
#include "foundation/QVTAddress.h"
#include "foundation/UserMessages.h"
#include "incoming/MimeMessage.h"
#include "incoming/retrieval/PopRetrieval.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MembershipTags.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "outlook/processing/AddressCollection.h"
#include "outlook/processing/FolderForwarding.h"
#include "outlook/processing/FolderProcessingProgram.h"
#include "outlook/processing/MessageCsvExport.h"
#include "outlook/sync/OutlookContacts.h"

namespace {

const QString kWalkTag = QStringLiteral("ProcessMessageFolder");
const QString kItemTag = QStringLiteral("ExtractAddressesFromOutlookFolder");

bool IsContactClass(int Class) { return Class == olContact || Class == olDistributionList; }

// At least 5 characters with "@" and "." after the first character.
bool LooksLikeAddress(const QString& Line) {
  return Line.size() >= 5 && Line.indexOf(u'@') >= 1 && Line.indexOf(u'.', 1) >= 1;
}

bool IsMessageAction(int Action) {
  return Action == kForwardMessages || Action == kExportMessagesToCsv || Action == kProcessWebForms;
}

void AddContactAddress(QStringList& List, const TSmtpAddress& A, const QString& Category, const QString& Details) {
  if (A.Email.contains(u';')) AddAddressList(List, A.Email, u';', Category);
  else AddAddress(List, A.Email, A.Name, Category, Details);
}

// The addresses of a message taken apart (an attached message), searched
// no deeper than kMaxAttachedMessageDepth.
void ExtractFromMime(const TMimeMessage& M, const TAddressSources& S, QStringList& List, int Depth) {
  if (S.Sender) AddAddress(List, M.From.Email, M.From.Name);
  if (S.Recipients) {
    for (const TSmtpAddress& a : M.To) AddAddress(List, a.Email, a.Name);
    for (const TSmtpAddress& a : M.Cc) AddAddress(List, a.Email, a.Name);
  }
  if (S.Body) {
    AddAddressesFromText(M.HtmlBody.isEmpty() ? M.PlainBody : M.HtmlBody + u'\n' + M.PlainBody, List);
    if (M.Parts.isEmpty() && M.PlainBody.isEmpty() && M.HtmlBody.isEmpty()) AddAddressesFromText(M.Body, List);
  }
  if (!S.Attachments) return;
  for (const TMimePart& p : M.Parts) {
    if (!p.IsAttachment() && p.ContentType != u"message/rfc822") continue;
    if (p.ContentType == u"message/rfc822") {
      if (Depth >= kMaxAttachedMessageDepth) {
        AddToDebugLog(kItemTag, QStringLiteral("Attached message too deep, not searched"));
        continue;
      }
      ExtractFromMime(ParseMimeMessage(p.Data), S, List, Depth + 1);
    } else if (p.IsText()) {
      AddAddressesFromText(p.Text, List);
    }
  }
}

// One walk's state.
struct TWalk {
  const TFolderProcessingRequest& R;
  QStringList& List;
  PMailClient App;
  PMailFolder MoveFolder;
  int Count = 0;
  QString Caption, Message;
  bool SearchAttachments = true;

  void ApplyAfterProcessing(const PMailItem& Item) {
    switch (R.AfterProcessing) {
      case 1:
        if (!MarkMessage(Item, true)) throw EError(QStringLiteral("Unable to mark message as read"));
        break;
      case 2: MoveOutlookItem(Item, MoveFolder); break;
      case 3: {
        const TOutlookSettings* o = OutlookProgramSettings().Outlook;
        DeleteOutlookItem(App, Item, o && o->OutlookPermanentlyDeleteItems);
        break;
      }
      default: break;
    }
  }

  void RunListAction() {
    if (R.Action == kCollectAddressesOnly) {
      AddToDebugLog(kItemTag, QStringLiteral("No direct action for these %1 addresses").arg(List.size()));
      return;
    }
    AddToDebugLog(kItemTag, QStringLiteral("Performing %1 on %2 addresses").arg(R.Action).arg(List.size()));
    if (IsMessageAction(R.Action) || List.isEmpty()) return;
    TFolderListAction a;
    a.Action = R.Action;
    a.Group = R.Group;
    a.BounceKind = R.BounceKind;
    a.NewEntryMode = R.NewEntryMode;
    a.SendOptIn = R.SendOptIn;
    a.SendAcknowledgement = R.SendAcknowledgement;
    a.ProgressCaption = QStringLiteral("Processing Addresses");
    a.SourceTag = MakeTildeTag(kFolderTaskSourceCode);
    RunFolderListAction(List, a);
    List.clear();
  }

  bool ProcessWebForm(const PMailItem& Item) {
    QString subject, body, html;
    bool isHtml = false;
    GetMessageContentFields(Item, subject, body, isHtml, html, false);
    TWebFormSubmission s;
    s.Schema = R.WebFormSchema;
    s.BodyLines = body.split(u'\n');
    for (QString& l : s.BodyLines)
      if (l.endsWith(u'\r')) l.chop(1);
    s.MessageDate = GetOutlookMessageSentDate(Item, 0);
    s.SenderAddress = GetOutlookMessageSenderAddress(Item).Email;
    s.SendOptIn = R.SendOptIn;
    s.SendAcknowledgement = R.SendAcknowledgement;
    return CallWebFormProcessor(s);
  }

  void ProcessContact(const PMailItem& Item) {
    if (Item->Class() == olDistributionList) {
      QString name = Item->Property(QStringLiteral("Categories"));
      if (name.isEmpty()) name = Item->Property(QStringLiteral("DLName"));
      AddToDebugLog(kItemTag, QStringLiteral("Processing Distribution list: ") + name);
      for (const TMailListMember& m : Item->Members()) {
        AddToDebugLog(kItemTag, QStringLiteral("Adding Distribution list Contact: ") + m.Address);
        if (m.Address.contains(u';')) AddAddressList(List, m.Address, u';', name);
        else AddAddress(List, m.Address, m.Name, name);
      }
      return;
    }
    const TOutlookContactDetails c = ReadOutlookContact(Item);
    const QString details = QVTAddressToLine(c.Details);
    AddToDebugLog(kItemTag, QStringLiteral("Contact Details: ") + details);
    AddContactAddress(List, c.Email1, c.Categories, details);
    if (R.PrimaryAddressOnly) return;
    try {
      AddContactAddress(List, c.Email2, c.Categories, details);
      AddContactAddress(List, c.Email3, c.Categories, details);
    } catch (const std::exception& E) {
      AddToDebugLog(kItemTag, QStringLiteral("ERROR getting contacts: ") + ExceptionMessage(E));
    }
  }

  // False ends the walk.
  bool ProcessItem(const PMailItem& Item, int Position) {
    AddToDebugLog(kWalkTag, QStringLiteral("Processing Object # ") + QString::number(Position), false);
    const bool contact = IsContactClass(Item->Class());
    if (contact && IsMessageAction(R.Action)) return true;
    if (!MainWindow::ShowProgress(Caption, Message, Position, Count, false, true)) {
      AddToDebugLog(kWalkTag, QStringLiteral("sendbulkmailcancelled triggered"));
      return false;
    }
    if (contact) {
      ProcessContact(Item);
    } else {
      switch (R.Action) {
        case kExportMessagesToCsv:
          if (!ExportOutlookMessageToCSV(Item, R.ExportFile, R.FieldSeparator)) return false;
          break;
        case kProcessWebForms:
          if (!ProcessWebForm(Item)) return false;
          break;
        case kForwardMessages:
          if (!ForwardFolderMessage(Item, R.Group)) return false;
          break;
        default: {
          TAddressSources s = R.Sources;
          s.Attachments = s.Attachments && SearchAttachments;
          ExtractAddressesFromMessage(Item, s, List);
          break;
        }
      }
      ApplyAfterProcessing(Item);
    }
    RunListAction();
    return true;
  }

  // False ends the walk; an error of one item is logged.
  bool ProcessGuarded(const std::function<PMailItem()>& Fetch, int Position) {
    try {
      return ProcessItem(Fetch(), Position);
    } catch (const std::exception& E) {
      AddToDebugLog(kWalkTag, QStringLiteral("Processing Error: ") + ExceptionMessage(E));
      return true;
    }
  }
};

}  // namespace

void ExtractAddressesFromMessage(const PMailItem& Item, const TAddressSources& Sources, QStringList& List) {
  if (Sources.Sender) {
    QString email, name;
    GetOutlookMessageSender(Item, email, name);
    AddToDebugLog(kItemTag, QStringLiteral("Sender: ") + email, false);
    AddAddress(List, email, name);
  }
  if (Sources.Recipients) {
    const QList<TMailRecipient> recipients = Item->Recipients();
    for (qsizetype i = recipients.size() - 1; i >= 0; --i) {
      AddToDebugLog(kItemTag, QStringLiteral("Adding Recipient: ") + recipients[i].Address, false);
      AddAddress(List, recipients[i].Address, recipients[i].Name);
    }
  }
  if (Sources.Body) {
    QString subject, body, html;
    bool isHtml = false;
    GetMessageContentFields(Item, subject, body, isHtml, html, true);
    AddAddressesFromText(isHtml && !html.isEmpty() ? html + u'\n' + body : body, List);
  }
  if (Sources.Sender) {
    try {
      const TMimeMessage headers = ParseMimeMessage(Item->TransportHeaders().toUtf8() + "\r\n\r\n");
      const QString uid = headers.Header(QStringLiteral("X-Mailer-UID"));
      if (!uid.isEmpty()) {
        const TSmtpAddress member = TPopRetrieval::HeaderSenderOf(uid);
        AddAddress(List, member.Email, member.Name);
      }
    } catch (const std::exception& E) {
      AddToDebugLog(kItemTag, QStringLiteral("Attachment processing Error: ") + ExceptionMessage(E));
    }
  }
  if (!Sources.Attachments) return;
  const QList<TMailAttachment> attachments = Item->Attachments();
  for (int i = 0; i < attachments.size(); ++i) {
    const TMailAttachment& a = attachments[i];
    try {
      if (a.Type == 5 || a.ContentType == u"message/rfc822") {
        AddToDebugLog(kItemTag, QStringLiteral("Processing Attachment #%1 as message").arg(i + 1), false);
        ExtractFromMime(ParseMimeMessage(a.Data), Sources, List, 1);
        continue;
      }
      const QString text = GetOutlookAttachmentAsText(a);
      if (text.isEmpty()) {
        AddToDebugLog(kItemTag, QStringLiteral("Attachment #%1: Unknown format").arg(i + 1), false);
        continue;
      }
      AddAddressesFromText(text, List);
    } catch (const std::exception& E) {
      AddToDebugLog(kItemTag, QStringLiteral("Attachment processing Error: ") + ExceptionMessage(E));
    }
  }
}

bool ProcessMessageFolder(const TFolderProcessingRequest& Request) {
  AddToDebugLog(kWalkTag, QStringLiteral("Start"));
  ResetItemRoutines();
  if (Request.Folder.IsEmpty() && !Request.EntryIDs) return true;
  HourglassHandler hourglass;
  QStringList own;
  QStringList& list = Request.Addresses ? *Request.Addresses : own;
  if (Request.ClearFirst) list.clear();
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  TWalk walk{Request, list, app};
  PMailFolder folder;
  if (!Request.EntryIDs) {
    const QString prefix = Request.Caption.isEmpty() ? QString() : Request.Caption + QStringLiteral(":\r\n\r\n");
    if (!NavigateToOLFolder(*ns, Request.Folder, folder, prefix, true, olFolderInbox)) return true;
  }
  if (Request.AfterProcessing == 2) {
    const TOutlookFolder move = StrToOutlookFolder(Request.MoveFolder);
    if (!NavigateToOLFolder(*ns, move, walk.MoveFolder, QString(), false, olFolderInbox)) {
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("QVT was unable to locate the folder you specified to move processed messages "
                                     "to: %1")
                          .arg(move.GetDisplayName()));
      return true;
    }
  }
  walk.Caption = Request.Caption.isEmpty() ? QStringLiteral("Retrieving Addresses") : Request.Caption;
  bool result = true;
  if (Request.EntryIDs) {
    const QStringList& ids = *Request.EntryIDs;
    walk.Message = Request.Message.isEmpty() ? QStringLiteral("Retrieving addresses from Outlook") : Request.Message;
    walk.Count = int(ids.size());
    AddToDebugLog(kWalkTag, QStringLiteral("EID List contains %1 items").arg(walk.Count));
    for (int i = 0; i < walk.Count && result; ++i) {
      const QString line = ids[i].trimmed();
      if (LooksLikeAddress(line)) {
        list.append(line);
        continue;
      }
      result = walk.ProcessGuarded(
          [&] {
            PMailItem item;
            if (GetItemFromEntryID(*ns, line, item, false) < 0 || !item)
              throw EError(QStringLiteral("Unable to locate specified Outlook item"));
            return item;
          },
          i + 1);
    }
  } else {
    walk.Message = Request.Message.isEmpty() ? QStringLiteral("Retrieving addresses from %1").arg(folder->Name())
                                             : Request.Message;
    const QList<PMailItem> items = folder->Items();
    walk.Count = int(items.size());
    AddToDebugLog(kWalkTag, QStringLiteral("Folder contains %1 items").arg(walk.Count));
    for (int i = walk.Count - 1; i >= 0 && result; --i)
      result = walk.ProcessGuarded([&] { return items[i]; }, walk.Count - i);
  }
  MainWindow::HideProgress(false);
  AddToDebugLog(kWalkTag, QStringLiteral("End"));
  return result;
}

bool ProcessOutlookFolder(TFolderProcessingRequest Request) {
  Request.EntryIDs = nullptr;
  Request.PrimaryAddressOnly = FolderProcessOnlyPrimaryAddress();
  Request.NewEntryMode = 0;
  return ProcessMessageFolder(Request);
}

bool ProcessOutlookItemList(QStringList& Addresses, const QStringList& EntryIDs, const TAddressSources& Sources,
                            const QString& Message, const QString& Caption, bool ClearFirst) {
  TFolderProcessingRequest r;
  r.Addresses = &Addresses;
  r.EntryIDs = &EntryIDs;
  r.PrimaryAddressOnly = true;
  r.Action = kCollectAddressesOnly;
  r.NewEntryMode = 1;
  r.Message = Message;
  r.Caption = Caption;
  r.ClearFirst = ClearFirst;
  r.Sources = Sources;
  return ProcessMessageFolder(r);
}
