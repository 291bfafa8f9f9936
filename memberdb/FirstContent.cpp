/*
 * Sorts an opened database into one that is in use, which only gets a history row saying who
 * opened it, and an empty one, which is filled with starting content. CreateFirstContent drives
 * both paths and leaves the blocked-list rows to AddBlockedSamples. The example member comes last,
 * after the default group and the samples.
 */
#include "memberdb/FirstContent.h"

#include <QDateTime>
#include <QSysInfo>
#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/CustomFields.h"
#include "memberdb/DatabaseInformation.h"
#include "memberdb/ExampleMember.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The samples show the three kinds of blocked entry: two addresses and a domain.
constexpr const char* kBlockedSamples[] = {"blocked.sender@example.com", "no.mail@example.net", "*@example.org"};

void AddBlockedSamples(TLORNEXTable& Blocked) {
  for (const char* Sample : kBlockedSamples) {
    AppendRecord(Blocked, [Sample](TLORNEXTable& Blocked) {
      const QVariant Now = QDateTime::currentDateTime();
      Blocked.FieldByName("Date")->SetAsVariant(Now);
      Blocked.FieldByName("Email")->SetAsString(QString::fromLatin1(Sample));
      // Type 1 marks a whole domain and 0 a single address, so "*@example.org" is stored with 1.
      Blocked.FieldByName("Type")->SetAsInteger(QByteArray(Sample).startsWith("*@") ? 1 : 0);
      Blocked.FieldByName("Checked")->SetAsBoolean(false);
      Blocked.FieldByName("HitCount")->SetAsInteger(0);
      Blocked.FieldByName("HitDate")->SetAsFloat(0);  // never hit
    });
  }
}

}  // namespace

QString DatabaseOpenedByText(const QString& UserName, const QString& ComputerName) {
  if (!UserName.isEmpty()) return UserName + " (" + ComputerName + ")";
  if (!ComputerName.isEmpty()) return ComputerName;
  return QStringLiteral("UNKNOWN");
}

void CreateFirstContent(TdmML& DM, TDatabaseProperties& Properties, bool CreatedNow) {
  THistoryDataTable History(*DM.tblHistory);
  // A filter can hide every group from RecordCount, so a filtered table counts as in use even when
  // it shows no rows.
  const bool InUse = DM.tblGroups->RecordCount() > 0 || DM.tblGroups->Filtered() || DM.tblHistory->RecordCount() > 0;
  if (InUse) {
    QString User = qEnvironmentVariable("USERNAME");
    if (User.isEmpty()) User = qEnvironmentVariable("USER");
    AddToGeneralHistory(History, 4003, DatabaseOpenedByText(User, QSysInfo::machineHostName()), 0, 0, 0);
    return;
  }
  // Once this row is stored, the next opening finds history and takes the branch above.
  AddToGeneralHistory(History, 4000, QString(), 0, 0, 0);
  GetDefaultGroupID(DM);
  // An error here is only logged: a failed custom field also skips the samples, but the example
  // member below is still tried.
  try {
    if (DM.tblCustomFieldList->RecordCount() == 0) CreateCustomField(DM, QStringLiteral("Web Site"), 0, QString());
    if (DM.tblBlockedAddresses->RecordCount() == 0) AddBlockedSamples(*DM.tblBlockedAddresses);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("CreateFirstContent"), "Error: " + ExceptionMessage(e));
  }
  if (CreatedNow) AddExampleMember(DM, Properties);
}
