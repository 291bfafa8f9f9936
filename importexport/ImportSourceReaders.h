#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "importexport/ImportReader.h"

// The readers of workbooks, documents, web pages and data sources, by
// source kind (TImportFileType). Kinds no library here can read are
// refused with a text that says what to do instead.

// The reader of a workbook (3), OpenDocument file (5), web page (7), Word
// document (8) or data source (1, Source a connection string); nullptr for
// other kinds. TableName chooses the worksheet (3) or table (1); the
// others read their first table holding a data row. Raises EError when the
// source cannot be opened.
std::unique_ptr<TImportReader> CreateSourceImportReader(int Kind, const QString& Source, const QString& TableName,
                                                        bool HasHeaderRow);
// The worksheet names of a workbook (3) or table names of a data source
// (1); empty for other kinds. Raises EError when the source cannot be read.
QStringList ImportTableNames(int Kind, const QString& Source);
// Why a file of this name cannot be imported and what to do instead; ''
// for a file that can be read.
QString RefusedImportSourceText(const QString& FileName);
