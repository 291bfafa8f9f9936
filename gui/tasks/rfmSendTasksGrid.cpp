/*
 * Shows the sending tasks of the current view in a grid that can be filtered and sorted, and runs
 * commands on the selected ones. The host supplies the database, the view and the follow-up
 * actions as callbacks in fServices, which may be left empty. Refresh filters the display table,
 * reloads the model and puts the focus back; SyncDisplayToFocus then keeps the table's cursor on
 * the focused row, which the editing calls rely on. Starting, pausing, deleting and archiving go
 * through Walk, which visits the selected tasks by their Index, and end in AfterCommand, which
 * refreshes again.
 */
#include "gui/tasks/rfmSendTasksGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridServices.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStart.h"
#include "tasks/SendTaskWindowRules.h"
#include "tasks/SendTasksGridModel.h"
#include "tasks/SendTasksGridRules.h"
#include "sending/SendingGuards.h"

namespace {

// An empty callback yields the default instead of the exception an empty std::function throws.
// Callers name T explicitly, because a literal such as nullptr would deduce a different type.
template <typename T>
T Ask(const std::function<T()>& F, T Default) {
  return F ? F() : Default;
}

// Columns shown when no layout is stored, by view.
bool ShownByDefault(int Column, int View) {
  // The automated view trades name and progress for subject and recipients. Columns not listed
  // start hidden and appear through a stored layout or the column selector.
  const bool automated = View == stvAutomated;
  switch (Column) {
    case stcStatusImage:
    case stcTaskDate:
    case stcStatus: return true;
    case stcName:
    case stcProgress: return !automated;
    case stcSubject:
    case stcRecipients: return automated;
    default: return false;
  }
}

}  // namespace

// Builds the widgets and connections but loads no tasks; that is left to Refresh. The child
// widgets belong to this one and are deleted with it.
TrfmSendTasksGrid::TrfmSendTasksGrid(QWidget* Parent, TSendTasksGridServices Services)
    : QWidget(Parent),
      fServices(std::move(Services)),
      fHeading(new QLabel(this)),
      fFilter(new QLineEdit(this)),
      fGrid(new TXDataGrid(this)),
      fModel(new TSendTasksGridModel(this)) {
  setObjectName(QStringLiteral("rfmSendTasksGrid"));
  setWindowTitle(QStringLiteral("Message Sending Tasks"));
  fHeading->setObjectName(QStringLiteral("lblTaskHeading"));
  QFont font = fHeading->font();
  font.setBold(true);
  fHeading->setFont(font);
  fFilter->setObjectName(QStringLiteral("edtTaskFilter"));
  fFilter->setPlaceholderText(QStringLiteral("Filter"));
  fFilter->setClearButtonEnabled(true);
  fGrid->setObjectName(QStringLiteral("dxgSendTasks"));
  fGrid->setRootIsDecorated(false);
  fGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  fGrid->setModel(fModel);
  // Columns are added in the order of their constants, so a constant such as stcProgress also
  // serves as the index for Column() elsewhere.
  for (int c = 0; c < stcColumnCount; ++c) fGrid->AddColumn(SendTasksColumnName(c), SendTasksColumnCaption(c), c,
                                                            SendTasksColumnField(c));
  fGrid->SetKeyColumn(stcIndex);
  auto* top = new QHBoxLayout;
  top->addWidget(fHeading, 1);
  top->addWidget(fFilter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(fGrid, 1);
  // Typed text takes effect on Enter. Enter on an empty field does nothing, because clearing it
  // has already refreshed the grid.
  connect(fFilter, &QLineEdit::returnPressed, this, [this] {
    if (!fFilter->text().isEmpty()) Refresh();
  });
  connect(fFilter, &QLineEdit::textChanged, this, [this](const QString& Text) {
    if (Text.isEmpty()) Refresh();
  });
  // The connection hangs on the selection model, not on the grid, so it must be made again
  // whenever the grid gets a new one.
  connect(fGrid, &TXDataGrid::ViewModelChanged, this, [this] {
    if (fGrid->selectionModel())
      connect(fGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Refresh moves the current row while it rebuilds. Reacting here would move the table's
        // cursor and notify the host halfway; Refresh does both itself at the end.
        if (fRefreshing) return;
        SyncDisplayToFocus();
        if (fServices.TasksChanged) fServices.TasksChanged();
      });
  });
  // setModel ran before the connection above existed, so the signal is raised once by hand to hook
  // up the first selection model.
  emit fGrid->ViewModelChanged();
  connect(fGrid, &QAbstractItemView::doubleClicked, this, [this] { OpenTaskProperties(); });
  connect(fGrid, &QAbstractItemView::clicked, this, [this] {
    UpdateCommands();
    Activity("SG");
  });
  // Lets eventFilter see the grid's keys before the grid handles them.
  fGrid->installEventFilter(this);
  fGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) { ShowRowMenu(Pos); });
  fGrid->header()->setSectionsClickable(true);
  fGrid->header()->setSortIndicatorShown(true);
  fGrid->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fGrid->header(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& Pos) { ShowHeaderMenu(Pos); });
  // Sorting is done by SortByColumn, which also keeps the columns' Sorted marks in step. The
  // header reports clicks only because its sections were made clickable.
  connect(fGrid->header(), &QHeaderView::sectionClicked, this, [this](int Section) { SortByColumn(Section); });
  BuildMenus();
}

void TrfmSendTasksGrid::Activity(const char* Tag) {
  if (fServices.ReportActivity) fServices.ReportActivity(QLatin1String(Tag));
}

// Both menus are built once and reused. A row item holds just the name of its action and passes it
// to RunCommand, so its state can be looked up afresh at each opening.
void TrfmSendTasksGrid::BuildMenus() {
  fRowMenu = new QMenu(this);
  fRowMenu->setObjectName(QStringLiteral("popRightClick"));
  // The main window's actions under the grid's captions; each item follows
  // its action's state when the menu opens.
  const struct {
    const char* Action;
    const char* Caption;
  } items[] = {{"actSendTaskNow", "Send Now"},
               {"actSendTaskToAll", "Send to All Recipients"},
               {"actSendWithoutISPLImits", "Send without ISP Limits"},
               {"actRestartTask", "Restart Sending"},
               {"actPauseTask", "Pause Sending"},
               {"actPauseAllTasksUntil", "Pause All Until..."},
               {nullptr, nullptr},
               {"actTaskProperties", "Task Properties..."},
               {"actEditTaskMessage", "Edit Message..."},
               {"actEditTaskSchedule", "Edit Schedule..."},
               {"actResendMessage", "Reuse Message..."},
               {nullptr, nullptr},
               {"actArchiveTask", "Archive Task"},
               {"actUnarchiveTask", "Unarchive Task"},
               {"actDeleteTask", "Delete Task"}};
  for (const auto& item : items) {
    // A null name in the table stands for a separator.
    if (!item.Action) {
      fRowMenu->addSeparator();
      continue;
    }
    const QString name = QLatin1String(item.Action);
    QAction* entry = fRowMenu->addAction(QLatin1String(item.Caption));
    // The object name swaps the "act" prefix for "pit": "actDeleteTask" gives "pitDeleteTask".
    entry->setObjectName(QStringLiteral("pit") + name.mid(3));
    entry->setProperty("command", name);
    connect(entry, &QAction::triggered, this, [this, name] {
      if (fServices.RunCommand) fServices.RunCommand(name);
    });
  }
  connect(fRowMenu, &QMenu::aboutToShow, this, [this] {
    for (QAction* entry : fRowMenu->actions()) {
      const QString name = entry->property("command").toString();
      // Separators carry no command and keep their state. An item whose action the host doesn't
      // return ends up disabled and hidden.
      if (name.isEmpty()) continue;
      QAction* source = fServices.Action ? fServices.Action(name) : nullptr;
      entry->setEnabled(source && source->isEnabled());
      entry->setVisible(source && source->isVisible());
    }
  });

  fHeaderMenu = new QMenu(this);
  fHeaderMenu->setObjectName(QStringLiteral("pmHeader"));
  // The header items read fHeaderColumn when triggered, so ShowHeaderMenu has to set it before the
  // menu opens.
  QAction* sort = fHeaderMenu->addAction(QStringLiteral("Sort by this field"), this, [this] {
    if (fHeaderColumn >= 0) SortByColumn(fHeaderColumn);
  });
  sort->setObjectName(QStringLiteral("pmiSortByField"));
  sort->setCheckable(true);
  fHeaderMenu->addAction(QStringLiteral("Remove This Column"), this, [this] {
               if (fHeaderColumn >= 0) fGrid->Column(fHeaderColumn)->SetVisible(false);
             })
      ->setObjectName(QStringLiteral("pmiRemoveColumn"));
  fHeaderMenu->addAction(QStringLiteral("Column Selector..."), this, [this] {
               if (fServices.ShowColumnSelector) fServices.ShowColumnSelector(fGrid);
             })
      ->setObjectName(QStringLiteral("pmiColumnSelector"));
  fHeaderMenu->addAction(QStringLiteral("Best Fit"), this, [this] {
               if (fHeaderColumn >= 0) fGrid->resizeColumnToContents(fHeaderColumn);
             })
      ->setObjectName(QStringLiteral("pmiBestFit"));
}

// Returns nullptr when the position is not on a row, and no menu opens then. popup doesn't block,
// so the menu is still open on return.
QMenu* TrfmSendTasksGrid::ShowRowMenu(const QPoint& Pos) {
  const QModelIndex at = fGrid->indexAt(Pos);
  if (!at.isValid()) return nullptr;
  // A right click inside a multiple selection keeps it, so the command applies to the whole
  // selection. On an unselected row it selects that row alone.
  if (!fGrid->selectionModel()->isRowSelected(at.row(), at.parent())) {
    fGrid->setCurrentIndex(at);
    fGrid->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Comes before the popup, so the host can adjust its actions to the new selection before the
  // menu copies their state.
  if (fServices.TasksChanged) fServices.TasksChanged();
  fRowMenu->popup(fGrid->viewport()->mapToGlobal(Pos));
  return fRowMenu;
}

QMenu* TrfmSendTasksGrid::ShowHeaderMenu(const QPoint& Pos) {
  fHeaderColumn = fGrid->header()->logicalIndexAt(Pos);
  if (fHeaderColumn < 0 || fHeaderColumn >= fGrid->ColumnCount()) return nullptr;
  // Clicking a checkable item toggles its mark, so the mark is set anew from the real state at
  // each opening: ticked for ascending, clear for descending or unsorted.
  fHeaderMenu->findChild<QAction*>(QStringLiteral("pmiSortByField"))
      ->setChecked(fGrid->Column(fHeaderColumn)->Sorted == csUp);
  fHeaderMenu->popup(fGrid->header()->mapToGlobal(Pos));
  return fHeaderMenu;
}

// A column that isn't sorted yet starts descending, and one that is sorted goes ascending. On an
// unsorted Subject column the first click gives descending, the second ascending, and further
// clicks stay ascending until another column is sorted.
void TrfmSendTasksGrid::SortByColumn(int Column) {
  if (Column < 0 || Column >= fGrid->ColumnCount()) return;
  const bool sorted = fGrid->Column(Column)->Sorted != csNone;
  ApplySort(Column, sorted ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// One sort column at a time: the marks are cleared before the new one is set, and -1 leaves the
// grid unsorted. The marks matter beyond display, since LoadLayout reads the sort from them.
void TrfmSendTasksGrid::ApplySort(int Column, Qt::SortOrder Order) {
  for (int c = 0; c < fGrid->ColumnCount(); ++c) fGrid->Column(c)->Sorted = csNone;
  if (Column >= 0) fGrid->Column(Column)->Sorted = Order == Qt::DescendingOrder ? csDown : csUp;
  fModel->sort(Column, Order);
  fGrid->header()->setSortIndicator(Column, Order);
  SyncDisplayToFocus();
}

// Each view has a layout of its own, and the early return makes this cheap enough for Refresh to
// call on each run. The outgoing layout must be saved before the name changes, because SaveLayout
// writes under fLayoutName.
void TrfmSendTasksGrid::LoadLayout() {
  const QString name = SendTasksLayoutName(View());
  if (name == fLayoutName) return;
  if (!fLayoutName.isEmpty()) SaveLayout();
  fLayoutName = name;
  // The defaults are set first and a stored layout goes over them. Without this, a view with no
  // stored layout would keep the columns of the previous view.
  for (int c = 0; c < stcColumnCount; ++c) {
    fGrid->Column(c)->SetVisible(ShownByDefault(c, View()));
    fGrid->Column(c)->Sorted = c == stcTaskDate ? csDown : csNone;
  }
  fGrid->Column(stcStatusImage)->SetWidth(24);
  if (GridLayoutsActive() && IsGridLayoutStored(GridLayoutsFileName(), fGrid, name))
    LoadGridLayout(fGrid, nullptr, name);
  // The first marked column wins; ApplySort clears the marks on others. With none marked, -1 is
  // passed and the rows stay unsorted.
  int sorted = -1;
  for (int c = 0; c < stcColumnCount; ++c)
    if (fGrid->Column(c)->Sorted != csNone && sorted < 0) sorted = c;
  ApplySort(sorted, sorted >= 0 && fGrid->Column(sorted)->Sorted == csUp ? Qt::AscendingOrder : Qt::DescendingOrder);
  // Set after loading, so the caption is this one whatever the layout brought.
  fGrid->Column(stcProgress)->Caption = QStringLiteral("Progress");
}

// The name is empty until the first LoadLayout, so a grid that was never refreshed writes nothing.
void TrfmSendTasksGrid::SaveLayout() {
  if (!fLayoutName.isEmpty()) SaveGridLayout(fGrid, nullptr, fLayoutName);
}

// Returning true keeps the key from the grid. Deleting goes through RunCommand rather than
// DeleteTasks, the same route the row menu takes.
bool TrfmSendTasksGrid::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == fGrid && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Drops flags such as the keypad one, so a comparison with plain Ctrl isn't upset by them.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      OpenTaskProperties();
      return true;
    }
    if (key->key() == Qt::Key_Delete || (key->key() == Qt::Key_D && mods == Qt::ControlModifier)) {
      if (fServices.RunCommand) fServices.RunCommand(QStringLiteral("actDeleteTask"));
      return true;
    }
    if (key->key() == Qt::Key_A && mods == Qt::ControlModifier) {
      fGrid->selectAll();
      // Selecting everything need not change the current row, so the row handler can't be relied
      // on to update the commands.
      UpdateCommands();
      return true;
    }
    // Ctrl+C is the main window's copy key (CopyRecipients).
    if (key->matches(QKeySequence::Copy)) return true;
  }
  // Keys such as Shift+arrow have changed the selection by the time they are released. The event
  // still goes on to the grid.
  if (Watched == fGrid && Event->type() == QEvent::KeyRelease) UpdateCommands();
  return QWidget::eventFilter(Watched, Event);
}

// Returns the database with tblSendTasks on the focused task, or nullptr when there is no
// database, no focused row, or the positioning fails, as for a task being delivered. Callers may
// read or edit the current record only after a non-null result.
TdmML* TrfmSendTasksGrid::PositionFocusedTask() {
  Activity("TP");
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  if (!db || fGrid->FocusedSourceRow() < 0) return nullptr;
  // The positioning below starts from the display table's cursor, so that must be on the focused
  // row first.
  SyncDisplayToFocus();
  if (!PositionTblSendTasksAtDisplay(*db, true,
                                     QStringLiteral("The selected task is currently being delivered. You will need to "
                                                    "wait until it completes to access its properties.")))
    return nullptr;
  return db;
}

bool TrfmSendTasksGrid::OpenTaskProperties() { return LaunchTaskWindow(stlShow); }

// True means the window was opened, not that something was changed. The refresh afterwards happens
// in either case, since the window may have altered the task.
bool TrfmSendTasksGrid::LaunchTaskWindow(int Launch) {
  TdmML* db = PositionFocusedTask();
  if (!db || !fServices.ShowTaskProperties) return false;
  fServices.ShowTaskProperties(db->tblSendTasks->FieldByName("Index")->AsInteger(), Launch);
  Refresh();
  if (fServices.CommenceTimer) fServices.CommenceTimer(false);
  return true;
}

// Like EditMessage, refreshes only when the editor reports success; otherwise the grid and its
// focus stay as they are.
bool TrfmSendTasksGrid::EditSchedule() {
  TdmML* db = PositionFocusedTask();
  if (!db || !EditTaskSchedule(*db)) return false;
  Refresh();
  return true;
}

bool TrfmSendTasksGrid::EditMessage() {
  TdmML* db = PositionFocusedTask();
  if (!db || !EditTaskMessage(*db)) return false;
  Refresh();
  return true;
}

// The grid is deleted later, by the QWidget base, so its columns can still be read here.
// Exceptions are caught because one leaving a destructor would end the program.
TrfmSendTasksGrid::~TrfmSendTasksGrid() {
  try {
    SaveLayout();
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SendTasksGrid"), QStringLiteral("Layout not saved: ") + QString::fromUtf8(E.what()));
  }
}

// Asked from the host at each call and not stored, so a change of view takes effect at the next
// Refresh.
int TrfmSendTasksGrid::View() const { return Ask<int>(fServices.Mode, stvOutbox); }

void TrfmSendTasksGrid::Refresh() {
  const int view = View();
  fHeading->setText(SendTasksHeading(view));
  // Runs before the rows are loaded, so a change of view first saves the old layout and sets the
  // new sort order.
  LoadLayout();
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  // The focus is remembered as a task's Index, not a row number, because filtering and sorting can
  // move the task: one in row 3 may come back in row 0 and is still found.
  const int focused = [&] {
    const int row = fGrid->FocusedSourceRow();
    return row >= 0 && row < fModel->Rows().size() ? fModel->Rows()[row].Index : -1;
  }();
  fRefreshing = true;
  if (!db || !db->tblSendTasks_Display || !db->tblSendTasks_Display->Active()) {
    fModel->Clear();
  } else {
    TLORNEXTable& display = *db->tblSendTasks_Display;
    // Refused text counts as no text, so the view's own filter still applies and the grid isn't
    // emptied.
    const std::optional<QString> text = SendTasksTextFilter(fFilter->text());
    if (!text) AddToDebugLog(QStringLiteral("SendTasksGrid"), QStringLiteral("Filter text refused: control characters"));
    // Filtering is off while the text changes and on again afterwards, so the table applies the
    // finished filter.
    display.SetFiltered(false);
    // The two parts are joined without anything between them, so the text part has to bring its
    // own operator, and an empty one leaves the view filter valid.
    display.SetFilter(SendTasksViewFilter(view, CurrentDateTime()) + text.value_or(QString()));
    display.SetFiltered(true);
    // Live values are asked once per refresh, so the rows of one load agree with each other.
    TSendTasksRowContext context;
    context.View = view;
    context.ActiveTaskID = Ask<int>(fServices.ActiveTaskID, 0);
    context.LivePercent = Ask<int>(fServices.LivePercent, 0);
    context.LiveText = Ask<QString>(fServices.LiveText, QString());
    context.SmsGatewayName = Ask<QString>(fServices.SmsGatewayName, QString());
    fModel->Reload(*db, display, context);
  }
  // If the focused task has left the view, the first row takes over. An empty model leaves no
  // current row.
  int row = focused >= 0 ? fModel->RowOfTask(focused) : -1;
  if (row < 0 && fModel->rowCount() > 0) row = 0;
  if (row >= 0) fGrid->setCurrentIndex(fModel->index(row, stcStatus));
  fRefreshing = false;
  // The row handler was muted during the rebuild, so the table's cursor is brought into line once
  // here, on the final row.
  SyncDisplayToFocus();
  if (fServices.SetCountText)
    fServices.SetCountText(SendTasksCountText(view, fModel->rowCount(), Ask<int>(fServices.AwaitingRecipients, -1),
                                              Ask<QString>(fServices.SchedulerNote, QString())));
  if (fServices.TasksChanged) fServices.TasksChanged();
}

// Count covers the whole selection, while the status, type and sending fields describe just the
// focused row. Without a focused row they keep the struct's initial values.
TSendTasksSelection TrfmSendTasksGrid::Selection() const {
  TSendTasksSelection s;
  s.View = View();
  s.Count = int(SelectedTaskIndexes().size());
  s.LimitsSet = Ask<bool>(fServices.LimitsSet, false);
  const int row = fGrid->FocusedSourceRow();
  if (row >= 0 && row < fModel->Rows().size()) {
    const TSendTasksGridRow& r = fModel->Rows()[row];
    s.Status = r.Status;
    s.SendCountPerBatch = r.SendCountPerBatch;
    s.RecipientSent = r.RecipientSent;
    s.MessageType = r.MessageType;
    s.IsSms = r.IsSms;
    // Compared with the clock at the time of the call, so the same row can give another answer
    // later without a reload.
    s.ScheduledLater = r.NextSend > CurrentDateTime();
  }
  return s;
}

void TrfmSendTasksGrid::UpdateCommands() {
  if (fServices.ApplyCommands) fServices.ApplyCommands(SendTasksCommandRules(Selection()));
}

// Does nothing when the table is closed or no valid row has the focus, so callers need no checks
// of their own. The cursor then stays where it was.
void TrfmSendTasksGrid::SyncDisplayToFocus() {
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  const int row = fGrid->FocusedSourceRow();
  if (!db || !db->tblSendTasks_Display || !db->tblSendTasks_Display->Active() || row < 0 ||
      row >= fModel->Rows().size())
    return;
  db->tblSendTasks_Display->Locate(QStringLiteral("Index"), fModel->Rows()[row].Index, 0);
}

// Returns the tasks' Index values, which still identify the tasks after the rows have been
// reordered or reloaded.
QList<int> TrfmSendTasksGrid::SelectedTaskIndexes() const {
  QList<int> indexes;
  for (int row : fGrid->SelectedSourceRows())
    if (row >= 0 && row < fModel->Rows().size()) indexes << fModel->Rows()[row].Index;
  return indexes;
}

// Fails when the task isn't among the loaded rows, for instance because the filter hides it. The
// current row is moved as well as the selection, since the two are separate in Qt.
bool TrfmSendTasksGrid::SelectTask(int Index) {
  const int row = fModel->RowOfTask(Index);
  if (row < 0) return false;
  fGrid->setCurrentIndex(fModel->index(row, stcStatus));
  fGrid->selectionModel()->select(fModel->index(row, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return true;
}

// The list is taken before the first step, so steps may delete or move tasks. It runs from the
// last selected to the first; a task that can't be located is skipped and not counted, and a step
// returning false ends the walk. With three selected and one gone the result is 2.
int TrfmSendTasksGrid::Walk(const std::function<bool(TdmML& DM, bool Single)>& Step) {
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  const QList<int> tasks = SelectedTaskIndexes();
  if (!db || tasks.isEmpty()) return 0;
  const bool single = tasks.size() == 1;
  int done = 0;
  for (int i = int(tasks.size()) - 1; i >= 0; --i) {
    if (!LocateSendTask(*db, tasks[i])) continue;
    if (!Step(*db, single)) break;
    ++done;
  }
  return done;
}

void TrfmSendTasksGrid::AfterCommand(bool Restart, bool LastStart) {
  // The pause is lifted before the refresh and the timer call, so both already work with the new
  // state.
  if (Restart) ClearSendingPause();
  Refresh();
  if (fServices.CommenceTimer) fServices.CommenceTimer(LastStart);
}

// Later steps overwrite last, so it ends up as the result for the task walked last, which is the
// first of the selection. That result alone goes to the timer and into the return value.
bool TrfmSendTasksGrid::Start(bool ClearBatchSize, bool AllowResend) {
  bool last = false;
  const int done = Walk([&](TdmML& DM, bool) {
    last = StartCurrentSendingTask(DM, ClearBatchSize, AllowResend, true);
    return true;
  });
  AfterCommand(true, last);
  return done > 0 && last;
}

// The three starts differ in two flags: the first is passed on as ClearBatchSize, the second as
// AllowResend.
bool TrfmSendTasksGrid::SendNow() { return Start(false, false); }
bool TrfmSendTasksGrid::SendToAll() { return Start(true, false); }
bool TrfmSendTasksGrid::RestartSending() { return Start(false, true); }

// Succeeds when at least one selected task could be located. A pause of all sending is left in
// force, as Restart is false.
bool TrfmSendTasksGrid::PauseSending() {
  const int done = Walk([](TdmML& DM, bool) {
    PauseCurrentSendingTask(DM, QString());
    return true;
  });
  AfterCommand(false, false);
  return done > 0;
}

bool TrfmSendTasksGrid::DeleteTasks() {
  Activity("DT");
  const QList<int> tasks = SelectedTaskIndexes();
  if (tasks.isEmpty()) return false;
  // The status is looked up for a single task; several have no common one, so -1 is passed. The
  // row exists, since the Index has just been read from the same model.
  const int status = tasks.size() == 1 ? fModel->Rows()[fModel->RowOfTask(tasks[0])].Status : -1;
  const QString question = DeleteTasksQuestion(int(tasks.size()), status);
  // An empty question means no confirmation is needed, and the deletion goes ahead without asking.
  if (!question.isEmpty() &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  bool failed = false;
  const int done = Walk([&](TdmML& DM, bool Single) {
    // A failure is noted but the walk goes on, so the other tasks are still handled and the user
    // gets one message at the end instead of one per task.
    if (!DeleteCurrentSendingTask(DM, Single, true)) failed = true;
    return true;
  });
  if (failed) ShowUserMessage(TMessageKind::Information, QStringLiteral("The task could not be deleted."));
  AfterCommand(false, false);
  return done > 0 && !failed;
}

bool TrfmSendTasksGrid::ArchiveTasks() {
  Activity("AT");
  const QList<int> tasks = SelectedTaskIndexes();
  if (tasks.isEmpty()) return false;
  const int status = tasks.size() == 1 ? fModel->Rows()[fModel->RowOfTask(tasks[0])].Status : -1;
  const QString question = ArchiveTasksQuestion(int(tasks.size()), status);
  if (!question.isEmpty() &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  // Read once, so the same count is used for the whole selection; 1000 applies when the host gives
  // none.
  const int keep = Ask<int>(fServices.ArchiveKeepCount, 1000);
  bool failed = false;
  const int done = Walk([&](TdmML& DM, bool Single) {
    if (!ArchiveCurrentSendingTask(DM, Single, keep)) failed = true;
    return true;
  });
  if (failed) ShowUserMessage(TMessageKind::Information, QStringLiteral("The task could not be archived."));
  AfterCommand(false, false);
  // True needs at least one task handled and no failure. If two of three were archived the result
  // is false, although those two are done.
  return done > 0 && !failed;
}

bool TrfmSendTasksGrid::UnarchiveTasks() {
  Activity("UT");
  bool failed = false;
  const int done = Walk([&](TdmML& DM, bool) {
    // Caught inside the step, so one task's exception neither ends the walk nor skips the refresh.
    // Its own text is shown at once, whereas a plain false only affects the result.
    try {
      if (!UnarchiveCurrentSendingTask(DM)) failed = true;
    } catch (const std::exception& E) {
      failed = true;
      ShowUserMessage(TMessageKind::Information, QString::fromUtf8(E.what()));
    }
    return true;
  });
  AfterCommand(false, false);
  return done > 0 && !failed;
}

bool TrfmSendTasksGrid::SendWithoutISPLimits() {
  // Checked before asking, so the user isn't made to confirm something that has no task to act on.
  if (SelectedTaskIndexes().isEmpty()) return false;
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("Are you sure you want to override your ISP limits and send this message now?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  // Cleared by the send tick that runs the task.
  SendingLimits().SendWithoutLimits = true;
  // The flag is set before the start, because the start ends by calling the host's timer service.
  return SendNow();
}

// Asks until the answer is valid or the user cancels; cancelling changes nothing.
bool TrfmSendTasksGrid::PauseAllUntil() {
  QString answer = QString::number(PauseAllPrefillMinutes(GetSendingPauseMinutes()));
  for (;;) {
    QInputDialog ask(this);
    ask.setObjectName(QStringLiteral("dlgPauseAllSending"));
    ask.setWindowTitle(QStringLiteral("Pause All Sending"));
    ask.setLabelText(QStringLiteral("How many minutes do you want to pause your sending?"));
    ask.setTextValue(answer);
    if (ask.exec() != QDialog::Accepted) return false;
    // Kept outside the dialog, which is built anew each round, so a rejected answer reappears for
    // correcting.
    answer = ask.textValue();
    const std::optional<int> minutes = PauseAllAnswerMinutes(answer);
    if (!minutes) {
      QApplication::beep();
      continue;
    }
    // Zero is a valid answer and lifts the pause; it differs from an invalid one, which has no
    // value at all.
    if (*minutes == 0) ClearSendingPause();
    else SetSendingPause(*minutes);
    Refresh();
    return true;
  }
}

bool TrfmSendTasksGrid::ExportTasks() {
  const QList<int> tasks = SelectedTaskIndexes();
  if (tasks.isEmpty()) return false;
  QFileDialog dialog(this, QStringLiteral("Export Sending Tasks"));
  dialog.setObjectName(QStringLiteral("dlgExportSendingTasks"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);  // ConfirmOverwrite asks below
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(QStringLiteral("Comma Separated Text File (*.csv)"));
  // Qt adds the suffix to a name typed without one, so "tasks" comes back as "tasks.csv" and the
  // overwrite question below is about the file that will really be written.
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(QStringLiteral("Export.csv"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString file = dialog.selectedFiles().constFirst();
  if (!ConfirmOverwrite(file)) return false;
  return ExportTasksToFile(tasks, file);
}

// The whole text is built in memory before the file is opened, so an error while reading a task
// leaves the disk untouched. With an empty list the file holds just the header line.
bool TrfmSendTasksGrid::ExportTasksToFile(const QList<int>& TaskIndexes, const QString& FileName) {
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  if (!db) return false;
  const TSendTaskPropertySettings settings =
      fServices.PropertySettings ? fServices.PropertySettings() : TSendTaskPropertySettings();
  TSendTaskPropertyForm form;
  form.WithMessage = true;
  try {
    QStringList captions;
    // One column per property and one line per task. The captions run over the property rows in
    // order, and the values must come in that same order to fit under them.
    for (int r = 0; r < kSendTaskPropertyRowCount; ++r) captions << SendTaskPropertyCaption(r);
    QByteArray bytes = SendTasksCsvLine(captions).toUtf8() + "\r\n";
    for (int task : TaskIndexes) {
      QStringList fields;
      GetSendTaskPropertiesText(*db, task, form, {}, &fields, settings);
      bytes += SendTasksCsvLine(fields).toUtf8() + "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure before
    // that leaves an existing export as it was.
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly)) throw EError(out.errorString());
    // A short write counts as a failure too, so a cut-off file is not committed.
    if (out.write(bytes) != bytes.size()) throw EError(out.errorString());
    if (!out.commit()) throw EError(out.errorString());
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("An error was encountered saving your file: \r\n\r\n") + QString::fromUtf8(E.what()),
                    TMessageButtons::OK, this);
    return false;
  }
  return true;
}

// One line per selected row, in the order the grid lists them. With nothing selected the clipboard
// keeps its content.
bool TrfmSendTasksGrid::CopyRecipients() {
  QStringList lines;
  for (int row : fGrid->SelectedSourceRows())
    if (row >= 0 && row < fModel->Rows().size()) lines << fModel->Rows()[row].Recipients;
  if (lines.isEmpty() || !QApplication::clipboard()) return false;
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
  return true;
}

// Looks through the display table, so it finds only tasks that pass the current view and text
// filter. It starts at the first record on each call, so repeating a search gives the same task
// again.
bool TrfmSendTasksGrid::FindTask(const QString& Text) {
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  if (!db || !db->tblSendTasks_Display || !db->tblSendTasks_Display->Active() || Text.isEmpty()) return false;
  TLORNEXTable& display = *db->tblSendTasks_Display;
  // Remembered so a failed search can put the cursor back; -1 means there was no current record to
  // return to.
  const int before = display.Eof() ? -1 : display.FieldByName("Index")->AsInteger();
  int found = -1;
  // Keeps the user from working in the grid while the search moves the table's cursor. Both the
  // error path and the normal one must enable it again.
  setEnabled(false);
  try {
    display.First();
    // Ends at the first task whose name, subject or plain text contains the words, ignoring case.
    // The break leaves just the field loop; found then stops the outer one, and the cursor stays
    // on the hit.
    while (!display.Eof() && found < 0) {
      for (const char* field : {"TaskName", "Subject", "PlainTextBody"})
        if (display.FieldByName(field)->AsString().contains(Text, Qt::CaseInsensitive)) {
          found = display.FieldByName("Index")->AsInteger();
          break;
        }
      if (found < 0) display.Next();
    }
  } catch (const std::exception& E) {
    setEnabled(true);
    AddToDebugLog(QStringLiteral("SendTasksGrid"), QStringLiteral("Find: ") + QString::fromUtf8(E.what()));
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered performing your search"),
                    TMessageButtons::OK, this);
    return false;
  }
  setEnabled(true);
  if (found < 0) {
    if (before >= 0) display.Locate(QStringLiteral("Index"), before, 0);
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("A message could not be found containing the specified text"), TMessageButtons::OK,
                    this);
    return false;
  }
  // The focus has to move first, because the properties open for the focused row. The result says
  // that a task was found, whether or not its window opened.
  SelectTask(found);
  OpenTaskProperties();
  return true;
}
