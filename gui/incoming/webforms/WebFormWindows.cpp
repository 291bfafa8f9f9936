/*
 * Opens the web-form windows and connects them to the settings file, the open database and the
 * schema store. The dialogs get their outside data through callbacks and values set here, and this
 * code writes the results back after OK. The database is reached through one installed getter that
 * is asked anew at each use, so a database opened or closed meanwhile is noticed.
 */
#include "gui/incoming/webforms/WebFormWindows.h"

#include <QApplication>

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/ListOptions.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/WebFormMapping.h"
#include "gui/incoming/webforms/SchemaCombo.h"
#include "gui/incoming/webforms/dlgOptionsWebForms.h"
#include "gui/incoming/webforms/dlgWebFormWizard.h"
#include "incoming/webforms/SchemaPicker.h"
#include "memberdb/CustomFields.h"

namespace {
std::function<TdmML*()>& DatabaseGetter() {
  static std::function<TdmML*()> getter;
  return getter;
}

// Null both when no getter was installed and when the getter finds no open database; callers must
// cope with either.
TdmML* OpenDatabase() { return DatabaseGetter() ? DatabaseGetter()() : nullptr; }

QWidget* OwnerOr(QWidget* Owner) { return Owner ? Owner : QApplication::activeWindow(); }

TWebFormProcessing LoadRecognition() {
  TWebFormProcessing o;
  TMemIniFile ini(GetSettingsIniFilename());
  LoadOptions(ini, o);
  return o;
}
}  // namespace

void InstallWebFormWindowServices(std::function<TdmML*()> Database) {
  DatabaseGetter() = std::move(Database);
  SetClearSchemaNameCacheHook([] {
    // The cache goes first, so that the refill does not take display names from before the save.
    ClearSchemaDisplayNameCache();
    TSchemaCombo::RefillAll();
  });
}

bool EditWebFormSchema(TWebFormOptionsMode Mode, const QString& SchemaName, QWidget* Owner) {
  AddToDebugLog(QStringLiteral("EditWebFormSchema"), QStringLiteral("Schema: ") + SchemaName);
  TWebFormMapping schema;
  schema.SetSchemaName(SchemaName);
  TWebFormProcessing recognition;
  if (ShowsSubjectPage(Mode)) recognition = LoadRecognition();

  TdlgOptionsWebForms dialog(Mode, OwnerOr(Owner));
  dialog.CustomFieldNames = [] {
    TdmML* db = OpenDatabase();
    return db ? LoadCustomFieldNames(*db) : QStringList();
  };
  if (OpenDatabase() && CustomFieldListDialogHookInstalled())
    dialog.EditCustomFieldList = [] {
      TdmML* db = OpenDatabase();
      return db && ShowCustomFieldListDialog(*db, nullptr);
    };
  dialog.CreateWebForm = [&dialog](TWebFormMapping& Schema) { ShowWebFormWizard(Schema, &dialog); };
  // The callbacks must be set before this call: SetValues tests EditCustomFieldList to enable its
  // link and builds the example with CustomFieldNames.
  dialog.SetValues(schema, recognition.WebFormSubjects);
  // Create Web Form may already have written edits into schema, but it is a local object and
  // SaveChanges runs after OK, so this return discards them.
  if (dialog.exec() != QDialog::Accepted) return false;

  if (SubjectsEditable(Mode)) {
    // Replaces the subjects alone; the other recognition options go back as they were loaded when
    // the dialog opened.
    recognition.WebFormSubjects = dialog.Values().Subjects;
    TMemIniFile ini(GetSettingsIniFilename());
    if (SaveOptions(ini, recognition)) ini.UpdateFile();
  }
  dialog.StoreInto(schema);
  schema.SaveChanges();
  return true;
}

bool EditWebFormOptions(QWidget* Owner) {
  return EditWebFormSchema(TWebFormOptionsMode::GeneralOptions, LoadRecognition().WebFormProcessingSchema, Owner);
}

void ShowWebFormWizard(TWebFormMapping& Schema, QWidget* Owner) {
  TdlgWebFormWizard wizard(Schema, OpenDatabase(), LoadRecognition().WebFormSubjects, OwnerOr(Owner));
  wizard.exec();
}

void ShowWebFormWizard(QWidget* Owner) {
  TWebFormMapping schema;
  schema.SetSchemaName(LoadRecognition().WebFormProcessingSchema);
  ShowWebFormWizard(schema, Owner);
}
