#pragma once

#include <QByteArray>

class TDataSet;

// The grid a viewer window steps through: the entries are the rows of a
// dataset whose current record is the entry shown.
class IEntryNavigator {
public:
  virtual ~IEntryNavigator() = default;
  // The dataset positioned on the current entry; null when there is none.
  virtual TDataSet* CurrentRecord() = 0;
  // Moves to the next / prior data row; false (not moved) on the last / first.
  virtual bool FocusNext() = 0;
  virtual bool FocusPrior() = 0;
  virtual bool IsOnFirst() = 0;
  virtual bool IsOnLast() = 0;
  // Keeps the current row's key, and goes back to it when it still exists.
  virtual void SavePosition() = 0;
  virtual void RestorePosition() = 0;
};

// The navigator over a cursor of a table in its current order and filter
// (the sending log, the processing errors), its rows keyed by Index.
class TTableEntryNavigator : public IEntryNavigator {
public:
  explicit TTableEntryNavigator(TDataSet& Table) : fTable(Table) {}

  TDataSet* CurrentRecord() override;
  bool FocusNext() override;
  bool FocusPrior() override;
  bool IsOnFirst() override;
  bool IsOnLast() override;
  void SavePosition() override;
  void RestorePosition() override;

private:
  // Steps once (Forward or back) and reports whether the cursor hit the end;
  // the position is kept unless Stay is false.
  bool AtEnd(bool Forward, bool Stay);

  TDataSet& fTable;
  int fSavedKey = -1;  // Index of the saved row, -1 none
};
