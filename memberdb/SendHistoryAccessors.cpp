/*
 * Reads and writes the sending log through the shared tblSendLog cursor and turns its rows into
 * tagged one-line texts and back. FillRecentSentMessagesList ends each text with a tag holding the
 * row's Index, and ParseSentMessageTag takes that Index out again, so both must agree on the tags.
 * The message accessors work on whatever row the cursor stands on, so a caller has to position it
 * first, for example with LocateSendLogRecord.
 */
#include "memberdb/SendHistoryAccessors.h"

#include <QFileInfo>
#include <QVariant>

#include "foundation/DateRoutines.h"
#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/TextRoutines.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMaxRecentSentMessages = 50;

struct TSentMessageTagKind {
  const char* Tag;
  int ImageIndex;
};
// In the order they are looked for.
constexpr TSentMessageTagKind kSentMessageTags[] = {{"[MSG:", 73}, {"[SMS:", 9}, {"[USR:", 22}, {"[LET:", 171}};

QString LogText(TLORNEXTable& Log, const char* Name) { return Log.FieldByName(Name)->AsString(); }

// The sender is tested first, so a member's message gets the USR tag whatever its task type.
QString SentMessageTag(bool SenderIsAdmin, int TaskType) {
  if (!SenderIsAdmin) return QStringLiteral("[USR:");
  if (TaskType == 2) return QStringLiteral("[SMS:");
  if (TaskType == 3) return QStringLiteral("[LET:");
  return QStringLiteral("[MSG:");
}

// Everything up to the space character counts as blank, tabs and line ends included.
QString WithoutTrailingBlanks(QString S) {
  while (!S.isEmpty() && S.back() <= u' ') S.chop(1);
  return S;
}

}  // namespace

bool LocateSendLogRecord(TdmML& DM, int MessageID) {
  // A filter could hide the wanted row from Locate; it stays off afterwards.
  DM.tblSendLog->SetFiltered(false);
  return DM.tblSendLog->Locate(QStringLiteral("Index"), MessageID, 0);
}

QString GetSentMessageSubject(TdmML& DM, int MessageID) {
  if (MessageID <= 0) return QString();
  try {
    return DM.tblSendLog->Lookup(QStringLiteral("Index"), MessageID, QStringLiteral("Subject")).toString();
  } catch (...) {
    // A subject is shown beside other details; a failed look-up shows none.
    return QString();
  }
}

TXMessage GetSendLogMessage(TdmML& DM) {
  TLORNEXTable& Log = *DM.tblSendLog;
  return MakeXMessage(LogText(Log, "Subject"), LogText(Log, "Body"), LogText(Log, "PlainTextBody"),
                      Log.FieldByName("HTMLFormat")->AsBoolean(), QString(), false);
}

void SetSendLogMessageFields(TdmML& DM, const TXMessage& Message) {
  TLORNEXTable& Log = *DM.tblSendLog;
  SetTextField(Log, "Subject", Message.Subject);
  SetTextField(Log, "Body", Message.Body);
  SetTextField(Log, "PlainTextBody", Message.PlainTextBody);
  Log.FieldByName("HTMLFormat")->SetAsBoolean(Message.IsHTML);
}

void FillRecentSentMessagesList(TdmML& DM, QStringList& Strings) {
  Strings.clear();
  TLORNEXTable& Log = *DM.tblSendLog;
  const int SavedRecNo = Log.RecNo();
  Log.Last();
  // The limit counts the texts added, not the rows read, so skipped rows do not shorten the list.
  while (!Log.Bof() && Strings.size() < kMaxRecentSentMessages) {
    const int TaskType = Log.FieldByName("ExtraInt")->AsInteger();
    const QString Subject = LogText(Log, "Subject");
    // The three values go into one arg call, so a subject that itself contains "%2" is not filled
    // in again.
    if (TaskType != 4 && !Subject.isEmpty())
      Strings << QStringLiteral("%1       %2%3]")
                     .arg(Subject, SentMessageTag(Log.FieldByName("SenderIsAdmin")->AsBoolean(), TaskType),
                          QString::number(Log.FieldByName("Index")->AsInteger()));
    Log.Prior();
  }
  if (Strings.isEmpty()) Strings << QStringLiteral("No sent messages found");
  if (SavedRecNo > 0) Log.SetRecNo(SavedRecNo);
}

int ParseSentMessageTag(QString& Text, int& ImageIndex) {
  // The order of the table decides, not the position in the text. "News       [SMS:42]" leaves
  // "News" in Text, sets ImageIndex to 9 and returns 42.
  for (const TSentMessageTagKind& Kind : kSentMessageTags) {
    const QLatin1String Tag(Kind.Tag);
    const qsizetype At = Text.indexOf(Tag);
    if (At < 0) continue;
    QString Number = Text.mid(At + Tag.size());
    // Without a closing bracket the whole rest is read as the number.
    if (const qsizetype Close = Number.indexOf(u']'); Close >= 0) Number.truncate(Close);
    bool Ok = false;
    const int ID = Number.trimmed().toInt(&Ok);
    ImageIndex = Kind.ImageIndex;
    Text = WithoutTrailingBlanks(Text.left(At));
    // A tag with an unreadable number also gives -1, but ImageIndex is then set; only ImageIndex
    // -1 means that no tag was found.
    return Ok ? ID : -1;
  }
  ImageIndex = -1;
  return -1;
}

QString LocateSendLogFile(const QString& DatabaseFolder, const QString& FileName) {
  if (FileName.isEmpty() || QFileInfo(FileName).isFile()) return FileName;
  // The stored name may come from another computer: only its base name is
  // looked for, inside the database's own folder.
  const QString Name = ExtractFileName(FileName);
  // The two dot names stand for folders, and without a database folder there is nowhere to look.
  if (Name.isEmpty() || Name == QLatin1String(".") || Name == QLatin1String("..") || DatabaseFolder.isEmpty())
    return FileName;
  const QString Candidate = IncludeTrailingSlash(DatabaseFolder) + "SendLogs/" + Name;
  return QFileInfo(Candidate).isFile() ? Candidate : FileName;
}
