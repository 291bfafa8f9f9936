#include "memberdb/ListQuery.h"

#include "foundation/Exceptions.h"
#include "tableengine/cursor/DataCursor.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/QueryStatement.h"

TListQuery::TListQuery(TLORNEXDatabase* Database, const QString& Name) : fDatabase(Database), fName(Name) {}

TListQuery::~TListQuery() {
  try {
    Close();
  } catch (...) {
  }
}

void TListQuery::SetSQL(const QString& Value) {
  Close();
  fSQL = Value;
}

void TListQuery::ExecSQL() {
  Close();
  if (!fDatabase->Connected()) fDatabase->Open();
  auto statement = std::make_unique<TQueryStatement>(fDatabase->Core());
  statement->RequestLive = RequestLive;
  statement->SetQueryProgressEvent([this](std::uint16_t percent, bool& abort) {
    if (OnQueryProgress) OnQueryProgress(this, percent, abort);
  });
  statement->Prepare(fSQL.toStdString());
  std::string plan;
  TDataCursor* result = nullptr;
  statement->Execute(result, 0, plan, false, nullptr, 0, nullptr);
  fExecutionTime = statement->ExecutionTime;
  fRowsAffected = statement->RowsAffected;
  fStatement = std::move(statement);
  fResult = result;
}

void TListQuery::Open() {
  ExecSQL();
  if (!fResult) {
    Close();
    throw EError(QStringLiteral("Query returned no result set"));
  }
}

void TListQuery::Close() {
  fResult = nullptr;
  fStatement.reset();
}

bool TListQuery::Active() const { return fResult != nullptr; }

std::int32_t TListQuery::RecordCount() const { return fResult ? fResult->GetRecordCount() : 0; }
