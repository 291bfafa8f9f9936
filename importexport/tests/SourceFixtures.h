#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "importexport/CellText.h"
#include "importexport/tests/ImportTestSupport.h"

namespace qvt::test {

// Import sources of one content in every format: a cell is null (empty),
// a string, or a number, date or boolean made by the functions below.
inline QJsonValue Num(double N) { return QJsonObject{{"n", N}}; }
inline QJsonValue Day(const char* Iso) { return QJsonObject{{"d", Iso}}; }
inline QJsonValue Flag(bool B) { return QJsonObject{{"b", B}}; }

struct TFixtureSheet {
  QString Name;
  QList<QJsonArray> Rows;
};

// The text an import reads from a cell.
inline QString FixtureCellText(const QJsonValue& Cell) {
  if (Cell.isNull()) return QString();
  if (Cell.isString()) return Cell.toString();
  const QJsonObject o = Cell.toObject();
  if (o.contains("n")) return NumberCellText(o["n"].toDouble());
  if (o.contains("d")) return o["d"].toString();
  return BooleanCellText(o["b"].toBool());
}

// Writes Path by fixtures/make_fixture.py (Kind: xlsx, xls, ods, odt, docx,
// or zip with Spec as that script takes it).
inline QString WriteFixtureBySpec(const QString& Kind, const QString& Path, const QJsonObject& Spec) {
  const QString specFile = Path + QStringLiteral(".json");
  WriteImportFile(specFile, QJsonDocument(Spec).toJson());
  QProcess p;
  // Debian's interpreter: the packages that write the formats are installed for it.
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QVT_IMPORT_FIXTURES "/make_fixture.py"), Kind, Path, specFile});
  EXPECT_TRUE(p.waitForFinished(120000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return Path;
}

inline QString WriteFixture(const QString& Kind, const QString& Path, const QList<TFixtureSheet>& Sheets) {
  QJsonArray sheets;
  for (const TFixtureSheet& s : Sheets) {
    QJsonArray rows;
    for (const QJsonArray& r : s.Rows) rows << r;
    sheets << QJsonObject{{"name", s.Name}, {"rows", rows}};
  }
  return WriteFixtureBySpec(Kind, Path, QJsonObject{{"sheets", sheets}});
}

// The rows as a CSV file of the texts an import reads.
inline QString WriteCsvFixture(const QString& Path, const QList<QJsonArray>& Rows) {
  QByteArray bytes;
  for (const QJsonArray& r : Rows) {
    QStringList fields;
    for (const QJsonValue& c : r) {
      QString t = FixtureCellText(c);
      if (t.contains(u',') || t.contains(u'"') || t.contains(u'\n')) t = u'"' + t.replace("\"", "\"\"") + u'"';
      fields << t;
    }
    bytes += fields.join(u',').toUtf8() + "\r\n";
  }
  return WriteImportFile(Path, bytes);
}

// The rows as the one table of a web page, amid a page's other matter.
inline QString WriteHtmlFixture(const QString& Path, const QList<QJsonArray>& Rows) {
  QString html = QStringLiteral(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Members</title>"
      "<style>td { color: red }</style><script>document.write('<table><tr><td>no</td></tr></table>')</script>"
      "</head><body><!-- <table><tr><td>commented</td></tr></table> -->\n"
      "<table class=layout><tr><td></td></tr></table>\n<TABLE border=1>\n");
  for (const QJsonArray& r : Rows) {
    html += QStringLiteral("<TR>");
    for (const QJsonValue& c : r) {
      QString t = FixtureCellText(c).toHtmlEscaped();
      t.replace(u'\n', QStringLiteral("<br>"));
      html += QStringLiteral("<td>\n  ") + t + QStringLiteral(" </td>");
    }
    html += QStringLiteral("</TR>\n");
  }
  html += QStringLiteral("</TABLE></body></html>\n");
  return WriteImportFile(Path, html.toUtf8());
}

}  // namespace qvt::test
