#include "memberdb/DataModuleCaches.h"

#include "foundation/ServiceHooks.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupStatistics.h"
#include "memberdb/ReminderCache.h"

void ClearCaches(TdmML& DM) {
  FlushPendingStatistics(DM);
  ClearGroupNameCaches();
  ClearCustomFieldCaches();
  RefreshGroupInformationCache(GroupInformationCache());
  ClearReminderCache();
  ClearSchemaNameCache();
}
