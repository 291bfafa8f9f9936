/*
 * Runs a long series of row changes in transactions of its own, opened by the constructor, renewed
 * by RowDone and ended by Finish or else the destructor; when a transaction is already open, none
 * of them touches it.
 */
#include "memberdb/BatchCommits.h"

#include <utility>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "memberdb/dmML.h"

TBatchCommits::TBatchCommits(TdmML& DM, std::function<void()> BeforeCommit)
    : fDM(DM), fOwn(!DM.InTransaction()), fBeforeCommit(std::move(BeforeCommit)) {
  if (fOwn) fDM.StartTransaction();
}

TBatchCommits::~TBatchCommits() {
  if (!fOwn || fFinished) return;
  try {
    Finish();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TBatchCommits"), "Error: " + ExceptionMessage(e));
    try {
      fDM.RollbackTransaction();
    } catch (const std::exception& e2) {
      AddToDebugLog(QStringLiteral("TBatchCommits"), "Error: " + ExceptionMessage(e2));
    }
  }
}

void TBatchCommits::RowDone() {
  if (!fOwn || ++fRows % kRowsPerCommit != 0) return;
  if (fBeforeCommit) fBeforeCommit();
  fDM.CommitAndRestartTransaction();
}

void TBatchCommits::Finish() {
  if (!fOwn || fFinished) return;
  if (fBeforeCommit) fBeforeCommit();
  fDM.CommitTransaction();
  // Set only after the commit, so that after a failed Finish the destructor tries once more.
  fFinished = true;
}
