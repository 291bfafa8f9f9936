#include "messages/MessageFileTypes.h"

#include "foundation/FileNames.h"
#include "messages/MessageFile.h"

namespace {
const char* kRecipientListMasks = "*.csv;*.xls;*.xlsx;*.xlsm;*.xlsb;*.xltx;*.xltm;*.mdb;*.odt;*.adt;*.xscript";
}  // namespace

bool IsWordDocument(const QString& FileName) { return FileExtInList(FileName, QStringLiteral("*.doc;*.docx;")); }

bool IsMailClientMessageFile(const QString& FileName) {
  return FileExtInList(FileName, QStringLiteral("*.msg;*.eml;"));
}

TMessageFileType MessageFileType(const QString& FileName) {
  if (IsWordDocument(FileName)) return TMessageFileType::WordDocument;
  if (FileExtInList(FileName, QStringLiteral("*.htm;*.html;"))) return TMessageFileType::HtmlFile;
  if (IsFileExt(FileName, QStringLiteral(".txt"))) return TMessageFileType::TextFile;
  if (IsMailClientMessageFile(FileName)) return TMessageFileType::MailClientFile;
  if (IsMessageFile(FileName)) return TMessageFileType::MessageFile;
  return TMessageFileType::Unsupported;
}

TMessageSaveFormat MessageSaveFormat(const QString& FileName) {
  if (IsFileExt(FileName, QStringLiteral(".txt"))) return TMessageSaveFormat::PlainText;
  if (FileExtInList(FileName, QStringLiteral("*.htm;*.html;"))) return TMessageSaveFormat::Html;
  return TMessageSaveFormat::MessageFile;
}

bool IsSourceCheckFile(const QString& FileName) {
  return ExtractFileNameNoExt(FileName).compare(QLatin1String("QZRUM"), Qt::CaseInsensitive) == 0;
}

QString UnsupportedFileTypeText(const QString& FileName) {
  return QStringLiteral("Quorvant is unable to open files of the type, %1.").arg(FileName);
}

QString MessageOpenFilter(bool RecipientLists, bool MailClientFiles) {
  QString supported = QStringLiteral("*.qvt;*.xmsg;*.htm;*.html;*.doc;*.docx;*.txt;*.css");
  if (MailClientFiles) supported += QStringLiteral(";*.msg;*.eml");
  if (RecipientLists) supported += QLatin1Char(';') + QLatin1String(kRecipientListMasks);
  QString filter = QStringLiteral("All Supported Formats|%1|").arg(supported);
  filter += QStringLiteral("Quorvant Messages (*.qvt)|*.qvt|HTML Files (*.html, *.htm)|*.htm;*.html|"
                           "Microsoft Word Documents (*.doc, *.docx)|*.doc;*.docx|");
  if (MailClientFiles)
    filter += QStringLiteral("Outlook Messages (*.msg)|*.msg|Windows Mail Messages (*.eml)|*.eml|"
                             "Outlook Express Messages (*.eml)|*.eml|");
  filter += QStringLiteral("Text Files (*.txt)|*.txt|CSS Style Files (*.css)|*.css|");
  if (RecipientLists)
    filter += QStringLiteral("Recipient Lists (*.xls, *.xlsx, *.csv, *.mdb)|%1|").arg(QLatin1String(kRecipientListMasks));
  return filter + QStringLiteral("All Files (*.*)|*.*");
}
