/*
 * Carries out the transaction statements of a query: a start needs a database with no transaction
 * in progress, the others need one in progress.
 */
#include "tableengine/sql/DataQuery.h"
#include "tableengine/sql/QueryStatement.h"
#include "tableengine/storage/DataDirectory.h"

void TDataQuery::ExecuteTransaction() {
  TDataDirectory& database = *GetDirectory();
  const std::string name = Statement->GetDatabaseName();
  RowsAffected = 0;
  if (Kind == skStartTransaction) {
    if (database.InTransaction()) RaiseExecutionError("Transaction already in progress for " + name + " database");
    std::vector<std::string> tables;
    // Without TransactionTables the list stays empty, and StartTransaction is called with no table
    // names.
    if (TransactionTables)
      for (const std::string& table : *TransactionTables) tables.push_back(TableNameIn(database, table));
    database.StartTransaction(tables);
    return;
  }
  if (!database.InTransaction()) RaiseExecutionError("No transaction in progress for " + name + " database");
  // Whatever kind is neither start nor commit rolls back.
  if (Kind == skCommit)
    database.Commit(CommitFlush, true);
  else
    database.Rollback();
}
