#include "gui/dialogs/dlgGraphSettings.h"

#include <QCheckBox>

#include "gui/dialogs/ColorChoiceButton.h"
#include "ui_dlgGraphSettings.h"

namespace {

// A colour value is red + 256 * green + 65536 * blue.
QColor ToQColor(TColor C) { return QColor(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF); }
TColor FromQColor(const QColor& C) { return TColor(C.red() + 256 * C.green() + 65536 * C.blue()); }

}  // namespace

TdlgGraphSettings::TdlgGraphSettings(TGraphSettings& Settings, bool StatisticsDisabled, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgGraphSettings>()), fSettings(Settings),
      fStatisticsDisabled(StatisticsDisabled) {
  ui->setupUi(this);
  ui->chkSubscriptionGraph->setChecked(Settings.ShowActivity);
  ui->cmbActivityBarColor1->SetColor(ToQColor(Settings.ActivityBar1));
  ui->cmbActivityBarColor2->SetColor(ToQColor(Settings.ActivityBar2));
  ui->spnMinActivityY->setValue(Settings.MinActivityY);
  ui->chkSendingGraph->setChecked(Settings.ShowSending);
  ui->cmbSendingBarColor1->SetColor(ToQColor(Settings.SendingBar1));
  ui->cmbSendingBarColor2->SetColor(ToQColor(Settings.SendingBar2));
  ui->spnMinSendingY->setValue(Settings.MinSendingY);
  ui->chkMembershipGraph->setChecked(Settings.ShowGroups);
  ui->spnMaxGroups->setValue(Settings.MaxGroups);
  ui->cmbRecentActivity->setCurrentIndex(RecentActivityIndex(Settings.RecentActivityDays));
  if (Settings.TimeScale >= 0 && Settings.TimeScale < ui->cmbTimeScale->count())
    ui->cmbTimeScale->setCurrentIndex(Settings.TimeScale);
  ui->spnWeekCount->setValue(Settings.WeekCount);
  for (QCheckBox* box : {ui->chkSubscriptionGraph, ui->chkSendingGraph, ui->chkMembershipGraph})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
  UpdateEnabling();
}

TdlgGraphSettings::~TdlgGraphSettings() = default;

void TdlgGraphSettings::UpdateEnabling() {
  const TGraphEnabling e = GraphEnablingOf(fStatisticsDisabled, ui->chkSubscriptionGraph->isChecked(),
                                           ui->chkSendingGraph->isChecked(), ui->chkMembershipGraph->isChecked());
  ui->chkSubscriptionGraph->setEnabled(e.ActivityBox);
  for (QWidget* w : {static_cast<QWidget*>(ui->lblActivityColors), static_cast<QWidget*>(ui->cmbActivityBarColor1),
                     static_cast<QWidget*>(ui->cmbActivityBarColor2), static_cast<QWidget*>(ui->lblMinActivityY),
                     static_cast<QWidget*>(ui->spnMinActivityY)})
    w->setEnabled(e.ActivityControls);
  ui->chkSendingGraph->setEnabled(e.SendingBox);
  for (QWidget* w : {static_cast<QWidget*>(ui->lblSendingColors), static_cast<QWidget*>(ui->cmbSendingBarColor1),
                     static_cast<QWidget*>(ui->cmbSendingBarColor2), static_cast<QWidget*>(ui->lblMinSendingY),
                     static_cast<QWidget*>(ui->spnMinSendingY)})
    w->setEnabled(e.SendingControls);
  ui->lblMaxGroups->setEnabled(e.GroupsControls);
  ui->spnMaxGroups->setEnabled(e.GroupsControls);
}

void TdlgGraphSettings::accept() {
  fSettings.ShowActivity = ui->chkSubscriptionGraph->isChecked();
  fSettings.ActivityBar1 = FromQColor(ui->cmbActivityBarColor1->Color());
  fSettings.ActivityBar2 = FromQColor(ui->cmbActivityBarColor2->Color());
  fSettings.MinActivityY = ui->spnMinActivityY->value();
  fSettings.ShowSending = ui->chkSendingGraph->isChecked();
  fSettings.SendingBar1 = FromQColor(ui->cmbSendingBarColor1->Color());
  fSettings.SendingBar2 = FromQColor(ui->cmbSendingBarColor2->Color());
  fSettings.MinSendingY = ui->spnMinSendingY->value();
  fSettings.ShowGroups = ui->chkMembershipGraph->isChecked();
  fSettings.MaxGroups = ui->spnMaxGroups->value();
  fSettings.RecentActivityDays = RecentActivityDays(ui->cmbRecentActivity->currentIndex());
  fSettings.TimeScale = ui->cmbTimeScale->currentIndex();
  fSettings.WeekCount = ui->spnWeekCount->value();
  QDialog::accept();
}

bool ShowGraphSettings(TGraphSettings& Settings, bool StatisticsDisabled, QWidget* Parent) {
  TdlgGraphSettings dialog(Settings, StatisticsDisabled, Parent);
  return dialog.exec() == QDialog::Accepted;
}
