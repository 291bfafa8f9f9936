#include "memberdb/DatabaseStateChecksum.h"

#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

QString GetDatabaseStateChecksum(TdmML& DM) {
  QString Result;
  for (TLORNEXTable* Table : {DM.tblMain.get(), DM.tblLinks.get(), DM.tblGroups.get()}) {
    if (!Table->Active()) return QString();
    Result += QString::number(Table->GetLastAutoIncValue()) + QString::number(Table->GetPhysicalRecordCount());
  }
  return Result;
}
