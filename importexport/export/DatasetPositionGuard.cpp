/*
 * Bookmarks an active, non-empty dataset on construction and returns to that record on
 * destruction, provided the bookmark is still valid.
 */
#include "importexport/export/DatasetPositionGuard.h"

#include "tableengine/sql/DataSet.h"

TDatasetPositionGuard::TDatasetPositionGuard(TDataSet* DataSet) : fDataSet(DataSet) {
  if (fDataSet && fDataSet->Active() && !fDataSet->IsEmpty()) fBookmark = fDataSet->GetBookmark();
}

TDatasetPositionGuard::~TDatasetPositionGuard() {
  // An exception leaving a destructor would end the program.
  try {
    if (fDataSet && !fBookmark.isEmpty() && fDataSet->BookmarkValid(fBookmark)) fDataSet->GotoBookmark(fBookmark);
  } catch (const std::exception&) {
    // The export's result stands.
  }
}
