#pragma once

#include <QComboBox>
#include <QString>

class QWidget;

// The schema pickers: any combo box becomes one with FillSchemaCombo. Its
// items hold schema names ("Default Schema", the named schemas, "Create New
// Schema..." last) and show the schemas' display names (DrawSchemaComboItem).

// Fills Combo, keeping its previous choice selected.
void FillSchemaCombo(QComboBox* Combo);
// After the choice changed: "Create New Schema..." asks the schema editor
// for a new schema under a fresh name, refills and selects it on OK, and
// goes back to Previous (a schema name) on Cancel. True when a schema was made.
bool SchemaComboChange(QComboBox* Combo, const QString& Previous);
// The chosen schema; '' for "Default Schema" and "Create New Schema...".
QString GetSchemaFromCombo(const QComboBox* Combo);
// Selects Schema ('' = the default schema); the default when it is not listed.
void SelectSchemaInCombo(QComboBox* Combo, const QString& Schema);
// The text an item of Combo shows: its display name, "???" for a schema without one.
QString DrawSchemaComboItem(const QComboBox* Combo, int Index);

// A schema picker that fills itself, handles "Create New Schema..." and is
// refilled when any schema is saved.
class TSchemaCombo : public QComboBox {
  Q_OBJECT
public:
  explicit TSchemaCombo(QWidget* Parent = nullptr);
  ~TSchemaCombo() override;

  QString Schema() const { return GetSchemaFromCombo(this); }
  void SetSchema(const QString& Name);
  // Refills every schema combo of the program (the schema list or a display name changed).
  static void RefillAll();

signals:
  // The user chose another schema (also a new one).
  void SchemaChanged(const QString& Name);

private:
  void Activated();
  QString fPrevious;  // the schema chosen before the last change
};
