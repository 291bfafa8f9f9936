#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "tableengine/sql/DatabaseError.h"

class TComponent;
class TDataSet;
class TLORNEXParams;
class TLORNEXRecord;

// What a provider asks a dataset to apply for one record of its delta.
enum TUpdateKind { ukModify, ukInsert, ukDelete };
// A handler's answer for one update: fail (the error stands), abort the
// whole apply, skip the record, try it again, or applied by the handler.
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };
// The change a cached update was making.
enum TUpdateType { utInsert, utUpdate, utDelete };

// Applies one update of the delta itself; set action to uaApplied when done.
using TUpdateRecordEvent = std::function<void(TDataSet* dataSet, TUpdateKind kind, TUpdateAction& action)>;
// A cached update of currentRecord failed with e.
using TCachedUpdateErrorEvent = std::function<void(TComponent* sender, TLORNEXRecord* currentRecord,
                                                   const std::exception& e, TUpdateType type, TUpdateAction& action)>;

// An update a provider asked for failed: the message, a context text, the
// error's code, the code of the update error before it (0 without one), and
// the exception that caused it.
class EUpdateError : public EDatabaseError {
public:
  EUpdateError(const QString& message, const QString& context, int errorCode, int previousError,
               std::exception_ptr originalException)
      : EDatabaseError(message), fContext(context), fErrorCode(errorCode), fPreviousError(previousError),
        fOriginalException(std::move(originalException)) {}

  const QString& Context() const { return fContext; }
  int ErrorCode() const { return fErrorCode; }
  int PreviousError() const { return fPreviousError; }
  const std::exception_ptr& OriginalException() const { return fOriginalException; }

private:
  QString fContext;
  int fErrorCode;
  int fPreviousError;
  std::exception_ptr fOriginalException;
};

// The calls through which a data provider reads a dataset and applies its
// changes in a transaction. The answers here are those of a dataset that
// supports none of it; the engine's datasets override them.
class TProviderSupport {
public:
  virtual ~TProviderSupport() = default;

  // The update error to report for an exception raised while applying an
  // update (previous: the update error before it, or none).
  virtual EUpdateError ProviderUpdateException(const std::exception_ptr& error, const EUpdateError* previous);
  // Whether the dataset runs SQL statements for the provider.
  virtual bool ProviderSupportsSQL() { return false; }
  // Whether the dataset stands on an SQL server (its names quoted and cased as such).
  virtual bool ProviderIsSQLBased() { return false; }
  // The character that quotes names in the dataset's SQL.
  virtual QString ProviderQuoteChar() { return {}; }
  // Brings the dataset back to the start of its data for a new read.
  virtual void ProviderReset() {}
  virtual bool ProviderInTransaction() { return false; }
  virtual void ProviderStartTransaction() {}
  // Commits (or with commit false rolls back) the provider's transaction.
  virtual void ProviderEndTransaction(bool /*commit*/) {}
  // Runs one statement with the parameters (none: without); with a
  // resultSet place, a dataset of the statement's result goes there, owned
  // by the caller. The rows the statement affected. "Capability not supported" here.
  virtual int ProviderExecuteStatement(const QString& sql, TLORNEXParams* params,
                                       std::unique_ptr<TDataSet>* resultSet);
  // Applies the kind of update for the delta's current record; false when
  // the dataset left it to the provider.
  virtual bool ProviderUpdateRecord(TUpdateKind /*kind*/, TDataSet& /*delta*/) { return false; }
};
