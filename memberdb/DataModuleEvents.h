#pragma once

#include <QString>
#include <functional>

class TdmML;
class TLORNEXTable;

// Connects the data module's table events: the cache resets of tblGroups,
// tblLinks and tblCustomFieldList, the delete and edit errors, the member
// grid's place across deletions and scrolls, the protection of history rows
// and the calculated fields of the task cursors.
void ConnectDataModuleEvents(TdmML& DM);

// Where a grid stands: its top row and the key of its focused record.
struct TGridPlace {
  bool Valid = false;
  int TopRow = -1;
  QString FocusedKey;
};

// What the table events need of the grids and the settings, installed by
// the subsystems that own them. An empty hook logs once that the service is
// missing and answers as noted.
struct TDataModuleEventHooks {
  // The member grid's place before a member row is deleted, and putting it
  // back after (default: no place, nothing restored).
  std::function<TGridPlace()> SaveMemberGridPlace;
  std::function<void(const TGridPlace&)> RestoreMemberGridPlace;
  // The same for the history-view grid showing Table, when one does.
  std::function<TGridPlace(TLORNEXTable& Table)> SaveLogGridPlace;
  std::function<void(TLORNEXTable& Table, const TGridPlace&)> RestoreLogGridPlace;
  // The main window asks to save the member panel's unsaved edits before
  // the member cursor moves (default: nothing is settled).
  std::function<void()> ConfirmPendingMemberChanges;
  // [Database] HistoryAccess: history rows of the open-database code may be
  // deleted (default: False, they are kept).
  std::function<bool()> HistoryAccess;
};

// The installed hooks; fields may be empty.
TDataModuleEventHooks& DataModuleEventHooks();
// Empties every hook, and lets each missing service be logged once again.
void ResetDataModuleEventHooks();

namespace DataModuleEvents {
TGridPlace SaveMemberGridPlace();
void RestoreMemberGridPlace(const TGridPlace& Place);
TGridPlace SaveLogGridPlace(TLORNEXTable& Table);
void RestoreLogGridPlace(TLORNEXTable& Table, const TGridPlace& Place);
void ConfirmPendingMemberChanges();
bool HistoryAccess();
}  // namespace DataModuleEvents
