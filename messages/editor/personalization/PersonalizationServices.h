#pragma once

#include <QStringList>

#include <functional>

class TdmML;

// The member database that the personalization pickers read (custom field
// names, the member table's fields, groups). Default: none, after one debug
// line; the pickers then offer no custom fields and no groups.
void SetPersonalizationDatabaseHook(std::function<TdmML*()> Hook);
TdmML* PersonalizationDatabase();
// The custom field names of the database (none without one).
QStringList PersonalizationCustomFieldNames();
