#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QTextDocument;

// One picture of a read document: the resource name the document refers to
// it by, and its bytes.
struct TDocxImage {
  QString Name;
  QByteArray Data;
};

// Reads a word-processor document in its XML form (".docx") into Document:
// headings, paragraph alignment, bulleted and numbered lists, character
// formats (bold, italic, underline, strike-through, size, colour, font,
// super- and subscript), line breaks and tabs, tables (nested too) and
// inline pictures. Pictures become image resources of the document named
// ImagePrefix + "1.png" and so on (the extension from the picture's part
// when it is a plain one); they are returned as well. The file is read
// through the bounded zip reader; raises EError for a file that is not
// such a document or is damaged.
QList<TDocxImage> ReadDocxDocument(const QString& FileName, QTextDocument& Document, const QString& ImagePrefix);
