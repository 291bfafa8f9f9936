/*
 * Shows the planned actions of a sync run and lets the user change them before the run goes on.
 * The widget arrays and fActions run in step with SyncGroupLines(), so one index stands for a
 * status group in all of them. SetSyncData puts the run's table behind the grid through fDataSet
 * and fModel, and a chosen action is written straight into that table. Choices for a group and for
 * a row both pass through PopUp and end in RefreshGrid. SetShowUnchanged has to come before
 * SetSyncData, which counts the groups with that flag and enables the links that RefreshCaptions
 * looks at.
 */
#include "gui/outlook/dlgOutlookSyncConfirmActions.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/GridDataSet.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/XFormPlacement.h"
#include "gui/outlook/SyncImages.h"
#include "gui/outlook/SyncTableModel.h"
#include "outlook/sync/SyncActionCodes.h"
#include "outlook/sync/SyncConfirmRules.h"
#include "outlook/sync/SyncWizardRules.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"
#include "ui_dlgOutlookSyncConfirmActions.h"

namespace {

const QString kUpdateError = QStringLiteral("An error was encountered updating the action for your contact: ");

// The action cell: the short caption with its picture, and the "..." button
// in its right-most pixels.
class TSyncActionDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text gets a rectangle shortened by the button's width, so a long caption ends before the
  // button. In a cell from x = 100 to 199 the text stops at 179 and the button covers 180 to 199,
  // the same pixels that ActionButtonClick accepts.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QStyleOptionViewItem text(Option);
    text.rect.setRight(Option.rect.right() - TdlgOutlookSyncConfirmActions::kActionButtonWidth);
    QStyledItemDelegate::paint(Painter, text, Index);
    QStyleOptionButton button;
    button.rect = QRect(Option.rect.right() - TdlgOutlookSyncConfirmActions::kActionButtonWidth + 1, Option.rect.top(),
                        TdlgOutlookSyncConfirmActions::kActionButtonWidth, Option.rect.height());
    button.text = QStringLiteral("...");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    // An option without a widget has no style of its own, so the application's style draws the
    // button.
    const QWidget* widget = Option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, Painter, widget);
  }
  // Adds the button's width to the hint; otherwise ResizeToContents in SetSyncData would size the
  // column for the caption alone and paint would cut it off.
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    size.rwidth() += TdlgOutlookSyncConfirmActions::kActionButtonWidth;
    return size;
  }
};

}  // namespace

TdlgOutlookSyncConfirmActions::TdlgOutlookSyncConfirmActions(QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOutlookSyncConfirmActions>()), fPlacement(new TXFormPlacement(this)) {
  ui->setupUi(this);
  fPlacement->setObjectName(QStringLiteral("FormPlacement1"));
  fPlacement->IniFileName = GetSettingsIniFilename();
  fPlacement->IniSection = QStringLiteral("dlgOutlookSyncConfirmActions");
  // Slot i of these arrays must belong to entry i of SyncGroupLines(), because GroupOf returns an
  // index into that list and the other methods use it here. The already synced group must stay
  // last: SetShowUnchanged hides the last slot.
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
  // Runs over the list, not the arrays, so the list must not grow beyond their six slots.
  for (int i = 0; i < int(lines.size()); ++i) {
    fCaptions[i]->setText(lines[i].Caption);
    fCounts[i]->setToolTip(lines[i].Hint);
    const int status = lines[i].Status;
    fLinks[i]->setProperty("tag", status);
    // eventFilter reads this status back when a picture is clicked. Labels have no clicked signal,
    // hence the filter; the links carry their status in the lambda below.
    fImages[i]->setProperty("tag", status);
    fImages[i]->installEventFilter(this);
    connect(fLinks[i], &QPushButton::clicked, this, [this, status] { lnkOnlyInQVTActionClick(status); });
  }
  TXDataGrid* grid = ui->dxgSync;
  grid->setItemDelegateForColumn(TSyncTableModel::colAction, new TSyncActionDelegate(grid));
  // Key presses arrive at the grid itself but mouse presses at its viewport, so both need the
  // filter.
  grid->installEventFilter(this);
  grid->viewport()->installEventFilter(this);
  // The position comes in viewport coordinates, as for every Qt scroll area, and is therefore
  // mapped through the viewport and not the grid.
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& At) {
    const QModelIndex node = grid->indexAt(At);
    if (node.isValid()) ShowRowMenu(node.row(), grid->viewport()->mapToGlobal(At));
  });
  connect(ui->btnFinish, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(kOutlookSyncHelpTopic); });
  // Needs the filled arrays, so it comes last; it also sizes the top panel and sets the first
  // captions.
  SetShowUnchanged(true);
}

TdlgOutlookSyncConfirmActions::~TdlgOutlookSyncConfirmActions() {
  ui->dxgSync->setModel(nullptr);  // before the model and its data set go
}

// Turns a status into a slot of the arrays. An unknown status gives -1, which callers must test
// before indexing.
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

// Shows or hides the last group and fits the panel to the rows left. The counts are not redone
// here, so a change after SetSyncData leaves them as they were.
void TdlgOutlookSyncConfirmActions::SetShowUnchanged(bool Show) {
  fShowUnchanged = Show;
  const int last = int(fLinks.size()) - 1;
  for (QWidget* w : {static_cast<QWidget*>(fCaptions[last]), static_cast<QWidget*>(fCounts[last]),
                     static_cast<QWidget*>(fActionCaptions[last]), static_cast<QWidget*>(fImages[last]),
                     static_cast<QWidget*>(fLinks[last])})
    w->setVisible(Show);
  // Brings the layout up to date with the visibility just changed before its measures are read.
  ui->pnlTop->layout()->activate();
  const QLabel* lastShown = fCaptions[Show ? last : last - 1];
  // Rows times label height, plus the gaps between them, plus the top margin. With a height of 16,
  // a spacing of 6 and a margin of 9, six rows pass 96 + 30 + 9 = 135 to SyncPanelHeight, and five
  // rows pass 80 + 24 + 9 = 113.
  ui->pnlTop->setFixedHeight(SyncPanelHeight(lastShown->sizeHint().height() * (Show ? last + 1 : last) +
                                             ui->pnlTop->layout()->spacing() * (Show ? last : last - 1) +
                                             ui->pnlTop->layout()->contentsMargins().top()));
  RefreshCaptions();
}

// Changes just the remembered action and its caption, not the rows of the table; ChangeGroupAction
// does both. An unknown status is ignored.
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

// Switching the flag off runs the one refresh that was held back; switching it on makes the call
// below return at once.
void TdlgOutlookSyncConfirmActions::SetUpdating(bool Updating) {
  fUpdating = Updating;
  RefreshCaptions();
}

void TdlgOutlookSyncConfirmActions::RefreshCaptions() {
  if (fUpdating) return;
  for (int i = 0; i < int(fLinks.size()); ++i) {
    fLinks[i]->setText(SyncActionLongName(fActions[i]));
    // Without rows the neutral picture stands beside the disabled link.
    const QIcon icon = fLinks[i]->isEnabled() ? SyncActionIcon(fActions[i]) : SyncNeutralIcon();
    fImages[i]->setPixmap(icon.pixmap(16, 16));
  }
}

TXDataGrid* TdlgOutlookSyncConfirmActions::Grid() const { return ui->dxgSync; }

// May be called again with other data: the grid is detached first, then model and data set are
// rebuilt, while the columns stay.
void TdlgOutlookSyncConfirmActions::SetSyncData(TdmOutlookSyncData& Data) {
  fData = &Data;
  const QList<int> counts = CountSyncGroups(Data, fShowUnchanged);
  for (int i = 0; i < int(fLinks.size()); ++i) {
    // value(i) yields 0 for a missing entry, so a short list of counts disables the link instead
    // of reading past the end.
    fCounts[i]->setText(QString::number(counts.value(i)));
    fLinks[i]->setEnabled(counts.value(i) > 0);
  }
  TXDataGrid* grid = ui->dxgSync;
  // The grid must let go of the model before it is destroyed, and the model goes before the data
  // set it points to.
  grid->setModel(nullptr);
  fModel.reset();
  TLORNEXTable& table = Data.tblOutlookSync();
  // A filter still active on the table could keep rows out of the grid.
  table.SetFiltered(false);
  fDataSet = std::make_unique<TLORNEXGridDataSet>(table);
  fModel = std::make_unique<TSyncTableModel>(fDataSet.get());
  grid->setModel(fModel.get());
  if (grid->ColumnCount() == 0) {
    // Position c serves as name, caption and field index alike, so these names must follow the
    // column order of TSyncTableModel.
    static const char* const kNames[TSyncTableModel::colCount] = {
        "colGlyph", "colEmail", "colFullName", "colCompany", "colModifiedDate", "colStatus", "colAction", "colIndex"};
    for (int c = 0; c < TSyncTableModel::colCount; ++c)
      grid->AddColumn(QLatin1String(kNames[c]), TSyncTableModel::CaptionOf(c), c, TSyncTableModel::FieldOf(c));
  }
  // The key column is hidden, yet ChangeRowAction reads it to find the record of a row.
  grid->SetKeyColumn(TSyncTableModel::colIndex);
  grid->setColumnHidden(TSyncTableModel::colIndex, true);
  grid->header()->resizeSections(QHeaderView::ResizeToContents);
  RefreshCaptions();
}

// Rereads the data set before the model that draws on it, then puts the focus back by row number.
// If row 7 had the focus and 5 rows are left, no row is focused here.
void TdlgOutlookSyncConfirmActions::RefreshGrid() {
  if (!fDataSet || !fModel) return;
  const QModelIndex focused = ui->dxgSync->FocusedNode();
  const int row = focused.isValid() ? focused.row() : -1;
  fDataSet->Refresh();
  fModel->Refresh();
  if (row >= 0 && row < fModel->rowCount()) GridFocusNode(ui->dxgSync, fModel->index(row, 0));
}

void TdlgOutlookSyncConfirmActions::PopUp(int Status, const QPoint& Global,
                                          const std::function<void(int Action)>& Chosen) {
  // popup() returns at once, so the menu has to outlive this call as a member. Opening another
  // menu destroys the previous one.
  fMenu = std::make_unique<QMenu>(this);
  try {
    for (int action : SyncStatusChoices(Status)) {
      QAction* item = fMenu->addAction(SyncActionLongName(action));
      item->setData(action);
      // Chosen is copied into the lambda: the reference is no longer valid when the user picks an
      // item.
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

// Serves the link and its picture. The enabled test matters for the picture, which still reports
// clicks when its group has no rows.
void TdlgOutlookSyncConfirmActions::lnkOnlyInQVTActionClick(int Status) {
  const int g = GroupOf(Status);
  if (g < 0 || !fLinks[g]->isEnabled()) return;
  PopUp(Status, fLinks[g]->mapToGlobal(QPoint(0, fLinks[g]->height())),
        [this, Status](int Action) { ChangeGroupAction(Status, Action); });
}

// Focuses and selects the row first, so the user sees which contact the menu belongs to. The
// choices depend on the row's own status.
void TdlgOutlookSyncConfirmActions::ShowRowMenu(int Row, const QPoint& Global) {
  if (!fModel || Row < 0 || Row >= fModel->rowCount()) return;
  const QModelIndex node = fModel->index(Row, 0);
  GridFocusNode(ui->dxgSync, node);
  ui->dxgSync->selectionModel()->select(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  const int status = fModel->Value(Row, TSyncTableModel::colStatus).toInt();
  PopUp(status, Global, [this, Row](int Action) { ChangeRowAction(Row, Action); });
}

// Sets the group's action and hands it on to the contacts of that status. The grid is reread after
// a failure too, so it shows what the table really holds.
void TdlgOutlookSyncConfirmActions::ChangeGroupAction(int Status, int Action) {
  try {
    SetGroupAction(Status, Action);
    if (fData) fData->UpdateActionForContactsOfStatus(Status, Action);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, kUpdateError + ExceptionMessage(E));
  }
  RefreshGrid();
}

// Changes a single record and leaves the group's action in fActions alone. The row number is
// turned into the "Index" key, by which the record is found.
void TdlgOutlookSyncConfirmActions::ChangeRowAction(int Row, int Action) {
  if (!fData || !fModel) return;
  const int key = fModel->Value(Row, TSyncTableModel::colIndex).toInt();
  TLORNEXTable& t = fData->tblOutlookSync();
  try {
    // Edit works on the table's current record, so without a successful locate a different contact
    // would be changed.
    if (!LocateIntegerField(*fDataSet, QStringLiteral("Index"), key))
      throw EError(QStringLiteral("Cannot locate node %1").arg(key));
    t.Edit();
    t.FieldByName(QStringLiteral("Action"))->SetAsInteger(Action);
    t.Post();
  } catch (const std::exception& E) {
    // A failed locate leaves the table browsing with nothing to cancel; a failure after Edit must
    // not leave the record open.
    if (t.State() != dsBrowse) t.Cancel();
    ShowUserMessage(TMessageKind::Error, kUpdateError + ExceptionMessage(E));
  }
  RefreshGrid();
}

// At is in viewport coordinates. With the cell's right edge at 199, x = 179 still belongs to the
// text and 180 is the first pixel of the button.
bool TdlgOutlookSyncConfirmActions::ActionButtonClick(const QPoint& At) {
  TXDataGrid* grid = ui->dxgSync;
  const QModelIndex cell = grid->indexAt(At);
  if (!cell.isValid() || cell.column() != TSyncTableModel::colAction) return false;
  const QRect rect = grid->visualRect(cell);
  if (At.x() <= rect.right() - kActionButtonWidth) return false;
  ShowRowMenu(cell.row(), grid->viewport()->mapToGlobal(rect.bottomLeft()));
  return true;
}

void TdlgOutlookSyncConfirmActions::showEvent(QShowEvent* Event) {
  LoadGridLayout(ui->dxgSync, nullptr, QString());
  // The columns exist once SetSyncData has run, hence the test. The caption is cleared after the
  // layout is loaded, so it stays empty whatever the layout brings.
  if (fModel) ui->dxgSync->Column(TSyncTableModel::colGlyph)->Caption.clear();
  QDialog::showEvent(Event);
}

// Accept and reject both end here. The saving precedes QDialog::done, which hides the window, and
// a failed placement save is just logged so that the window still closes.
void TdlgOutlookSyncConfirmActions::done(int Result) {
  // Finish and Cancel close without a close event, which the placement waits for.
  if (isVisible() && fPlacement->Active) try {
      fPlacement->SaveFormPlacement();
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("TdlgOutlookSyncConfirmActions"), ExceptionMessage(E));
    }
  SaveGridLayout(ui->dxgSync, nullptr, QString());
  QDialog::done(Result);
}

// Returning true swallows the event: a press on the "..." button then does not reach the grid as
// an ordinary click.
bool TdlgOutlookSyncConfirmActions::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->dxgSync->viewport() && Event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(Event);
    if (e->button() == Qt::LeftButton && ActionButtonClick(e->position().toPoint())) return true;
  } else if (Watched == ui->dxgSync && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Digits typed on the keypad carry an extra modifier; without it they count as plain typing
    // for the search.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (GridIncrementalSearch(ui->dxgSync, key->key(), int(mods), QStringLiteral("Email"), QStringLiteral("Email")))
      return true;
  } else if (Event->type() == QEvent::MouseButtonRelease) {
    // The six pictures beside the links open their group's menu too.
    for (QLabel* image : fImages)
      if (Watched == image) {
        lnkOnlyInQVTActionClick(image->property("tag").toInt());
        return true;
      }
  }
  return QDialog::eventFilter(Watched, Event);
}

// An empty function has to clear the handler, since calling an empty std::function throws.
void TdlgOutlookSyncConfirmActions::SetPlacementCheck(std::function<bool()> Allowed) {
  if (!Allowed) {
    fPlacement->OnBeforeRestorePlacement = {};
    return;
  }
  fPlacement->OnBeforeRestorePlacement = [Allowed = std::move(Allowed)](QObject*, bool& Allow) { Allow = Allowed(); };
}

bool ShowOutlookSyncConfirmActions(TdmOutlookSyncData& Data, const TSyncConfirmRequest& R, QWidget* Parent,
                                   const std::function<bool()>& PlacementAllowed) {
  // Never the active window: that may be the progress window, which the
  // counting closes (with its children).
  TdlgOutlookSyncConfirmActions dlg(Parent);
  dlg.SetPlacementCheck(PlacementAllowed);
  dlg.SetHeading(R.Kind);
  dlg.SetShowUnchanged(R.ShowUnchanged);
  dlg.SetSyncData(Data);
  // Bracketed by SetUpdating, the six actions cause one refresh of captions and pictures instead
  // of six.
  dlg.SetUpdating(true);
  dlg.SetGroupAction(ssQvtOnly, R.QvtOnlyAction);
  dlg.SetGroupAction(ssOutlookOnly, R.OutlookOnlyAction);
  dlg.SetGroupAction(ssChangedInQvt, R.ChangedInQvtAction);
  dlg.SetGroupAction(ssChangedInOutlook, R.ChangedInOutlookAction);
  dlg.SetGroupAction(ssChangedInBoth, R.ChangedInBothAction);
  dlg.SetGroupAction(ssUnchanged, R.UnchangedAction);
  dlg.SetUpdating(false);
  // Anything but Finish gives false. Actions changed in the window are already in the table by
  // then.
  return dlg.exec() == QDialog::Accepted;
}

void InstallOutlookSyncWindowServices(QWidget* Owner, std::function<bool()> PlacementAllowed) {
  // The hook can outlive the owner, so it keeps a QPointer, which turns null when the widget is
  // destroyed.
  SetOutlookSyncConfirmDialogHook([owner = QPointer<QWidget>(Owner), allowed = std::move(PlacementAllowed)](
                                      TdmOutlookSyncData& Data, const TSyncConfirmRequest& Request) {
    // The check belongs to the owner: without it the placement is restored.
    return ShowOutlookSyncConfirmActions(Data, Request, owner.data(), owner ? allowed : std::function<bool()>());
  });
}
