#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

#include "incoming/webforms/DelayedRefresh.h"
#include "incoming/webforms/WebFormOptionsRules.h"

class QTimer;
class TWebFormMapping;
namespace Ui {
class TdlgOptionsWebForms;
}

// "Web Form Message Formatting": the labels of a web-form schema, its
// delimiter, custom-field switch and display name, with a live example; in
// the options also the subjects that mark a web-form message.
class TdlgOptionsWebForms : public QDialog {
  Q_OBJECT
public:
  explicit TdlgOptionsWebForms(TWebFormOptionsMode Mode, QWidget* Parent = nullptr);
  ~TdlgOptionsWebForms() override;

  // The database's custom field names (empty: none open).
  std::function<QStringList()> CustomFieldNames;
  // "Edit Custom Field List"; true when the list changed (empty: link disabled).
  std::function<bool()> EditCustomFieldList;
  // "Create Web Form...": the wizard over the schema as the dialog holds it.
  std::function<void(TWebFormMapping& Schema)> CreateWebForm;

  // Fills the dialog from Schema (kept for "Create Web Form...") and the subject rules.
  void SetValues(TWebFormMapping& Schema, const QStringList& Subjects);
  TWebFormOptionsValues Values() const;
  // Labels, delimiter, custom-field switch and display name into Schema.
  void StoreInto(TWebFormMapping& Schema) const;
  TWebFormOptionsMode Mode() const { return fMode; }

  // Builds the example now.
  void RefreshExample();
  // Builds the example when its delay has passed (polled by a short timer).
  void CheckExampleDelay();
  // OK: the checks in order; an information box and the dialog stays open.
  void accept() override;

protected:
  // The description column keeps 79% of the grid's width.
  void resizeEvent(QResizeEvent* Event) override;

private:
  void SetUpControls();
  void Changed();  // restarts the example delay
  void EditSubjects();
  QStringList ExampleCustomFields() const;

  std::unique_ptr<Ui::TdlgOptionsWebForms> ui;
  TWebFormOptionsMode fMode;
  TWebFormMapping* fSchema = nullptr;
  bool fDisplayNameEditable = true;
  TDelayedRefresh fExampleDelay;
  QTimer* tmrExample;
};
