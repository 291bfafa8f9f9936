#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "importexport/export/writers/ExportCell.h"

// A workbook of one sheet built row by row in memory: numbers, booleans and
// date-times typed, every text a string cell, never a formula.
class TWorkbookWriter {
public:
  virtual ~TWorkbookWriter() = default;
  // Raises EError when the sheet is full (MaxRows rows).
  virtual void AddRow(const TExportRow& Cells) = 0;
  // The headings as a row of text cells.
  void AddHeadingRow(const QStringList& Headings);
  virtual int RowCount() const = 0;
  virtual int MaxRows() const = 0;
  // The workbook file's bytes; raises EError when it cannot be built.
  virtual QByteArray Finish() = 0;
};

enum class TWorkbookFormat { Xlsx, Xls };
// The writer of Format for a sheet named SheetName, Author in its properties.
std::unique_ptr<TWorkbookWriter> CreateWorkbookWriter(TWorkbookFormat Format, const QString& SheetName,
                                                      const QString& Author);
