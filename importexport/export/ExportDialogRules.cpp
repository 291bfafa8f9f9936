/*
 * Holds the export dialog's decisions as functions of plain values, with no state between calls.
 * ExportChoiceStates works out which choices are open and its result feeds
 * PreselectedExportChoice; the rest convert field states, separators and file names between their
 * stored, displayed and exported forms.
 */
#include "importexport/export/ExportDialogRules.h"

TExportChoiceStates ExportChoiceStates(int Mode, int SelectedRows, const QString& CheckedGroups) {
  TExportChoiceStates s;
  s.Selected = SelectedRows > 1;
  s.Displayed = Mode == 4 || Mode == 5 || Mode == 6;
  // A comma means several checked groups, so "News" opens the choice and "News,Club" does not.
  s.Group = Mode == 4 && !CheckedGroups.trimmed().isEmpty() && !CheckedGroups.contains(u',');
  return s;
}

// A selection of several rows wins over the remembered choice. Group is not preselected, even when
// it is open.
TExportChoice PreselectedExportChoice(const TExportChoiceStates& States, int SelectedRows, bool RememberedDisplayed) {
  if (SelectedRows > 1 && States.Selected) return TExportChoice::Selected;
  if (RememberedDisplayed && States.Displayed) return TExportChoice::Displayed;
  return TExportChoice::All;
}

QString ExportFieldStatesText(const QList<bool>& Checked) {
  QString text;
  for (bool c : Checked) text += c ? u'1' : u'0';
  return text;
}

QList<bool> ExportFieldStatesFromText(const QString& Text, int Count) {
  QList<bool> states;
  // Only a "0" unchecks an entry. "10" with Count 4 gives checked, unchecked, checked, checked, so
  // fields added later start out checked.
  for (int i = 0; i < Count; ++i) states << (i >= Text.size() || Text[i] != u'0');
  return states;
}

bool ExportSeparatorShown(const QString& FileName) {
  return FileName.trimmed().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

QString CutExportSeparator(const QString& Text) { return Text.size() > 1 ? Text.left(1) : Text; }

QString ExportSeparatorFor(const QString& FileName, bool BoxShown, const QString& BoxText) {
  // A ".csv" name overrides whatever the box holds.
  if (FileName.trimmed().endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) || !BoxShown) return QStringLiteral(",");
  if (BoxText.isEmpty()) return QStringLiteral(",");
  // "T" has to count as the tab because CutExportSeparator shortens "Tab" to it; the letter itself
  // therefore cannot be a separator.
  if (BoxText.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
      BoxText.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("\t");
  return BoxText;
}

QString RememberedSeparatorText(const QString& Value) { return Value.left(1); }

QString DefaultExportFileName(const QString& Folder) {
  QString folder = Folder;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder + QStringLiteral("QVTExport.csv");
}

// Entries are description and pattern pairs, counted from 1. The fifth and sixth share the pattern
// "*.html", so only the index tells them apart, and kContactSheetFilterIndex must follow any
// reordering.
QString ExportFileFilter() {
  return QStringLiteral(
      "Comma Separated Text File (*.csv)|*.csv|Microsoft Excel Spreadsheet (*.xlsx)|*.xlsx|Microsoft Excel 2003 "
      "Spreadsheet (*.xls)|*.xls|Text File (*.txt)|*.txt|HTML File (*.html)|*.html|HTML Contacts Sheet "
      "(*.html)|*.html|Access Database  (*.mdb)|*.mdb|XML File  (*.xml)|*.xml|Word Document  (*.doc)|*.doc|Adobe "
      "Acrobat Document  (*.pdf)|*.pdf|Rich Text Document  (*.rtf)|*.rtf|OpenOffice Document  (*.odt)|*.odt");
}
