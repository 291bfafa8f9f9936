#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// What the print and export of a log page are given: the title, the table
// fields in their order, the name and e-mail fields, and the texts of the
// header and data cells.

struct TLogExportFields {
  QString Title;
  QStringList Fields;
  QString NameField;  // '' none
  QString EmailField;
};
// The fields of a log page (TLogPage); empty for an unknown page.
TLogExportFields LogExportFields(int Page);

// The header text of a field: the renamed ones, else DisplayLabel.
QString LogExportHeaderCell(int Page, const QString& Field, const QString& DisplayLabel);

// A data cell's text, and whether the exporter must write it as text.
struct TLogExportCell {
  QString Text;
  bool AsText = false;
};
// What the cells read beside the field's value: another field of the same
// row, and group names of an ID list.
struct TLogExportRow {
  std::function<QVariant(const QString& Field)> Value;
  std::function<QString(const QString& IDs)> GroupNames;
};
// The cell of Field in Row; fields without a rule give their value as it is.
TLogExportCell LogExportCell(int Page, const QString& Field, const TLogExportRow& Row);
