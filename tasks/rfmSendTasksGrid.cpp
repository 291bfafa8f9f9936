/*
 * Shows the sending tasks of the current view in a grid and runs commands on the selected ones.
 * Refresh filters the display table, reloads the model from it and restores the focus, after which
 * the display table stands on the focused task. Most commands go through Walk, which moves
 * tblSendTasks to one selected task after another, and end in AfterCommand, which refreshes and
 * re-arms the timers. The main window is reached only through the functions in fServices, each of
 * which may be left empty.
 */
#include "tasks/rfmSendTasksGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "foundation/controls/DataGrid.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/SendTaskMaintenance.h"
#include "tasks/SendTaskEditing.h"
#include "tasks/SendTaskRecord.h"
#include "tasks/SendTaskStart.h"
#include "tasks/SendTasksGridModel.h"
#include "tasks/SendTasksGridRules.h"
#include "tasks/SendingGuards.h"

namespace {

// Calling an empty std::function throws, so an unset service gives Default instead. Callers name T
// because a Default such as nullptr would not deduce to the function's result type.
template <typename T>
T Ask(const std::function<T()>& F, T Default) {
  return F ? F() : Default;
}

// Columns shown when no layout is stored, by view.
bool ShownByDefault(int Column, int View) {
  // The automated view shows the subject and recipients where the other views show the name and
  // progress; columns not listed stay hidden.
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

// The child widgets and the model get this widget as parent, so Qt deletes them with it and the
// destructor has nothing to do.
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
  // The columns are added in the order of the stc numbers, by which Refresh addresses them later.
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
  // Typing alone does not filter: Enter applies the text, while emptying the box takes effect at
  // once through the handler below. Enter on an empty box therefore has nothing left to do.
  connect(fFilter, &QLineEdit::returnPressed, this, [this] {
    if (!fFilter->text().isEmpty()) Refresh();
  });
  connect(fFilter, &QLineEdit::textChanged, this, [this](const QString& Text) {
    if (Text.isEmpty()) Refresh();
  });
  // A Qt view gets a new selection model along with a new model, so the row signal has to be
  // connected again each time the grid reports such a change.
  connect(fGrid, &TXDataGrid::ViewModelChanged, this, [this] {
    if (fGrid->selectionModel())
      connect(fGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Row changes during a reload are ignored; Refresh syncs and notifies once itself when the
        // rows are complete.
        if (fRefreshing) return;
        SyncDisplayToFocus();
        if (fServices.TasksChanged) fServices.TasksChanged();
      });
  });
  // The model was set before the handler above existed, so the signal is sent by hand to connect
  // the present selection model.
  emit fGrid->ViewModelChanged();
  connect(fGrid, &QAbstractItemView::doubleClicked, this, [this] { OpenTaskProperties(); });
  fGrid->installEventFilter(this);
}

// Returning true keeps Enter from also reaching the grid's own key handling.
bool TrfmSendTasksGrid::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == fGrid && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      OpenTaskProperties();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

bool TrfmSendTasksGrid::OpenTaskProperties() {
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  if (!db || fGrid->FocusedSourceRow() < 0) return false;
  // tblSendTasks is positioned from the display table's record, so that record must be on the
  // focused task first.
  SyncDisplayToFocus();
  if (!PositionTblSendTasksAtDisplay(*db, true,
                                     QStringLiteral("The selected task is currently being delivered. You will need to "
                                                    "wait until it completes to access its properties.")))
    return false;
  const int index = db->tblSendTasks->FieldByName("Index")->AsInteger();
  if (!fServices.ShowTaskProperties) return false;
  fServices.ShowTaskProperties(index);
  // The task may have been changed in its window, so the rows are read again before the timers are
  // re-armed.
  Refresh();
  if (fServices.CommenceTimer) fServices.CommenceTimer(false);
  return true;
}

TrfmSendTasksGrid::~TrfmSendTasksGrid() = default;

int TrfmSendTasksGrid::View() const { return Ask<int>(fServices.Mode, stvOutbox); }

// Also copes with a missing database or a closed display table: the model is then emptied, while
// the heading, the count text and the TasksChanged call still follow.
void TrfmSendTasksGrid::Refresh() {
  const int view = View();
  fHeading->setText(SendTasksHeading(view));
  for (int c = 0; c < stcColumnCount; ++c) fGrid->Column(c)->SetVisible(ShownByDefault(c, view));
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  // The focus is remembered by task Index and not by row, since a reload can move the task. This
  // must be read before the model is cleared or reloaded.
  const int focused = [&] {
    const int row = fGrid->FocusedSourceRow();
    return row >= 0 && row < fModel->Rows().size() ? fModel->Rows()[row].Index : -1;
  }();
  fRefreshing = true;
  if (!db || !db->tblSendTasks_Display || !db->tblSendTasks_Display->Active()) {
    fModel->Clear();
  } else {
    TLORNEXTable& display = *db->tblSendTasks_Display;
    // No value means the text was refused; that is logged, and the view's filter then applies
    // alone.
    const std::optional<QString> text = SendTasksTextFilter(fFilter->text());
    if (!text) AddToDebugLog(QStringLiteral("SendTasksGrid"), QStringLiteral("Filter text refused: control characters"));
    display.SetFiltered(false);
    // The two parts are joined with nothing between them, so SendTasksTextFilter must return text
    // that can directly follow the view's condition.
    display.SetFilter(SendTasksViewFilter(view, CurrentDateTime()) + text.value_or(QString()));
    display.SetFiltered(true);
    TSendTasksRowContext context;
    context.View = view;
    context.ActiveTaskID = Ask<int>(fServices.ActiveTaskID, 0);
    context.LivePercent = Ask<int>(fServices.LivePercent, 0);
    context.LiveText = Ask<QString>(fServices.LiveText, QString());
    context.SmsGatewayName = Ask<QString>(fServices.SmsGatewayName, QString());
    fModel->Reload(*db, display, context);
  }
  // If the task is no longer among the rows, the focus goes to the first row; with no rows it is
  // left alone.
  int row = focused >= 0 ? fModel->RowOfTask(focused) : -1;
  if (row < 0 && fModel->rowCount() > 0) row = 0;
  if (row >= 0) fGrid->setCurrentIndex(fModel->index(row, stcStatus));
  fRefreshing = false;
  // The row handler was silent during the reload, so the display table is moved to the focused
  // task here, before TasksChanged is called.
  SyncDisplayToFocus();
  if (fServices.SetCountText)
    fServices.SetCountText(SendTasksCountText(view, fModel->rowCount(), Ask<int>(fServices.AwaitingRecipients, -1),
                                              Ask<QString>(fServices.SchedulerNote, QString())));
  if (fServices.TasksChanged) fServices.TasksChanged();
}

// Does nothing without an open display table or a focused row within the model, which leaves the
// table's record where it was.
void TrfmSendTasksGrid::SyncDisplayToFocus() {
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  const int row = fGrid->FocusedSourceRow();
  if (!db || !db->tblSendTasks_Display || !db->tblSendTasks_Display->Active() || row < 0 ||
      row >= fModel->Rows().size())
    return;
  db->tblSendTasks_Display->Locate(QStringLiteral("Index"), fModel->Rows()[row].Index, 0);
}

// Returns task Indexes and not row numbers, so the list still names the same tasks after the rows
// have changed.
QList<int> TrfmSendTasksGrid::SelectedTaskIndexes() const {
  QList<int> indexes;
  for (int row : fGrid->SelectedSourceRows())
    if (row >= 0 && row < fModel->Rows().size()) indexes << fModel->Rows()[row].Index;
  return indexes;
}

bool TrfmSendTasksGrid::SelectTask(int Index) {
  const int row = fModel->RowOfTask(Index);
  if (row < 0) return false;
  fGrid->setCurrentIndex(fModel->index(row, stcStatus));
  // setCurrentIndex moves the focus; this call makes the whole row the sole selection, which the
  // commands work on.
  fGrid->selectionModel()->select(fModel->index(row, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return true;
}

// The Indexes are collected before the first step, so Step may delete or move records. Tasks that
// cannot be located are skipped and not counted: three selected with one gone gives 2. Single goes
// by the number selected, not the number found.
int TrfmSendTasksGrid::Walk(const std::function<bool(TdmML& DM, bool Single)>& Step) {
  TdmML* db = Ask<TdmML*>(fServices.Database, nullptr);
  const QList<int> tasks = SelectedTaskIndexes();
  if (!db || tasks.isEmpty()) return 0;
  const bool single = tasks.size() == 1;
  int done = 0;
  for (int i = int(tasks.size()) - 1; i >= 0; --i) {
    if (!LocateSendTask(*db, tasks[i])) continue;
    // The task whose step returns false is not counted either.
    if (!Step(*db, single)) break;
    ++done;
  }
  return done;
}

// The pause is cleared before the timers are re-armed. Only Start passes Restart as true; the
// other commands leave a pause in force.
void TrfmSendTasksGrid::AfterCommand(bool Restart, bool LastStart) {
  if (Restart) ClearSendingPause();
  Refresh();
  if (fServices.CommenceTimer) fServices.CommenceTimer(LastStart);
}

bool TrfmSendTasksGrid::Start(bool ClearBatchSize, bool AllowResend) {
  bool last = false;
  const int done = Walk([&](TdmML& DM, bool) {
    // Each step overwrites last, and the walk runs backwards, so the value that remains belongs to
    // the topmost task located. With A, B and C selected, C is started first and A's result is the
    // one returned and passed to the timers.
    last = StartCurrentSendingTask(DM, ClearBatchSize, AllowResend, true);
    return true;
  });
  AfterCommand(true, last);
  return done > 0 && last;
}

// The three commands differ only in their flags: SendToAll clears the batch size, RestartSending
// allows a resend, and SendNow does neither.
bool TrfmSendTasksGrid::SendNow() { return Start(false, false); }
bool TrfmSendTasksGrid::SendToAll() { return Start(true, false); }
bool TrfmSendTasksGrid::RestartSending() { return Start(false, true); }

bool TrfmSendTasksGrid::PauseSending() {
  const int done = Walk([](TdmML& DM, bool) {
    PauseCurrentSendingTask(DM, QString());
    return true;
  });
  AfterCommand(false, false);
  // True means that at least one selected task was located and handed to PauseCurrentSendingTask.
  return done > 0;
}

bool TrfmSendTasksGrid::DeleteTasks() {
  const QList<int> tasks = SelectedTaskIndexes();
  if (tasks.isEmpty()) return false;
  // The status matters only for a single task; several are asked about with -1. The Index has just
  // come from the model's rows, so RowOfTask finds it.
  const int status = tasks.size() == 1 ? fModel->Rows()[fModel->RowOfTask(tasks[0])].Status : -1;
  const QString question = DeleteTasksQuestion(int(tasks.size()), status);
  // An empty question means that no confirmation is needed, and the tasks are deleted without
  // asking.
  if (!question.isEmpty() &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  bool failed = false;
  const int done = Walk([&](TdmML& DM, bool Single) {
    // A failure is only noted, so the remaining tasks are still tried and one message follows,
    // however many failed.
    if (!DeleteCurrentSendingTask(DM, Single, true)) failed = true;
    return true;
  });
  if (failed) ShowUserMessage(TMessageKind::Information, QStringLiteral("The task could not be deleted."));
  AfterCommand(false, false);
  return done > 0 && !failed;
}

bool TrfmSendTasksGrid::ArchiveTasks() {
  const QList<int> tasks = SelectedTaskIndexes();
  if (tasks.isEmpty()) return false;
  const int status = tasks.size() == 1 ? fModel->Rows()[fModel->RowOfTask(tasks[0])].Status : -1;
  const QString question = ArchiveTasksQuestion(int(tasks.size()), status);
  // As with deleting, an empty question skips the confirmation, and any answer but Yes leaves the
  // tasks as they are.
  if (!question.isEmpty() &&
      ShowUserMessage(TMessageKind::Question, question, TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return false;
  // Read once before the walk, so the same limit holds for every task; 1000 applies when the
  // service is unset.
  const int keep = Ask<int>(fServices.ArchiveKeepCount, 1000);
  bool failed = false;
  const int done = Walk([&](TdmML& DM, bool Single) {
    if (!ArchiveCurrentSendingTask(DM, Single, keep)) failed = true;
    return true;
  });
  if (failed) ShowUserMessage(TMessageKind::Information, QStringLiteral("The task could not be archived."));
  AfterCommand(false, false);
  return done > 0 && !failed;
}

bool TrfmSendTasksGrid::UnarchiveTasks() {
  bool failed = false;
  const int done = Walk([&](TdmML& DM, bool) {
    // The exception is caught for each task, so one that throws shows its text and the walk goes
    // on. A plain false shows no message and only makes the command return false.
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
