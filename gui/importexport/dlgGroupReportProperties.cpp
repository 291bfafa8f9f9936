#include "gui/importexport/dlgGroupReportProperties.h"

#include <QLabel>

#include "foundation/ProgramSettings.h"
#include "importexport/reports/ReportSettingsRules.h"

TdlgGroupReportProperties::TdlgGroupReportProperties(QWidget* Parent, TReportSettings& Settings, bool ListReport,
                                                     std::function<void()> Advanced)
    : TReportCheckListDialog(
          Parent, Settings, GroupReportItemCaptions(),
          [ListReport](int Item) { return GroupReportItemEnabled(TGroupReportItem(Item), ListReport); },
          [&Settings](int Item) { return GroupReportItemTicked(Settings, TGroupReportItem(Item)); },
          Settings.Groups_HistoryCount, std::move(Advanced)),
      fListReport(ListReport) {
  setObjectName(QStringLiteral("dlgGroupReportProperties"));
  setWindowTitle(GroupReportCaption(ListReport));
  lblInclude->setText(GroupReportIncludeCaption(ListReport));
}

void TdlgGroupReportProperties::StoreItems(TReportSettings& S, int HistoryCount) {
  S.Groups_GroupList = Ticked(griGroupList);
  S.Groups_MembershipGraph = Ticked(griMembershipGraph);
  S.Groups_ActivityDetail = Ticked(griActivityDetail);
  S.Groups_ActivityGraph = Ticked(griActivityGraph);
  S.Groups_SendingDetail = Ticked(griSendingDetail);
  S.Groups_SendingGraph = Ticked(griSendingGraph);
  // The history count belongs to the group report; the list report leaves it.
  if (!fListReport) S.Groups_HistoryCount = HistoryCount;
}
