#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

// One cell of an exported row: its kind, the text that text files, HTML and
// documents show, and for numbers, booleans and date-times the value that
// workbooks store.

enum class TExportCellKind { Text, Number, Boolean, DateTime };

struct TExportCell {
  TExportCellKind Kind = TExportCellKind::Text;
  QString Text;       // the display form
  double Value = 0;   // Number; Boolean (0 or 1); DateTime (days since 1899-12-30, 0 none)
  bool DateOnly = false;  // a DateTime shown without its time

  static TExportCell OfText(const QString& Text) { return {TExportCellKind::Text, Text, 0, false}; }
  static TExportCell OfNumber(double Value, const QString& Text) { return {TExportCellKind::Number, Text, Value, false}; }
  static TExportCell OfDateTime(TDateTime Value, const QString& Text, bool DateOnly) {
    return {TExportCellKind::DateTime, Text, Value, DateOnly};
  }
};

using TExportRow = QList<TExportCell>;

// A whole table: the heading row (empty: none) and the data rows.
struct TExportTable {
  QStringList Headings;
  QList<TExportRow> Rows;
};
