#include "gui/dialogs/options/fraOptionsISPLimits.h"

#include <QTime>

#include "dialogs/options/OptionsModel.h"
#include "dialogs/options/SendingPageRules.h"
#include "gui/controls/ListControlRoutines.h"
#include "gui/dialogs/options/OptionsWindowServices.h"
#include "sending/SendingProfiles.h"
#include "ui_fraOptionsISPLimits.h"

namespace {

const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QTime TimeOf(TDateTime Value) { return TimeOfDateTime(Value); }
TDateTime DayFractionOf(const QTime& Time) { return Time.msecsSinceStartOfDay() / 86400000.0; }

}  // namespace

TfraOptionsISPLimits::TfraOptionsISPLimits(TOptionsPageContext& Context, QWidget* Parent)
    : TOptionsPageWidget(Context, Parent), ui(std::make_unique<Ui::TfraOptionsISPLimits>()) {
  ui->setupUi(this);
  for (const char* day : kDays) AddCheckListItem(ui->cbxSendLimitTime, QString::fromLatin1(day), true);
  ui->cbxSendLimitTime->setFlow(QListView::TopToBottom);
  ui->cbxSendLimitTime->setWrapping(true);
  ui->cbxSendLimitTime->setMaximumHeight(ui->cbxSendLimitTime->sizeHintForRow(0) * 4 + 8);
  for (QCheckBox* box : {ui->chkSendLimit, ui->chkStaggerSending, ui->chkSendLimitTime})
    connect(box, &QCheckBox::clicked, this, &TfraOptionsISPLimits::UpdateControls);
  const auto changed = [this] {
    if (this->Context().Loaded()) UpdateThroughputDescription();
  };
  connect(ui->spnSendLimit, &QSpinBox::valueChanged, this, changed);
  connect(ui->spnSendLimitPeriod, &QSpinBox::valueChanged, this, changed);
  connect(ui->cmbSendLimitPeriod, &QComboBox::currentIndexChanged, this, changed);
  connect(ui->dtpSendLimitTimeStart, &QTimeEdit::timeChanged, this, changed);
  connect(ui->dtpSendLimitTimeEnd, &QTimeEdit::timeChanged, this, changed);
  connect(ui->cbxSendLimitTime, &QListWidget::itemChanged, this, changed);
}

TfraOptionsISPLimits::~TfraOptionsISPLimits() = default;

bool TfraOptionsISPLimits::StaggerAllowed() const {
  TSendingProfiles* profiles = Context().Services.SendingProfiles ? Context().Services.SendingProfiles() : nullptr;
  if (!profiles) return true;
  TSendingProfile profile;
  profiles->GetProfile(kAdminRole, profile);
  return StaggerSendingAllowed(profile.SendingMethod, profile.SmtpSettings.ThreadCount,
                               profile.InternalServerSettings.ConnectionCount);
}

void TfraOptionsISPLimits::ShowValues() {
  const TISPLimitsPageValues& l = Context().Model.Values().ISPLimits;
  ui->chkSendLimit->setChecked(l.CountRestrictionEnabled);
  ui->spnSendLimit->setValue(l.CountRestrictionMaxRecipients);
  const TSendLimitPeriod period = SendLimitPeriodOf(l.CountRestrictionPerMinutes);
  ui->spnSendLimitPeriod->setValue(period.Value);
  ui->cmbSendLimitPeriod->setCurrentIndex(static_cast<int>(period.Unit));
  ui->chkStrictISPLimits->setChecked(l.CountRestrictionStrictLimiting);
  ui->chkStaggerSending->setChecked(l.StaggerDelay > 0);
  if (l.StaggerDelay > 0) ui->spnStaggerDelay->setValue(l.StaggerDelay);
  ui->chkSendLimitTime->setChecked(l.TimeRestrictionEnabled);
  ui->dtpSendLimitTimeStart->setTime(TimeOf(l.TimeRestrictionStartTime));
  ui->dtpSendLimitTimeEnd->setTime(TimeOf(l.TimeRestrictionEndTime));
  SetCheckStates(ui->cbxSendLimitTime, l.TimeRestrictionDays, true);
  ui->chkSendLimitIncludeAutomated->setChecked(!l.TimeRestrictionAllowAutomated);
  ui->chkServerNotBoundByLimits->setChecked(!l.SmtpServerBoundByISPLimits);
  fStaggerAllowed = StaggerAllowed();
  UpdateControls();
}

void TfraOptionsISPLimits::StoreValues() {
  TISPLimitsPageValues& l = Context().Model.Values().ISPLimits;
  l.CountRestrictionEnabled = ui->chkSendLimit->isChecked();
  l.CountRestrictionMaxRecipients = ui->spnSendLimit->value();
  l.CountRestrictionPerMinutes = SendLimitPeriodMinutes(
      {ui->spnSendLimitPeriod->value(), static_cast<TSendLimitPeriodUnit>(std::max(ui->cmbSendLimitPeriod->currentIndex(), 0))});
  l.CountRestrictionStrictLimiting = ui->chkStrictISPLimits->isChecked();
  l.StaggerDelay = ui->chkStaggerSending->isChecked() ? ui->spnStaggerDelay->value() : 0;
  l.TimeRestrictionEnabled = ui->chkSendLimitTime->isChecked();
  l.TimeRestrictionStartTime = DayFractionOf(ui->dtpSendLimitTimeStart->time());
  l.TimeRestrictionEndTime = DayFractionOf(ui->dtpSendLimitTimeEnd->time());
  l.TimeRestrictionDays = SendLimitDayString(GetCheckStatesOf(ui->cbxSendLimitTime));
  l.TimeRestrictionAllowAutomated = !ui->chkSendLimitIncludeAutomated->isChecked();
  l.SmtpServerBoundByISPLimits = !ui->chkServerNotBoundByLimits->isChecked();
}

void TfraOptionsISPLimits::PageLoaded() { UpdateControls(); }

void TfraOptionsISPLimits::showEvent(QShowEvent* Event) {
  TOptionsPageWidget::showEvent(Event);
  UpdateControls();
}

void TfraOptionsISPLimits::UpdateControls() {
  TISPLimitsSwitches s;
  s.CountLimit = ui->chkSendLimit->isChecked();
  s.Stagger = ui->chkStaggerSending->isChecked();
  s.TimeLimit = ui->chkSendLimitTime->isChecked();
  s.StaggerAllowed = fStaggerAllowed;
  s.InternalServer = Context().Model.Values().ISPLimits.InternalServerChosen;
  const TISPLimitsEnabling e = ISPLimitsEnablingOf(s);
  for (QWidget* w : std::initializer_list<QWidget*>{ui->spnSendLimit, ui->lblSendLimit, ui->spnSendLimitPeriod,
                                                    ui->cmbSendLimitPeriod})
    w->setEnabled(e.CountControls);
  ui->chkStrictISPLimits->setEnabled(e.Strict);
  ui->chkStaggerSending->setEnabled(e.StaggerBox);
  ui->lblStaggerDelay->setEnabled(e.StaggerBox);
  ui->spnStaggerDelay->setEnabled(e.StaggerDelay);
  for (QWidget* w : std::initializer_list<QWidget*>{ui->lblSendLimitDays, ui->cbxSendLimitTime, ui->dtpSendLimitTimeStart,
                                                    ui->lblSendLimitTimeAnd, ui->dtpSendLimitTimeEnd,
                                                    ui->chkSendLimitIncludeAutomated})
    w->setEnabled(e.TimeControls);
  ui->chkServerNotBoundByLimits->setEnabled(e.ServerNotBound);
  if (Context().Loaded()) UpdateThroughputDescription();
}

void TfraOptionsISPLimits::UpdateThroughputDescription() {
  TSendingCountRestriction count;
  count.CountRestrictionEnabled = ui->chkSendLimit->isChecked();
  count.CountRestrictionMaxRecipients = ui->spnSendLimit->value();
  count.CountRestrictionPerMinutes = SendLimitPeriodMinutes(
      {ui->spnSendLimitPeriod->value(), static_cast<TSendLimitPeriodUnit>(std::max(ui->cmbSendLimitPeriod->currentIndex(), 0))});
  TTimeRestriction time;
  time.Enabled = ui->chkSendLimitTime->isChecked();
  time.StartTime = DayFractionOf(ui->dtpSendLimitTimeStart->time());
  time.EndTime = DayFractionOf(ui->dtpSendLimitTimeEnd->time());
  time.DayMask = GetCheckStatesOf(ui->cbxSendLimitTime);
  const TThroughputDescription d = ThroughputDescriptionOf(count, time);
  ui->lblThroughput->setText(d.Text);
  ui->lblThroughput->setVisible(d.Visible);
}
