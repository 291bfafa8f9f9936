#pragma once

#include "memberdb/HistoryRecorder.h"

class TLORNEXTable;

// The history writers on the history table component ("qvt_hist.dat").
class THistoryDataTable : public THistoryTable {
public:
  explicit THistoryDataTable(TLORNEXTable& Table) : fTable(Table) {}

  bool IsOpen() const override;
  // Appends and posts the row; a failed post is cancelled and raised again.
  void AppendRow(const THistoryRow& Row) override;

private:
  TLORNEXTable& fTable;
};

// The activity and response counters of the current record of a member
// table component.
class TMemberTableCounters : public TMemberCounterRecord {
public:
  explicit TMemberTableCounters(TLORNEXTable& Table) : fTable(Table) {}

  TMemberCounters ReadCounters() override;
  void WriteCounters(const TMemberCounters& Counters) override;
  void Edit() override;
  void Post() override;
  void Cancel() override;

private:
  TLORNEXTable& fTable;
};
