/*
 * Reads the items of a folder as rows of text and hands them one by one to a callback, or searches
 * them for one contact. The two table readers share the callback and its numbering but differ in
 * their source: one fetches batches from the low-level table, the other walks a list of items
 * taken at the start. Both return true only after reading to the end. Exceptions, including those
 * thrown by the callback, are logged and become false.
 */
#include "outlook/OutlookFolderTables.h"

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "outlook/RedemptionObjects.h"

namespace {

// Splits at commas and trims each name, dropping blank ones: "EntryID, Subject,," gives two names.
QStringList ColumnNames(const QString& Columns) {
  QStringList r;
  for (const QString& c : Columns.split(u',', Qt::SkipEmptyParts))
    if (!c.trimmed().isEmpty()) r.append(c.trimmed());
  return r;
}

// The entry ID has its own accessor on the item; other columns are read as properties by name.
QString CellOf(const PMailItem& Item, const QString& Column) {
  return Column.compare(u"EntryID", Qt::CaseInsensitive) == 0 ? Item->EntryID() : Item->Property(Column);
}

// The client's table of a folder: its items with the chosen columns, read
// from the first row to the end.
class TFolderTable {
public:
  // The item list is taken once here, so the row count stays the same for the whole reading.
  explicit TFolderTable(const PMailFolder& Folder)
      : fItems(Folder->Items()), fColumns{QStringLiteral("EntryID"), QStringLiteral("Subject")} {}
  void RemoveAllColumns() { fColumns.clear(); }
  void AddColumn(const QString& Name) { fColumns.append(Name); }
  int GetRowCount() const { return int(fItems.size()); }
  bool EndOfTable() const { return fRow >= fItems.size(); }
  // Call it only while EndOfTable is false: the row index is not checked here.
  QStringList GetNextRow() {
    QStringList row;
    for (const QString& c : fColumns) row.append(CellOf(fItems[fRow], c));
    ++fRow;
    return row;
  }

private:
  QList<PMailItem> fItems;
  QStringList fColumns;
  qsizetype fRow = 0;
};

}  // namespace

bool RetrieveOutlookMapiTable_Redemption(const PMailFolder& Folder, const QString& Columns, int BatchSize,
                                         const TFolderTableRowCallback& Callback) {
  try {
    if (!Folder) throw EError(QStringLiteral("No folder was given"));
    const std::unique_ptr<TMapiTable> table = CreateRedemptionMapiTable();
    table->SetItem(Folder);
    table->SetColumns(Columns);
    table->GoToFirst();
    const int total = table->RowCount();
    // With 25 rows and a BatchSize of 10, full fetches bring 10, 10 and 5 rows. An empty folder
    // gives a total of 0, skips the loop and counts as success.
    const int batch = BatchSize < 1 ? total : BatchSize;
    int number = 0;
    while (number < total) {
      const QList<QStringList> rows = table->GetRows(batch);
      // Without this exit a table that yields fewer rows than it counted would keep the loop
      // running, since number could no longer reach total.
      if (rows.isEmpty()) break;  // the table ended early
      for (const QStringList& row : rows) {
        bool abort = false;
        // The number is raised before the call, so the first row is 1 and the last full count
        // equals total.
        Callback(row, Columns, abort, total, ++number, true);
        if (abort) return false;
      }
    }
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("RetrieveOutlookMapiTable_Redemption"), ExceptionMessage(E));
    return false;
  }
}

bool RetrieveOutlookFolderTable_Automation(const PMailFolder& Folder, const QString& Columns,
                                           const TFolderTableRowCallback& Callback) {
  try {
    if (!Folder) throw EError(QStringLiteral("No folder was given"));
    TFolderTable table(Folder);
    const QStringList names = ColumnNames(Columns);
    // Columns made only of commas or blanks leave the default columns in place.
    if (!names.isEmpty()) {
      table.RemoveAllColumns();
      for (const QString& n : names) table.AddColumn(n);
    }
    const int total = table.GetRowCount();
    int number = 0;
    while (!table.EndOfTable()) {
      const QStringList row = table.GetNextRow();
      bool abort = false;
      Callback(row, Columns, abort, total, ++number, false);
      if (abort) return false;
    }
    return true;
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("RetrieveOutlookFolderTable_Automation"), ExceptionMessage(E));
    return false;
  }
}

bool LocateOutlookContactByField(const PMailFolder& Folder, const QString& FieldName, const QString& Value,
                                 PMailItem& Contact) {
  // Cleared first, so a contact left over from an earlier search cannot pass for a match.
  Contact.reset();
  try {
    if (!Folder) throw EError(QStringLiteral("No folder was given"));
    // The class is tested before the property, so other kinds of items are not asked for
    // FieldName. An empty Value matches the first contact whose property reads as empty.
    for (const PMailItem& item : Folder->Items())
      if (item->Class() == olContact && item->Property(FieldName).compare(Value, Qt::CaseInsensitive) == 0) {
        Contact = item;
        return true;
      }
  } catch (const std::exception& E) {
    Contact.reset();
    AddToDebugLog(QStringLiteral("LocateOutlookContactByField"), ExceptionMessage(E));
  }
  return false;
}

bool LocateOutlookContactByEmail(const PMailFolder& Folder, const QString& Address, PMailItem& Contact) {
  return LocateOutlookContactByField(Folder, QStringLiteral("Email1Address"), Address, Contact);
}
