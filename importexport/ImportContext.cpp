/*
 * Passes each transaction step on to the member database and only then names it to the observer,
 * if one is set, so a step that ends in an exception is not reported.
 */
#include "importexport/ImportContext.h"

#include "memberdb/dmML.h"

void TImportContext::StartTransaction() {
  DM.StartTransaction();
  if (TransactionObserver) TransactionObserver(QStringLiteral("Start"));
}

void TImportContext::CommitAndRestartTransaction() {
  DM.CommitAndRestartTransaction();
  if (TransactionObserver) TransactionObserver(QStringLiteral("CommitAndRestart"));
}

void TImportContext::CommitTransaction() {
  DM.CommitTransaction();
  if (TransactionObserver) TransactionObserver(QStringLiteral("Commit"));
}

void TImportContext::RollbackTransaction() {
  DM.RollbackTransaction();
  if (TransactionObserver) TransactionObserver(QStringLiteral("Rollback"));
}
