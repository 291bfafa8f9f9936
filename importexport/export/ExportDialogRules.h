#pragma once

#include <QList>
#include <QString>

// The rules of the member export dialog that need no window: which member
// choices are open, which one is preselected, the remembered field states,
// the separator and the save dialog's filters.

enum class TExportChoice { Displayed, All, Selected, Group };

struct TExportChoiceStates {
  bool Displayed = false;  // the groups, search or special-filters view
  bool Selected = false;   // more than one selected row
  bool Group = false;      // the groups view with exactly one checked group
};
// The main window's view Mode (GetCurrentMode), its selected rows and the
// checked groups' text.
TExportChoiceStates ExportChoiceStates(int Mode, int SelectedRows, const QString& CheckedGroups);
// Selected with more than one selected row, else Displayed when remembered
// and open, else All.
TExportChoice PreselectedExportChoice(const TExportChoiceStates& States, int SelectedRows, bool RememberedDisplayed);

// The field states as [Export_Defaults] DefaultExportFields keeps them:
// one "1" or "0" per field entry.
QString ExportFieldStatesText(const QList<bool>& Checked);
// Count states from Text; an entry without a remembered state is checked.
QList<bool> ExportFieldStatesFromText(const QString& Text, int Count);

// The separator box is shown exactly for a ".txt" file.
bool ExportSeparatorShown(const QString& FileName);
// The separator box's text cut to its first character ("Tab" becomes "T").
QString CutExportSeparator(const QString& Text);
// The separator handed to the export: "," for a ".csv" file or a hidden box,
// else the box's text ("," when empty), "T" or "TAB" (any case) the tab.
QString ExportSeparatorFor(const QString& FileName, bool BoxShown, const QString& BoxText);
// [Defaults] DefaultDelimiter's value for the box: its first character.
QString RememberedSeparatorText(const QString& Value);

// The file box's text when nothing is remembered: Folder, "/", "QVTExport.csv".
QString DefaultExportFileName(const QString& Folder);

// The save dialog's filters; entry 6 is the contacts sheet.
QString ExportFileFilter();
constexpr int kContactSheetFilterIndex = 6;
