#pragma once

#include <QByteArray>

class TDataSet;

// Puts a dataset back on the record it was on when the guard was made
// (nothing for a null dataset); a failure to go back is ignored, since the
// position is a convenience.
class TDatasetPositionGuard {
public:
  explicit TDatasetPositionGuard(TDataSet* DataSet);
  ~TDatasetPositionGuard();
  TDatasetPositionGuard(const TDatasetPositionGuard&) = delete;
  TDatasetPositionGuard& operator=(const TDatasetPositionGuard&) = delete;

private:
  TDataSet* fDataSet;
  QByteArray fBookmark;
};
