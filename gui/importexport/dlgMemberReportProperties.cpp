/*
 * Builds the shared report check-list dialog for the member report: the base constructor gets the
 * captions, the ticks and the history count from the settings, and StoreItems writes the choices
 * back into the settings object it is handed.
 */
#include "gui/importexport/dlgMemberReportProperties.h"

#include <QLabel>
#include <QPushButton>

#include "foundation/ProgramSettings.h"
#include "importexport/reports/ReportSettingsRules.h"

TdlgMemberReportProperties::TdlgMemberReportProperties(QWidget* Parent, TReportSettings& Settings,
                                                       std::function<void()> Advanced)
    : TReportCheckListDialog(
          Parent, Settings, MemberReportItemCaptions(), [](int) { return true; },
          [&Settings](int Item) { return MemberReportItemTicked(Settings, TMemberReportItem(Item)); },
          Settings.Member_HistoryCount, std::move(Advanced)) {
  setObjectName(QStringLiteral("dlgMemberReportProperties"));
  setWindowTitle(QStringLiteral("Member Report Settings"));
  lblInclude->setText(QStringLiteral("Include in Member Report:"));
  btnAdvanced->setToolTip(QStringLiteral("Change advanced properties of your PDF document"));
}

// Item numbers are TMemberReportItem values here as in the constructor, so a new item must be
// stored here too or its tick is lost.
void TdlgMemberReportProperties::StoreItems(TReportSettings& S, int HistoryCount) {
  S.Member_Information = Ticked(mriInformation);
  S.Member_CustomFields = Ticked(mriCustomFields);
  S.Member_Photo = Ticked(mriPhoto);
  S.Member_Map = Ticked(mriMap);
  S.Member_Graph = Ticked(mriGraph);
  S.Member_HistoryCount = HistoryCount;
}
