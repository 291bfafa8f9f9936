/*
 * Adapts the shared check-list dialog to the member report; only the construction and the storing
 * of items differ.
 */
#pragma once

#include "gui/importexport/ReportCheckListDialog.h"

// "Member Report Settings".
class TdlgMemberReportProperties : public TReportCheckListDialog {
  Q_OBJECT
public:
  TdlgMemberReportProperties(QWidget* Parent, TReportSettings& Settings, std::function<void()> Advanced);

protected:
  void StoreItems(TReportSettings& Settings, int HistoryCount) override;
};
