#pragma once

// The button states of the sending profile list.
struct TProfileListButtons {
  int Selected = -1;  // the selection after the rule: the first item when none was selected
  bool EditEnabled = false;
  bool RemoveEnabled = false;
  bool UpEnabled = false;
  bool DownEnabled = false;
};

// The states for a list of Count items with Selected selected (-1 none).
TProfileListButtons ProfileListButtonStates(int Count, int Selected);
// The selection kept when the list is refilled: Previous clamped to the
// last item, 0 when there was none (-1 for an empty list).
int ClampedProfileSelection(int Count, int Previous);
