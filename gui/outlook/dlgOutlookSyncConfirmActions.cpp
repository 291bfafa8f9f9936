#include "gui/outlook/dlgOutlookSyncConfirmActions.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>

#include "dialogs/DialogHost.h"
#include "foundation/DateTimeText.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "memberdb/HistoryFieldValues.h"
#include "outlook/sync/SyncActionCodes.h"
#include "outlook/sync/SyncConfirmRules.h"
#include "outlook/sync/SyncWizardRules.h"
#include "tableengine/sql/LORNEXTable.h"
#include "ui_dlgOutlookSyncConfirmActions.h"

namespace {

enum TSyncColumn : int { scGlyph, scEmail, scFullName, scCompany, scModified, scStatus, scAction, scCount };
const int kIndexRole = Qt::UserRole;
const int kStatusRole = Qt::UserRole + 1;


}  // namespace

TdlgOutlookSyncConfirmActions::TdlgOutlookSyncConfirmActions(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOutlookSyncConfirmActions>()) {
  ui->setupUi(this);
  fLinks = {ui->lnkOnlyInQVTAction,       ui->lnkOnlyInOutlookAction, ui->lnkChangedInQVTAction,
            ui->lnkChangedInOutlookAction, ui->lnkChangedInBothAction, ui->lnkAlreadySyncedAction};
  fImages = {ui->imgOnlyInQVTAction,       ui->imgOnlyInOutlookAction, ui->imgChangedInQVTAction,
             ui->imgChangedInOutlookAction, ui->imgChangedInBothAction, ui->imgAlreadySyncedAction};
  fCaptions = {ui->lblOnlyInQVT,       ui->lblOnlyInOutlook, ui->lblChangedInQVT,
               ui->lblChangedInOutlook, ui->lblChangedInBoth, ui->lblAlreadySynced};
  fCounts = {ui->lblOnlyInQVTCount,       ui->lblOnlyInOutlookCount, ui->lblChangedInQVTCount,
             ui->lblChangedInOutlookCount, ui->lblChangedInBothCount, ui->lblAlreadySyncedCount};
  fActionCaptions = {ui->lblOnlyInQVTActionCaption,       ui->lblOnlyInOutlookActionCaption,
                     ui->lblChangedInQVTActionCaption,    ui->lblChangedInOutlookActionCaption,
                     ui->lblChangedInBothActionCaption,   ui->lblAlreadySyncedActionCaption};
  const QList<TSyncGroupLine>& lines = SyncGroupLines();
  for (int i = 0; i < int(lines.size()); ++i) {
    fCaptions[i]->setText(lines[i].Caption);
    fCounts[i]->setToolTip(lines[i].Hint);
    const int status = lines[i].Status;
    fLinks[i]->setProperty("tag", status);
    fImages[i]->setProperty("tag", status);
    connect(fLinks[i], &QPushButton::clicked, this, [this, status] { lnkOnlyInQVTActionClick(status); });
  }
  ui->dxgSync->setColumnCount(scCount);
  ui->dxgSync->setHorizontalHeaderLabels(
      {QString(), QStringLiteral("Email"), QStringLiteral("Full Name"), QStringLiteral("Company"),
       QStringLiteral("Modified"), QStringLiteral("Status"), QStringLiteral("Action")});
  ui->dxgSync->verticalHeader()->hide();
  connect(ui->dxgSync, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    const int row = ui->dxgSync->rowAt(At.y());
    if (row >= 0) ShowRowMenu(row, ui->dxgSync->viewport()->mapToGlobal(At));
  });
  connect(ui->btnFinish, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(kOutlookSyncHelpTopic); });
  SetShowUnchanged(true);
}

TdlgOutlookSyncConfirmActions::~TdlgOutlookSyncConfirmActions() = default;

int TdlgOutlookSyncConfirmActions::GroupOf(int Status) const {
  const QList<TSyncGroupLine>& lines = SyncGroupLines();
  for (int i = 0; i < int(lines.size()); ++i)
    if (lines[i].Status == Status) return i;
  return -1;
}

void TdlgOutlookSyncConfirmActions::SetHeading(int Kind) {
  ui->lblHeading->setText(SyncConfirmHeading(Kind));
  setWindowTitle(SyncConfirmHeading(Kind) + QStringLiteral(" - Confirm Actions"));
}

void TdlgOutlookSyncConfirmActions::SetShowUnchanged(bool Show) {
  fShowUnchanged = Show;
  const int last = int(fLinks.size()) - 1;
  for (QWidget* w : {static_cast<QWidget*>(fCaptions[last]), static_cast<QWidget*>(fCounts[last]),
                     static_cast<QWidget*>(fActionCaptions[last]), static_cast<QWidget*>(fImages[last]),
                     static_cast<QWidget*>(fLinks[last])})
    w->setVisible(Show);
  ui->pnlTop->layout()->activate();
  const QLabel* lastShown = fCaptions[Show ? last : last - 1];
  ui->pnlTop->setFixedHeight(SyncPanelHeight(lastShown->sizeHint().height() * (Show ? last + 1 : last) +
                                             ui->pnlTop->layout()->spacing() * (Show ? last : last - 1) +
                                             ui->pnlTop->layout()->contentsMargins().top()));
  RefreshCaptions();
}

void TdlgOutlookSyncConfirmActions::SetGroupAction(int Status, int Action) {
  const int g = GroupOf(Status);
  if (g < 0) return;
  fActions[g] = Action;
  RefreshCaptions();
}

int TdlgOutlookSyncConfirmActions::GroupAction(int Status) const {
  const int g = GroupOf(Status);
  return g < 0 ? saSkip : fActions[g];
}

void TdlgOutlookSyncConfirmActions::SetUpdating(bool Updating) {
  fUpdating = Updating;
  RefreshCaptions();
}

void TdlgOutlookSyncConfirmActions::RefreshCaptions() {
  if (fUpdating) return;
  for (int i = 0; i < int(fLinks.size()); ++i) {
    fLinks[i]->setText(SyncActionLongName(fActions[i]));
    // Without rows the neutral mark stands beside the disabled link.
    fImages[i]->setText(fLinks[i]->isEnabled() ? QStringLiteral("\u25B6") : QStringLiteral("\u2013"));
  }
}

void TdlgOutlookSyncConfirmActions::SetSyncData(TdmOutlookSyncData& Data) {
  fData = &Data;
  const QList<int> counts = CountSyncGroups(Data, fShowUnchanged);
  for (int i = 0; i < int(fLinks.size()); ++i) {
    fCounts[i]->setText(QString::number(counts.value(i)));
    fLinks[i]->setEnabled(counts.value(i) > 0);
  }
  FillGrid();
  RefreshCaptions();
}

void TdlgOutlookSyncConfirmActions::FillGrid() {
  QTableWidget* g = ui->dxgSync;
  g->setRowCount(0);
  if (!fData) return;
  TLORNEXTable& t = fData->tblOutlookSync();
  t.SetFiltered(false);
  for (t.First(); !t.Eof(); t.Next()) {
    const int row = g->rowCount();
    g->insertRow(row);
    const int status = t.FieldByName(QStringLiteral("Status"))->AsInteger();
    const auto cell = [&](int Column, const QString& Text) {
      auto* item = new QTableWidgetItem(Text);
      item->setData(kIndexRole, t.FieldByName(QStringLiteral("Index"))->AsInteger());
      item->setData(kStatusRole, status);
      g->setItem(row, Column, item);
    };
    cell(scGlyph, QString());
    cell(scEmail, t.FieldByName(QStringLiteral("Email"))->AsString());
    cell(scFullName, t.FieldByName(QStringLiteral("FullName"))->AsString());
    cell(scCompany, t.FieldByName(QStringLiteral("Company"))->AsString());
    const TDateTime modified = DateTimeField(t, "ModifiedDate");
    cell(scModified, modified > 0 ? DateTimeToText(modified) : QString());
    cell(scStatus, SyncStatusText(status));
    cell(scAction, SyncActionName(t.FieldByName(QStringLiteral("Action"))->AsInteger()) + QStringLiteral("  ..."));
  }
  g->resizeColumnsToContents();
}

void TdlgOutlookSyncConfirmActions::PopUp(int Status, const QPoint& Global,
                                          const std::function<void(int Action)>& Chosen) {
  fMenu = std::make_unique<QMenu>(this);
  try {
    for (int action : SyncStatusChoices(Status)) {
      QAction* item = fMenu->addAction(SyncActionLongName(action));
      item->setData(action);
      connect(item, &QAction::triggered, this, [Chosen, action] { Chosen(action); });
    }
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered updating the action for your contact: ") +
                        ExceptionMessage(E));
    return;
  }
  fMenu->popup(Global);
}

void TdlgOutlookSyncConfirmActions::lnkOnlyInQVTActionClick(int Status) {
  const int g = GroupOf(Status);
  if (g < 0) return;
  PopUp(Status, fLinks[g]->mapToGlobal(QPoint(0, fLinks[g]->height())),
        [this, Status](int Action) { ChangeGroupAction(Status, Action); });
}

void TdlgOutlookSyncConfirmActions::ShowRowMenu(int Row, const QPoint& Global) {
  QTableWidgetItem* item = ui->dxgSync->item(Row, scStatus);
  if (!item) return;
  ui->dxgSync->selectRow(Row);
  PopUp(item->data(kStatusRole).toInt(), Global, [this, Row](int Action) { ChangeRowAction(Row, Action); });
}

void TdlgOutlookSyncConfirmActions::ChangeGroupAction(int Status, int Action) {
  try {
    SetGroupAction(Status, Action);
    if (fData) fData->UpdateActionForContactsOfStatus(Status, Action);
    FillGrid();
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered updating the action for your contact: ") +
                        ExceptionMessage(E));
  }
}

void TdlgOutlookSyncConfirmActions::ChangeRowAction(int Row, int Action) {
  if (!fData) return;
  QTableWidgetItem* item = ui->dxgSync->item(Row, scAction);
  if (!item) return;
  const int index = item->data(kIndexRole).toInt();
  TLORNEXTable& t = fData->tblOutlookSync();
  try {
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName(QStringLiteral("Index"))->AsInteger() == index) {
        t.Edit();
        t.FieldByName(QStringLiteral("Action"))->SetAsInteger(Action);
        t.Post();
        item->setText(SyncActionName(Action) + QStringLiteral("  ..."));
        return;
      }
  } catch (const std::exception& E) {
    if (t.State() != dsBrowse) t.Cancel();
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered updating the action for your contact: ") +
                        ExceptionMessage(E));
  }
}

bool ShowOutlookSyncConfirmActions(TdmOutlookSyncData& Data, const TSyncConfirmRequest& R, QWidget* Parent) {
  TdlgOutlookSyncConfirmActions dlg(Parent ? Parent : QApplication::activeWindow());
  dlg.SetHeading(R.Kind);
  dlg.SetShowUnchanged(R.ShowUnchanged);
  dlg.SetSyncData(Data);
  dlg.SetUpdating(true);
  dlg.SetGroupAction(ssQvtOnly, R.QvtOnlyAction);
  dlg.SetGroupAction(ssOutlookOnly, R.OutlookOnlyAction);
  dlg.SetGroupAction(ssChangedInQvt, R.ChangedInQvtAction);
  dlg.SetGroupAction(ssChangedInOutlook, R.ChangedInOutlookAction);
  dlg.SetGroupAction(ssChangedInBoth, R.ChangedInBothAction);
  dlg.SetGroupAction(ssUnchanged, R.UnchangedAction);
  dlg.SetUpdating(false);
  return dlg.exec() == QDialog::Accepted;
}

void InstallOutlookSyncWindowServices() {
  SetOutlookSyncConfirmDialogHook([](TdmOutlookSyncData& Data, const TSyncConfirmRequest& Request) {
    return ShowOutlookSyncConfirmActions(Data, Request, nullptr);
  });
}
