#pragma once

#include <QString>

#include <functional>

#include "foundation/ServiceRegistry.h"

class QWidget;
class TdlgSendTaskProperties;

// What the sending report's output is asked for: the report of the window's
// task written to FileName as a PDF, or (FileName empty) one report page
// drawn onto PaintArea. The output reads the window's charts and restricts
// its recipients through UpdateRecipientsListFilterEx.
struct TSendingReportRequest {
  TdlgSendTaskProperties* Window = nullptr;
  QString FileName;
  QString Title, Subject, Author;  // the PDF document information
  QString Page;                    // "Overview", "Recipients", "Respondents", "Unsubscribers", "Bounces"
  QWidget* PaintArea = nullptr;
  int MaxRecipientLines = 20;      // for a page drawn
};

// The report output; true when the report was written or drawn. On a
// failure the output shows its own message.
extern TServiceHook<bool(const TSendingReportRequest& Request)> SendingReportOutputHook;
void SetSendingReportOutputHook(std::function<bool(const TSendingReportRequest& Request)> Hook);

// The sending report's settings dialog over the task window Owner; true
// when confirmed.
extern TServiceHook<bool(QWidget* Owner)> SendingReportSettingsHook;
void SetSendingReportSettingsHook(std::function<bool(QWidget* Owner)> Hook);

// The PDF document properties of a sending report (Advanced...) over the
// task window Owner, from Title, Author and Subject; on OK they hold what
// was entered, the author being the program's default report author from
// then on.
extern TServiceHook<bool(QWidget* Owner, QString& Title, QString& Author, QString& Subject)>
    SendingReportPropertiesHook;
void SetSendingReportPropertiesHook(
    std::function<bool(QWidget* Owner, QString& Title, QString& Author, QString& Subject)> Hook);
