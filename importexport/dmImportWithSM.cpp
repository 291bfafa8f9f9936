/*
 * Loads an import source into a memory table of the engine and answers questions about the loaded
 * records. LoadContentFromFile checks the request and returns early when its key equals that of
 * the last load. Otherwise it gets a reader from ReaderFactory, lets SMImportCreateStructure build
 * the table from the reader's columns and lets FillTable append the records. Errors in single
 * records are only logged and flagged, while the others end the load with a text for the user.
 * SourceName and DataSourceMode have to be set before a load, because the structure rules take the
 * source kind from them.
 */
#include "importexport/dmImportWithSM.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "importexport/DelimitedTextReader.h"
#include "importexport/ImportRoutines.h"
#include "importexport/ImportSourceReaders.h"
#include "importexport/OdbcImportReader.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/SqlText.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Doubles as a marker: LoadContentFromFile raises it for an empty result and compares the caught
// text with it to choose the "does not contain any data" messages.
const QString kNoData = QStringLiteral("No Data");

// Only the part after the last dot counts, in lower case, so "list.csv.XLSX" is tested as "xlsx".
// The entries of Extensions must be lower case to match.
bool HasExtension(const QString& Name, const QStringList& Extensions) {
  const QString suffix = QFileInfo(Name).suffix().toLower();
  return !suffix.isEmpty() && Extensions.contains(suffix);
}

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

// Size is filled for string fields only and stays 0 for the other types.
TFieldType FieldTypeOfColumn(const TImportColumn& C, int& Size) {
  Size = 0;
  switch (C.Kind) {
    // Widths from 1 to 250 stay string fields: 120 gives ftString with Size 120, while 251 gives a
    // memo.
    case TImportColumnKind::Text:
      // Wide texts (and those of unknown width) become memo fields.
      if (C.Size == 0 || C.Size == 500 || C.Size > 250) return ftMemo;
      Size = C.Size;
      return ftString;
    case TImportColumnKind::Integer: return ftInteger;
    case TImportColumnKind::Float: return ftFloat;
    case TImportColumnKind::DateTime: return ftDateTime;
    case TImportColumnKind::Date: return ftDate;
    case TImportColumnKind::Time: return ftTime;
    case TImportColumnKind::Boolean: return ftBoolean;
    case TImportColumnKind::Memo: return ftMemo;
    case TImportColumnKind::Other: break;
  }
  // A kind without a field type of its own is kept as a string of 30 characters.
  Size = 30;
  return ftString;
}

QString KindText(TImportColumnKind Kind) {
  // Indexed by the numeric value of the kind, so the order must follow TImportColumnKind and a new
  // kind needs its entry at the same place.
  static const char* names[] = {"Text", "Integer", "Float", "DateTime", "Date", "Time", "Boolean", "Memo", "Other"};
  return QString::fromLatin1(names[int(Kind)]);
}

// Digits, blanks and characters above 254 fail: "1st" does not pass, "Émile" (first character 201)
// does. SMImportCreateStructure puts "Field " before a name that fails.
bool ValidFirstCharacter(QChar C) {
  const ushort u = C.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || (u >= 128 && u <= 254);
}

// Modules alive at the same time (the import wizard beside the recipient
// file of a send) each keep their own memory table: "ImportData", then
// "ImportData_2" and on.
QSet<QString>& TableNamesInUse() {
  // One set for the whole program, kept without a lock, so modules are to be created and destroyed
  // on one thread.
  static QSet<QString> names;
  return names;
}

// Takes the lowest free number: with "ImportData" and "ImportData_3" in use the result is
// "ImportData_2". Each name taken must be given back with ReleaseTableName.
QString AcquireTableName() {
  QString name = QStringLiteral("ImportData");
  for (int n = 2; TableNamesInUse().contains(name); ++n) name = QStringLiteral("ImportData_%1").arg(n);
  TableNamesInUse().insert(name);
  return name;
}

void ReleaseTableName(const QString& Name) { TableNamesInUse().remove(Name); }

}  // namespace

// A name never yields iftDataSource; that kind comes from DataSourceMode alone, through
// GetImportFileType.
int ImportFileTypeOfName(const QString& Name) {
  if (Name.isEmpty()) return iftNone;
  if (HasExtension(Name, {"csv", "txt", "prn", "tab", "asc"})) return iftText;
  if (HasExtension(Name, {"xls", "xlsx", "xlsm", "xlsb", "xltx", "xltm"})) return iftExcel;
  if (HasExtension(Name, {"mdb"})) return iftAccess;
  if (HasExtension(Name, {"odt", "ods"})) return iftOpenOffice;
  if (HasExtension(Name, {"adt"})) return iftAdvantage;
  if (HasExtension(Name, {"htm", "html"})) return iftHtml;
  if (HasExtension(Name, {"doc", "docx"})) return iftWord;
  if (HasExtension(Name, {"xscript"})) return iftScript;
  return iftNone;
}

// This test and the next are not interchangeable: an Advantage file is a database without a table
// choice, and Excel has a table choice without being a database.
bool IsDatabaseImportType(int Kind) { return Kind == iftDataSource || Kind == iftAccess || Kind == iftAdvantage; }
bool ImportTypeHasTables(int Kind) { return Kind == iftDataSource || Kind == iftExcel || Kind == iftAccess; }

TImportModuleSettings& ImportModuleSettings() {
  static TImportModuleSettings settings;
  return settings;
}

QChar ImportTextSeparator(const QString& FileName, const QString& Remembered) {
  if (FileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) || Remembered.isEmpty()) return u',';
  if (Remembered.compare(QStringLiteral("Tab"), Qt::CaseInsensitive) == 0 ||
      Remembered.compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0)
    return u'\t';
  // Not empty here, since that case has returned above. Of a longer text only the first character
  // counts, so "||" separates at "|".
  return Remembered.at(0);
}

std::unique_ptr<TImportReader> CreateImportReader(int Kind, const QString& FileName, const QString& TableName,
                                                  QChar Separator, bool HasHeaderRow) {
  // Separator matters to text files alone; the readers of the other kinds are created without it.
  if (Kind == iftText) return std::make_unique<TDelimitedTextReader>(FileName, Separator, HasHeaderRow);
  return CreateSourceImportReader(Kind, FileName, TableName, HasHeaderRow);
}

// Only names the table and reserves that name; the table itself is created by
// SMImportCreateStructure during a load.
TdmImportWithSM::TdmImportWithSM() : ReaderFactory(CreateImportReader), fTable(std::make_unique<TLORNEXTable>()) {
  fTable->SetDatabaseName(QStringLiteral("Memory"));
  fTable->SetTableName(AcquireTableName());
  fTable->CopyOnAppend = false;
}

TdmImportWithSM::~TdmImportWithSM() {
  // An exception leaving a destructor would end the program, so a failing cleanup is logged
  // instead.
  try {
    ResetContent();
  } catch (const std::exception& E) {
    Log(QStringLiteral("ResetContent"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  // Released after the table is dropped, so that a new module cannot take the name while this one
  // is still deleting its table.
  ReleaseTableName(fTable->TableName());
}

int TdmImportWithSM::GetImportFileType(const QString& Name) const {
  return DataSourceMode ? iftDataSource : ImportFileTypeOfName(Name);
}

// Can be called with nothing loaded, as closing and deleting depend on the table's state. The
// table is closed before it is deleted, and the filter is cleared because the next load may have
// other fields. The cancelled and record-error flags stay as they are.
void TdmImportWithSM::ResetContent() {
  Log(QStringLiteral("ResetContent"), QStringLiteral("Start"));
  fFieldCount = 0;
  fLoadKey.clear();
  fFieldNames.clear();
  if (fTable->Active()) fTable->Close();
  if (fTable->Exists()) fTable->DeleteTable();
  fTable->FieldDefs().Clear();
  fTable->SetFiltered(false);
  fTable->SetFilter(QString());
}

// The checks ahead of the try block leave an earlier load untouched. Once the try block is entered
// the earlier content is dropped first, so it is gone even when the new load fails.
bool TdmImportWithSM::LoadContentFromFile(const QString& FileName, const QString& TableName, bool Force,
                                          QString& ErrorText, bool ShowMessages, bool HasHeaderRow) {
  const QString tag = QStringLiteral("LoadContentFromFile");
  ErrorText.clear();
  fCancelled = false;
  fHasHeaderRow = HasHeaderRow;
  Log(tag, QStringLiteral("Load: %1 (%2)").arg(MaskConnectionPassword(FileName), TableName));
  // Returns false so that each failing path can report and leave in one statement.
  auto fail = [&](const QString& Text) {
    ErrorText = Text;
    Log(tag, QStringLiteral("Error: ") + Text);
    if (ShowMessages) ShowUserMessage(TMessageKind::Error, Text);
    return false;
  };
  if (FileName.isEmpty()) return fail(QStringLiteral("You have not specified an import file."));
  const int kind = GetImportFileType(FileName);
  // In data-source mode FileName is a connection string, so a refusal text meant for files is
  // ignored.
  if (const QString refused = RefusedImportSourceText(FileName); kind != iftDataSource && !refused.isEmpty())
    return fail(refused);
  const QString header = HasHeaderRow ? QStringLiteral("True") : QStringLiteral("False");
  QString key;
  // The key of a.csv with a header row is "a.csv~~True", that of Sheet1 in b.xlsx without one
  // "b.xlsx~~Sheet1~~False". Neither the file's content nor its date is part of it, so a file
  // changed on disk is read again only with Force or after the key was cleared.
  if (!ImportTypeHasTables(kind)) {
    key = FileName + QStringLiteral("~~") + header;
  } else {
    if (TableName.isEmpty())
      return fail(QStringLiteral("Your file could not be imported. Either it does not contain entries, or the file is "
                                 "already open in another application."));
    key = FileName + QStringLiteral("~~") + TableName + QStringLiteral("~~") + header;
    // Remembered before the load is tried, so ViewSource preselects this table even when the load
    // fails.
    ImportModuleSettings().LastUsedImportTable = TableName;
  }
  const QString unknown = QStringLiteral("You have specified an unknown import file type.");
  if (kind == iftNone || kind == iftScript) return fail(unknown);
  // ResetContent clears fLoadKey together with the table, so an equal key means the content is
  // still there. RecordError() then still tells about the earlier load.
  if (!Force && key == fLoadKey) return true;
  bool result = false;
  try {
    const THourglass hourglass = ShowHourglass();
    // Dropped before the reader is created, so that a source that cannot be opened does not leave
    // the records of the previous one on show.
    ResetContent();
    QChar separator = u',';
    if (kind == iftText) separator = ImportTextSeparator(FileName, ImportModuleSettings().DefaultDelimiter);
    const bool headerRow = HasHeaderRow && !IsDatabaseImportType(kind);
    std::unique_ptr<TImportReader> reader = ReaderFactory ? ReaderFactory(kind, FileName, TableName, separator, headerRow)
                                                          : nullptr;
    // A missing factory and a factory that returns nullptr for the kind are both reported as an
    // unknown file type.
    if (!reader) {
      MainWindow::HideProgress(false);
      return fail(unknown);
    }
    fRecordError = false;
    Log(tag, QStringLiteral("Execute"));
    SMImportCreateStructure(reader->Columns());
    FillTable(*reader);
    // Raised to reach the handler below, which words the message by source kind. A cancelled load
    // gets past this test, because cancelling is possible only after 20 records are posted.
    if (!fTable->Active() || fTable->RecordCount() == 0) throw EError(kNoData);
    // A cancelled load is partial: it is not kept for the next call.
    if (!fCancelled) fLoadKey = key;
    Log(tag, QStringLiteral("RowCount: ") + QString::number(fTable->RecordCount()));
    result = true;
  } catch (const std::exception& E) {
    // The progress display is hidden before fail() may open its error box. The hourglass is local
    // to the try block and has ended by now.
    MainWindow::HideProgress(false);
    QString text = ExceptionMessage(E);
    if (text == kNoData) {
      if (kind == iftDataSource || kind == iftAccess)
        text = QStringLiteral("The specified table of your import file does not contain any data");
      else if (kind == iftExcel)
        text = QStringLiteral("The specified worksheet of your Excel file does not contain any data");
      else
        text = QStringLiteral("The specified import file does not contain any data");
    } else {
      text = QStringLiteral("An error was encountered analyzing your file: ") + text;
    }
    return fail(text);
  }
  MainWindow::HideProgress(false);
  // A cancelled load gives false with an empty ErrorText, so a caller tells it from a failure by
  // Cancelled(). The records read so far stay in the table.
  return result && !fCancelled;
}

// Makes one field for each column in the reader's order, which FillTable relies on when it assigns
// values by position.
void TdmImportWithSM::SMImportCreateStructure(const QList<TImportColumn>& Columns) {
  const QString tag = QStringLiteral("SMImportCreateStructure");
  try {
    // Needed here as well because the method is public: an existing table must be gone before
    // CreateTable, whoever the caller is.
    ResetContent();
    Log(tag, QStringLiteral("Columns: ") + QString::number(Columns.size()));
    if (Columns.isEmpty()) throw EError(QStringLiteral("No valid columns found in import file"));
    fTable->FieldDefs().Clear();
    fTable->IndexDefs().Clear();
    const int kind = GetImportFileType(SourceName);
    const bool bracketed = kind == iftDataSource || kind == iftAccess;
    QStringList used;
    for (int i = 0; i < Columns.size(); ++i) {
      const TImportColumn& column = Columns[i];
      QString columnName = column.Name;
      Log(tag, QStringLiteral("Processing %1: %2").arg(i).arg(columnName));
      // A blank name is numbered from 0, so a blank first column becomes "Field0"; the
      // replacements further down count from 1.
      if (columnName.trimmed().isEmpty()) columnName = QStringLiteral("Field") + QString::number(i);
      QString name = columnName;
      while (name.startsWith(u'[')) name.remove(0, 1);
      while (name.endsWith(u']')) name.chop(1);
      // The cut comes before the prefix and the suffix are added, so a finished name can be longer
      // than 30 characters.
      name = name.left(30);
      if (name.isEmpty()) name = QStringLiteral("Field") + QString::number(i + 1);
      else if (name.contains(u'@') || name.contains(u'.')) name = QStringLiteral("Email_Field_") + QString::number(i + 1);
      else name = name.trimmed();
      if (name.isEmpty() || !ValidFirstCharacter(name.at(0))) name = QStringLiteral("Field ") + name;
      if (bracketed && name.contains(u'-')) name.remove(u'-');
      // Field names are compared ignoring case: "name" in the third column after an earlier "Name"
      // becomes "name_3".
      if (used.contains(name, Qt::CaseInsensitive)) name += QStringLiteral("_") + QString::number(i + 1);
      used << name;
      Log(tag, QStringLiteral("Add Field: ") + name);
      int size = 0;
      // Excel columns become memo fields whatever kind the reader reports, and a memo is added
      // with size 0.
      TFieldType type = kind == iftExcel ? ftMemo : FieldTypeOfColumn(column, size);
      if (kind == iftExcel) size = 500;
      fTable->FieldDefs().Add(name, type, type == ftMemo ? 0 : size);
      Log(tag, QStringLiteral("Data Type: ") + KindText(column.Kind));
    }
    Log(tag, QStringLiteral("CreateDataset: ") + QString::number(Columns.size()));
    fTable->CreateTable();
    fTable->Open();
    // FillTable bounds its loop by this count, so it must be set from the opened table before any
    // record is appended.
    fFieldCount = fTable->FieldCount();
    fFieldNames = used;
  } catch (const std::exception& E) {
    QString text = ExceptionMessage(E);
    // This error is shown at once, whatever ShowMessages says, without the engine's terms. The log
    // and the error raised below keep the full text.
    if (text.contains(QStringLiteral("10038"))) {
      QString shown = text;
      shown.remove(QStringLiteral(" or duplicate")).remove(QStringLiteral("LORNEX Engine "));
      shown.replace(QStringLiteral("specified for the table 'ImportData'"), QStringLiteral("specified in import file"));
      ShowUserMessage(TMessageKind::Error, shown);
    }
    Log(tag, QStringLiteral("Error: ") + text);
    throw EError(text);
  }
}

// Values go to fields by position. A short record leaves its last fields unset, and values beyond
// the last field are dropped.
void TdmImportWithSM::FillTable(TImportReader& Reader) {
  const int total = Reader.RecordCount();
  QStringList values;
  int imported = 0;
  while (true) {
    try {
      // Only an EError ends the file quietly with the records read so far; any other exception
      // passes to LoadContentFromFile and fails the load.
      if (!Reader.NextRecord(values)) break;
    } catch (const EError& E) {
      // A broken record ends the file: what follows it cannot be cut reliably.
      SMImportFromTextErrorEvent(E.MessageText());
      break;
    }
    fTable->Append();
    for (int f = 0; f < fFieldCount && f < values.size(); ++f) {
      // Left unset, so that a number or date field is not asked to convert an empty text.
      if (values[f].isEmpty()) continue;
      TField* field = fTable->Field(f);
      // A value the field refuses costs only that field: the error is noted and the record is
      // still posted.
      try {
        field->SetAsString(values[f]);
      } catch (const std::exception& E) {
        SMImportFromTextErrorEvent(ExceptionMessage(E));
      }
    }
    fTable->Post();
    ++imported;
    // With 45 records the progress is reported after 20 and after 40. The test follows Post, so a
    // cancelled load ends with a complete record.
    if (imported % 20 == 0 && !SMImportAfterRecordEvent(imported, total)) break;
  }
  // Appending leaves the cursor at the end; GetFieldValueText reads the current record and should
  // start with the first.
  if (fTable->Active()) fTable->First();
}

bool TdmImportWithSM::SMImportAfterRecordEvent(int Imported, int Total) {
  // A failing progress display must not stop the import, so its exception is dropped and counts as
  // "go on".
  try {
    const QString what = DataSourceMode ? QStringLiteral("Database") : QFileInfo(SourceName).fileName();
    if (!MainWindow::ShowProgress(QStringLiteral("Analyzing File"), QStringLiteral("Analyzing content of %1").arg(what),
                                  Imported, Total, false, true)) {
      fCancelled = true;
      return false;
    }
  } catch (const std::exception&) {
  }
  return true;
}

void TdmImportWithSM::SMImportFromTextErrorEvent(const QString& Message) {
  Log(QStringLiteral("SMImportFromTextErrorEvent"), QStringLiteral("Error: ") + Message);
  fRecordError = true;
}

// Drops the loaded content even when the source is unchanged, so the next LoadContentFromFile
// reads the source again.
TImportSourceView TdmImportWithSM::ViewSource(const QString& FileText, bool ReadTables) {
  Log(QStringLiteral("UpdateControls"), QStringLiteral("Start"));
  const THourglass hourglass = ShowHourglass();
  ResetContent();
  TImportSourceView view;
  // With no source yet the form's own text is adopted, and SetFileText stays false because the box
  // already shows it.
  if (SourceName.isEmpty()) {
    SourceName = FileText;
  } else {
    view.FileText = ShownSourceName();
    view.SetFileText = true;
  }
  const int kind = GetImportFileType(SourceName);
  view.FileCaption = DataSourceMode ? QStringLiteral("Data Source:") : QStringLiteral("Filename:");
  view.TableCaption =
      kind == iftDataSource || kind == iftAccess ? QStringLiteral("Table Name:") : QStringLiteral("Worksheet:");
  view.HasTables = ImportTypeHasTables(kind);
  view.HeaderEnabled = !IsDatabaseImportType(kind);
  if (SourceName.isEmpty() || !view.HasTables || !ReadTables) return view;
  try {
    view.TableNames = ImportTableNames(kind, SourceName);
    // indexOf gives -1 for a table that is not in the list; that becomes 0, the first entry.
    view.TableIndex = std::max(0, int(view.TableNames.indexOf(ImportModuleSettings().LastUsedImportTable)));
    // Set only after the names were read, so a form can tell a failed read, which is just logged,
    // from an empty list.
    view.TablesRead = true;
  } catch (const std::exception& E) {
    Log(QStringLiteral("UpdateControls"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  return view;
}

// Records already loaded stay in the table until the next load or reset; only the key is dropped,
// so that load cannot be skipped.
void TdmImportWithSM::UseImportFile(const QString& FileName) {
  fLoadKey.clear();
  SourceName = FileName;
  DataSourceMode = false;
  Log(QStringLiteral("PromptForImportFilename"), QStringLiteral("Filename: ") + FileName);
}

QString TdmImportWithSM::DataSourceToEdit(const QString& FileText) const {
  // The box shows the password masked. Handing an unchanged box back as it is would replace the
  // real password with the mask.
  return DataSourceMode && FileText == MaskConnectionPassword(SourceName) ? SourceName : FileText;
}

void TdmImportWithSM::UseDataSource(const QString& ConnectionString) {
  fLoadKey.clear();
  SourceName = ConnectionString;
  DataSourceMode = true;
  Log(QStringLiteral("PromptForDataSource"), QStringLiteral("Source: ") + MaskConnectionPassword(ConnectionString));
}

QString TdmImportWithSM::ShownSourceName() const {
  return DataSourceMode ? MaskConnectionPassword(SourceName) : SourceName;
}

int TdmImportWithSM::RowCount() const { return fTable->Active() ? fTable->RecordCount() : 0; }

// False in data-source mode even when records are loaded.
bool TdmImportWithSM::IsFileLoaded() const { return !DataSourceMode && fTable->Active(); }

QString TdmImportWithSM::GetFieldLabel(int Index) const {
  if (!fTable->Active() || Index < 0 || Index >= fTable->FieldCount()) return QString();
  return fTable->Field(Index)->DisplayLabel();
}

QString TdmImportWithSM::GetFieldValueText(int Index) const {
  try {
    if (!fTable->Active() || Index < 0 || Index >= fTable->FieldCount() || fTable->IsEmpty())
      return QString();
    const TField* field = fTable->Field(Index);
    switch (field->DataType()) {
      // The conversion takes a date with a time, so midnight is added; the text shows the date
      // alone.
      case ftDate: return DateToShortText(QDateTimeToDateTime(QDateTime(field->AsVariant().toDate(), QTime(0, 0))));
      case ftTime: return field->AsVariant().toTime().toString(QStringLiteral("HH:mm:ss"));
      case ftDateTime: return DateTimeToText(QDateTimeToDateTime(field->AsVariant().toDateTime()));
      case ftBlob:
      case ftGraphic: return QString();
      default: return field->AsString();
    }
  } catch (const std::exception&) {
    return QString();
  }
}

void TdmImportWithSM::GetFieldNames(QStringList& List) const {
  List.clear();
  if (!fTable->Active()) return;
  for (int i = 0; i < fTable->FieldCount(); ++i) List << fTable->Field(i)->DisplayLabel();
}

int TdmImportWithSM::GetFieldIndex(const QString& Name) const {
  if (!fTable->Active()) return -1;
  // Compares the field name, while GetFieldNames lists the display labels.
  for (int i = 0; i < fTable->FieldCount(); ++i)
    if (fTable->Field(i)->FieldName().compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The value condition and the address list are joined with AND when both apply. With neither,
// filtering is switched off and the call still succeeds. Operator goes into the filter as given,
// so it must be one the engine's filter syntax knows.
bool TdmImportWithSM::SetFilter(bool ValueFilterOn, const QString& FieldName, const QStringList& AddressList,
                                const QString& AddressFieldName, bool ListFilterOn, const QString& Value,
                                const QString& Operator) {
  if (!fTable->Active()) return false;
  try {
    QString valueCondition;
    if (ValueFilterOn && !FieldName.isEmpty() && !Operator.isEmpty() && !Value.isEmpty())
      valueCondition = SqlName(FieldName) + QLatin1Char(' ') + Operator + QLatin1Char(' ') + SqlText(Value);
    QString filter = valueCondition;
    if (ListFilterOn && !AddressFieldName.isEmpty() && !AddressList.isEmpty()) {
      QStringList quoted;
      for (const QString& item : AddressList) {
        // Each entry is parsed for its address, and entries without an "@" are skipped. The
        // address and the field are both put in upper case, so case does not matter.
        TSmtpAddress a;
        SetSmtpAddressText(a, item);
        if (!a.Email.isEmpty() && a.Email.contains(u'@')) quoted << SqlText(a.Email.toUpper());
      }
      // When no entry yields an address the list condition is left out, so the list then hides no
      // records.
      if (!quoted.isEmpty()) {
        const QString list = quoted.join(u',');
        filter = valueCondition.isEmpty()
                     ? QStringLiteral("UPPER(%1) IN (%2)").arg(SqlName(AddressFieldName), list)
                     : QStringLiteral("(%1) AND (UPPER(%2) IN (%3))").arg(valueCondition, SqlName(AddressFieldName), list);
      }
    }
    if (!filter.isEmpty()) {
      // The flag is set even when the text is unchanged, because an earlier call may have switched
      // filtering off and left the text in place.
      if (fTable->Filter() != filter) fTable->SetFilter(filter);
      fTable->SetFiltered(true);
    } else {
      fTable->SetFiltered(false);
    }
    return true;
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error filtering import table: ") + ExceptionMessage(E));
    return false;
  }
}
