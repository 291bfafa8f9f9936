/*
 * Gives the personalization pickers their member database through a replaceable hook, and reads
 * its custom field names.
 */
#include "messages/editor/personalization/PersonalizationServices.h"

#include "foundation/ServiceRegistry.h"
#include "memberdb/CustomFields.h"

namespace {
TServiceHook<TdmML*()> gDatabase{"SetPersonalizationDatabaseHook", "the personalization pickers' member database"};
}  // namespace

void SetPersonalizationDatabaseHook(std::function<TdmML*()> Hook) { gDatabase.Set(std::move(Hook)); }

TdmML* PersonalizationDatabase() { return gDatabase.Provided() ? gDatabase() : nullptr; }

QStringList PersonalizationCustomFieldNames() {
  TdmML* dm = PersonalizationDatabase();
  if (!dm) return {};
  // A failed read gives an empty list, so callers need no handling of their own.
  try {
    return LoadCustomFieldNames(*dm);
  } catch (const std::exception&) {
    return {};
  }
}
