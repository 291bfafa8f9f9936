/*
 * Builds the combo's items from the schema folder and maps an item to its schema name and shown
 * text. Both fixed items reduce to an empty name, so code that must tell them apart tests for the
 * create-new item first. Display names sit in one shared cache, which the installed hook empties.
 */
#include "incoming/webforms/SchemaPicker.h"

#include <QDir>
#include <QHash>

#include "foundation/AsciiCase.h"
#include "foundation/ServiceHooks.h"
#include "foundation/WebFormMapping.h"

const char* const kDefaultSchemaItem = "Default Schema";
const char* const kCreateNewSchemaItem = "Create New Schema...";

namespace {
QHash<QString, QString>& DisplayNames() {
  static QHash<QString, QString> names;
  return names;
}

QStringList SchemaNames() {
  QStringList names;
  const QDir folder(WebFormSchemasFolder());
  for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
    if (!SchemaFileName(f.completeBaseName()).isEmpty()) names << f.completeBaseName();
  return names;
}
}  // namespace

TSchemaComboItems SchemaComboItems(const QString& Previous) {
  TSchemaComboItems r;
  r.Items << QString::fromLatin1(kDefaultSchemaItem) << SchemaNames() << QString::fromLatin1(kCreateNewSchemaItem);
  const int at = IsCreateNewSchemaItem(Previous) ? -1 : IndexOfSchema(r.Items, SchemaOfComboItem(Previous));
  // A previous schema that is no longer listed gives -1 and falls back to index 0, the default
  // item.
  r.Selected = at < 0 ? 0 : at;
  return r;
}

bool IsCreateNewSchemaItem(const QString& Item) { return Item == QLatin1String(kCreateNewSchemaItem); }

QString SchemaOfComboItem(const QString& Item) {
  if (IsCreateNewSchemaItem(Item) || SameText(Item, QLatin1String(kDefaultSchemaItem))) return QString();
  return Item;
}

int IndexOfSchema(const QStringList& Items, const QString& Schema) {
  const QString name = SchemaOfComboItem(Schema);
  for (int i = 0; i < Items.size(); ++i) {
    // This item's schema is empty too, so without the skip it could be taken for the default
    // schema.
    if (IsCreateNewSchemaItem(Items[i])) continue;
    if (name.isEmpty() ? SchemaOfComboItem(Items[i]).isEmpty() : SameText(Items[i], name)) return i;
  }
  return -1;
}

QString SchemaItemText(const QString& Item) {
  if (IsCreateNewSchemaItem(Item)) return Item;
  const QString name = SchemaOfComboItem(Item);
  if (name.isEmpty()) return QString::fromLatin1(kDefaultSchemaItem);
  auto it = DisplayNames().find(name);
  if (it == DisplayNames().end()) it = DisplayNames().insert(name, LookupSchemaDisplayName(name));
  return it->isEmpty() ? QStringLiteral("???") : *it;
}

void ClearSchemaDisplayNameCache() { DisplayNames().clear(); }

void InstallWebFormSchemaServices() { SetClearSchemaNameCacheHook([] { ClearSchemaDisplayNameCache(); }); }
