#pragma once

#include "memberdb/RemovedAddresses.h"

class TLORNEXTable;

// The removal routines on the removed-members table component
// ("qvt_rmvd.dat"). Every search switches the component's filter off and
// may move its cursor.
class TRemovedDataTable : public TRemovedTable {
public:
  explicit TRemovedDataTable(TLORNEXTable& Table) : fTable(Table) {}

  bool LocateEmail(const QString& Email, bool Partial) override;
  bool LocateRecord(const QString& Email, std::optional<int> WasInGroup,
                    std::optional<TWasBounce> WasBounce) override;
  TRemovedRecord CurrentRecord() override;
  void AppendRecord(const TRemovedRecord& Record) override;
  // Reads every record: the e-mail comparison ignores case (UPPER in the
  // query form), which no index of the table answers.
  std::vector<TRemovalRow> RemovalRows(const QString& Email, bool Partial) override;

private:
  TLORNEXTable& fTable;
};
