// The History, Activity and Subscribe Report pages of the member frame.
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/WindowRoutines.h"
#include "gui/memberdb/StatsCharts.h"
#include "gui/memberdb/dlgHistoryAdd.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/membereditor/MemberCommandRules.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/HistoryDataModule.h"
#include "memberdb/HistoryRows.h"
#include "memberdb/MemberHistoryList.h"
#include "memberdb/MembershipDetails.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/dmML.h"
#include "tasks/automated/AutomatedSenders.h"
#include "gui/messages/dlgViewLogMessage.h"

namespace {

// Tab positions in pgcMember. They must match the order in which the pages are added there, as
// tabs are shown, hidden and compared by these numbers.
constexpr int kPageHistory = 6, kPageCharts = 7, kPageSubscribeReport = 8;
// The list's columns: the date (caption), the text, and the two keys.
constexpr int kColDate = 0, kColText = 1, kColIndex = 2, kColKey = 3;
// The date cell carries the entry's image number under this role; a plain item view draws nothing
// for a user role.
constexpr int kImageRole = Qt::UserRole;

// The sent-message viewer's results.
constexpr int kViewerResend = 1000, kViewerSearch = 1002, kViewerEditMember = 1030;

}  // namespace

// The frame owns the action as a direct child, and UpdateHistoryActions finds it again by Name, so
// a renamed action must be renamed there too.
QAction* TfraMemberProperties::AddHistoryAction(const QString& Name, const QString& Caption) {
  auto* a = new QAction(Caption, this);
  a->setObjectName(Name);
  addAction(a);
  return a;
}

void TfraMemberProperties::CreateHistoryPage(QWidget* Page) {
  // LoadHistory uses fHistory without testing it, so this page has to be created before any load.
  fHistory = std::make_unique<TMemberHistoryList>();
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QToolBar(Page);
  bar->setObjectName(QStringLiteral("tbrHistory"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  lvwHistory = new QTreeWidget(Page);
  lvwHistory->setObjectName(QStringLiteral("lvwHistory"));
  lvwHistory->setColumnCount(4);
  lvwHistory->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Description"), QString(), QString()});
  lvwHistory->setRootIsDecorated(false);
  lvwHistory->setUniformRowHeights(true);
  // One row at most: the selection getters look at the current item alone.
  lvwHistory->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwHistory->header()->setStretchLastSection(false);
  lvwHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Key events arrive at the tree and mouse events at its viewport, so the frame's event filter is
  // installed on both.
  lvwHistory->installEventFilter(this);
  lvwHistory->viewport()->installEventFilter(this);
  layout->addWidget(bar);
  layout->addWidget(lvwHistory, 1);

  QAction* viewSubscribe = AddHistoryAction(QStringLiteral("actHistoryViewSubscribe"), QStringLiteral("View Subscribe Message"));
  QAction* edit = AddHistoryAction(QStringLiteral("actHistoryEdit"), QStringLiteral("Edit..."));
  QAction* viewMessage = AddHistoryAction(QStringLiteral("actHistoryViewMessage"), QStringLiteral("View Message"));
  QAction* view = AddHistoryAction(QStringLiteral("actHistoryView"), QStringLiteral("View"));
  QAction* add = AddHistoryAction(QStringLiteral("actAddHistory"), QStringLiteral("Add History..."));
  QAction* remove = AddHistoryAction(QStringLiteral("actRemoveHistory"), QStringLiteral("Delete"));
  QAction* report = AddHistoryAction(QStringLiteral("actShowSubscribeReport"), QStringLiteral("Subscribe Report"));
  // The four view actions differ in caption and visibility but share one handler, which decides
  // from the selected row what to open.
  for (QAction* a : {viewSubscribe, edit, viewMessage, view}) {
    connect(a, &QAction::triggered, this, [this] { actHistoryViewExecute(); });
    bar->addAction(a);
  }
  bar->addSeparator();
  for (QAction* a : {add, remove, report}) bar->addAction(a);
  connect(add, &QAction::triggered, this, [this] { actAddHistoryExecute(); });
  connect(remove, &QAction::triggered, this, [this] { actRemoveHistoryExecute(); });
  connect(report, &QAction::triggered, this, [this] { actShowSubscribeReportExecute(); });
  connect(lvwHistory, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateHistoryActions(); });
  connect(lvwHistory, &QTreeWidget::itemDoubleClicked, this, [this] { actHistoryViewExecute(); });
  lvwHistory->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is rebuilt from the toolbar at each request, so it offers just the actions now
  // visible and takes over their enabled state. At is in viewport coordinates, hence the mapping
  // through the viewport.
  connect(lvwHistory, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& At) {
    QMenu menu(this);
    for (QAction* a : bar->actions())
      if (a->isVisible()) menu.addAction(a);
    menu.exec(lvwHistory->viewport()->mapToGlobal(At));
  });
  // Nothing is selected yet, so this puts the actions into their state for an empty selection.
  UpdateHistoryActions();
}

// Creates the chart with an empty series; ShowHistoryBars adds bars and axes later. LoadHistory
// writes to srsActivity and chtActivity as well as to the list, so both pages must exist before
// its first call. The view takes ownership of the chart, and the chart of the series.
void TfraMemberProperties::CreateChartsPage(QWidget* Page) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* chart = new QChart;
  chart->legend()->hide();
  srsActivity = new QBarSeries(chart);
  srsActivity->setObjectName(QStringLiteral("srsActivity"));
  srsActivity->setName(QStringLiteral("Subscribes"));
  chart->addSeries(srsActivity);
  chtActivity = new QChartView(chart, Page);
  chtActivity->setObjectName(QStringLiteral("chtActivity"));
  chtActivity->setRenderHint(QPainter::Antialiasing);
  layout->addWidget(chtActivity, 1);
}

void TfraMemberProperties::CreateSubscribeReportPage(QWidget* Page) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(2, 2, 2, 2);
  memSubInfo = new QPlainTextEdit(Page);
  memSubInfo->setObjectName(QStringLiteral("memSubInfo"));
  memSubInfo->setReadOnly(true);
  // Without wrapping, long lines of the report keep their layout and scroll sideways.
  memSubInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  lnkSendSubInfo = new QPushButton(QStringLiteral("E-mail to Member"), Page);
  lnkSendSubInfo->setObjectName(QStringLiteral("lnkSendSubInfo"));
  lnkSendSubInfo->setFlat(true);
  lnkSendSubInfo->setCursor(Qt::PointingHandCursor);
  connect(lnkSendSubInfo, &QPushButton::clicked, this, [this] { lnkSendSubInfoClick(); });
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(lnkSendSubInfo);
  layout->addWidget(memSubInfo, 1);
  layout->addLayout(row);
}

// ---------------------------------------------------------------- loading

void TfraMemberProperties::LoadHistory(int MemberID, bool Force) {
  // No member: the list, the loaded entries and the bars are emptied together, so nothing of the
  // previous member stays on either page.
  if (MemberID < 1) {
    lvwHistory->clear();
    fHistory->Clear();
    srsActivity->clear();
    UpdateHistoryActions();
    return;
  }
  // Loading is lazy and done once. fHistoryLoaded has to be false again, or Force set, before a
  // change of member or data can show up.
  if (!Force && fHistoryLoaded) return;
  TdmML* db = Database();
  if (!db) return;
  // Set before reading, so a load that fails is reported once and not repeated at each page
  // change; a forced load tries again. Without a database the flag stays as it was.
  fHistoryLoaded = true;
  const THourglass wait = ShowHourglass();
  // Painting is off while the rows are replaced. It is turned on again after the catch block, so a
  // failed read does not leave the list frozen.
  lvwHistory->setUpdatesEnabled(false);
  lvwHistory->clear();
  try {
    fHistory->Load(TMemberHistoryList::ReadRows(*db, MemberID), DateOfDateTime(CurrentDate()).year());
    // The items are collected without a parent and inserted in one call, which updates the view
    // once instead of once for each row; the tree owns them from then on.
    QList<QTreeWidgetItem*> items;
    for (const TMemberHistoryItem& h : fHistory->Items()) {
      auto* item = new QTreeWidgetItem;
      // Text items: member texts show as they are, never as markup.
      item->setText(kColDate, h.Caption);
      item->setData(kColDate, kImageRole, h.Image);
      item->setText(kColText, h.Text);
      // The two numbers are kept as text in hidden columns; GetSelectedHistoryIndex and
      // SelectedHistoryKey turn them back with toInt.
      item->setText(kColIndex, QString::number(h.Index));
      item->setText(kColKey, QString::number(h.ViewKey));
      items << item;
    }
    lvwHistory->addTopLevelItems(items);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("Error encountered while retrieving member history:\n\n") + ExceptionMessage(e),
                    TMessageButtons::OK, this);
  }
  lvwHistory->setUpdatesEnabled(true);
  ShowHistoryBars();
  // After the rows are in, as they decide whether a vertical scroll bar is needed.
  lvwHistoryResize();
  UpdateHistoryActions();
}

// Rebuilds the bars and both axes from fHistory, one bar for each year it reports. It reads no
// data itself, so LoadHistory calls it after the load.
void TfraMemberProperties::ShowHistoryBars() {
  QChart* chart = chtActivity->chart();
  const TSettingsRecords* s = fServices.Settings ? &fServices.Settings() : nullptr;
  // Without settings the chart gets style 0 and no vertical labels.
  ApplyChartStyle(*chart, s ? s->StatsCharts.StatsChartsStyle : 0, s && s->StatsCharts.StatsChartsVerticalLabels);
  srsActivity->clear();
  // removeAxis hands ownership back to the caller, so the axis is deleted here. Without this loop
  // each reload would add another pair of axes.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  auto* set = new QBarSet(QStringLiteral("Subscribes"));
  QStringList years;
  // Starting at 1 keeps the axis from collapsing to 0..0 when there are no bars or all counts are
  // zero.
  int top = 1;
  for (const TMemberHistoryBar& b : fHistory->Bars()) {
    years << QString::number(b.Year);
    *set << b.Count;
    top = std::max(top, b.Count);
  }
  srsActivity->append(set);
  auto* x = new QBarCategoryAxis(chart);
  x->append(years);
  auto* y = new QValueAxis(chart);
  y->setRange(0, top);
  y->setLabelFormat(QStringLiteral("%d"));
  // Whole numbers only: one tick per count while they are few.
  constexpr int kMaxTicks = 10;
  // Both ends count as ticks: a top of 3 needs 4, at 0, 1, 2 and 3. Above 10 applyNiceNumbers
  // picks round steps and may widen the range.
  if (top <= kMaxTicks) y->setTickCount(top + 1);
  else y->applyNiceNumbers();
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // A series can be attached only to axes already added to its chart, so this has to follow the
  // addAxis calls.
  srsActivity->attachAxis(x);
  srsActivity->attachAxis(y);
}

void TfraMemberProperties::RefreshHistory(bool Force) {
  const int page = GetActivePage();
  // While another page is showing, an unforced refresh does nothing, and the read is put off until
  // it is called with one of these two pages active.
  if (Force || page == kPageHistory || page == kPageCharts) LoadHistory(fMemberID, Force);
}

// True means the key was used here. Ctrl+Home and Ctrl+End on an empty list fall through to false,
// like keys with no meaning for the list.
bool TfraMemberProperties::lvwHistoryKeyUp(QKeyEvent* Key) {
  const bool ctrl = Key->modifiers() & Qt::ControlModifier;
  const int count = lvwHistory->topLevelItemCount();
  if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
    actHistoryViewExecute();
  } else if (ctrl && (Key->key() == Qt::Key_End || Key->key() == Qt::Key_Home) && count > 0) {
    QTreeWidgetItem* item = lvwHistory->topLevelItem(Key->key() == Qt::Key_End ? count - 1 : 0);
    lvwHistory->setCurrentItem(item);
    // The selection getters require the item to be current and selected, so both are set.
    item->setSelected(true);
    lvwHistory->scrollToItem(item);
  } else if (Key->key() == Qt::Key_Delete) {
    actRemoveHistoryExecute();
  } else {
    return false;
  }
  return true;
}

void TfraMemberProperties::lvwHistoryResize() {
  const int date = ScaleByDPI(96);
  lvwHistory->setColumnWidth(kColDate, date);
  // The description takes what the date leaves: a viewport of 400 with a date width of 96 gives
  // 400 - 96 - 4 = 300. In a viewport of 80 the result would be -20, so the width is held at 0
  // below.
  int text = lvwHistory->viewport()->width() - date - 4;
  if (lvwHistory->verticalScrollBar()->isVisible()) text -= lvwHistory->verticalScrollBar()->width();
  lvwHistory->setColumnWidth(kColText, std::max(text, 0));
  lvwHistory->setColumnHidden(kColIndex, true);
  lvwHistory->setColumnHidden(kColKey, true);
}

// ---------------------------------------------------------------- selection

int TfraMemberProperties::SelectedHistoryKey() const {
  // One number stands for what can be opened from the row; the three methods below take a message,
  // a subscribed group or an editable entry from it. Without a selected row it is -1, and callers
  // count only results above 0 as present.
  QTreeWidgetItem* item = lvwHistory->currentItem();
  return item && item->isSelected() ? item->text(kColKey).toInt() : -1;
}

int TfraMemberProperties::GetSelectedHistoryMessageID() const {
  return TMemberHistoryList::MessageIDOfKey(SelectedHistoryKey());
}

int TfraMemberProperties::GetSelectedHistorySubscribeGroupID() const {
  return TMemberHistoryList::SubscribeGroupOfKey(SelectedHistoryKey());
}

int TfraMemberProperties::GetSelectedEditableHistoryIndex() const {
  return TMemberHistoryList::EditableIndexOfKey(SelectedHistoryKey());
}

int TfraMemberProperties::GetSelectedHistoryIndex() const {
  // The index identifies the entry itself, unlike the key, and is what the delete command passes
  // on; -1 without a selected row.
  QTreeWidgetItem* item = lvwHistory->currentItem();
  return item && item->isSelected() ? item->text(kColIndex).toInt() : -1;
}

void TfraMemberProperties::UpdateHistoryActions() {
  const TSettingsRecords* s = fServices.Settings ? &fServices.Settings() : nullptr;
  // Missing settings count as switched off, both here and for HistoryAccess below.
  const bool save = s && s->Database.SaveSubscribeMessages;
  const int group = GetSelectedHistorySubscribeGroupID();
  bool stored = false;
  // This runs at each change of selection, so the database is asked only when messages are being
  // saved and the row belongs to a group.
  if (save && group > 0)
    if (TdmML* db = Database())
      stored = HasStoredSubscribeMessage(*db, TSmtpAddress{QString(), GetTextProperty(mpEmail)}, group);
  const THistoryActionStates a =
      TMemberHistoryList::ActionStates(SelectedHistoryKey(), save, s && s->Database.HistoryAccess, stored);
  auto set = [this](const char* Name, bool Visible, bool Enabled) {
    // An action is looked up by the name it got in CreateHistoryPage; a name that matches nothing
    // is skipped without notice.
    if (auto* action = findChild<QAction*>(QLatin1String(Name), Qt::FindDirectChildrenOnly)) {
      action->setVisible(Visible);
      action->setEnabled(Enabled);
    }
  };
  set("actHistoryViewSubscribe", a.ViewSubscribeVisible, a.ViewSubscribeEnabled);
  set("actHistoryEdit", a.EditVisible, true);
  set("actHistoryViewMessage", a.ViewMessageVisible, true);
  set("actHistoryView", a.ViewVisible, GetSelectedHistoryIndex() > 0);
  set("actRemoveHistory", true, GetSelectedHistoryIndex() > 0);
}

// ---------------------------------------------------------------- commands

void TfraMemberProperties::actHistoryViewExecute() {
  TdmML* db = Database();
  if (!db) return;
  try {
    // The frame returns to its own member before anything is opened from the database.
    RelocateMember();
    const TSettingsRecords* s = fServices.Settings ? &fServices.Settings() : nullptr;
    const bool access = s && s->Database.HistoryAccess;
    const int group = GetSelectedHistorySubscribeGroupID();
    const int editable = GetSelectedEditableHistoryIndex();
    const int message = GetSelectedHistoryMessageID();
    // The cases are tried in order and the first that fits wins. A subscribe row with message
    // saving off goes on to the later cases and, if none fits, ends with its text in a message
    // box.
    if (group > 0 && s && s->Database.SaveSubscribeMessages) {
      ShowStoredSubscribeMessage(*db, TSmtpAddress{QString(), GetTextProperty(mpEmail)}, group);
    } else if (editable > 0 && access) {
      // access is true only with settings present, so s can be used here without a test. The type
      // is edited in a local copy and written back even if the entry was not changed, so the last
      // type picked is remembered.
      int defaultType = s->UserDefaults.DefaultAddHistoryType;
      const bool changed = EditContactHistoryItem(*db, editable, access, defaultType, this);
      fServices.Settings().UserDefaults.DefaultAddHistoryType = defaultType;
      // Forced, because fHistoryLoaded is already set and a plain call would return at once.
      if (changed) LoadHistory(fMemberID, true);
    } else if (message > 0) {
      // The viewer's result may ask for a follow-up, such as resending or searching, which is
      // passed on to the services.
      ActOnViewerResult(ViewSendLogMessage(*db, message));
    } else if (QTreeWidgetItem* item = lvwHistory->currentItem(); item && item->isSelected()) {
      ShowUserMessage(TMessageKind::Information, item->text(kColText), TMessageButtons::OK, this);
    }
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
}

// Passes the viewer's result on, under different rules for the two modes. In panel mode the three
// known codes go straight through. Otherwise any code but 0 and 1030 goes through, and only once
// the member has been saved.
void TfraMemberProperties::ActOnViewerResult(int Result) {
  if (!fServices.ActOnViewerResult) return;
  if (IsPanelMode()) {
    if (Result == kViewerResend || Result == kViewerSearch || Result == kViewerEditMember)
      fServices.ActOnViewerResult(Result);
    return;
  }
  // SaveMember stands last in the condition, so a plain close (0) or 1030 saves nothing. With 1000
  // the member is saved first, and if that fails the result is dropped.
  if (Result != 0 && Result != kViewerEditMember && SaveMember()) fServices.ActOnViewerResult(Result);
}

void TfraMemberProperties::actRemoveHistoryExecute() {
  TdmML* db = Database();
  if (!db) return;
  try {
    RelocateMember();
    // The list is read again only when the deletion reports success, so a refused one keeps the
    // rows and the selection.
    if (DeleteHistoryItem(*db, GetSelectedHistoryIndex())) LoadHistory(fMemberID, true);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
}

void TfraMemberProperties::actAddHistoryExecute() {
  TdmML* db = Database();
  // An entry needs an existing member, so a frame with an ID of 0 or less does nothing, as does
  // one without settings.
  if (!db || fMemberID <= 0 || !fServices.Settings) return;
  try {
    RelocateMember();
    TdlgHistoryAdd dialog(this, fServices.Settings().UserDefaults.DefaultAddHistoryType);
    dialog.SetHeading(AddHistoryHeading(1));
    if (dialog.exec() != QDialog::Accepted) return;
    // AddToCurrentMemberHistory gets no member ID and writes to the current record. The dialog ran
    // its own event loop in the meantime, so the position is set again just before the write.
    RelocateMember();
    AddToCurrentMemberHistory(*db, dialog.HistoryType(), dialog.Comment(), 0, dialog.HistoryDate(), 0);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
  // Reached after a successful add and also after a reported error, so the list shows what is
  // really stored; Cancel has already returned above.
  LoadHistory(fMemberID, true);
}

// ---------------------------------------------------------------- subscribe report

void TfraMemberProperties::ShowSubscribeReport(bool Show) {
  // The report tab stays hidden until asked for. Its text is built before the tab is shown, so an
  // error leaves the user on the page they were on.
  if (Show) {
    TdmML* db = Database();
    if (!db) return;
    try {
      RelocateMember();
      memSubInfo->setPlainText(GetMembershipDetails(*db, QString(), false));
    } catch (const std::exception& e) {
      ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
      return;
    }
    pgcMember->setTabVisible(kPageSubscribeReport, true);
    SetActivePage(kPageSubscribeReport);
  } else {
    pgcMember->setTabVisible(kPageSubscribeReport, false);
    // The report page is gone at this point, so the history page takes its place.
    SetActivePage(kPageHistory);
  }
}

// The visible tab is itself the state; no separate flag has to be kept in step with it.
bool TfraMemberProperties::IsSubscribeReportShown() const { return pgcMember->isTabVisible(kPageSubscribeReport); }

void TfraMemberProperties::lnkSendSubInfoClick() {
  // Trimmed first, so an address made of blanks counts as none.
  const QString email = GetTextProperty(mpEmail).trimmed();
  if (email.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("This user does not have an e-mail address"),
                    TMessageButtons::OK, this);
    return;
  }
  // A false result ends here without a message; the confirmation below appears only after the
  // request has succeeded.
  if (!SendSubscriptionInformation(TSmtpAddress{GetTextProperty(mpFullName), email}, QString())) return;
  ShowUserMessage(TMessageKind::Information,
                  QStringLiteral("The Subscription Information for %1 has been queued for delivery.\n\n"
                                 "It will be sent when you close this dialog.")
                      .arg(email),
                  TMessageButtons::OK, this);
}
