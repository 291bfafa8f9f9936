#include "messages/MessageFile.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/AsciiCase.h"
#include "foundation/BoolRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/MailRoutines.h"
#include "foundation/TextSplitting.h"
#include "foundation/TrimRoutines.h"
#include "messages/EmbeddedImageFiles.h"
#include "messages/EmbeddedImageNames.h"
#include "messages/FieldDefaults.h"
#include "messages/ImageSources.h"
#include "messages/MessageIniFile.h"
#include "messages/MessageSettings.h"

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kFields = QStringLiteral("PersonalizationFields");
const QString kMetaData = QStringLiteral("MetaData");
const QString kAttachments = QStringLiteral("Attachments");
const QString kEmbeddedImages = QStringLiteral("EmbeddedImages");

QString ReadLongText(TCustomIniFile& Ini, const QString& Ident) {
  return CommaTextToLines(ReadIniLongString(Ini, kGeneral, Ident));
}

void WriteLongText(TCustomIniFile& Ini, const QString& Ident, const QString& Text) {
  WriteIniLongString(Ini, kGeneral, Ident, LinesToCommaText(Text));
}

void LogLoadError(const QString& FileName, const std::exception& E) {
  AddToDebugLog(QStringLiteral("LoadQVTMessageFile"),
                QStringLiteral("Error encountered loading the message, ") + FileName + QStringLiteral(": ") +
                    ExceptionMessage(E));
}

// The picture lies where the body's base path puts a relative name, matches
// the image name masks and its content decodes as a picture.
bool IsEmbeddablePicture(const QString& Path, const QString& BasePath, const QString& Masks) {
  if (!FileExtInList(Path, Masks) || ExtractFileExt(Path).isEmpty()) return false;
  QString file = Path;
  if (QFileInfo(file).isRelative() && !BasePath.isEmpty()) file = QDir(BasePath).filePath(Path);
  if (!QFileInfo(file).isFile()) return false;
  return IsImageContent(file);
}

}  // namespace

bool IsMessageFile(const QString& FileName) {
  const QString ext = ExtractFileExt(FileName);
  return SameText(ext, QStringLiteral(".qvt")) || SameText(ext, QStringLiteral(".xmsg"));
}

bool LoadQVTMessageFile(const QString& FileName, TSmtpAddress& Sender, TXMessage& Message, bool& CustomizedPlainText,
                        QString& HTMLBasePath, QStringList* Attachments, QStringList* EmbeddedImages,
                        QString& DateFormat, QString& DateCurrentYear, int& Profile, bool CheckActive) {
  try {
    const std::unique_ptr<TMemIniFile> file = OpenMessageIniFile(FileName);
    TMemIniFile& ini = *file;
    const int version = ReadIniInteger(ini, kGeneral, QStringLiteral("QVTFileVersion"), 0);
    Sender = MakeSmtpAddress(ini.ReadString(kGeneral, QStringLiteral("SenderEmail"), QString()),
                             ini.ReadString(kGeneral, QStringLiteral("SenderName"), QString()), false);
    Message.Subject = ini.ReadString(kGeneral, QStringLiteral("Subject"), QString());
    Message.IsHTML = ReadIniBool(ini, kGeneral, QStringLiteral("HTML"), false);
    HTMLBasePath = ini.ReadString(kGeneral, QStringLiteral("HTMLBasePath"), QString());
    Message.Body = ReadLongText(ini, QStringLiteral("Body"));
    Message.PlainTextBody = ReadLongText(ini, QStringLiteral("PlainTextBody"));
    CustomizedPlainText = ReadIniBool(ini, kGeneral, QStringLiteral("CustomizedPlainTextBody"), false);
    Message.CharSet = ini.ReadString(kGeneral, QStringLiteral("CharSet"), QString());
    Message.Urgent = ReadIniBool(ini, kGeneral, QStringLiteral("Urgent"), false);
    Profile = ReadIniInteger(ini, kGeneral, QStringLiteral("Profile"), 0);
    if (Attachments) ReadIniSectionToList(*Attachments, ini, kAttachments, false, false);
    if (EmbeddedImages) ReadIniSectionToList(*EmbeddedImages, ini, kEmbeddedImages, false, false);
    DateFormat = ini.ReadString(kGeneral, QStringLiteral("DateFormat"), QString());
    DateCurrentYear = ini.ReadString(kGeneral, QStringLiteral("DateCurrentYear"), QString());
    if (DateFormat.isEmpty() && DateCurrentYear.isEmpty() && version < kMessageFileVersion) {
      const TPersonalizationSettings settings = MessageSettings().Personalization;
      DateFormat = settings.PersonalizationCustomDateFormat;
      DateCurrentYear = settings.PersonalizationCustomDateCurrentYearText;
    }
    if (CheckActive) return StrToBoolean(ini.ReadString(kGeneral, QStringLiteral("Active"), QString()), true);
    return true;
  } catch (const std::exception& e) {
    LogLoadError(FileName, e);
    return false;
  }
}

bool LoadMessageFileEx(const QString& FileName, TSmtpAddress& Sender, TXMessage& Message, bool& CustomizedPlainText,
                       QString& HTMLBasePath, QStringList* Attachments, QStringList* EmbeddedImages,
                       QString& DateFormat, QString& DateCurrentYear, int& Profile, bool CheckActive) {
  Sender = TSmtpAddress{};
  Message = TXMessage{};
  CustomizedPlainText = false;
  HTMLBasePath.clear();
  if (Attachments) Attachments->clear();
  if (EmbeddedImages) EmbeddedImages->clear();
  DateFormat.clear();
  DateCurrentYear.clear();
  Profile = 0;
  return LoadQVTMessageFile(FileName, Sender, Message, CustomizedPlainText, HTMLBasePath, Attachments,
                            EmbeddedImages, DateFormat, DateCurrentYear, Profile, CheckActive);
}

bool LoadMessageFromFile(const QString& FileName, TXMessage& Message, bool& CustomizedPlainText,
                         QString& HTMLBasePath, QStringList* Attachments, QString& DateFormat,
                         QString& DateCurrentYear, bool CheckActive, bool ResolveEmbeddedImages) {
  TSmtpAddress sender;
  int profile = 0;
  QStringList images;
  const bool result =
      LoadMessageFileEx(FileName, sender, Message, CustomizedPlainText, HTMLBasePath, Attachments,
                        ResolveEmbeddedImages ? &images : nullptr, DateFormat, DateCurrentYear, profile, CheckActive);
  if (ResolveEmbeddedImages && Message.IsHTML && !images.isEmpty()) {
    Message.Body = SetHtmlImageSources(Message.Body, true);
    const QString masks = MessageSettings().ImageFileMasks;
    for (const QString& path : images) {
      if (!IsEmbeddablePicture(path, HTMLBasePath, masks)) {
        AddToDebugLog(QStringLiteral("LoadMessageFromFile"),
                      QStringLiteral("Embedded file left out, not a picture: ") + path);
        continue;
      }
      if (Attachments) *Attachments << MakeAddressWithId(path, true, MakeImageId(path));
    }
  }
  return result;
}

QString GetMessageFileSubject(const QString& FileName) {
  TSmtpAddress sender;
  TXMessage message;
  bool customized = false;
  QString basePath, dateFormat, currentYear;
  int profile = 0;
  if (!LoadMessageFileEx(FileName, sender, message, customized, basePath, nullptr, nullptr, dateFormat, currentYear,
                         profile, false))
    return QString();
  return message.Subject;
}

void LoadMessageFileOrRaise(const QString& FileName, TXMessage& Message) {
  bool customized = false;
  QString basePath, dateFormat, currentYear;
  if (!LoadMessageFromFile(FileName, Message, customized, basePath, nullptr, dateFormat, currentYear, false, false))
    throw EError(QStringLiteral("Unable to load ") + FileName);
}

bool LoadMessagePersonalizationFields(const QString& FileName, QStringList* Fields, QStringList* FieldDefaults) {
  if (Fields) Fields->clear();
  if (FieldDefaults) FieldDefaults->clear();
  bool personalized = false;
  try {
    const std::unique_ptr<TMemIniFile> file = OpenMessageIniFile(FileName);
    personalized = ReadIniBool(*file, kGeneral, QStringLiteral("Personalized"), false);
    if (personalized && Fields) {
      ReadIniSectionToList(*Fields, *file, kFields, false, false);
      if (FieldDefaults) BuildFieldDefaultsList(*FieldDefaults, *Fields);
    }
  } catch (const std::exception& e) {
    LogLoadError(FileName, e);
  }
  return personalized;
}

bool SaveQVTMessageFile(const QString& FileName, const TSmtpAddress& Sender, const QStringList* ToList,
                        const QStringList* CcList, const QStringList* BccList, TDateTime SentDate,
                        const QString& Header, const TXMessage& Message, bool CustomizedPlainText,
                        const QString& HTMLBasePath, const QStringList* Attachments,
                        const QStringList* EmbeddedImages, const QStringList* PersonalizationFields,
                        const QString& DateFormat, const QString& DateCurrentYear, int Profile) {
  try {
    const std::unique_ptr<TMemIniFile> file = OpenMessageIniFile(FileName);
    TMemIniFile& ini = *file;
    ini.WriteString(kGeneral, QStringLiteral("SenderEmail"), GetSmtpAddressEmail(Sender));
    ini.WriteString(kGeneral, QStringLiteral("SenderName"), Sender.Name);
    ini.WriteString(kGeneral, QStringLiteral("Subject"), Message.Subject);
    WriteLongText(ini, QStringLiteral("Body"), Message.Body);
    WriteLongText(ini, QStringLiteral("PlainTextBody"), Message.PlainTextBody);
    WriteIniBool(ini, kGeneral, QStringLiteral("HTML"), Message.IsHTML);
    ini.WriteString(kGeneral, QStringLiteral("HTMLBasePath"), HTMLBasePath);
    ini.WriteString(kGeneral, QStringLiteral("CharSet"), Message.CharSet);
    WriteIniBool(ini, kGeneral, QStringLiteral("CustomizedPlainTextBody"), CustomizedPlainText);
    WriteIniBool(ini, kGeneral, QStringLiteral("Urgent"), Message.Urgent);
    WriteIniBool(ini, kGeneral, QStringLiteral("Active"), true);
    WriteIniInteger(ini, kGeneral, QStringLiteral("Profile"), Profile);
    WriteIniBool(ini, kGeneral, QStringLiteral("Personalized"),
                 PersonalizationFields && !PersonalizationFields->isEmpty());
    WriteListToIniSection(PersonalizationFields, ini, kFields, false, QStringLiteral("Field"));
    WriteIniInteger(ini, kGeneral, QStringLiteral("QVTFileVersion"), kMessageFileVersion);

    const QString now = DateTimeToText(CurrentDateTime());
    if (ini.ReadString(kMetaData, QStringLiteral("CreateDate"), QString()).isEmpty())
      ini.WriteString(kMetaData, QStringLiteral("CreateDate"), now);
    ini.WriteString(kMetaData, QStringLiteral("EditDate"), now);
    WriteIniInteger(ini, kMetaData, QStringLiteral("EditCount"),
                    ReadIniInteger(ini, kMetaData, QStringLiteral("EditCount"), 0));
    if (SentDate >= 1) ini.WriteString(kMetaData, QStringLiteral("SentDate"), DateTimeToText(SentDate));

    WriteListToIniSection(Attachments, ini, kAttachments, false, QStringLiteral("File"));
    WriteListToIniSection(EmbeddedImages, ini, kEmbeddedImages, false, QStringLiteral("File"));
    WriteLongText(ini, QStringLiteral("Header"), Header);
    WriteListToIniSection(ToList, ini, QStringLiteral("ToRecipients"), false, QStringLiteral("Email"));
    WriteListToIniSection(CcList, ini, QStringLiteral("CcRecipients"), false, QStringLiteral("Email"));
    WriteListToIniSection(BccList, ini, QStringLiteral("BccRecipients"), false, QStringLiteral("Email"));
    ini.WriteString(kGeneral, QStringLiteral("DateFormat"), DateFormat);
    ini.WriteString(kGeneral, QStringLiteral("DateCurrentYear"), DateCurrentYear);
    ini.UpdateFile();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool SaveMessageToFileSimple(const QString& FileName, const QString& Subject, const QString& Body,
                             const QString& PlainTextBody, bool IsHTML, const QStringList* Attachments) {
  const TPersonalizationSettings settings = MessageSettings().Personalization;
  return SaveQVTMessageFile(FileName, TSmtpAddress{}, nullptr, nullptr, nullptr, 0, QString(),
                            MakeXMessage(Subject, Body, PlainTextBody, IsHTML, QString(), false), false, QString(),
                            Attachments, nullptr, nullptr, settings.PersonalizationCustomDateFormat,
                            settings.PersonalizationCustomDateCurrentYearText, 0);
}

QString MessageSaveFileFilter(bool IsHTML) {
  QString filter = QStringLiteral("Quorvant Message (*.qvt)|*.QVT");
  if (IsHTML) filter += QStringLiteral("|Message Body Only (*.html)|*.HTML");
  return filter + QStringLiteral("|Message Body Only (*.txt)|*.TXT");
}

QString CompleteMessageSaveFileName(const QString& FileName) {
  if (FileName.isEmpty() || !ExtractFileExt(FileName).isEmpty()) return FileName;
  return FileName + QStringLiteral(".qvt");
}

void LoadHtmlFileAsMessage(const QString& FileName, TXMessage& Message) {
  Message = TXMessage{};
  Message.Body = LoadFileToString(FileName);
  Message.Subject = GetHtmlTitle(Message.Body);
  Message.PlainTextBody = QStringLiteral("This message must be viewed with HTML compatible email software");
  Message.IsHTML = true;
}
