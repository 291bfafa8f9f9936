#include "tableengine/sql/ProviderSupport.h"

EUpdateError TProviderSupport::ProviderUpdateException(const std::exception_ptr& error,
                                                       const EUpdateError* previous) {
  const int previousCode = previous ? previous->ErrorCode() : 0;
  try {
    std::rethrow_exception(error);
  } catch (const EUpdateError& e) {
    return e;
  } catch (const std::exception& e) {
    return EUpdateError(QString::fromUtf8(e.what()), QString(), 0, previousCode, error);
  } catch (...) {
    return EUpdateError(QStringLiteral("Unknown exception"), QString(), 0, previousCode, error);
  }
}

int TProviderSupport::ProviderExecuteStatement(const QString&, TLORNEXParams*, std::unique_ptr<TDataSet>*) {
  DatabaseError(QStringLiteral("Capability not supported"));
}
