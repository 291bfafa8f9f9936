#pragma once

#include "gui/importexport/ReportCheckListDialog.h"

// "Group Report Settings" of the whole list (ListReport) or of one group.
class TdlgGroupReportProperties : public TReportCheckListDialog {
  Q_OBJECT
public:
  TdlgGroupReportProperties(QWidget* Parent, TReportSettings& Settings, bool ListReport,
                            std::function<void()> Advanced);

protected:
  void StoreItems(TReportSettings& Settings, int HistoryCount) override;

private:
  bool fListReport;
};
