#include "memberdb/DatabaseInformation.h"

#include "foundation/BoolRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"

namespace {

const QString InfoSection = QStringLiteral("Information");

QString InfoFileName(const QString& Folder) {
  return IncludeTrailingSlash(Folder) + QStringLiteral("qvt_info.ddt");
}

int ReadInt(TCustomIniFile& Ini, const char* Key) {
  bool Ok = false;
  const int Value = Ini.ReadString(InfoSection, QLatin1String(Key), QString()).toInt(&Ok);
  return Ok ? Value : 0;
}

TDateTime ReadDate(TCustomIniFile& Ini, const char* Key, TDateTime Default) {
  return StrToDateTimeDefault(Ini.ReadString(InfoSection, QLatin1String(Key), QString()), Default);
}

}  // namespace

QString TDatabaseProperties::GetDatabaseFolder() const { return ResolveDatabaseFolder(DatabasePath); }

QString DefaultDatabasePath(const QString& Name) {
  const QString Folder = Name == QLatin1String("DB") ? Name : MakeValidFileName(Name, false, 0);
  return GetProductUserFolder() + Folder + QLatin1Char('/');
}

QString ResolveDatabaseFolder(const QString& Path) {
  QString Key = Path.toUpper();
  const auto Strip = [](QChar C) { return C.unicode() <= ' ' || C == '%' || C == '/' || C == '\\'; };
  while (!Key.isEmpty() && Strip(Key.front())) Key.remove(0, 1);
  while (!Key.isEmpty() && Strip(Key.back())) Key.chop(1);
  if (Key.isEmpty() || Key == QLatin1String("DB")) return DefaultDatabasePath();
  return IncludeTrailingSlash(Path.trimmed());
}

TDatabaseProperties ReadDatabaseInformation(const QString& Folder, const QString& DefaultName) {
  TMemIniFile Ini(InfoFileName(Folder));
  TDatabaseProperties Result;
  Result.DatabasePath = Folder;
  Result.DBRecords = ReadInt(Ini, "DBRecords");
  Result.UniqueRecords = ReadInt(Ini, "UniqueRecords");
  Result.Groups = ReadInt(Ini, "Groups");
  Result.DatabaseName = Ini.ReadString(InfoSection, QStringLiteral("DatabaseName"), QString());
  if (Result.DatabaseName.isEmpty())
    Result.DatabaseName = DefaultName.isEmpty() ? QStringLiteral("My Mailing List") : DefaultName;
  Result.NewDatabase = StrToBoolean(Ini.ReadString(InfoSection, QStringLiteral("NewDatabase"), QString()), false) ||
                       Result.DBRecords == 0 || Result.UniqueRecords == 0;
  // The flag is written under ContainsExampleEntry; older files hold only
  // DBContainsExampleRecords.
  QString Example = Ini.ReadString(InfoSection, QStringLiteral("ContainsExampleEntry"), QString());
  if (Example.isEmpty()) Example = Ini.ReadString(InfoSection, QStringLiteral("DBContainsExampleRecords"), QString());
  Result.ContainsExampleEntry = StrToBoolean(Example, false);
  Result.HideNoGroupsWarning =
      StrToBoolean(Ini.ReadString(InfoSection, QStringLiteral("HideNoGroupsWarning"), QString()), false);
  const TDateTime Now = CurrentDateTime();
  Result.CreateDate = ReadDate(Ini, "CreateDate", Now);
  if (Result.CreateDate > 111000) Result.CreateDate = Now;
  Result.LastMessageSentDate = ReadDate(Ini, "LastMessageSentDate", 0);
  Result.LastAutoImportBlocking = ReadDate(Ini, "LastAutoImportBlocking", 0);
  return Result;
}

QString ReadDatabaseName(const QString& Folder) {
  TMemIniFile Ini(InfoFileName(Folder));
  return Ini.ReadString(InfoSection, QStringLiteral("DatabaseName"), QString());
}

void WriteDatabaseInformation(const QString& Folder, const TDatabaseProperties& Properties,
                              const QString& SettingsFolder) {
  TMemIniFile Ini(InfoFileName(Folder));
  const auto Write = [&Ini](const char* Key, const QString& Value) {
    Ini.WriteString(InfoSection, QLatin1String(Key), Value);
  };
  const TDateTime Now = CurrentDateTime();
  Write("DBRecords", QString::number(Properties.DBRecords));
  if (ReadInt(Ini, "DBRecordsMax") < Properties.DBRecords) {
    Write("DBRecordsMax", QString::number(Properties.DBRecords));
    Write("DBRecordsMaxDate", DateToShortText(Now));
  }
  Write("UniqueRecords", QString::number(Properties.UniqueRecords));
  Write("DatabaseName", Properties.DatabaseName);
  Write("NewDatabase", BoolToIniText(Properties.NewDatabase));
  Write("Groups", QString::number(Properties.Groups));
  Write("ContainsExampleEntry", BoolToIniText(Properties.ContainsExampleEntry));
  Write("HideNoGroupsWarning", BoolToIniText(Properties.HideNoGroupsWarning));
  if (Ini.ReadString(InfoSection, QStringLiteral("CreateDate"), QString()).isEmpty())
    Write("CreateDate", DateTimeToText(Properties.CreateDate > 0 ? Properties.CreateDate : Now));
  Write("EditDate", DateTimeToText(Now));
  Write("EditCount", QString::number(ReadInt(Ini, "EditCount") + 1));
  Write("LastMessageSentDate", DateTimeToText(Properties.LastMessageSentDate));
  Write("SettingsPath", SettingsFolder);
  Write("DBVersion", QString::number(CurrentDatabaseVersion));
  Write("LastAutoImportBlocking", DateTimeToText(Properties.LastAutoImportBlocking));
  Ini.UpdateFile();
}
