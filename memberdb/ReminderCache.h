#pragma once

#include <QString>

// What the reminder and welcome routines keep of the group table between
// calls; emptied whenever the group table changes or the caches are reset.
struct TReminderCache {
  int RemindersInUse = 0;        // 0 not yet known, 1 no, 2 yes
  int WelcomeMessagesInUse = 0;  // 0 not yet known, 1 no, 2 yes
  QString ReminderGroupIDs;      // comma list; "X" none, '' not yet known
};

// The program's one cache.
TReminderCache& ReminderCache();
void ClearReminderCache();
