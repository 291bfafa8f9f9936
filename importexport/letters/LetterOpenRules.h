#pragma once

#include <QString>

// How the letter editor's "Open..." handles a file, by its extension.
enum class TLetterFileKind {
  RecipientList,  // becomes the recipients-from-file dialog's file
  WordDocument,   // converted to rich text first
  MessageFile,    // a program message: its body
  Document,       // read by its own format (rich text, HTML, text)
};

TLetterFileKind LetterFileKind(const QString& FileName);

// The file dialogs' filters, in the program's "Description|*.ext" form.
QString LetterOpenFilter();
QString LetterSaveFilter();

// The name of the converted Word document in Folder: "~Doc2RTF_%d.rtf"
// with a number 0 to 9999.
QString WordConversionFileName(const QString& Folder, int Number);
