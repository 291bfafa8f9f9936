#pragma once

#include <QString>

class TLORNEXDatabase;
class TLORNEXTable;

// A unit of work on an open send list: the rows changed while it is open
// reach the disk together when it ends, through the database's journal, so
// a process killed at any moment leaves the list as it was before the unit
// or after it. It is a transaction of the list's database, so it is kept
// open only around the list's own writes: no other code may run meanwhile.
//
// When the database already runs a transaction of someone else's, there is
// no unit of its own: ending it writes the list's buffers to disk instead.
class TSendListCommit {
public:
  // Begins the unit. REQUIRES: List open.
  explicit TSendListCommit(TLORNEXTable& List);
  // Commits the unit when still open; a failure is logged.
  ~TSendListCommit();
  TSendListCommit(const TSendListCommit&) = delete;
  TSendListCommit& operator=(const TSendListCommit&) = delete;

  // Commits the unit (also before the list is closed or repaired; Begin
  // opens a new one). Raises when the commit fails.
  void End();
  void Begin();

private:
  TLORNEXTable& fList;
  bool fOpen = false;
  TLORNEXDatabase* fDatabase = nullptr;  // the list's database while a transaction of ours is open
};
