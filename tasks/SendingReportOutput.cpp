#include "tasks/SendingReportOutput.h"

TServiceHook<bool(const TSendingReportRequest&)> SendingReportOutputHook{"SetSendingReportOutputHook",
                                                                         "the sending report's output"};

void SetSendingReportOutputHook(std::function<bool(const TSendingReportRequest&)> Hook) {
  SendingReportOutputHook.Set(std::move(Hook));
}

TServiceHook<bool(QWidget*)> SendingReportSettingsHook{"SetSendingReportSettingsHook",
                                                       "the sending report's settings dialog"};

void SetSendingReportSettingsHook(std::function<bool(QWidget*)> Hook) { SendingReportSettingsHook.Set(std::move(Hook)); }

TServiceHook<bool(QWidget*, QString&, QString&, QString&)> SendingReportPropertiesHook{
    "SetSendingReportPropertiesHook", "the sending report's document properties"};

void SetSendingReportPropertiesHook(std::function<bool(QWidget*, QString&, QString&, QString&)> Hook) {
  SendingReportPropertiesHook.Set(std::move(Hook));
}
