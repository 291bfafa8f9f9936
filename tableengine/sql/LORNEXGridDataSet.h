#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/GridDataSet.h"
#include "tableengine/sql/FieldValues.h"

class TDataSource;
class TLORNEXTable;

// The grid data set over a table component: the records the table shows
// (its index order, range and filters) by position, kept in a few cached
// pages that are read a few rows at a time as far as a grid asks for rows,
// so that a grid over a large table reads only the rows it shows. Reading
// leaves the table on the record it was on, without its scroll events. The pages
// and the count are dropped whenever the table changes other than by this
// adapter's reads (a post, delete, refresh, filter, range or index change,
// a move by other code); Refresh drops them too.
class TLORNEXGridDataSet : public TGridDataSet {
public:
  // Table is not owned; once it is destroyed the adapter shows no rows.
  explicit TLORNEXGridDataSet(TLORNEXTable& Table);
  ~TLORNEXGridDataSet() override;
  TLORNEXGridDataSet(const TLORNEXGridDataSet&) = delete;
  TLORNEXGridDataSet& operator=(const TLORNEXGridDataSet&) = delete;

  TLORNEXTable& Table() const { return fTable; }
  // False once the table was destroyed.
  bool HasTable() const;

  // Fields whose values the pages do not read (large memos no column
  // shows): their value is an invalid variant. Names are matched in any case.
  void SetSkippedFields(const QStringList& Names);
  // Rows read per page (at least 1; default 64); changing it drops the pages.
  int PageRows() const { return fPageRows; }
  void SetPageRows(int Rows);
  // Records read from the table for pages and positioning since the start.
  std::int64_t RecordReads() const { return fRecordReads; }
  // Drops the pages, the positions and the count.
  void Refresh();
  // Called after the adapter noticed a change of the table's records or
  // order (not after its own reads, nor after Refresh).
  std::function<void()> OnChanged;

  int FieldCount() const override;
  QString FieldName(int Field) const override;
  // The records under the table's range and filters; 0 while it is closed.
  int RecordCount() const override;
  // An invalid variant while the table is closed or holds an edit, so a
  // paint never moves a record being edited.
  QVariant Value(int Position, int Field) const override;
  int RecNo() const override;
  // Moves the table itself to the record (with its scroll events).
  void SetRecNo(int Position) override;
  // Through the table's own Locate; the table moves to the record found.
  bool Locate(const QString& FieldName, const QVariant& Value, bool CaseInsensitive, bool PartialKey) override;

  QStringList IndexNames() const override;
  QString IndexFields(const QString& IndexName) const override;
  void SetIndexName(const QString& IndexName) override;
  QString IndexName() const override;

private:
  class TLink;
  // How a field's value is read, worked out once for a page's rows.
  struct TColumn {
    enum TSource : std::uint8_t { kNone, kRecord, kCalculated, kBlob };
    TSource Source = kNone;
    // A record field whose bytes the conversion reads in place: its flag
    // byte at Offset in the record, its value after it.
    bool Direct = false;
    std::size_t Offset = 0;  // kRecord: see Direct; kCalculated: within a row's native bytes
    int Slot = 0;            // kCalculated, kBlob: among the row's calculated (BLOB) values
    TEngineValueDecoder Decoder;
  };
  struct TPage {
    // A row keeps its record image whole (one copy per row) and its values
    // are converted from it whenever they are asked for: a screen converts
    // only what it shows, and a value is handed out without a copy of a
    // kept one. Calculated values, which live outside the record, are kept
    // as their native bytes, BLOB values as they were read.
    std::vector<std::uint8_t> Records;  // RecordStride bytes per row
    std::vector<std::uint8_t> HasRecord;  // per row: 0 where the table gave no record
    std::vector<std::uint8_t> Native;   // NativeStride bytes per row
    std::vector<std::uint8_t> Present;  // per row and calculated field: 1 where it has a value
    std::vector<QVariant> Blobs;        // per row and BLOB field
    std::vector<TColumn> Columns;       // per field
    std::size_t RecordStride = 0;
    std::size_t NativeStride = 0;
    int Calculated = 0;  // calculated fields read per row
    int BlobFields = 0;  // BLOB fields read per row
    int Fields = 0;      // values per row
    int Rows = 0;
    QByteArray Last;         // bookmark of the last row read, where the reads go on
    bool Complete = false;   // every row of the page is read
    std::uint64_t Used = 0;  // last use, for dropping the oldest page
  };
  // A page's rows are read in steps of this many, up to the step that holds
  // the row asked for: a screen reads less than a step more than it shows.
  static constexpr int kReadStep = 12;

  // The table is open (and not yet destroyed: a destroyed table leaves the
  // adapter's data source without its dataset).
  bool Active() const;
  bool Readable() const;
  // The table's filters change what positions mean: positions are then
  // walked to instead of sought by record number.
  bool Sequenced() const;
  // The page with at least its rows up to Row read; null when it cannot
  // be read.
  TPage* LoadPage(int Page, int Row) const;
  // Sets the page's fields, how each is read and the places of their
  // values (all but the skipped ones).
  void StartRows(const std::vector<bool>& Skipped, TPage& Into) const;
  // Reads the page's first step of rows: those of the first page through
  // the cursor alone, those of others with the table moved to the page's
  // first row and back.
  bool StartPage(int Page, TPage& Into) const;
  // Reads the page's rows up to Row after those it has; false when the
  // last row read is gone.
  bool ExtendPage(int Page, int Row, TPage& Into) const;
  // Puts the table on the record at Position (REQUIRES: Position is within
  // the count); walked steps count as reads. False when it was there already.
  bool SeekPosition(int Position) const;
  // Per field of the table: true where its values are not read.
  std::vector<bool> SkippedFieldFlags() const;
  // Appends the table's record as the page's next row.
  void ReadRow(TPage& Into) const;
  void Invalidate();
  void TableEvent(int Event);

  TLORNEXTable& fTable;
  std::unique_ptr<TDataSource> fSource;
  std::unique_ptr<TLink> fLink;
  QSet<QString> fSkipped;  // upper-case names
  int fPageRows = 64;
  mutable std::vector<std::uint8_t> fNative;  // a record field's native bytes while it is converted, where not Direct
  static constexpr std::size_t kMaxPages = 8;
  mutable std::map<int, TPage> fPages;
  // The page the last value came from (its number in fLastPageNumber), for
  // the values after it: reset whenever a page leaves fPages.
  mutable TPage* fLastPage = nullptr;
  mutable int fLastPageNumber = -1;
  mutable std::map<int, QByteArray> fAnchors;  // position -> bookmark, filtered tables only
  mutable int fCount = -1;                    // -1: not yet counted
  mutable std::uint64_t fUseClock = 0;
  mutable std::int64_t fRecordReads = 0;
  mutable int fCurrent = -1;  // position of the table's record after SetRecNo or Locate
  mutable int fOwnMoves = 0;  // while above 0 the table's events are this adapter's
};
