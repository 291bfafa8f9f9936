#include "mainwindow/MailingListBackup.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "mainwindow/AutomationHooks.h"
#include "platform/AtomicFile.h"

namespace {

const QString kTag = QStringLiteral("SendMailingList");

QString WithSlash(QString Folder) {
  Folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
  return Folder;
}

bool Cancelled(const TBackupContext& C) { return C.OperationCancelled && C.OperationCancelled(); }

// A new file in the private temporary folder, unique with "_n".
QString NewTempFile(const QString& Name) {
  const QString folder = GetTempFolder();
  if (folder.isEmpty()) return QString();
  QString file = MakeUniqueFileName(folder + Name, QStringLiteral("_"), 0);
  QFile f(file);
  if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) return QString();
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  f.close();
  return file;
}

// The export made private: it holds every member's address.
bool ExportPrivately(const QString& FileName, const QString& Group) {
  if (!ExportMembersToFile(FileName, Group)) return false;
  return QFile::setPermissions(FileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

QString BackupFolder(const QString& Setting, const QString& DatabaseFolder) {
  QString stripped = Setting.toUpper();
  stripped.remove(QRegularExpression(QStringLiteral("[\\s%/\\\\]")));
  if (stripped.isEmpty() || stripped == QLatin1String("DB") || stripped == QLatin1String("DB-FOLDER"))
    return WithSlash(DatabaseFolder);
  return WithSlash(Setting);
}

QString BackupFileName(const QString& Folder, const QString& DatabaseName, const QDate& Date) {
  QString name = MakeValidFileName(DatabaseName, false, 100);
  while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
  return WithSlash(Folder) + QStringLiteral("Backup-%1-%2.csv").arg(name, Date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString SettingsBackupName(const QString& Folder, const QString& FileName) {
  return WithSlash(Folder) + QFileInfo(FileName).completeBaseName() + QStringLiteral("_backup.ini");
}

bool CopySettingsWithoutSecrets(const QString& Source, const QString& Dest) {
  QFile in(Source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = in.readAll();
  if (in.error() != QFileDevice::NoError) return false;
  QByteArray out;
  for (const QByteArray& rawLine : text.split('\n')) {
    QByteArray line = rawLine;
    if (line.endsWith('\r')) line.chop(1);
    const int eq = line.indexOf('=');
    const QByteArray trimmed = line.trimmed();
    const bool comment = trimmed.startsWith(';') || trimmed.startsWith('[');
    if (!comment && eq > 0 && line.left(eq).trimmed().endsWith('X')) continue;
    out += line + '\n';
  }
  if (out.endsWith("\n\n")) out.chop(1);
  return WriteFileAtomically(Dest, out, true);
}

bool BackUpMailingList(const TBackupContext& C, bool ShowMessages, bool ShowErrors, bool AsCommandReply) {
  const TDatabaseBackup& s = C.Settings;
  const bool toFile = !(s.BackUpToEmail && !s.BackUpToFile);
  const QString folder = BackupFolder(s.BackUpFolder, C.DatabaseFolder);
  const QString file = BackupFileName(folder, C.DatabaseName, DateTimeToQDateTime(CurrentDateTime()).date());
  if (s.BackUpToEmail && !s.BackUpEmail.trimmed().isEmpty()) {
    const bool ok = SendMailingList(C, s.BackUpEmail, QString(), toFile ? file : QString(), AsCommandReply, true,
                                    ShowMessages);
    if (ok && ShowMessages)
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("Your mailing list has been backed up and added to the delivery queue."));
    if (!ok && ShowErrors && !Cancelled(C))
      ShowUserMessage(TMessageKind::Error,
                      QStringLiteral("An error was encountered sending your back up file to the e-mail address, %1.")
                          .arg(s.BackUpEmail));
    if (C.CommenceTimer) C.CommenceTimer();
    return ok;
  }
  if (!toFile) return false;
  bool ok = EnsureFolder(folder, false) && ExportPrivately(file, QString());
  if (ok) {
    if (C.SaveSettings) C.SaveSettings();
    for (const char* name : {"Settings.ini", "Accounts.ini"}) {
      const QString source = C.SettingsFolder + QLatin1String(name);
      if (QFileInfo::exists(source) && !CopySettingsWithoutSecrets(source, SettingsBackupName(folder, source))) {
        AddToDebugLog(QStringLiteral("BackUpMailingList"), QStringLiteral("Error copying ") + source);
        ok = false;
      }
    }
  }
  if (ok && ShowMessages)
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Your database has been backed up to the file, %1.  You can view it with a "
                                   "spreadsheet program, such as Microsoft Excel.")
                        .arg(file));
  if (!ok && ShowErrors && !Cancelled(C))
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered backing up your database to the file, %1.").arg(file));
  return ok;
}

bool SendMailingList(const TBackupContext& C, const QString& Address, const QString& Group, const QString& FileName,
                     bool AsCommandReply, bool IsBackup, bool ShowProgress) {
  (void)ShowProgress;
  AddToDebugLog(kTag, QStringLiteral("Start, Group: \"%1\", E-mail: %2").arg(Group, Address));
  bool ok = false;
  const bool temporary = FileName.isEmpty();
  const QString file = temporary ? NewTempFile(IsBackup ? QStringLiteral("Backup.csv") : QStringLiteral("Export.csv"))
                                 : FileName;
  try {
    const bool exported = !file.isEmpty() && ExportPrivately(file, Group);
    const QString groupText = Group.isEmpty() ? QStringLiteral("ALL GROUPS") : Group;
    QString subject;
    if (AsCommandReply)
      subject = IsBackup ? QStringLiteral("Quorvant Processing Success: BackupMailingList")
                         : QStringLiteral("Quorvant Processing Success: ExportMailingList ") + Group;
    else
      subject = (IsBackup ? QStringLiteral("Back up of mailing list, ") : QStringLiteral("Export of mailing list, ")) +
                QStringLiteral("\"%1\"").arg(C.DatabaseName);
    if (!AsCommandReply && !Group.isEmpty()) subject += QStringLiteral(", Group: \"%1\"").arg(Group);
    const QString body = QStringLiteral("Database: %1\r\nGroup: %2\r\nDate: %3")
                             .arg(C.DatabaseName, groupText, QLocale().toString(DateTimeToQDateTime(CurrentDateTime()), QLocale::ShortFormat));
    if (exported) {
      QStringList addresses;
      for (const QString& a : Address.split(QLatin1Char(',')))
        if (!a.trimmed().isEmpty()) addresses << a.trimmed();
      if (addresses.isEmpty()) throw EError(QStringLiteral("No valid email address"));
      if (AsCommandReply) addresses << C.RemoteAdminCcAddress.trimmed();
      TFileMessage message;
      message.Recipient = addresses.takeFirst();
      for (const QString& a : addresses)
        if (!a.isEmpty()) message.Others << a;
      message.Subject = subject;
      message.Body = body;
      message.Attachment = file;
      message.TaskName = QStringLiteral("Mailing List Export to ") + Address;
      ok = SendMessageFromFile(message);
    } else {
      AddToDebugLog(kTag, QStringLiteral("Error saving backup to: ") + file);
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("Error: ") + ExceptionMessage(E));
    ok = false;
  }
  if (!ok && temporary && !file.isEmpty()) QFile::remove(file);
  AddToDebugLog(kTag, QStringLiteral("End, result: ") + (ok ? QStringLiteral("True") : QStringLiteral("False")));
  return ok;
}
