#include "memberdb/DatabaseCreation.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

#include "foundation/BoolRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "memberdb/ListTableCreation.h"
#include "memberdb/ListTableSchema.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXSession.h"
#include "tableengine/sql/LORNEXTable.h"

bool TdmML::CreateDatabase(const QString& Folder, const QString& Name, const QString& Password) {
  const QString tag = QStringLiteral("CreateDatabase");
  AddToDebugLog(tag, "Start, Create in folder: " + Folder);
  bool result = false;
  try {
    if (!QDir().mkpath(Folder)) throw EError(QStringLiteral("Folder creation error"));
    QDir::setCurrent(Folder);
    TLORNEXSession* session = GetDefaultSession();
    if (session->Active()) {
      session->RemoveAllPasswords();
      if (!Password.isEmpty()) session->AddPassword(Password);
    }
    CurrentPassword = Password;
    CreateOrUpgradeTables(Folder, Password, CompressIndexes, false, false, {}, true);
    (void)Name;  // the open that follows names the database in its information
    result = true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Information,
                    "Unexpected error encountered while creating your database: " + ExceptionMessage(e));
    AddToDebugLog(tag, "Error: " + ExceptionMessage(e));
  }
  AddToDebugLog(tag, "End, result: " + BoolToIniText(result));
  return result;
}

int TdmML::GetDatabaseVersion() {
  const int members = tblMain->GetUserMajorVersion();
  const int tasks = tblSendTasks->GetUserMajorVersion();
  if (members == kListTableUserMajorVersion && tasks == kTaskTableUserMajorVersion) return CurrentDatabaseVersion;
  return std::min(members, tasks);
}

int ListDatabaseFiles(QStringList& List, const QString& Folder, bool WithSendLists) {
  const auto hourglass = ShowHourglass();
  try {
    QDir dir(Folder);
    if (!dir.exists()) throw EError(QStringLiteral("Find files error"));
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.ddt"), QStringLiteral("*.dat"), QStringLiteral("*.idx"),
                           QStringLiteral("*.blb")},
                          QDir::Files | QDir::Hidden, QDir::Name);
    QStringList kept;
    qint64 kilobytes = 0;
    for (const QFileInfo& file : files) {
      const QString name = file.fileName();
      if (!name.startsWith(QLatin1String("QVT_"), Qt::CaseInsensitive)) continue;
      if (!WithSendLists && name.startsWith(QLatin1String("qvt_send_task"), Qt::CaseInsensitive)) continue;
      kept.append(file.filePath());
      kilobytes += file.size() / 1024;
    }
    if (kept.size() < 13) throw EError(QStringLiteral("Invalid Folder"));
    List.append(kept);
    return int(kilobytes);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ListDatabaseFiles"), "Error: " + ExceptionMessage(e));
    return -1;
  }
}
