#pragma once

#include <QString>
#include <QStringList>

#include "platform/MailClient.h"

// One message as a row of a CSV file whose columns grow with the messages:
// "Date", "SenderEmail", "SenderName", "Subject", then one column per field
// name of the body (FieldSeparator between name and value on a line) or
// "Body" for the whole body without a separator. Values are written as RFC
// 4180 fields, formula-like values as text. True when the row was appended;
// when the header has to grow and cannot be rewritten nothing is appended.
bool ExportOutlookMessageToCSV(const PMailItem& Item, const QString& FileName, const QString& FieldSeparator);

// The columns and values of one message's row (exposed for the walk's tests).
struct TCsvMessageRow {
  QStringList Columns;
  QStringList Values;  // parallel to Columns, '' where the message has none
  bool ColumnsGrew = false;
  // Sets the column Name to Value, appending the column when it is new.
  void Set(const QString& Name, const QString& Value);
};

// The CSV text of one value and of a whole line (without its line end).
QString MessageCsvValue(const QString& Value);
QString MessageCsvLine(const QStringList& Values);
// The first line of an existing file counts as its header line.
bool IsMessageCsvHeaderLine(const QString& Line);
