#pragma once

#include <QString>

class QPrinter;
class QTextEdit;
class QWidget;

// Print, find and save for a read-only text edit (a sending log, a letter):
// the routines the viewers of sent messages, task properties and SMS share.

// Prints the edit's text line by line with its font: Title in bold and an
// empty line first when Title is not empty. The document title is Title, or
// "Quorvant Document". Printer: a new default printer when null. Raises
// EError when the printer reports an error.
void PrintRichEditLines(QTextEdit* RichEdit, const QString& Title, QPrinter* Printer = nullptr);
// The printer setup dialog (over Owner) for Printer (a new default printer
// when null); when confirmed, PrintRichEditLines. True when confirmed.
bool PrintRichEditWithSetup(QTextEdit* RichEdit, QWidget* Owner, const QString& Title, QPrinter* Printer = nullptr);
// Searches Text from the start (FromStart) or from the end of the selection
// to the end. Found: the edit gets the focus and the text is selected, true.
// Not found: a beep and false.
bool FindInRichEdit(QTextEdit* RichEdit, const QString& Text, bool FromStart, bool WholeWord, bool MatchCase);
// The save dialog (overwrite confirmed) for the edit's lines, as text, or
// for a rich edit also as rich text; FileName the file written, '' when
// nothing was. A failure shows "An error was encountered saving your text: "
// with its reason.
void SaveRichEditToFile(QTextEdit* RichEdit, const QString& DialogTitle, const QString& DefaultName,
                        QString& FileName);
// The edit's lines as a rich-text file (every character escaped).
QString RichTextFileOfLines(const QString& Text);
