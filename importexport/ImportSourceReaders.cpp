/*
 * Turns a source kind and a name into a row reader, or into the list of tables to pick from.
 * Refusals and the choice between the two workbook sources go by the file name's extension, never
 * by the content. Workbooks, documents and web pages are row sources wrapped in one grid reader,
 * while a data source has a reader of its own. The factory returns nullptr for a refused file, so
 * a caller that wants the reason has to ask RefusedImportSourceText.
 */
#include "importexport/ImportSourceReaders.h"

#include <QFileInfo>

#include "foundation/Exceptions.h"
#include "importexport/DocumentTableSource.h"
#include "importexport/GridImportReader.h"
#include "importexport/HtmlTableSource.h"
#include "importexport/OdbcImportReader.h"
#include "importexport/XlsRowSource.h"
#include "importexport/XlsxRowSource.h"
#include "importexport/dmImportWithSM.h"

namespace {

bool IsBiffWorkbook(const QString& Name) { return QFileInfo(Name).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0; }

// The index of the worksheet named Name: the same spelling first, else the
// same name in another case.
int SheetIndex(const QStringList& Names, const QString& Name, const QString& FileName) {
  // The loop runs only when the exact spelling was not found: with sheets "data" and "Data", the
  // name "Data" gives 1, not 0.
  int index = int(Names.indexOf(Name));
  for (int i = 0; index < 0 && i < Names.size(); ++i)
    if (Names[i].compare(Name, Qt::CaseInsensitive) == 0) index = i;
  // An empty name ends here too unless a sheet is really called that; the first sheet is not taken
  // by default.
  if (index < 0)
    throw EError(QStringLiteral("The workbook %1 has no worksheet %2").arg(QFileInfo(FileName).fileName(), Name));
  return index;
}

template <typename TSource>
std::unique_ptr<TImportReader> WorksheetReader(const QString& FileName, const QString& TableName, bool HasHeaderRow) {
  auto source = std::make_unique<TSource>(FileName);
  // The names have to be read before std::move hands the source over to the grid reader on the
  // next line.
  const int index = SheetIndex(source->SheetNames(), TableName, FileName);
  return std::make_unique<TGridImportReader>(std::move(source), index, HasHeaderRow, true);
}

}  // namespace

std::unique_ptr<TImportReader> CreateSourceImportReader(int Kind, const QString& Source, const QString& TableName,
                                                        bool HasHeaderRow) {
  // A data source is exempt because its Source is a connection string, and one ending in
  // "list.mdb" would look like a refused file.
  if (!RefusedImportSourceText(Source).isEmpty() && Kind != iftDataSource) return nullptr;
  switch (Kind) {
    case iftDataSource: return std::make_unique<TOdbcImportReader>(Source, TableName);
    case iftExcel:
      if (IsBiffWorkbook(Source)) return WorksheetReader<TXlsRowSource>(Source, TableName, HasHeaderRow);
      return WorksheetReader<TXlsxRowSource>(Source, TableName, HasHeaderRow);
    case iftOpenOffice:
      return std::make_unique<TGridImportReader>(std::make_unique<TOdfTableSource>(Source), -1, HasHeaderRow, true);
    case iftHtml:
      return std::make_unique<TGridImportReader>(std::make_unique<THtmlTableSource>(Source), -1, HasHeaderRow);
    case iftWord:
      return std::make_unique<TGridImportReader>(std::make_unique<TDocxTableSource>(Source), -1, HasHeaderRow);
    default: return nullptr;
  }
}

QStringList ImportTableNames(int Kind, const QString& Source) {
  if (Kind == iftDataSource) return TOdbcImportReader::TableNames(Source);
  if (Kind != iftExcel) return {};
  // Here a refusal is raised with its advice, where CreateSourceImportReader gives nullptr.
  if (const QString refused = RefusedImportSourceText(Source); !refused.isEmpty()) throw EError(refused);
  if (IsBiffWorkbook(Source)) return TXlsRowSource(Source).SheetNames();
  return TXlsxRowSource(Source).SheetNames();
}

QString RefusedImportSourceText(const QString& FileName) {
  // Just the part after the last dot counts, in lower case: "LIST.DOC" is refused, "list.doc.html"
  // is not.
  const QString suffix = QFileInfo(FileName).suffix().toLower();
  if (suffix == QStringLiteral("xlsb"))
    return QStringLiteral("Excel binary workbooks (.xlsb) cannot be imported. Open the workbook in your spreadsheet "
                          "program, save it as .xlsx or .csv and import that file.");
  if (suffix == QStringLiteral("doc"))
    return QStringLiteral("Word 97-2003 documents (.doc) cannot be imported. Open the document in your word processor, "
                          "save it as .docx or .html and import that file.");
  if (suffix == QStringLiteral("mdb"))
    return QStringLiteral("Access databases (.mdb) cannot be imported as files. Connect to the database through ODBC "
                          "(choose a data source instead of a file), or export the table as .csv and import that file.");
  if (suffix == QStringLiteral("adt"))
    return QStringLiteral("Advantage tables (.adt) cannot be imported as files. Connect to the table through ODBC "
                          "(choose a data source instead of a file), or export it as .csv and import that file.");
  return QString();
}
