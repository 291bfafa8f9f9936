// The database-bound dataset's provider calls: transactions on its
// database, statements run there, and updates applied through the update
// object's SQL.
#include <QStringList>

#include "tableengine/sql/DatabaseError.h"
#include "tableengine/sql/LORNEXDBDataSet.h"
#include "tableengine/sql/LORNEXDataSetUpdateObject.h"
#include "tableengine/sql/LORNEXDatabase.h"
#include "tableengine/sql/LORNEXEngine.h"
#include "tableengine/sql/LORNEXParams.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXSession.h"

namespace {

const QString kOldValuePrefix = QStringLiteral("OLD_");

}  // namespace

bool TLORNEXDBDataSet::ProviderInTransaction() {
  // Asks the session rather than Database(), so the answer does not depend on this dataset holding
  // a use. A database the session does not find counts as not in a transaction.
  TLORNEXDatabase* database = GetEngine()->GetSessionByName(SessionName())->FindDatabase(DatabaseName());
  return database && database->InTransaction();
}

void TLORNEXDBDataSet::ProviderStartTransaction() {
  // Database() is null until a use is held, so the use comes first. On success it outlives this
  // call, and ProviderEndTransaction releases it.
  const bool held = SetDatabaseUse(duProvider, true);
  try {
    Database()->StartTransaction();
  } catch (...) {
    // A transaction already under way keeps the use it holds.
    if (!held) SetDatabaseUse(duProvider, false);
    throw;
  }
}

void TLORNEXDBDataSet::ProviderEndTransaction(bool commit) {
  try {
    // With no use held there is no database, and the call ends without committing or rolling back
    // anything.
    if (TLORNEXDatabase* database = Database()) {
      if (commit)
        database->Commit(true);
      else
        database->Rollback();
    }
  } catch (...) {
    SetDatabaseUse(duProvider, false);
    throw;
  }
  SetDatabaseUse(duProvider, false);
}

int TLORNEXDBDataSet::ProviderExecuteStatement(const QString& sql, TLORNEXParams* params,
                                               std::unique_ptr<TDataSet>* resultSet) {
  // Inside a provider transaction duProvider is already held and the scope leaves it alone;
  // otherwise the database is connected just for this statement.
  TDatabaseUseScope use(*this, duProvider);
  std::unique_ptr<TLORNEXParams> values;
  if (params && params->Count() > 0) {
    values = std::make_unique<TLORNEXParams>();
    values->Assign(*params);
  }
  TLORNEXQuery* query = nullptr;
  if (resultSet) {
    auto made = std::make_unique<TLORNEXQuery>();
    // The raw pointer stays valid after the move, because ownership passes to *resultSet while the
    // object stays in place. The caller therefore owns the query even if Execute raises.
    query = made.get();
    *resultSet = std::move(made);
  }
  return Database()->Execute(sql, values.get(), query);
}

void TLORNEXDBDataSet::AssignDeltaParams(TDataSet& delta, TLORNEXParams& params) {
  for (int i = 0; i < params.Count(); ++i) {
    TLORNEXParam& param = params.Item(i);
    const bool old = param.Name.startsWith(kOldValuePrefix, Qt::CaseInsensitive);
    // "old_City" drops its four-character prefix and looks up City for its old value, while "City"
    // is looked up as it stands.
    TField* field = delta.FindField(old ? param.Name.mid(kOldValuePrefix.size()) : param.Name);
    if (!field) continue;
    const QVariant value = old ? field->OldValue() : delta.GetStateFieldValue(dsNewValue, field);
    // Set before the null test so that a null parameter still carries the field's type; it is then
    // marked bound without a value.
    param.SetDataType(field->DataType());
    if (!value.isNull()) param.SetValue(value);
    param.Bound = true;
  }
}

bool TLORNEXDBDataSet::ProviderUpdateRecord(TUpdateKind kind, TDataSet& delta) {
  // True means the update was handled here or by the inherited step. False means there was no
  // update object or no SQL for this kind, so nothing was run.
  if (TLORNEXDataSet::ProviderUpdateRecord(kind, delta)) return true;
  if (!UpdateObject()) return false;
  const QString sql = UpdateObject()->GetSQL(kind).join(QLatin1Char('\n'));
  if (sql.trimmed().isEmpty()) return false;
  // The parameters of the first statement, named as the text names them.
  TLORNEXParams params;
  int position = 1, line = 1, column = 1, startLine = 1, startColumn = 1;
  params.ParseStatement(sql, position, line, column, startLine, startColumn, true);
  AssignDeltaParams(delta, params);
  if (ProviderExecuteStatement(sql, &params, nullptr) == 0)
    DatabaseErrorAgainst(this, QStringLiteral("Record not found or changed by another user"));
  return true;
}
