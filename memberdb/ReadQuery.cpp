#include "memberdb/PendingGroupCounters.h"
#include "memberdb/ReadQuery.h"

#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXQuery.h"

void ReadQueryRows(TdmML& DM, const QString& SQL, const std::function<void(TDataSet& Row)>& Row) {
  WritePendingGroupCounters(DM);
  TLORNEXQuery Query;
  Query.SetDatabaseName(DM.DBML->DatabaseName());
  Query.SetSessionName(DM.DBML->SessionName());
  Query.SetSQLText(SQL);
  Query.Open();
  for (Query.First(); !Query.Eof(); Query.Next()) Row(Query);
  Query.Close();
}
