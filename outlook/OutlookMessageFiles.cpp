#include "outlook/OutlookMessageFiles.h"

#include <QFile>
#include <QFileInfo>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/MailRoutines.h"
#include "incoming/MimeMessage.h"
#include "messages/ImageReferences.h"
#include "outlook/CompoundMessageFile.h"
#include "outlook/SavedFiles.h"

namespace {

// Larger files are no message the program opens.
constexpr qint64 kMaxMessageFileSize = 64 * 1024 * 1024;

QByteArray ReadMessageFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) throw EError(QStringLiteral("The file cannot be opened: ") + f.errorString());
  if (f.size() > kMaxMessageFileSize) throw EError(QStringLiteral("The file is too large for a message"));
  return f.read(kMaxMessageFileSize);
}

void FillList(QStringList* List, const QList<TSmtpAddress>& Addresses) {
  if (!List) return;
  List->clear();
  for (const TSmtpAddress& a : Addresses)
    if (!a.Email.isEmpty()) List->append(CombineNameAndEmail(a.Email, a.Name));
}

// Saves one attachment into the temporary folder as an attachment entry
// ("CID//" entry for an embedded image).
void SaveAttachment(const QString& Tag, const QString& FileName, const QString& ContentID, const QByteArray& Data,
                    QStringList& Attachments) {
  const QString name = FileName.isEmpty() ? (ContentID.isEmpty() ? QStringLiteral("attachment") : ContentID)
                                          : FileName;
  try {
    const QString path = SaveAttachmentData(GetTempFolder(), name, Data);
    Attachments.append(ContentID.isEmpty() ? path : MakeAddressWithId(path, true, ContentID));
  } catch (const std::exception& E) {
    AddToDebugLog(Tag, QStringLiteral("Attachment ERROR: ") + ExceptionMessage(E));
  }
}

}  // namespace

bool IsOutlookMessageFileName(const QString& FileName) {
  const QString ext = QFileInfo(FileName).suffix();
  return ext.compare(u"msg", Qt::CaseInsensitive) == 0 || ext.compare(u"eml", Qt::CaseInsensitive) == 0;
}

bool LoadOutlookMessageFile(const QString& FileName, QString& SenderEmail, QString& SenderName,
                            QStringList* Attachments, QString& HTMLBody, bool& IsHTML, QString& TextBody,
                            QString& Subject, QString& Headers, TDateTime& SentDate, QStringList* To,
                            QStringList* CC, QStringList* BCC) {
  const QString tag = QStringLiteral("LoadOutlookMessageFile");
  try {
    if (QFileInfo(FileName).suffix().compare(u"msg", Qt::CaseInsensitive) == 0) {
      const TCompoundMessage m = ReadCompoundMessageFile(FileName);
      SentDate = m.SentDate.isValid() ? QDateTimeToDateTime(m.SentDate.toLocalTime()) : CurrentDateTime();
      Subject = m.Subject;
      TextBody = m.TextBody;
      HTMLBody = m.HtmlBody;
      IsHTML = !HTMLBody.isEmpty();
      SenderEmail = m.SenderEmail;
      SenderName = m.SenderName;
      FillList(To, m.To);
      FillList(CC, m.Cc);
      FillList(BCC, m.Bcc);
      if (Attachments) {
        Attachments->clear();
        for (const TCompoundMessageAttachment& a : m.Attachments)
          SaveAttachment(tag, a.FileName, a.ContentID, a.Data, *Attachments);
        if (IsHTML) NormalizeEmbeddedCIDMessages(HTMLBody, *Attachments);
      }
      Headers = m.TransportHeaders;
      return true;
    }
    const TMimeMessage m = ParseMimeMessage(ReadMessageFile(FileName));
    SentDate = m.DateTime.isValid() ? QDateTimeToDateTime(m.DateTime.toLocalTime()) : CurrentDateTime();
    Subject = m.Subject;
    TextBody = m.PlainBody.isEmpty() && m.HtmlBody.isEmpty() ? m.Body : m.PlainBody;
    HTMLBody = m.HtmlBody;
    IsHTML = !HTMLBody.isEmpty();
    SenderEmail = m.From.Email;
    SenderName = m.From.Name;
    FillList(To, m.To);
    FillList(CC, m.Cc);
    FillList(BCC, ParseAddressList(m.RawHeader(QStringLiteral("Bcc"))));
    if (Attachments) {
      Attachments->clear();
      for (const TMimePart& p : m.Parts)
        if (p.IsAttachment() || !p.ContentID.isEmpty())
          SaveAttachment(tag, p.FileName, p.ContentID, p.Data, *Attachments);
      if (IsHTML) NormalizeEmbeddedCIDMessages(HTMLBody, *Attachments);
    }
    Headers = m.RawHeaders;
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(tag, QStringLiteral("ERROR: ") + ExceptionMessage(E));
    return false;
  }
}

bool ReadOutlookMessageFile(const QString& FileName, TSmtpAddress& Sender, QStringList* Attachments,
                            TXMessage& Message, QString& Headers, TDateTime& SentDate, QStringList* To,
                            QStringList* CC, QStringList* BCC) {
  try {
    QString email, name, html, text, subject;
    bool isHtml = false;
    if (!LoadOutlookMessageFile(FileName, email, name, Attachments, html, isHtml, text, subject, Headers, SentDate,
                                To, CC, BCC)) {
      AddToDebugLog(QStringLiteral("LoadQVTMessageFile"),
                    QStringLiteral("Error encountered loading the message, ") + FileName +
                        QStringLiteral(": the file could not be read"));
      return false;
    }
    Sender = MakeSmtpAddress(email, name, false);
    Message.Subject = subject;
    Message.IsHTML = isHtml;
    Message.Body = isHtml ? html : text;
    Message.PlainTextBody = text;
    Message.CharSet.clear();
    Message.Urgent = false;
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("LoadQVTMessageFile"), QStringLiteral("Error encountered loading the message, ") +
                                                            FileName + QStringLiteral(": ") + ExceptionMessage(E));
    return false;
  }
}

bool OpenOutlookMessageFile(const QString& FileName, TXMessage& Message, QStringList* Attachments) {
  TSmtpAddress sender;
  QString headers;
  TDateTime date = 0;
  return ReadOutlookMessageFile(FileName, sender, Attachments, Message, headers, date, nullptr, nullptr, nullptr);
}
