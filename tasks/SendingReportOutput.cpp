#include "tasks/SendingReportOutput.h"

TServiceHook<bool(const TSendingReportRequest&)> SendingReportOutputHook{"SetSendingReportOutputHook",
                                                                         "the sending report's output"};

void SetSendingReportOutputHook(std::function<bool(const TSendingReportRequest&)> Hook) {
  SendingReportOutputHook.Set(std::move(Hook));
}
