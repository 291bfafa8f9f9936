/*
 * Keeps a form's source controls in step with the import module. The two prompts pass a new file
 * or connection string to the module and then update the file box; UpdateImportSourceControls
 * reads the module's view of the source and sets the controls from it. The prompts do not refresh
 * the table controls, so that is left to their caller.
 */
#include "gui/importexport/ImportSourceControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "gui/importexport/DataSourceDialog.h"
#include "gui/importexport/ImportFilePrompt.h"
#include "importexport/dmImportWithSM.h"

void UpdateImportSourceControls(TdmImportWithSM& Module, QLineEdit* FileEdit, QLabel* FileLabel, bool ShowHideTables,
                                QCheckBox* HeaderBox, QLabel* TableLabel, QComboBox* TableCombo) {
  if (TableCombo) TableCombo->clear();
  // The second argument tells the module whether there is a combo to fill with tables.
  const TImportSourceView view = Module.ViewSource(FileEdit ? FileEdit->text() : QString(), TableCombo != nullptr);
  if (FileEdit && view.SetFileText) FileEdit->setText(view.FileText);
  if (FileLabel) FileLabel->setText(view.FileCaption);
  if (TableLabel) TableLabel->setText(view.TableCaption);
  for (QWidget* w : {static_cast<QWidget*>(TableCombo), static_cast<QWidget*>(TableLabel)}) {
    if (!w) continue;
    // Shown or hidden, a combo starts enabled: the choice below decides.
    if (ShowHideTables) w->setVisible(view.HasTables);
    // In show-and-hide mode visibility carries the meaning, so the controls are enabled even for
    // kinds without tables.
    w->setEnabled(ShowHideTables || view.HasTables);
  }
  if (HeaderBox) HeaderBox->setEnabled(view.HeaderEnabled);
  if (!view.TablesRead || !TableCombo) return;
  TableCombo->addItems(view.TableNames);
  TableCombo->setCurrentIndex(view.TableIndex);
  if (TableCombo->isEnabled()) {
    // One table leaves nothing to choose, so the combo shows it disabled; two or more keep it
    // enabled.
    const bool choice = TableCombo->count() > 1;
    TableCombo->setEnabled(choice);
    if (TableLabel) TableLabel->setEnabled(choice);
  }
}

bool PromptForImportFilename(TdmImportWithSM& Module, QLineEdit* FileEdit) {
  QString fileName;
  if (!BrowseForImportFile(false, FileEdit ? FileEdit->text() : QString(), QString(), fileName) || fileName.isEmpty())
    return false;
  Module.UseImportFile(fileName);
  if (FileEdit) FileEdit->setText(fileName);
  return true;
}

bool PromptForDataSource(TdmImportWithSM& Module, QWidget* ParentWindow, QLineEdit* FileEdit) {
  // The box shows the source with its password masked: the dialog opens on
  // the source itself when it is the one shown.
  const QString current = FileEdit                ? Module.DataSourceToEdit(FileEdit->text())
                          : Module.DataSourceMode ? Module.SourceName
                                                  : QString();
  QString chosen;
  // OK on an unchanged string counts as no change, and the module is left alone.
  if (!PromptForConnectionString(ParentWindow, current, chosen) || chosen == current) return false;
  Module.UseDataSource(chosen);
  // The text comes from the module because chosen may hold the password in the clear.
  if (FileEdit) FileEdit->setText(Module.ShownSourceName());
  return true;
}
