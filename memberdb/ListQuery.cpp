/*
 * Wraps one engine query and ties it to a database object, whose names are copied to the engine
 * query when a statement runs. SetSQL comes first, then Open or ExecSQL; each of them closes an
 * earlier result.
 */
#include "memberdb/ListQuery.h"

#include "foundation/Exceptions.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXQuery.h"

TListQuery::TListQuery(TLORNEXDatabase* Database, const QString& Name)
    : fDatabase(Database), fQuery(std::make_unique<TLORNEXQuery>()) {
  fQuery->SetName(Name);
  fQuery->ParamCheck = false;
  // The handler is looked up at each call, so it can be assigned after construction. The lambda
  // keeps this, so the object must stay at its address.
  fQuery->OnQueryProgress = [this](TComponent*, std::uint16_t percent, bool& abort) {
    if (OnQueryProgress) OnQueryProgress(this, percent, abort);
  };
}

TListQuery::~TListQuery() = default;

const QString& TListQuery::Name() const { return fQuery->Name(); }

void TListQuery::SetSQL(const QString& Value) {
  Close();
  fSQL = Value;
  fQuery->SetSQLText(Value);
}

QString TListQuery::Filter() const { return fQuery->Filter(); }

void TListQuery::SetFilter(const QString& Value) { fQuery->SetFilter(Value); }

void TListQuery::ExecSQL() {
  Close();
  // Compared on every run, so a changed database or session name is picked up; the old preparation
  // is dropped before rebinding.
  if (fQuery->DatabaseName() != fDatabase->DatabaseName() || fQuery->SessionName() != fDatabase->SessionName()) {
    fQuery->CloseAndUnprepare();
    fQuery->SetDatabaseName(fDatabase->DatabaseName());
    fQuery->SetSessionName(fDatabase->SessionName());
  }
  fQuery->RequestLive = RequestLive;
  fQuery->ExecSQL();
}

void TListQuery::Open() {
  ExecSQL();
  if (!fQuery->Active()) throw EError(QStringLiteral("Query returned no result set"));
}

void TListQuery::Close() { fQuery->Close(); }

bool TListQuery::Active() const { return fQuery->Active(); }

std::int32_t TListQuery::RecordCount() const { return fQuery->Active() ? fQuery->RecordCount() : 0; }

double TListQuery::ExecutionTime() const { return fQuery->ExecutionTime(); }

std::int32_t TListQuery::RowsAffected() const { return fQuery->RowsAffected(); }
