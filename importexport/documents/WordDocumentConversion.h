#pragma once

#include <QString>

// How word-processor documents are converted.
struct TWordConversionOptions {
  // The headless office converter that turns the older binary format
  // (".doc") into ".docx": a program name looked up on the path, or a path.
  QString ConverterPath = QStringLiteral("soffice");
  int TimeoutMs = 120000;       // the converter is stopped after this
  QString TempFolder;           // the private temporary folder ('' the program's)
};

// Converts the word-processor document Source (".docx", or ".doc" through
// the converter) for the editors: Dest is written as Rich Text Format when
// it ends in ".rtf" (any case), else as HTML with the pictures written
// beside it. Dest is replaced only when the whole conversion succeeded. A
// failure shows "An error was encountered converting your Word file: "
// with the reason and gives false. The converter is started without a
// shell, the document's path one argument, and writes into a private
// folder of its own, which is deleted afterwards whatever the outcome.
bool ConvertWordDocumentFile(const QString& Source, const QString& Dest, const TWordConversionOptions& Options);

// The same, raising EError with the reason instead of showing it.
void ConvertWordDocumentOrRaise(const QString& Source, const QString& Dest, const TWordConversionOptions& Options);
