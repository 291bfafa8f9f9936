#include "sending/direct/DirectDeliveryHooks.h"

#include "foundation/ServiceRegistry.h"

namespace {

TServiceHook<bool(const TSmtpAddress&, const QString&, TDateTime)>& Hook() {
  static TServiceHook<bool(const TSmtpAddress&, const QString&, TDateTime)> hook{
      "SetRecordUndeliverableHook", "the undeliverable-report recorder"};
  return hook;
}

[[maybe_unused]] const bool gRegistered = (Hook(), true);

}  // namespace

void SetRecordUndeliverableHook(std::function<bool(const TSmtpAddress&, const QString&, TDateTime)> Function) {
  Hook().Set(std::move(Function));
}

bool RecordUndeliverable(const TSmtpAddress& Address, const QString& Diagnostic, TDateTime Date) {
  if (!Hook().Provided()) return false;
  return Hook()(Address, Diagnostic, Date);
}
