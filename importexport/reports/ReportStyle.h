#pragma once

#include <QColor>
#include <QString>

#include "foundation/ColorRoutines.h"
#include "foundation/DateRoutines.h"

class TCustomIniFile;

// The fonts and colours of the PDF reports ([Style] of the settings file).
struct TPDFReportStyle {
  QString ReportHeadingFontName = QStringLiteral("Tahoma");
  int ReportHeadingFontSize = 20;
  TColor ReportHeadingFontColor = 14583092;
  QString ReportSubHeadingFontName = QStringLiteral("Tahoma");
  int ReportSubHeadingFontSize = 8;
  TColor ReportSubHeadingFontColor = 8421504;
  QString ReportTextFontName = QStringLiteral("Arial");
  int ReportTextFontSizeBig = 10;
  int ReportTextFontSizeSmall = 9;
  TColor ReportTextFontColor = 0;
  TColor ReportFieldTextFontColor = 8421504;
  TColor ReportLineColor = 12632256;
};

// The colour value (0x00BBGGRR) as a Qt colour.
QColor ReportColor(TColor Color);

// The stamp "%s (%s, %d)": today's date in the short format, the database's
// name and its count of unique records.
QString ReportStyleStamp(TDateTime Today, const QString& DatabaseName, qint64 UniqueRecords);

// The style as [Style] of Ini holds it (defaults for missing or unreadable
// values). When [Style] ReportLastCreatedDate differs from Stamp, the stamp
// and all twelve values are written back, so the file shows every key. Read
// and write errors leave the defaults in force and are only logged.
TPDFReportStyle LoadReportStyle(TCustomIniFile& Ini, const QString& Stamp);
