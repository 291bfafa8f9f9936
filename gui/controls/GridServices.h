#pragma once

#include <QString>

#include <functional>

#include "foundation/ProgramSettings.h"

// What the grid routines need of the main window and the member database.
// Each is a hook that the owning subsystem installs; an empty hook gives the
// default named beside it.
struct TGridServices {
  // Shows or advances the progress display; false once the user cancelled
  // (default: true, nothing shown).
  std::function<bool(const QString& Caption, const QString& Message, bool AllowCancel, int Max, int Position)>
      ShowProgress;
  std::function<void()> HideProgress;       // default: nothing
  std::function<void()> ShowProgressError;  // default: nothing
  // The main window brings its custom-field columns up to date (default: nothing).
  std::function<void()> UpdateCustomFieldColumns;
  // The name is the member table's legacy custom-fields memo (default: no).
  std::function<bool(const QString& FieldName)> IsCustomFieldsFieldName;
  // The text of the current member-history record (default: '').
  std::function<QString()> CurrentHistoryItemText;
  // The database usage settings and the open database's member count
  // (defaults: default settings, 0).
  std::function<TDatabaseUsageSettings()> UsageSettings;
  std::function<int()> MemberCount;
};

// The installed services; fields may be empty.
TGridServices& GridServices();

// Layout handling is on once the main window is ready; before that the
// layout routines do nothing.
bool GridLayoutsActive();
void SetGridLayoutsActive(bool Value);
