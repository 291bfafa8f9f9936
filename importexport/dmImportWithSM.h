#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "importexport/ImportReader.h"

class TLORNEXTable;

// Source kinds of import files (extensions compared ignoring case).
enum TImportFileType {
  iftNone = 0,         // no listed extension, or no name
  iftDataSource = 1,   // an ADO/ODBC data source
  iftText = 2,         // .csv .txt .prn .tab .asc
  iftExcel = 3,        // .xls .xlsx .xlsm .xlsb .xltx .xltm
  iftAccess = 4,       // .mdb
  iftOpenOffice = 5,   // .odt .ods
  iftAdvantage = 6,    // .adt
  iftHtml = 7,         // .htm .html
  iftWord = 8,         // .doc .docx
  iftScript = 9,       // .xscript
};

// The kind of a file name without data-source mode.
int ImportFileTypeOfName(const QString& Name);
// Kinds whose columns are named by the source (the header choice does not apply).
bool IsDatabaseImportType(int Kind);
// Kinds that choose a table or worksheet.
bool ImportTypeHasTables(int Kind);

// The program-wide values the module reads and writes: the remembered field
// separator ([Defaults] DefaultDelimiter, "T" or "Tab" for the tab
// character) and the last table or worksheet chosen.
struct TImportModuleSettings {
  QString DefaultDelimiter;
  QString LastUsedImportTable;
};
TImportModuleSettings& ImportModuleSettings();

// What a form shows for the current source.
struct TImportSourceView {
  QString FileText;          // the file box: the source, a connection string masked
  bool SetFileText = false;  // the box takes FileText (the source was set before)
  QString FileCaption;       // "Filename:" or "Data Source:"
  QString TableCaption;      // "Table Name:" or "Worksheet:"
  bool HasTables = false;    // the kind chooses a table or worksheet
  bool HeaderEnabled = true; // the header-row choice applies
  bool TablesRead = false;   // TableNames were read
  QStringList TableNames;
  int TableIndex = 0;        // the last table used, else the first
};

// The reader of a source, by kind; nullptr for a kind that has none yet.
using TImportReaderFactory = std::function<std::unique_ptr<TImportReader>(
    int Kind, const QString& FileName, const QString& TableName, QChar Separator, bool HasHeaderRow)>;
// The built-in readers (delimited text, workbooks, documents, web pages,
// data sources).
std::unique_ptr<TImportReader> CreateImportReader(int Kind, const QString& FileName, const QString& TableName,
                                                  QChar Separator, bool HasHeaderRow);
// The field separator a text file is read with: "," for ".csv" or when
// none is remembered, else the remembered one ("T" or "Tab": tab).
QChar ImportTextSeparator(const QString& FileName, const QString& Remembered);

// The import data module: loads a source through its reader into tblImport
// (table "ImportData" of the engine's "Memory" database), caches the last
// load, names the columns and filters the loaded records.
class TdmImportWithSM {
public:
  TdmImportWithSM();
  ~TdmImportWithSM();
  TdmImportWithSM(const TdmImportWithSM&) = delete;
  TdmImportWithSM& operator=(const TdmImportWithSM&) = delete;

  TLORNEXTable& tblImport() { return *fTable; }

  // Loads the source into the table; false with the reason in ErrorText
  // (and an error box with ShowMessages). A load with the same file, table
  // and header choice as the last is not read again unless Force.
  bool LoadContentFromFile(const QString& FileName, const QString& TableName, bool Force, QString& ErrorText,
                           bool ShowMessages, bool HasHeaderRow);
  // Drops the loaded table and the load key.
  void ResetContent();
  // Drops the loaded content and tells a form what to show for the source:
  // SourceName, or FileText (the form's file box) when none is set yet.
  // The table names are read only with ReadTables.
  TImportSourceView ViewSource(const QString& FileText, bool ReadTables);
  // Takes FileName, a chosen file, as the source (data-source mode off).
  void UseImportFile(const QString& FileName);
  // The connection string a data-source prompt starts from: the source
  // itself while FileText (the form's box) shows it masked, else FileText.
  QString DataSourceToEdit(const QString& FileText) const;
  // Takes ConnectionString as the source (data-source mode on).
  void UseDataSource(const QString& ConnectionString);
  // The source as a form's box shows it: a connection string with its
  // password masked.
  QString ShownSourceName() const;
  // The kind of Name; data-source mode gives 1 for any name.
  int GetImportFileType(const QString& Name) const;
  int FieldCount() const { return fFieldCount; }
  // Records of the loaded table; 0 when none is loaded.
  int RowCount() const;
  bool IsFileLoaded() const;
  QString GetFieldLabel(int Index) const;
  // The current record's value of the field as text; '' on any failure.
  QString GetFieldValueText(int Index) const;
  void GetFieldNames(QStringList& List) const;
  int GetFieldIndex(const QString& Name) const;
  // Filters the loaded records by a value condition and/or an address list.
  bool SetFilter(bool ValueFilterOn, const QString& FieldName, const QStringList& AddressList,
                 const QString& AddressFieldName, bool ListFilterOn, const QString& Value,
                 const QString& Operator);

  // Builds the table's structure from the reader's columns (the naming and
  // field-type rules of the import); raises on failure.
  void SMImportCreateStructure(const QList<TImportColumn>& Columns);
  // After each record: the progress; false when the user cancelled.
  bool SMImportAfterRecordEvent(int Imported, int Total);
  // A record that failed: logged, the record-error flag set, reading goes on.
  void SMImportFromTextErrorEvent(const QString& Message);

  // The source: a file name, or a connection string in data-source mode.
  QString SourceName;
  bool DataSourceMode = false;
  bool RecordError() const { return fRecordError; }
  bool Cancelled() const { return fCancelled; }
  // The readers used (default: CreateImportReader).
  TImportReaderFactory ReaderFactory;
  // Clears the last load's key, so the next load reads again.
  void ClearLoadKey() { fLoadKey.clear(); }

private:
  void FillTable(TImportReader& Reader);

  std::unique_ptr<TLORNEXTable> fTable;
  QString fLoadKey;
  int fFieldCount = 0;
  bool fHasHeaderRow = false;
  bool fRecordError = false;
  bool fCancelled = false;
  QStringList fFieldNames;  // the table's field names, in order
};
