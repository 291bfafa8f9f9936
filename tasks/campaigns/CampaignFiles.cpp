/*
 * Names, lists and deletes campaign files and decides which message files a campaign may read. The
 * folder rules compare real paths through one helper, used both when a message file is admitted
 * and when it is deleted, but deletion accepts a narrower set: the Campaigns folder alone. Recent
 * campaigns pass through their name|date|file text, so a listed entry equals one parsed from
 * stored text. Send log names are claimed by creating the file.
 */
#include "tasks/campaigns/CampaignFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/IniFile.h"
#include "foundation/StopDeliveryConditions.h"
#include "messages/DelayedMessages.h"
#include "messages/MessageIniFile.h"
#include "messages/automated/AckTemplateFiles.h"

namespace {

const QString kGlobal = QStringLiteral("Global_Settings");
constexpr int kMaxSendLogNumber = 10000;

// The real folder of a path's file ('' when the folder does not exist).
QString RealFolderOf(const QString& Path) { return QFileInfo(QFileInfo(Path).absolutePath()).canonicalFilePath(); }

// Canonical paths settle links and ".." before the comparison. A folder that does not exist yields
// '', and two missing folders would then compare equal, hence the check for an empty result.
bool InFolder(const QString& Path, const QString& Folder) {
  const QString real = QFileInfo(Folder).canonicalFilePath();
  return !real.isEmpty() && RealFolderOf(Path) == real;
}

}  // namespace

QString NewCampaignFileName() {
  const QString folder = GetCampaignsFolder(true);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QString();
  return MakeUniqueFileName(QDir(folder).filePath(QStringLiteral("Campaign") + kCampaignExtension),
                            QStringLiteral("_"), 1);
}

bool CampaignMessageFileAllowed(const QString& CampaignFile, const QString& MessageFile) {
  if (MessageFile.trimmed().isEmpty()) return false;
  return InFolder(MessageFile, GetCampaignsFolder(false)) ||
         (!CampaignFile.isEmpty() && InFolder(MessageFile, QFileInfo(CampaignFile).absolutePath()));
}

QString CampaignMessageOutsideText(const QString& MessageFile) {
  return QStringLiteral("The message file %1 is outside the campaign's folder").arg(MessageFile);
}

QString RecentCampaignEntryText(const TRecentCampaign& Entry) {
  return Entry.Name + QLatin1Char('|') + (Entry.Date > 0 ? DateToShortText(Entry.Date) : QString()) +
         QLatin1Char('|') + Entry.File;
}

// "News" gives only a name, "News|x" gives date 0 and an empty File, and further bars after the
// second stay in File.
TRecentCampaign ParseRecentCampaignEntry(const QString& Text) {
  TRecentCampaign e;
  const int first = Text.indexOf(QLatin1Char('|'));
  if (first < 0) {
    e.Name = Text;
    return e;
  }
  e.Name = Text.left(first);
  const int second = Text.indexOf(QLatin1Char('|'), first + 1);
  const QString date = second < 0 ? Text.mid(first + 1) : Text.mid(first + 1, second - first - 1);
  e.Date = StrToDateTimeDefault(date, 0);
  if (second >= 0) e.File = Text.mid(second + 1);
  return e;
}

QString RecentCampaignCaption(const TRecentCampaign& Entry) {
  return Entry.Date > 0 ? Entry.Name + QStringLiteral(" (") + DateToShortText(Entry.Date) + QLatin1Char(')')
                        : Entry.Name;
}

std::vector<TRecentCampaign> ListRecentCampaigns(const QString& Folder) {
  std::vector<TRecentCampaign> entries;
  const QDir dir(Folder);
  for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*") + kCampaignExtension}, QDir::Files, QDir::Name)) {
    QString name;
    TStopDeliveryConditions stops;
    TDateTime lastUsed = 0;
    bool deferred = false;
    int profile = 0;
    LoadDelayedMessageTaskSettings(f.filePath(), name, stops, false, lastUsed, deferred, profile);
    TRecentCampaign e;
    e.Name = name.trimmed().isEmpty() ? f.completeBaseName() : name;
    e.File = f.filePath();
    // Through the entry text, as the list holds it.
    e = ParseRecentCampaignEntry(RecentCampaignEntryText(TRecentCampaign{e.Name, lastUsed, e.File}));
    entries.push_back(e);
  }
  // The entry text keeps the day but not the time, so campaigns used on one day tie; the stable
  // sort leaves those in the file name order of the directory listing.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TRecentCampaign& A, const TRecentCampaign& B) { return A.Date > B.Date; });
  return entries;
}

// The campaign file goes last: when a message file cannot be deleted, the exception leaves the
// campaign in place, still naming its messages, and the deletion can be repeated.
void DeleteCampaignFile(const QString& File) {
  const QString folder = GetCampaignsFolder(false);
  const std::unique_ptr<TMemIniFile> ini = OpenMessageIniFile(File);
  for (const QString& section : ini->ReadSections()) {
    if (section.compare(kGlobal, Qt::CaseInsensitive) == 0) continue;
    const QString message = ini->ReadString(section, QStringLiteral("MessageFile"), QString()).trimmed();
    // Files already gone are passed over, so two sections naming one file, or a second attempt
    // after a failure, raise no error.
    if (message.isEmpty() || !QFileInfo(message).isFile() || !InFolder(message, folder)) continue;
    if (!QFile::remove(message)) throw EError(QStringLiteral("Unable to delete the file ") + message);
  }
  if (QFileInfo::exists(File) && !QFile::remove(File))
    throw EError(QStringLiteral("Unable to delete the file ") + File);
}

QString GetCampaignSendLogFileName(const QString& DatabaseFolder, int Index, TDateTime Now) {
  const QDir folder(QDir(DatabaseFolder).filePath(QStringLiteral("SendLogs")));
  if (!folder.mkpath(QStringLiteral("."))) return QString();
  // Index counts from 0, so the first message's name ends in _1.txt and, if that is taken, in
  // _1_2.txt.
  const QString base = QStringLiteral("Mail_Sent_") +
                       DateTimeToQDateTime(Now).toString(QStringLiteral("yyyy-MM-dd_hh-mm")) +
                       QStringLiteral("_%1").arg(Index + 1);
  for (int n = 1; n <= kMaxSendLogNumber; ++n) {
    const QString name = folder.filePath(base + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) +
                                         QStringLiteral(".txt"));
    QFile f(name);
    // Made here, so that a campaign queued in the same minute takes the next name.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return name;
  }
  return QString();
}
