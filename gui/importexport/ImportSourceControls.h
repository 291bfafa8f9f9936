#pragma once

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class TdmImportWithSM;

// A form's source controls over the import data module: the file box, its
// caption, the header-row choice and the table or worksheet choice.

// Sets the controls for Module's current source (any may be null): the
// loaded content is dropped, the table combo refilled and the last table
// used chosen. ShowHideTables: the table controls show only for kinds with
// tables; else they stay and are enabled only for those kinds.
void UpdateImportSourceControls(TdmImportWithSM& Module, QLineEdit* FileEdit, QLabel* FileLabel, bool ShowHideTables,
                                QCheckBox* HeaderBox, QLabel* TableLabel, QComboBox* TableCombo);
// Asks for a file with the import-file prompt; true when one was chosen.
bool PromptForImportFilename(TdmImportWithSM& Module, QLineEdit* FileEdit);
// Asks for an ODBC connection string; true when it changed (data-source
// mode is then on). The box shows it with its password masked.
bool PromptForDataSource(TdmImportWithSM& Module, QWidget* ParentWindow, QLineEdit* FileEdit);
