#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "importexport/export/writers/ExportCell.h"

class QPagedPaintDevice;
class QTextDocument;

// The exported table written as a document: XML, PDF, ODT or RTF. The
// documents show the headings as a bold title row above the rows.

// <RECORDS>, then <PARAMS DateTimeFormat="yyyymmddThhnnsszzz"/> and one
// <RECORD> per row holding one <ROW Field="heading"> element per cell with
// the cell's text; date-times in the PARAMS form, empty when 0.
QByteArray WriteExportXml(const TExportTable& Table);
// A date-time as "yyyymmddThhnnsszzz" (20240115T103000000).
QString ExportXmlDateTime(TDateTime Value);

// The table as a text document with the title row.
std::unique_ptr<QTextDocument> ExportTableDocument(const TExportTable& Table);
// Pages of the table drawn onto Device (a PDF writer or a printer), the
// title row repeated at the top of every page; false when painting fails.
bool PaintExportTable(const TExportTable& Table, QPagedPaintDevice& Device);
QByteArray WriteExportPdf(const TExportTable& Table, const QString& Title);
// OpenDocument text through Qt's document writer; raises EError on failure.
QByteArray WriteExportOdt(const TExportTable& Table);
QByteArray WriteExportRtf(const TExportTable& Table);
