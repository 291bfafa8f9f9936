#include "sending/SendingProfileListRules.h"

#include <algorithm>

TProfileListButtons ProfileListButtonStates(int Count, int Selected) {
  TProfileListButtons b;
  b.Selected = Selected >= 0 && Selected < Count ? Selected : (Count > 0 ? 0 : -1);
  const bool any = b.Selected >= 0;
  b.EditEnabled = any;
  b.RemoveEnabled = any;
  b.UpEnabled = any && b.Selected > 0;
  b.DownEnabled = any && b.Selected < Count - 1;
  return b;
}

int ClampedProfileSelection(int Count, int Previous) {
  if (Count <= 0) return -1;
  return std::clamp(Previous, 0, Count - 1);
}
