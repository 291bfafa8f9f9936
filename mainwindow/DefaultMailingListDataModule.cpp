#include "mainwindow/DefaultMailingListDataModule.h"

#include <QCoreApplication>
#include <QDir>

#include "foundation/AsciiCase.h"
#include "foundation/BoolRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/FileNames.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "platform/Registry.h"

namespace {

const QString kProductKey = QStringLiteral("SOFTWARE\\Vantrel\\Quorvant");
const QString kInfoFile = QStringLiteral("qvt_info.ddt");
const QString kInfo = QStringLiteral("Information");
const QString kDefaultName = QStringLiteral("My Mailing List");

// The value of the first of the first three arguments that begins with Prefix.
QString SwitchValue(const QString& Prefix) {
  const QStringList args = QCoreApplication::arguments();
  for (qsizetype i = 1; i < std::min<qsizetype>(args.size(), 4); ++i) {
    const QString a = args[i].trimmed();
    if (AsciiUpper(a).startsWith(AsciiUpper(Prefix))) return a.mid(Prefix.size()).trimmed();
  }
  return QString();
}

QString WithSlash(QString Path) {
  Path.replace(u'\\', u'/');
  if (!Path.endsWith(u'/')) Path += u'/';
  return Path;
}

}  // namespace

TDefaultMailingListDataModule::TDefaultMailingListDataModule() = default;

TDefaultMailingListDataModule::~TDefaultMailingListDataModule() = default;

QString TDefaultMailingListDataModule::DefaultDatabasePath(const QString& Name) {
  const QString name = AsciiUpper(Name) == QLatin1String("DB") ? Name : MakeValidFileName(Name, false, 0);
  return GetProductUserFolder() + name + u'/';
}

QString TDefaultMailingListDataModule::ResolveDatabaseFolder(const QString& Path) {
  QString core = AsciiUpper(Path);
  core.remove(u' ');
  const auto strip = [](QChar c) { return c == u'%' || c == u'/' || c == u'\\'; };
  while (!core.isEmpty() && strip(core.front())) core.remove(0, 1);
  while (!core.isEmpty() && strip(core.back())) core.chop(1);
  if (core.isEmpty() || core == QLatin1String("DB")) return DefaultDatabasePath(QStringLiteral("DB"));
  return WithSlash(Path.trimmed());
}

void TDefaultMailingListDataModule::dmMLCreate() {
  QString folder = SwitchValue(QStringLiteral("/DB:"));
  if (folder.isEmpty()) {
    TRegistry reg;
    if (reg.OpenKeyReadOnly(kProductKey)) folder = reg.ReadString(QStringLiteral("DatabasePath"));
  }
  OpenDatabase(folder);
}

bool TDefaultMailingListDataModule::OpenDatabase(const QString& Folder) {
  const QString folder = ResolveDatabaseFolder(Folder);
  AddToDebugLog(QStringLiteral("OpenDatabase"), QStringLiteral("Opening: ") + folder);
  if (!QDir().mkpath(folder)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("A database cannot be located in the folder, %1.").arg(folder));
    return false;
  }
  fFolder = folder;
  ReadDatabaseInformation();
  fOpen = true;
  SetDatabaseSettings(fFolder, EachDBHasOwnSettings());
  TRegistry reg;
  if (reg.OpenKey(kProductKey, true)) {
    const bool isDefault = folder == DefaultDatabasePath(QStringLiteral("DB"));
    if (!reg.WriteString(QStringLiteral("DatabasePath"), isDefault ? QStringLiteral("%DB%") : folder))
      AddToDebugLog(QStringLiteral("OpenDatabase"), QStringLiteral("Cannot write DatabasePath"));
  }
  return true;
}

void TDefaultMailingListDataModule::ReadDatabaseInformation() {
  TMemIniFile ini(fFolder + kInfoFile);
  fName = ini.ReadString(kInfo, QStringLiteral("DatabaseName"), QString()).trimmed();
  if (fName.isEmpty()) fName = kDefaultName;
}

void TDefaultMailingListDataModule::CloseDatabase() {
  if (fOpen) SaveDatabase(true);
}

void TDefaultMailingListDataModule::SaveDatabase(bool ShowErrors) {
  if (!fOpen) return;
  try {
    WriteDatabaseInformation();
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SaveDatabase"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    if (ShowErrors)
      ShowUserMessage(TMessageKind::Warning, QStringLiteral("An error was encountered while saving your database: ") +
                                                 QString::fromUtf8(E.what()));
  }
}

// Keeps the keys it does not write; the file is replaced as a whole.
void TDefaultMailingListDataModule::WriteDatabaseInformation() {
  TMemIniFile ini(fFolder + kInfoFile);
  const TDateTime now = CurrentDateTime();
  ini.WriteString(kInfo, QStringLiteral("DBRecords"), QStringLiteral("0"));
  ini.WriteString(kInfo, QStringLiteral("UniqueRecords"), QString::number(UniqueRecords()));
  ini.WriteString(kInfo, QStringLiteral("DatabaseName"), fName);
  ini.WriteString(kInfo, QStringLiteral("NewDatabase"), QStringLiteral("True"));
  ini.WriteString(kInfo, QStringLiteral("Groups"), QStringLiteral("0"));
  if (ini.ReadString(kInfo, QStringLiteral("CreateDate"), QString()).trimmed().isEmpty())
    ini.WriteString(kInfo, QStringLiteral("CreateDate"), DateTimeToText(now));
  ini.WriteString(kInfo, QStringLiteral("EditDate"), DateTimeToText(now));
  const int count = ini.ReadString(kInfo, QStringLiteral("EditCount"), QStringLiteral("0")).toInt();
  ini.WriteString(kInfo, QStringLiteral("EditCount"), QString::number(count + 1));
  ini.WriteString(kInfo, QStringLiteral("SettingsPath"), GetSettingsFolder());
  ini.WriteString(kInfo, QStringLiteral("DBVersion"), QStringLiteral("1802"));
  ini.UpdateFile();
}
