#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include "importexport/ImportContext.h"

class QWidget;
class TdmImportWithSM;

// One import or merge of a column file.
struct TMultiColumnImport {
  QWidget* Wizard = nullptr;  // owner of the group question
  QString FileName;
  bool HasHeaderRow = true;
  bool UpdateMode = false;  // existing members only: their details and groups set
  // Rows of the source (component-read: the table's records); 0: counted.
  int RowCount = 0;
  // The loaded source of a component-read file.
  TdmImportWithSM* ImportModule = nullptr;
  // The group of rows without one; asked once when empty (the answer stays).
  QString DefaultGroup;
  bool SendDoubleOptIn = false;
  bool SendAcknowledgement = false;
  int SummaryMode = 2;
  // Column i's destination code is Mapping[i + MappingOffset]; without a
  // mapping columns 0 to 19 take their index and later ones code 20.
  int MappingOffset = 0;
  QStringList Mapping;
  bool ComponentRead = false;
  QChar Separator = u',';  // text files
};

// Imports (or merges, UpdateMode) every row of the file, read record by
// record: a text file from disk, a component-read one from the module's
// table. True when at least one row was processed. Transactions are
// committed every 5,000 rows, at a cancel and at the end; a failure outside
// the rows rolls back only the open transaction and is reported.
bool ImportMultiColumnFile(TImportContext& Context, TMultiColumnImport& Import);
