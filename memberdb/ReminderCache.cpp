#include "memberdb/ReminderCache.h"

TReminderCache& ReminderCache() {
  static TReminderCache Cache;
  return Cache;
}

void ClearReminderCache() { ReminderCache() = TReminderCache(); }
