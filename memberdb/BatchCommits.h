#pragma once

#include <functional>

class TdmML;

// Groups the row changes of a long walk into one commit per kRowsPerCommit
// rows when no transaction is open; inside the caller's transaction the
// commit is the caller's. BeforeCommit makes durable first what the rows'
// changes rely on (e.g. the archive lines of deleted history rows). Ended
// early, by a cancel or a failure, it commits the rows done so far, and rolls
// back only when that commit fails.
class TBatchCommits {
public:
  static constexpr int kRowsPerCommit = 2000;

  explicit TBatchCommits(TdmML& DM, std::function<void()> BeforeCommit = {});
  ~TBatchCommits();
  TBatchCommits(const TBatchCommits&) = delete;
  TBatchCommits& operator=(const TBatchCommits&) = delete;

  void RowDone();
  void Finish();

private:
  TdmML& fDM;
  bool fOwn;
  bool fFinished = false;
  int fRows = 0;
  std::function<void()> fBeforeCommit;
};
