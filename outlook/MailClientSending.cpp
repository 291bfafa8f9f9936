#include "outlook/MailClientSending.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "sending/MimeEncoding.h"
#include "sending/mailsend/MapiControl.h"
#include "sending/mailsend/dmMailSend.h"

namespace {

const QString kChangeMethod = QStringLiteral("You can change your sending method under File > Options, Sending.");

QMap<QString, QString>& StampCache() {
  static QMap<QString, QString> cache;
  return cache;
}

void Debug(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString TrueFalse(bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); }

// The store's header property: one well-formed "Name: value" line each.
QString HeaderLinesProperty(const QStringList& Lines) {
  QStringList kept;
  for (const QString& line : Lines)
    if (IsWellFormedHeaderLine(line)) kept << line;
  return kept.join(u'\n');
}

// The store of the running program, logged on.
void StoreSession(PMailClient& App, PMailSession& NameSpace) {
  try {
    GetOutlookAppAndNameSpace(App, NameSpace);
  } catch (const std::exception& E) {
    throw EError(QStringLiteral("No mail-client store is set up: ") + ExceptionMessage(E));
  }
}

QByteArray ReadAttachmentFile(const QString& Path) {
  QFile f(Path);
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("Cannot open the file: ") + f.errorString());
  return f.readAll();
}

QString ImageMimeType(const QString& Path) {
  const QString ext = QFileInfo(Path).suffix().toUpper();
  if (ext == u"GIF") return QStringLiteral("image/gif");
  if (ext == u"PNG") return QStringLiteral("image/png");
  return QStringLiteral("image/jpeg");
}

TMailRecipient RecipientOf(const QString& Entry, int Type) {
  TMailRecipient r;
  r.Address = CleanEmailAddress(Entry);
  r.Name = ExtractDisplayName(Entry);
  r.Type = Type;
  return r;
}

// Sets the message's From to the account's address when no sender was set.
void SetAccountSender(const PMailItem& Item, const TMailAccount& Account) {
  if (!Item->Property(QStringLiteral("SenderEmailAddress")).isEmpty()) return;
  Item->SetProperty(QStringLiteral("SenderEmailAddress"), Account.SmtpAddress);
  Item->SetProperty(QStringLiteral("SenderName"), Account.UserName);
}

}  // namespace

QString OutlookAccountNameToSendStamp(const QString& AccountName) {
  auto it = StampCache().find(AccountName.toLower());
  if (it != StampCache().end()) return it.value();
  QString stamp;
  try {
    PMailClient app;
    PMailSession ns;
    GetOutlookAppAndNameSpace(app, ns);
    for (const TMailAccount& a : ns->Accounts())
      if (a.Name.compare(AccountName, Qt::CaseInsensitive) == 0) stamp = a.SendStamp;
  } catch (const std::exception& E) {
    Debug(QStringLiteral("OutlookAccountNameToSendStamp"), ExceptionMessage(E));
  }
  if (!stamp.isEmpty()) StampCache().insert(AccountName.toLower(), stamp);
  return stamp;
}

void ClearOutlookAccountCache() { StampCache().clear(); }

bool OutlookSend(TdmMailSend& Module, const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
                 const TXMessage& Message, const QStringList& Attachments, bool OverrideSender,
                 const TSmtpAddress& Sender, int ShowErrors, bool ClearAccountCache, const QString& Account,
                 bool Display, const QStringList& HeaderLines) {
  const QString tag = QStringLiteral("OutlookSend");
  Debug(tag, QStringLiteral("Start"));
  QString error = QStringLiteral("Unknown Error!");
  const bool ext = ExtendedMAPISwitch();
  if (ClearAccountCache) ClearOutlookAccountCache();
  bool result = false;
  PMailClient app;
  PMailSession ns;
  PMailItem item;
  try {
    Module.AddToSendLog(QString());
    Module.AddToSendLog(QStringLiteral("Sending Message with Outlook (Extended MAPI: %1)")
                            .arg(ext ? QStringLiteral("On") : QStringLiteral("Off")));
    StoreSession(app, ns);
    const TOutlookSettings* settings = OutlookProgramSettings().Outlook;
    const TDebugSettings* debug = OutlookProgramSettings().Debug;
    Debug(tag, QStringLiteral("create item"));
    const bool fromOutbox = ext && !Display && (!settings || settings->SendExtendedMapiMsgsFromOutbox);
    item = ns->GetDefaultFolder(fromOutbox ? olFolderOutbox : olFolderDrafts)->CreateItem(olMailItem);
    if (ext) {
      const bool custom = OverrideSender && !Sender.Email.isEmpty();
      Debug(tag, QStringLiteral("set custom sender?: ") + TrueFalse(custom));
      if (custom) {
        Debug(tag, QStringLiteral("set custom sender: ") + CombineNameAndEmail(Sender.Email, Sender.Name));
        item->SetProperty(QStringLiteral("SenderEmailAddress"), Sender.Email);
        item->SetProperty(QStringLiteral("SenderName"), Sender.Name);
        item->ClearReplyRecipients();
        item->AddReplyRecipient({Sender.Name, Sender.Email, 1});
      }
    }
    if (Message.Urgent) item->SetProperty(QStringLiteral("Importance"), QStringLiteral("2"));
    if (!HeaderLines.isEmpty()) item->SetProperty(QStringLiteral("InternetHeaders"), HeaderLinesProperty(HeaderLines));
    if (Module.SendSettings().ReadReceipt) item->SetProperty(QStringLiteral("ReadReceiptRequested"), QStringLiteral("True"));

    Debug(tag, QStringLiteral("add recipients"));
    Debug(tag, QStringLiteral("ToRecipients Count = %1").arg(To.size()));
    Debug(tag, QStringLiteral("CCRecipients Count = %1").arg(Cc.size()));
    Debug(tag, QStringLiteral("BCCRecipients Count = %1").arg(Bcc.size()));
    const std::pair<const QStringList*, const char*> lists[] = {
        {&To, "Adding To recipient: "}, {&Cc, "Adding CC Recipient: "}, {&Bcc, "Adding BCC Recipient: "}};
    int type = 1;
    for (const auto& [list, text] : lists) {
      for (const QString& entry : *list) {
        Module.AddToSendLog(QLatin1String(text) + entry);
        TMailRecipient r = RecipientOf(entry, type);
        if (ext && r.Name.isEmpty()) r.Name = GetDisplayNameOrEmail(entry);
        item->AddRecipient(r);
      }
      ++type;
    }

    Debug(tag, QStringLiteral("add attachments"));
    int added = 0;
    bool anyReal = false;
    for (const QString& entry : Attachments) {
      Debug(tag, QStringLiteral("Attachment: ") + entry);
      QString path, cid;
      bool hasId = false;
      ParseAddressWithId(entry, path, hasId, cid);
      try {
        TMailAttachment a;
        a.FileName = QFileInfo(path).fileName();
        a.Data = ReadAttachmentFile(path);
        if (hasId && ext) {
          a.ContentType = ImageMimeType(path);
          a.ContentID = cid.isEmpty() ? a.FileName : cid;
        }
        if (!hasId) anyReal = true;
        item->AddAttachment(a);
        ++added;
      } catch (const std::exception& E) {
        const QString text = ExceptionMessage(E);
        Debug(tag, QStringLiteral("Attachment Error: ") + text);
        if (path.contains(QStringLiteral("SendLogs"))) continue;
        ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("Error attaching the file, %1: %2").arg(path, text));
        throw EError(QStringLiteral("Error attaching the file, %1: %2").arg(path, text));
      }
    }
    Debug(tag, QStringLiteral("Added %1 attachments. Any real attachments: %2").arg(added).arg(TrueFalse(anyReal)));
    if (added > 0 && !anyReal && ext) Debug(tag, QStringLiteral("Hide the paper clip"));

    // Steps whose errors end the send as a sending failure.
    try {
      if (!debug || debug->AlwaysResolveAddresses) {
        const QList<TMailRecipient> recipients = item->Recipients();
        Debug(tag, QStringLiteral("Resolve addresses: %1").arg(recipients.size()));
        for (const TMailRecipient& r : recipients)
          if (!IsValidEmailFormat(r.Address)) Debug(tag, QStringLiteral("Resolve Error: ") + r.Address + QStringLiteral(" could not be resolved"));
      }
      if (settings && settings->OutlookDeleteMessageAfterSend) {
        Debug(tag, QStringLiteral("DeleteAfterSubmit=TRUE"));
        item->SetProperty(QStringLiteral("DeleteAfterSubmit"), QStringLiteral("True"));
      }
      Debug(tag, QStringLiteral("Set subject: ") + Message.Subject);
      item->SetProperty(QStringLiteral("Subject"), Message.Subject);
      if (Message.IsHTML) {
        Debug(tag, QStringLiteral("Set HTML body: "));
        item->SetProperty(QStringLiteral("HTMLBody"), Message.Body);
        if (!Message.PlainTextBody.isEmpty()) item->SetProperty(QStringLiteral("Body"), Message.PlainTextBody);
      } else {
        Debug(tag, QStringLiteral("Set body: "));
        item->SetProperty(QStringLiteral("Body"), Message.Body);
      }
      const QList<TMailAccount> accounts = ns->Accounts();
      TMailAccount sending = accounts.isEmpty() ? TMailAccount() : accounts.first();
      if (!Account.isEmpty()) {
        Debug(tag, QStringLiteral("Sending account: ") + Account);
        int found = -1;
        for (int n = 0; n < accounts.size() && found < 0; ++n) {
          Debug(tag, QStringLiteral("Testing account #%1").arg(n + 1));
          if (accounts[n].Name.compare(Account, Qt::CaseInsensitive) == 0) found = n;
        }
        try {
          if (found < 0) throw EError(QStringLiteral("Account not found: ") + Account);
          sending = accounts[found];
          Debug(tag, QStringLiteral("Setting SendUsingAccount"));
          item->SetProperty(QStringLiteral("X-QVT-Account"), sending.Name);
          if (ext) {
            QString stamp = OutlookAccountNameToSendStamp(sending.Name);
            if (stamp.isEmpty()) {
              Debug(tag, QStringLiteral("Setting redemption custom props"));
              stamp = QStringLiteral("%1").arg(found + 1, 8, 10, QLatin1Char('0')) + QChar(1) + sending.SmtpAddress +
                      QChar(1) + sending.Name;
            }
            Debug(tag, QStringLiteral("Setting PR_NEXT_SEND_ACCT"));
            Debug(tag, QStringLiteral("Setting PR_PRIMARY_SEND_ACCT"));
            // The stamp's separators are no header characters: kept as "|".
            item->SetProperty(QStringLiteral("X-QVT-Account-Stamp"), QString(stamp).replace(QChar(1), u'|'));
          }
        } catch (const EError& E) {
          Debug(tag, QStringLiteral("Error setting sending account: ") + ExceptionMessage(E));
          const int code = GetOutlookVersion(app.get());
          if (code >= 4 && code <= 7 &&
              ShowUserMessage(TMessageKind::Question,
                              QStringLiteral("The account, %1, could not be found in Outlook.  Your default sending "
                                             "account will be used.")
                                  .arg(Account),
                              TMessageButtons::OKCancel) == TMessageAnswer::Cancel) {
            Debug(tag, QStringLiteral("End"));
            return false;
          }
        }
      }
      SetAccountSender(item, sending);
      if (Display) {
        item->Save();
        throw EError(QStringLiteral("The mail client's message window is not available here; the message was "
                                    "saved in Drafts"));
      }
      item->Save();
      if (!fromOutbox) item->Move(ns->GetDefaultFolder(olFolderOutbox));
      result = true;
    } catch (const std::exception& E) {
      error = ExceptionMessage(E);
      Debug(tag, QStringLiteral("Error: ") + error);
      if (ShowErrors == 2)
        Module.ShowSendError(QStringLiteral("Sending of message to %1 failed: %2")
                                 .arg(To.isEmpty() ? QString() : To.first(), error),
                             false);
      result = false;
    }
    if (result) {
      Module.AddToSendLog(QStringLiteral("SEND OK"));
    } else {
      Module.SetLastError(error);
      Module.AddToSendLog(QStringLiteral("SEND FAILURE: ") + error);
      if (ShowErrors == 1)
        Module.ShowSendError(QStringLiteral("Error encountered while sending with Outlook: \n\n") + error, true);
    }
  } catch (const std::exception& E) {
    error = ExceptionMessage(E);
    result = false;
    Module.AddToSendLog(QStringLiteral("Outlook Error: ") + error);
    Module.SetLastError(error);
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered sending via Outlook: \n\n") + error +
                                               QStringLiteral("\n\n") + kChangeMethod);
  }
  item.reset();
  ns.reset();
  app.reset();
  Debug(tag, QStringLiteral("End"));
  return result;
}

QString MapiResultText(unsigned long Code) {
  switch (Code) {
    case SUCCESS_SUCCESS: return QString();
    case MAPI_USER_ABORT: return QStringLiteral("The message was not accepted: no e-mail software took it, or the user cancelled");
    case MAPI_E_LOGIN_FAILURE: return QStringLiteral("No mail-client store is set up");
    case MAPI_E_ATTACHMENT_NOT_FOUND: return QStringLiteral("An attachment could not be found");
    case MAPI_E_NOT_SUPPORTED:
      return QStringLiteral("The e-mail software's own send window is not available here; send without it");
    default: return QStringLiteral("The e-mail software refused the message (error %1)").arg(Code);
  }
}

bool MapiSend(TdmMailSend& Module, const QStringList& To, const QStringList& Cc, const QStringList& Bcc,
              const TXMessage& Message, const QStringList& Attachments, bool ShowClientDialog, int ShowErrors,
              const QStringList& HeaderLines) {
  try {
    TMapiControl mapi;
    Module.AddToSendLog(QString());
    Module.AddToSendLog(QStringLiteral("Sending message with MAPI"));
    mapi.Reset();
    mapi.Subject = Message.Subject;
    mapi.Body = Message.IsHTML ? Message.PlainTextBody : Message.Body;
    const std::tuple<const QStringList*, QStringList*, const char*> lists[] = {
        {&To, &mapi.Recipients, "Adding Recipient: "},
        {&Cc, &mapi.CopyTo, "Adding CC Recipient: "},
        {&Bcc, &mapi.BlindCopyTo, "Adding BCC Recipient: "}};
    for (const auto& [from, into, text] : lists) {
      if (from->isEmpty()) continue;
      for (const QString& entry : *from) Module.AddToSendLog(QLatin1String(text) + entry);
      *into = *from;
    }
    mapi.ShowDialog = ShowClientDialog;
    mapi.HeaderLines = HeaderLines;
    if (!Attachments.isEmpty()) mapi.AttachedFiles = Attachments;
    // A code other than success is a failed send: the message is not in the client.
    const unsigned long code = mapi.Send();
    if (code != SUCCESS_SUCCESS) {
      const QString text = MapiResultText(code);
      Module.SetLastError(text);
      Module.AddToSendLog(QStringLiteral("Send Error: ") + text);
      if (ShowErrors)
        Module.ShowSendError(QStringLiteral("Error encountered while sending with your email software: \n\n") + text,
                             ShowErrors == 1);
      return false;
    }
    Module.AddToSendLog(QStringLiteral("SEND OK"));
    return true;
  } catch (const std::exception& E) {
    const QString text = ExceptionMessage(E);
    Module.SetLastError(text);
    Module.AddToSendLog(QStringLiteral("MAPI Error: ") + text);
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("Error encountered sending via your default e-mail software: \n\n") + text +
                          QStringLiteral("\n\n") + kChangeMethod);
    return false;
  }
}

TMethodResult MailClientMethodSend(TdmMailSend& Module, const TMethodSend& Send) {
  TMethodResult r;
  if (Send.Method == 3) {
    bool overrideSender = false;
    QString account;
    Send.Profile.GetOutlookSettings(overrideSender, account);
    r.Sent = OutlookSend(Module, Send.To, Send.Cc, Send.Bcc, Send.Message, Send.Attachments, overrideSender,
                         Send.Sender, Send.ShowErrors, false, account, false, Send.ExtraHeaderLines);
  } else {
    r.Sent = MapiSend(Module, Send.To, Send.Cc, Send.Bcc, Send.Message, Send.Attachments, false, Send.ShowErrors,
                      Send.ExtraHeaderLines);
  }
  if (!r.Sent) {
    r.Error = Module.LastError();
    r.ErrorsShown = Send.ShowErrors != 0;
  }
  r.AttemptedCount = r.Sent ? int(Send.To.size() + Send.Cc.size() + Send.Bcc.size()) : 0;
  return r;
}

unsigned long StoreMapiSendMail(const TMapiMessage& Message, unsigned long Flags) {
  const QString tag = QStringLiteral("MAPISendMail");
  if (Flags & MAPI_DIALOG) return MAPI_E_NOT_SUPPORTED;
  PMailClient app;
  PMailSession ns;
  try {
    StoreSession(app, ns);
  } catch (const std::exception& E) {
    Debug(tag, ExceptionMessage(E));
    return MAPI_E_LOGIN_FAILURE;
  }
  try {
    PMailItem item = ns->GetDefaultFolder(olFolderOutbox)->CreateItem(olMailItem);
    for (const TMapiRecipDesc& r : Message.Recips) {
      QString address = r.Address;
      if (address.startsWith(u"SMTP:", Qt::CaseInsensitive)) address = address.mid(5);
      item->AddRecipient({r.Name == r.Address || r.Name.contains(u'@') ? QString() : r.Name, address,
                          int(r.RecipClass)});
    }
    for (const TMapiFileDesc& f : Message.Files) {
      QFile file(f.PathName);
      if (!file.open(QIODevice::ReadOnly)) return MAPI_E_ATTACHMENT_NOT_FOUND;
      TMailAttachment a;
      a.FileName = f.FileName;
      a.Data = file.readAll();
      item->AddAttachment(a);
    }
    item->SetProperty(QStringLiteral("Subject"), Message.Subject);
    item->SetProperty(QStringLiteral("Body"), Message.NoteText);
    if (!Message.HeaderLines.isEmpty())
      item->SetProperty(QStringLiteral("InternetHeaders"), HeaderLinesProperty(Message.HeaderLines));
    if (!Message.Originator.Address.isEmpty()) {
      item->SetProperty(QStringLiteral("SenderEmailAddress"), CleanEmailAddress(Message.Originator.Address));
      item->SetProperty(QStringLiteral("SenderName"), Message.Originator.Name);
    }
    const QList<TMailAccount> accounts = ns->Accounts();
    if (!accounts.isEmpty()) SetAccountSender(item, accounts.first());
    item->Save();
    return SUCCESS_SUCCESS;
  } catch (const std::exception& E) {
    Debug(tag, QStringLiteral("Error: ") + ExceptionMessage(E));
    return MAPI_E_FAILURE;
  }
}
