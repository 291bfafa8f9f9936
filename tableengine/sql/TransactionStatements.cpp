#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/storage/DataDirectory.h"

void TDataQuery::ExecuteTransaction() {
  TDataDirectory& database = *GetDirectory();
  const std::string name = Statement->GetDatabaseName();
  RowsAffected = 0;
  if (Kind == skStartTransaction) {
    if (database.InTransaction()) RaiseExecutionError("Transaction already in progress for " + name + " database");
    database.StartTransaction(TransactionTables ? *TransactionTables : std::vector<std::string>{});
    return;
  }
  if (!database.InTransaction()) RaiseExecutionError("No transaction in progress for " + name + " database");
  if (Kind == skCommit)
    database.Commit(CommitFlush, true);
  else
    database.Rollback();
}
