#pragma once

#include <QString>

#include <functional>

class QWidget;
struct TReportSettings;

// The report settings dialogs, owned by Owner: each stores its values into
// Settings on OK and answers true; Escape cancels. Advanced runs the PDF
// document settings of the caller.
bool EditSendingReportSettings(QWidget* Owner, TReportSettings& Settings, std::function<void()> Advanced);
bool EditGroupReportSettings(QWidget* Owner, TReportSettings& Settings, bool ListReport,
                             std::function<void()> Advanced);
bool EditMemberReportSettings(QWidget* Owner, TReportSettings& Settings, std::function<void()> Advanced);

// The PDF document properties from Title, Author and Subject; on OK they
// hold what was entered and the author becomes the default report author.
bool EditPDFProperties(QWidget* Owner, TReportSettings& Settings, QString& Title, QString& Author, QString& Subject);
