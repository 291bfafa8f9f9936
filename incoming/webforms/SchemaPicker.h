#pragma once

#include <QString>
#include <QStringList>

// The items of a schema combo: "Default Schema", the named schemas (the
// "*.ini" files of "WebFormSchemas/") and "Create New Schema..." last.
// Items hold schema names; their shown texts come from SchemaItemText.

extern const char* const kDefaultSchemaItem;    // "Default Schema"
extern const char* const kCreateNewSchemaItem;  // "Create New Schema..."

struct TSchemaComboItems {
  QStringList Items;
  int Selected = 0;  // the previous choice, else the default schema
};

// The items, Previous (a schema name or an item) selected when still listed.
TSchemaComboItems SchemaComboItems(const QString& Previous);
// The schema an item names: '' for the default schema and "Create New Schema...".
QString SchemaOfComboItem(const QString& Item);
bool IsCreateNewSchemaItem(const QString& Item);
// The index of Schema among Items ('' = the default schema); -1 when absent.
int IndexOfSchema(const QStringList& Items, const QString& Schema);
// The text shown for an item: the two fixed items as they are, a schema by
// its display name, "???" when it has none. Display names are cached.
QString SchemaItemText(const QString& Item);
// Forgets the cached display names (installed as the schema-name-cache hook).
void ClearSchemaDisplayNameCache();
// Installs the cache's clearing behind ClearSchemaNameCache.
void InstallWebFormSchemaServices();
