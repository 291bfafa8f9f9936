#pragma once

#include <QString>

#include <functional>

#include "gui/importexport/letters/dlgLetterPrint.h"

class QMenu;
class QAction;

// What the letter and label editor reads and calls outside itself.
struct TLetterEditorContext {
  QString SettingsIniFile;  // "Settings.ini"; '' the program's
  QString SettingsFolder;   // the templates, styles and "Labels.ddt"; '' the program's
  QString ProgramFolder;    // "LetterTemplate.rtf" and "DefaultStyles.xcss" beside the program; '' the program's
  QString TempFolder;       // the private temporary folder; '' the program's
  QString DefaultFontName = QStringLiteral("Tahoma");  // [Defaults] of an empty letter
  int DefaultFontSize = 10;
  TLetterPrintContext Print;  // the print dialog's printers and print order
  // Converts a word-processor document to a rich text file; false (after
  // telling the user) on failure. Unset: the program's document conversion.
  std::function<bool(const QString& Document, const QString& RtfFile)> ConvertWordDocument;
  // Fills "Recent Messages" with the sending log's letters; each item's
  // action runs OnClick. Unset: the sub-menu stays empty.
  std::function<void(QMenu* Menu, std::function<void(QAction*)> OnClick)> FillRecentMessages;
  // The body of the logged letter of a recent item; false when it has none.
  std::function<bool(QAction* Item, QString& Body)> RecentMessageBody;
};
