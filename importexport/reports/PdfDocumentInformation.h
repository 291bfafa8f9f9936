#pragma once

#include <QByteArray>
#include <QString>

// The information dictionary of a PDF document.
struct TPdfDocumentInformation {
  QString Title, Author, Subject, Producer, Creator;
};

// Pdf (a complete file with a classic cross-reference table) with an
// incremental update appended whose trailer points at a new information
// dictionary holding Info's non-empty values. Empty when Pdf cannot be read
// that way.
QByteArray AddPdfDocumentInformation(const QByteArray& Pdf, const TPdfDocumentInformation& Info);
