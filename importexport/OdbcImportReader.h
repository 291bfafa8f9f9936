#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "importexport/ImportReader.h"

// A table of an ODBC data source, read through Qt's ODBC driver. The source
// is a connection string ("DSN=...;UID=...;PWD=..." or "DRIVER=...;..."):
// the columns come with the kinds and sizes the driver reports; the table
// must be one the source lists, so no name from outside reaches the SQL
// text unchecked.
class TOdbcImportReader final : public TImportReader {
public:
  // Opens the connection; raises EError when it fails or the table is not
  // one of the source's tables.
  TOdbcImportReader(const QString& ConnectionString, const QString& TableName);
  ~TOdbcImportReader() override;
  TOdbcImportReader(const TOdbcImportReader&) = delete;
  TOdbcImportReader& operator=(const TOdbcImportReader&) = delete;

  QList<TImportColumn> Columns() override;
  bool NextRecord(QStringList& Values) override;
  int RecordCount() override;
  int RecordIndex() const override { return fRecordIndex; }

  // The source's table names (tables and views).
  static QStringList TableNames(const QString& ConnectionString);

private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
  int fRecordIndex = -1;
};

// The connection string with the values of its password keys ("PWD",
// "Password") replaced by "***", for logs and for showing.
QString MaskConnectionPassword(const QString& ConnectionString);
