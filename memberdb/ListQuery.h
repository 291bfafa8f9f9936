#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TLORNEXDatabase;
class TLORNEXQuery;

// One query component of the data module: an SQL statement of the module's
// database, run by a TLORNEXQuery (parameter check off, no row limit). A
// statement that returns rows leaves them open until Close; its fields are
// read through Query(). Engine failures propagate.
class TListQuery {
public:
  using TQueryProgressEvent = std::function<void(TListQuery* Sender, int PercentDone, bool& Abort)>;

  TListQuery(TLORNEXDatabase* Database, const QString& Name);
  ~TListQuery();
  TListQuery(const TListQuery&) = delete;
  TListQuery& operator=(const TListQuery&) = delete;

  const QString& Name() const;
  const QString& SQL() const { return fSQL; }
  // Closes an open result first.
  void SetSQL(const QString& Value);
  bool RequestLive = false;
  // The filter text of the open result.
  QString Filter() const;
  void SetFilter(const QString& Value);

  // Runs the statement; a SELECT leaves its result open.
  void ExecSQL();
  // Runs a statement that returns rows; "Query returned no result set" otherwise.
  void Open();
  void Close();
  bool Active() const;
  std::int32_t RecordCount() const;
  // Of the last run: its time in seconds and the rows it changed.
  double ExecutionTime() const;
  std::int32_t RowsAffected() const;

  // The engine's progress of a running statement; Abort true stops it.
  TQueryProgressEvent OnQueryProgress;

  // The dataset of the result: fields, First/Next/Eof.
  TLORNEXQuery& Query() { return *fQuery; }

private:
  TLORNEXDatabase* fDatabase;
  QString fSQL;
  std::unique_ptr<TLORNEXQuery> fQuery;
};
