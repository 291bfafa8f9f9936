#include "outlook/retrieval/MailClientRetrieval.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "incoming/MimeMessage.h"
#include "incoming/UndeliverableDetection.h"
#include "incoming/retrieval/MessagePipeline.h"
#include "incoming/retrieval/RetrievalRun.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "incoming/retrieval/TemporaryAttachments.h"
#include "outlook/OutlookItemRoutines.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"
#include "outlook/SavedFiles.h"

namespace {

TServiceHook<void(const QString&)>& ConnectionErrorHook() {
  static TServiceHook<void(const QString&)> hook("SetOutlookConnectionErrorHook",
                                                 "the mail-client connection error handling");
  return hook;
}
[[maybe_unused]] const bool gRegistered = (ConnectionErrorHook(), true);

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

QString TF(bool B) { return B ? QStringLiteral("True") : QStringLiteral("False"); }

bool PermanentDeletes() {
  const TOutlookSettings* o = OutlookProgramSettings().Outlook;
  return o && o->OutlookPermanentlyDeleteItems;
}

bool SkipUnreadable() {
  const TDebugSettings* d = OutlookProgramSettings().Debug;
  return d && d->SkipUnreadableOutlookMessages;
}

bool HasGroupCommand(const QString& Subject) {
  return Subject.contains(QStringLiteral("SendToGroup"), Qt::CaseInsensitive) ||
         Subject.contains(QStringLiteral("RelayToGroup"), Qt::CaseInsensitive);
}

// Changes the account's after-processing action to delete, in the run and
// in the program's account list.
void SwitchAccountToDelete(TMessagePipeline& Pipeline) {
  TRetrievalAccount& account = Pipeline.State().Account;
  account.AfterProcessingAction = 1;
  RetrievalServices().StoreAccount(account);
}

// "CID//" entries as the pipeline keeps them: the path, "|" and the content ID.
QStringList PipelineEntries(const QStringList& Entries) {
  QStringList r;
  for (const QString& e : Entries) {
    QString path, cid;
    bool hasId = false;
    ParseAddressWithId(e, path, hasId, cid);
    r.append(hasId && !cid.isEmpty() ? path + u'|' + cid : path);
  }
  return r;
}

// The report texts of the attachments (step 9 of the folder walk).
void CollectReportLines(TMessagePipeline& Pipeline, const PMailItem& Item, bool ReadHeaders) {
  TMessageState& st = Pipeline.State();
  const QString tag = QStringLiteral("RetrieveOutlookMessages");
  try {
    for (const TMailAttachment& a : Item->Attachments()) {
      const QString text = GetOutlookAttachmentAsText(a);
      if (!text.isEmpty()) st.ReportLines << text.split(u'\n');
      Log(tag, QStringLiteral("Attachment text, lines: %1").arg(st.ReportLines.size()));
      if (text.isEmpty() && a.Type == 5 && ExtendedMAPISwitch()) {
        const TMimeMessage embedded = ParseMimeMessage(a.Data);
        st.ReportLines << embedded.RawHeaders.split(u'\n');
        if (ReadHeaders && st.HeaderSender.Email.isEmpty())
          st.HeaderSender = TPopRetrieval::HeaderSenderOf(embedded.Header(QStringLiteral("X-Mailer-UID")));
        const QString to = embedded.Header(QStringLiteral("To"));
        st.ReportLines << QStringLiteral("To: ") + to;
        Log(tag, QStringLiteral("Attachment To: ") + to);
      }
      if (IsDetailsReportName(a.FileName) && st.ReportText.isEmpty()) st.ReportText = text;
    }
  } catch (const std::exception& E) {
    Log(tag, QStringLiteral("Report text retrieval ERROR: ") + ExceptionMessage(E));
  }
}

}  // namespace

void SetOutlookConnectionErrorHook(std::function<void(const QString&)> Hook) {
  ConnectionErrorHook().Set(std::move(Hook));
}

void ReportOutlookConnectionError(const QString& ErrorText) {
  if (ConnectionErrorHook().Provided()) ConnectionErrorHook()(ErrorText);
}

bool MarkProcessedMessage(TMessagePipeline& Pipeline, const PMailClient& App, const PMailItem& Item, int Action,
                          const PMailFolder& MoveFolder) {
  const QString tag = QStringLiteral("MarkMessage");
  Log(tag, QStringLiteral("Method: %1").arg(Action));
  QString error;
  try {
    if (Action == 2) {
      if (!MoveFolder) throw EError(QStringLiteral("The folder to move the message to is not open"));
      MoveOutlookItem(Item, MoveFolder);
      // Moving swallows its errors: the item must have left its folder.
      const PMailFolder parent = Item->Parent();
      if (parent && parent->EntryID() != MoveFolder->EntryID())
        throw EError(QStringLiteral("The message could not be moved"));
      return true;
    }
    if (Action == 4) {
      Item->SetProperty(QStringLiteral("UnRead"), QStringLiteral("False"));
      return true;
    }
    DeleteOutlookItem(App, Item, PermanentDeletes());
    return true;
  } catch (const std::exception& E) {
    error = ExceptionMessage(E);
  }
  Log(tag, QStringLiteral("Error: ") + error);
  if (Action == 4 && error.contains(QStringLiteral("Incorrect function"), Qt::CaseInsensitive) &&
      ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("An error was encountered marking your processed message as read.\n\nDo you want "
                                     "to delete processed messages instead?"),
                      TMessageButtons::YesNo) == TMessageAnswer::Yes) {
    SwitchAccountToDelete(Pipeline);
    try {
      DeleteOutlookItem(App, Item, PermanentDeletes());
      return true;
    } catch (const std::exception& E) {
      error = ExceptionMessage(E);
    }
  }
  ShowUserMessage(TMessageKind::Error,
                  QStringLiteral("An error was encountered marking your message as processed:\n\n") + error);
  return false;
}

bool RetrieveOutlookMessages(TMessagePipeline& Pipeline, const TPopRetrieval::TProgress& Progress, QString& Error) {
  const QString tag = QStringLiteral("RetrieveOutlookMessages");
  TMessageState& st = Pipeline.State();
  const TRetrievalSettings& settings = Pipeline.Settings();
  Log(tag, QStringLiteral("ProcessOLE Commence"));
  PMailClient app;
  PMailSession ns;
  try {
    GetOutlookAppAndNameSpace(app, ns);
    QString prefix;
    if (st.ProcessListMail) prefix = QStringLiteral("Error encountered processing your mailing list messages:");
    else if (st.ProcessAutoResponders) prefix = QStringLiteral("Error encountered processing your auto-responder rules:");
    else if (st.ProcessMemberMessages) prefix = QStringLiteral("Error encountered checking for member sent messages:");
    else throw EError(QStringLiteral("No Action specified!"));

    PMailFolder folder;
    if (!NavigateToOLFolder(*ns, st.Account.OutlookFolder, folder, prefix + QStringLiteral("\n\n"),
                            Pipeline.Attended(), olFolderInbox)) {
      Error = prefix + QStringLiteral(" the folder could not be opened");
      return false;
    }
    PMailFolder moveFolder, unknownFolder;
    if (st.Account.AfterProcessingAction == 2 &&
        !NavigateToOLFolder(*ns, st.Account.AfterProcessingFolder, moveFolder, QString(), false, -1)) {
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("QVT was unable to locate the folder you specified to move processed messages "
                                         "to, ") +
                              st.Account.AfterProcessingFolder.GetDisplayName() +
                              QStringLiteral(".\n\nDo you want to delete messages after processing?"),
                          TMessageButtons::YesNo) != TMessageAnswer::Yes) {
        Error = QStringLiteral("The folder to move processed messages to was not found");
        return false;
      }
      SwitchAccountToDelete(Pipeline);
    }
    int unknownAction = st.Account.UnknownMessageAction;
    if (unknownAction == 2 &&
        !NavigateToOLFolder(*ns, st.Account.UnknownMessageMoveFolder, unknownFolder, QString(), false, -1)) {
      Log(tag, QStringLiteral("Unknown folder: ") + st.Account.UnknownMessageMoveFolder.GetDisplayName());
      unknownAction = 0;
    }

    const QList<PMailItem> items = folder->Items();
    const bool unreadOnly = st.Account.AfterProcessingAction == 4;
    int unread = 0;
    for (const PMailItem& i : items)
      if (i->Property(QStringLiteral("UnRead")) != u"False") ++unread;
    const int total = unreadOnly ? unread : int(items.size());
    int walked = int(items.size());
    if (settings.ChokeDownload >= 2 && settings.ChokeDownload < walked) walked = settings.ChokeDownload;
    Log(tag, QStringLiteral("Items in Folder: %1  (Unread Only: %2)").arg(walked).arg(TF(unreadOnly)));

    int looked = 0;
    for (int index = walked; index >= 1; --index) {
      Log(tag, QStringLiteral("Process Message #%1").arg(index));
      if (RetrievalServices().Aborted()) break;
      const PMailItem item = items[index - 1];
      const int itemClass = item->Class();
      QString savedFile;
      try {
        Log(tag, QStringLiteral("Class: %1").arg(itemClass));
        Log(tag, QStringLiteral("Processing message: ") + item->Property(QStringLiteral("Subject")));
        if (unreadOnly && item->Property(QStringLiteral("UnRead")) == u"False") continue;
        ++looked;
        if (Progress)
          Progress(looked, total,
                   QStringLiteral("Processing Message %1 of %2")
                       .arg(QLocale().toString(looked), QLocale().toString(total)));
        st.ClearMessage();
        st.AttachmentsFolder.clear();
        st.ReportLines.clear();
        st.HeaderSender = TSmtpAddress();
        const bool ext = ExtendedMAPISwitch();
        if (st.ProcessListMail && ext) {
          const QString headers = item->TransportHeaders();
          for (const QString& line : headers.split(u'\n'))
            if (line.startsWith(QStringLiteral("X-Mailer-UID:"), Qt::CaseInsensitive)) {
              st.HeaderSender = TPopRetrieval::HeaderSenderOf(line.mid(13).trimmed());
              Log(tag, QStringLiteral("ExtractEmailFromHeader: ") + st.HeaderSender.Email);
            }
        }
        if (settings.FailedMail && st.ProcessListMail) CollectReportLines(Pipeline, item, st.ProcessListMail);

        const TDateTime date = GetOutlookMessageSentDate(item, CurrentDateTime());
        const TSmtpAddress sender = GetOutlookMessageSenderAddress(item);
        QStringList to, cc;
        TSmtpAddress firstTo;
        if (itemClass != olReport) {
          try {
            GetOutlookMessageRecipients(item, &to, &cc, firstTo, nullptr);
          } catch (const std::exception& E) {
            Log(tag, QStringLiteral("ERROR getting objMailMessage.Recipients: ") + ExceptionMessage(E));
          }
        }
        const QString subject = item->Property(QStringLiteral("Subject"));
        const bool memberMessage = st.ProcessMemberMessages || HasGroupCommand(subject);
        const bool wantHtml = memberMessage || unknownAction == 1;
        QString sub, body, html;
        bool isHtml = false;
        GetMessageContentFields(item, sub, body, isHtml, html, wantHtml);
        st.BodyLines = body.split(u'\n');
        if (isHtml) {
          st.IsHtml = true;
          st.HtmlBodyLines = html.split(u'\n');
        }
        QStringList attachments;
        const bool keepFiles = memberMessage || unknownAction == 1;
        if (keepFiles) {
          st.AttachmentsFolder = MakeAttachmentsFolder();
          QStringList saved;
          GetAttachmentsOfMessage(item, saved, st.AttachmentsFolder, true);
          attachments = PipelineEntries(saved);
        }
        if ((st.ProcessListMail || st.ProcessAutoResponders) && settings.SaveSubscribeMessages) {
          try {
            TWorkingFile copy(QStringLiteral("Message.eml"));
            copy.Write(item->RawMessage());
            savedFile = copy.Path();
            copy.Release();
            Log(tag, QStringLiteral("Saved message to: ") + savedFile);
          } catch (const std::exception&) {
            Log(tag, QStringLiteral("Error saving message to file"));
          }
        }
        Log(tag, QStringLiteral("Sender is: ") + sender.Email);
        const QString folderPath = st.AttachmentsFolder;
        const QString reportText = st.ReportText;
        const TMessageOutcome outcome =
            Pipeline.MessageFound(savedFile, subject, sender, date, to, cc, attachments, reportText, folderPath);
        if (!savedFile.isEmpty()) QFile::remove(savedFile);
        savedFile.clear();
        // The pipeline took the attachment files and folder into its clean-up.
        if (outcome == TMessageOutcome::Processed) {
          if (!MarkProcessedMessage(Pipeline, app, item, st.Account.AfterProcessingAction, moveFolder)) {
            Error = QStringLiteral("The processed message could not be disposed of");
            return false;
          }
        } else if (outcome == TMessageOutcome::NotProcessed) {
          if (unknownAction == 1)
            MarkProcessedMessage(Pipeline, app, item, st.Account.AfterProcessingAction, moveFolder);
          else if (unknownAction == 2)
            MarkProcessedMessage(Pipeline, app, item, 2, unknownFolder);
        }
      } catch (const std::exception& E) {
        if (!savedFile.isEmpty()) QFile::remove(savedFile);
        Log(tag, QStringLiteral("Error on message: ") + ExceptionMessage(E));
        if (itemClass == olMail && SkipUnreadable()) continue;
        throw;
      }
    }
  } catch (const std::exception& E) {
    Error = ExceptionMessage(E);
    Log(tag, QStringLiteral("Error: ") + Error);
    ReportOutlookConnectionError(Error);
    return false;
  }
  return true;
}

TDateTime SMAPIDateOf(const QString& Text) {
  bool ok[5];
  const int year = Text.mid(0, 4).toInt(&ok[0]), month = Text.mid(5, 2).toInt(&ok[1]),
            day = Text.mid(8, 2).toInt(&ok[2]), hour = Text.mid(11, 2).toInt(&ok[3]),
            minute = Text.mid(14, 2).toInt(&ok[4]);
  const QDate date(year, month, day);
  const QTime time(hour, minute);
  if (!(ok[0] && ok[1] && ok[2] && ok[3] && ok[4]) || !date.isValid() || !time.isValid()) return CurrentDateTime();
  return EncodeDateTime(date, time);
}

namespace {

// Simple MAPI over the store: the default store's Inbox, found in FIFO order.
class TStoreSimpleMapi {
public:
  // MAPILogon; the code (0, 1 no mail client, 3 log-on failure).
  unsigned long Logon(const QString& Profile, const QString& Password, QString& Reason) {
    try {
      fApp = GetOutlookApp();
      fSession = fApp->GetNameSpace(QStringLiteral("MAPI"));
    } catch (const std::exception& E) {
      Reason = ExceptionMessage(E);
      return 1;
    }
    try {
      fSession->Logon(Profile, Password, true, false);
      fInbox = fSession->GetDefaultFolder(olFolderInbox);
      return 0;
    } catch (const std::exception& E) {
      Reason = ExceptionMessage(E);
      return 3;
    }
  }
  void Logoff() {
    try {
      if (fSession) fSession->Logoff();
    } catch (const std::exception&) {
    }
  }
  // MAPIFindNext: the ID after Seed ('' for the first); 16 when none is left.
  unsigned long FindNext(const QString& Seed, bool UnreadOnly, QString& ID) {
    const QList<PMailItem> items = fInbox->Items();
    bool passed = Seed.isEmpty();
    for (const PMailItem& i : items) {
      if (!passed) {
        passed = i->EntryID() == Seed;
        continue;
      }
      if (UnreadOnly && i->Property(QStringLiteral("UnRead")) == u"False") continue;
      ID = i->EntryID();
      return 0;
    }
    // A seed deleted meanwhile: the walk starts over at the first one left.
    if (!passed) return FindNext(QString(), UnreadOnly, ID);
    return 16;
  }
  PMailItem Read(const QString& ID, bool Peek) {
    PMailItem item = fInbox->Item(ID);
    if (!item) throw EError(QStringLiteral("MAPI_E_INVALID_MESSAGE"));
    if (!Peek) item->SetProperty(QStringLiteral("UnRead"), QStringLiteral("False"));
    return item;
  }
  void Delete(const QString& ID) {
    PMailItem item = fInbox->Item(ID);
    if (!item) throw EError(QStringLiteral("MAPI_E_INVALID_MESSAGE"));
    item->Delete();
  }

private:
  PMailClient fApp;
  PMailSession fSession;
  PMailFolder fInbox;
};

QString SimpleMapiDateText(const PMailItem& Item) {
  const QDateTime dt = DateTimeToQDateTime(GetOutlookMessageSentDate(Item, CurrentDateTime()));
  return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

}  // namespace

bool RetrieveSMAPIMessages(const QString& ProfileName, const QString& ProfilePassword, bool UnreadOnly,
                           bool WithAttachments, bool MarkReadWhenReading, QStringList& BodyList,
                           const QString& SaveFolder, const TSMAPIMessageFound& OnMessage,
                           const TSMAPIProgress& OnProgress, bool ReadSender) {
  const QString tag = QStringLiteral("RetrieveSMAPIMessages");
  Log(tag, QStringLiteral("Commence, profile: ") + ProfileName);
  Log(tag, QStringLiteral("Logging on"));
  TStoreSimpleMapi mapi;
  QString reason;
  const unsigned long code = mapi.Logon(ProfileName, ProfilePassword, reason);
  Log(tag, QStringLiteral("logon returned: %1").arg(code) + (reason.isEmpty() ? QString() : u' ' + reason));
  if (code != 0) {
    const QString text =
        code == 1 ? QStringLiteral("Windows cannot locate your MAPI email software.  Open the \"Internet\" item in the "
                                   "Windows Control Panel, select the \"Programs\" tab and ensure you have specified "
                                   "your email software")
                  : QStringLiteral("Error Code: ") + QStringLiteral("%1").arg(code, 8, 16, QLatin1Char('0')).toUpper();
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("Error encountered logging onto your E-mail Software:\n\n") + text);
    return false;
  }
  bool result = true;
  QString pending;  // the message answered "delete", deleted once the walk has moved on
  const auto deletePending = [&] {
    if (pending.isEmpty()) return;
    try {
      mapi.Delete(pending);
    } catch (const std::exception& E) {
      Log(QStringLiteral("DeletePending"), ExceptionMessage(E));
    }
    pending.clear();
  };
  try {
    QString seed;
    int count = 0, failures = 0;
    QString folder;  // the attachments of the walk
    for (;;) {
      Log(tag, QStringLiteral("Do Progress: %1").arg(count));
      if (OnProgress && OnProgress(count)) {
        deletePending();
        break;
      }
      QString id;
      const unsigned long found = mapi.FindNext(seed, UnreadOnly, id);
      Log(tag, QStringLiteral("MapiFindNext returned %1").arg(found));
      deletePending();
      if (found == 16) {
        Log(tag, QStringLiteral("MAPI_E_NO_MESSAGES returned, exiting..."));
        break;
      }
      seed = id;
      ++count;
      PMailItem item;
      try {
        item = mapi.Read(id, !MarkReadWhenReading);
        Log(tag, QStringLiteral("MapiReadMail returned 0"));
        failures = 0;
      } catch (const std::exception& E) {
        ++failures;
        Log(tag, QStringLiteral("UNEXPECTED ERROR: MAPI_E_INVALID_MESSAGE returned: %1").arg(failures));
        if (failures > 5) {
          Log(tag, QStringLiteral("UNEXPECTED ERROR: Too many MAPI_E_INVALID_MESSAGE"));
          break;
        }
        continue;
      }
      TSMAPIMessage m;
      m.MessageID = id.left(512);
      const auto field = [&](const char* Name, const std::function<QString()>& Read) {
        Log(tag, QStringLiteral("get ") + QLatin1String(Name));
        try {
          const QString v = Read();
          Log(tag, QLatin1String(Name) + u'=' + v);
          return v;
        } catch (const std::exception& E) {
          Log(tag, QLatin1String(Name) + QStringLiteral(" ERROR: ") + ExceptionMessage(E));
          return QString();
        }
      };
      BodyList = field("NoteText", [&] { return item->Property(QStringLiteral("Body")); }).split(u'\n');
      m.Subject = field("Subject", [&] { return item->Property(QStringLiteral("Subject")); });
      m.Date = SMAPIDateOf(field("DateReceived", [&] { return SimpleMapiDateText(item); }));
      if (ReadSender) {
        try {
          QString address = item->Property(QStringLiteral("SenderEmailAddress"));
          if (address.startsWith(u"SMTP:", Qt::CaseInsensitive)) address = address.mid(5);
          m.SenderAddress = address;
          m.SenderName = item->Property(QStringLiteral("SenderName"));
        } catch (const std::exception& E) {
          Log(tag, QStringLiteral("Msg.Originator ERROR: ") + ExceptionMessage(E));
        }
      }
      Log(tag, QStringLiteral("clear recip"));
      Log(tag, QStringLiteral("get recipients"));
      try {
        const QList<TMailRecipient> recipients = item->Recipients();
        for (int i = 0; i < recipients.size(); ++i) {
          Log(tag, QStringLiteral("getting recipient #%1").arg(i + 1));
          QString address = recipients[i].Address;
          if (address.startsWith(u"SMTP:", Qt::CaseInsensitive)) address = address.mid(5);
          if (!address.contains(u'@')) continue;
          const QString text = recipients[i].Name.isEmpty() ? address : recipients[i].Name + " <" + address + ">";
          if (recipients[i].Type == 2) {
            Log(tag, QStringLiteral("add CC address: ") + text);
            m.Cc.append(text);
          } else {
            Log(tag, QStringLiteral("add To address: ") + text);
            m.To.append(text);
          }
        }
      } catch (const std::exception& E) {
        Log(tag, QStringLiteral("Recipient retrieval ERROR: ") + ExceptionMessage(E));
      }
      if (WithAttachments) {
        Log(tag, QStringLiteral("clear attach list"));
        Log(tag, QStringLiteral("get attachments"));
        const QList<TMailAttachment> attachments = item->Attachments();
        for (int i = 0; i < attachments.size(); ++i) {
          Log(tag, QStringLiteral("Processing attachment #%1").arg(i + 1));
          try {
            if (folder.isEmpty()) folder = MakeAttachmentsFolder();
            const QString path = SaveAttachmentData(folder, attachments[i].FileName, attachments[i].Data);
            m.Attachments.append(path);
            if (IsDetailsReportName(attachments[i].FileName)) m.ReportText = QString::fromUtf8(attachments[i].Data);
          } catch (const std::exception& E) {
            Log(tag, QStringLiteral("Attachment ERROR: ") + ExceptionMessage(E));
          }
        }
      }
      std::unique_ptr<TWorkingFile> copy;
      if (!SaveFolder.isEmpty()) {
        try {
          copy = std::make_unique<TWorkingFile>(QStringLiteral("Message.txt"));
          const QString text = QStringLiteral("Date: ") + DateTimeToQDateTime(m.Date).toString(Qt::ISODate) +
                               QStringLiteral("\r\nTo Recipients: ") + m.To.join(QStringLiteral(", ")) +
                               QStringLiteral("\r\nCc Recipients: ") + m.Cc.join(QStringLiteral(", ")) +
                               QStringLiteral("\r\nSender: ") + CombineNameAndEmail(m.SenderAddress, m.SenderName) +
                               QStringLiteral("\r\nID: ") + m.MessageID + QStringLiteral("\r\nSubject: ") +
                               m.Subject + QStringLiteral("\r\nBody: ") + BodyList.join(u'\n');
          copy->Write(text.toUtf8());
          m.SavedCopy = copy->Path();
        } catch (const std::exception& E) {
          Log(tag, QStringLiteral("Save Message ERROR: ") + ExceptionMessage(E));
          copy.reset();
        }
      }
      Log(tag, QStringLiteral("process OnMessageFound"));
      const int answer = OnMessage ? OnMessage(m) : 2;
      copy.reset();
      if (answer == 0) {
        pending = id;
      } else if (answer == 1) {
        try {
          mapi.Read(id, false);
        } catch (const std::exception& E) {
          Log(tag, QStringLiteral("Mark read ERROR: ") + ExceptionMessage(E));
        }
      }
    }
  } catch (const std::exception& E) {
    const QString text = ExceptionMessage(E);
    if (!text.contains(QStringLiteral("VIOLATION")))
      ShowUserMessage(TMessageKind::Warning, QStringLiteral("MAPI Retrieval Error: ") + text);
    Log(tag, QStringLiteral("Error: ") + text);
    result = false;
  }
  mapi.Logoff();
  Log(tag, QStringLiteral("End"));
  return result;
}

bool RetrieveMailClientMessages(TMessagePipeline& Pipeline, const TPopRetrieval::TProgress& Progress,
                                QString& Error) {
  TMessageState& st = Pipeline.State();
  if (st.Account.GetAccountType() == kOutlookAccount) return RetrieveOutlookMessages(Pipeline, Progress, Error);
  const TOutlookProgramSettings& s = OutlookProgramSettings();
  const QString profile = s.Legacy ? s.Legacy->ProfileName : QString();
  const QString password = s.ProfilePassword ? *s.ProfilePassword : QString();
  const TRetrievalSettings& settings = Pipeline.Settings();
  const int afterAction = st.Account.AfterProcessingAction;
  QStringList body;
  const auto onMessage = [&](const TSMAPIMessage& m) {
    st.ClearMessage();
    st.BodyLines = body;
    const TMessageOutcome outcome =
        Pipeline.MessageFound(m.SavedCopy, m.Subject, MakeSmtpAddress(m.SenderAddress, m.SenderName, false), m.Date,
                              m.To, m.Cc, m.Attachments, m.ReportText,
                              m.Attachments.isEmpty() ? QString() : QFileInfo(m.Attachments.first()).absolutePath());
    const int processedAnswer = afterAction == 4 ? 1 : 0;
    if (outcome == TMessageOutcome::Processed) return processedAnswer;
    if (outcome == TMessageOutcome::NotProcessed && st.Account.UnknownMessageAction == 1) return processedAnswer;
    return 2;
  };
  const auto onProgress = [&](int Count) {
    if (Progress) Progress(Count + 1, -1, QStringLiteral("Processing Message %1").arg(QLocale().toString(Count + 1)));
    return RetrievalServices().Aborted();
  };
  const bool ok = RetrieveSMAPIMessages(profile, password, afterAction == 4, true, false, body,
                                        settings.SaveSubscribeMessages ? QStringLiteral("temp") : QString(),
                                        onMessage, onProgress, true);
  if (!ok) Error = QStringLiteral("The e-mail software could not be read");
  return ok;
}

void InstallOutlookRetrievalServices() { SetMailClientRetrievalHook(RetrieveMailClientMessages); }
