#pragma once

#include <QString>
#include <QStringList>

// The web-form schema in use: the labels of a form's fields and how a label
// is separated from its value. The default schema lives in "Settings.ini" and
// "WebForms.ddt"; a named schema in "WebFormSchemas/<SchemaName>.ini" of the
// settings folder. A schema name from outside becomes a file name only as a
// plain base name (see SchemaFileName).
class TWebFormMapping {
public:
  QString FormsFieldDelimiter;
  QString DisplayName;
  QString SchemaName;
  QStringList Fields;
  bool FormsCustomFields = false;
  bool TreatMultipleSpacesAsDelimitersInWebForms = false;

  // FormsFieldDelimiter, ":" when empty.
  QString GetFieldDelimiter() const;
  // "Default Schema" for the default schema, else DisplayName.
  QString GetDisplayName() const;
  // SchemaName is empty or "Default Schema" (ignoring case).
  bool IsDefaultSchema() const;
  // Selects a schema ('' for the default) and loads it when it changed.
  void SetSchemaName(const QString& Value);
  // Loads the schema; failures are logged and shown, never raised.
  void Load(bool ProcessWebForms = false);
  // Saves the schema; failures are logged and shown, never raised.
  void SaveChanges();
  // Converts an older default schema whose labels end in their delimiter.
  void UpgradeFieldDelimiter(bool ShowFailure);
};

// The 19 labels of the default field list.
QStringList WebFormDefaultFields();
// The settings folder's "WebFormSchemas/" folder.
QString WebFormSchemasFolder();
// The file of a named schema, '' when the name is not a plain base name
// (empty, "." or "..", or holding "/", "\" or "..").
QString SchemaFileName(const QString& SchemaName);
// The stored display name of a schema; '' for the default, a missing file or
// a read error (which goes to the debug log).
QString LookupSchemaDisplayName(const QString& SchemaName);
// The first "Schema_NN" (two digits at least) without a file yet.
QString NewSchemaName();
