#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include "messages/editor/HtmlTableAttributes.h"

// The HTML attributes of tables and cells, both ways. Attribute values are
// numbers, "#RRGGBB" colours, keywords or the image reference; markup built
// here has every value quoted and escaped, and the caption's text escaped.

using THtmlAttributeList = QList<QPair<QString, QString>>;

// The attribute names the table and cell records own (lower case).
const QStringList& TableAttributeNames();
const QStringList& CellAttributeNames();

// The attributes that express the records (none for default values).
THtmlAttributeList TableAttributeValues(const THtmlTableAttributes& Table);
THtmlAttributeList CellAttributeValues(const THtmlCellAttributes& Cell);
// The records read from an element's attributes (names in any case).
THtmlTableAttributes TableAttributesFrom(const QMap<QString, QString>& Attributes);
THtmlCellAttributes CellAttributesFrom(const QMap<QString, QString>& Attributes);

// Name="value" pairs separated by blanks, escaped.
QString AttributeMarkup(const THtmlAttributeList& Attributes);
// A new table of Rows rows and Columns cells each (each at least 1), the
// caption when not empty, every cell empty but for a non-breaking blank.
QString HtmlTableMarkup(int Rows, int Columns, const QString& Caption, const THtmlTableAttributes& Table,
                        const THtmlCellAttributes& Cell);
