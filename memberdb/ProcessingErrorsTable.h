#pragma once

#include "memberdb/ProcessingErrors.h"

class TLORNEXTable;

// The error log on the processing-errors table component ("qvt_errs.dat").
class TProcessingErrorsDataTable : public TErrorLogTable {
public:
  explicit TProcessingErrorsDataTable(TLORNEXTable& Table) : fTable(Table) {}

  bool LocateEntry(int Action, const QString& Email, const QString& Group) override;
  void AppendEntry(const TProcessingError& Entry) override;

private:
  TLORNEXTable& fTable;
};
