/*
 * Shows seven log lists (errors, pending double opt-ins, vacations, removals, subscribes, sent
 * mail and history) as grids on the pages of a tab widget whose tab bar is hidden. Choosing a page
 * runs pgcDisplayChange, which binds the grid to its database table on first use and then
 * refreshes it if its filter is not current. A refresh turns the combos and the search box into a
 * filter text, and ApplyFilter hands that to the table, the data set and the model in this order.
 * Cells get their text on demand from a callback set up per column. Commands, their visibility and
 * the status line go through the callbacks in fHost, after UpdateHistoryActions has described the
 * selected row.
 */
#include "mainwindow/loggrids/HistoryGrids.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRandomGenerator>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ControlBeep.h"
#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/EmailSyntax.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "mainwindow/loggrids/LogGridModel.h"
#include "memberdb/FailureCodes.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryCriteria.h"
#include "memberdb/HistoryQueries.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/Reminders.h"
#include "memberdb/dmML.h"
#include "platform/Clock.h"
#include "tableengine/sql/DataSource.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// Picks the branch of the display callback in CreateColumns that turns a raw field value into cell
// text, and the column's first width. A new value needs a branch there, or its cells show the raw
// text.
enum class TCell {
  Glyph, Date, Text, Email, ErrorType, Failure, Number, Memo, PendingGroup, PendingDetails, PendingAction, Expiry,
  UnsubscribeGroup, RemovalGroups, LinkEmail, LinkName, LinkGroup, LinkDetail, Recipients, HistoryItem
};

// Several columns may read one field: on the errors page Action feeds both the glyph column and
// the action text.
struct TColumnSpec {
  const char* Name;
  const char* Field;
  const char* Caption;
  TCell Cell;
  bool Visible = true;
};

// The outer index is the page number, so the lists must stay in the order of the lp constants. The
// place within a list is the model column: FormShow takes column 0 for the glyph, and Bind takes
// entry 2 of the double opt-in list for the index. Names are also looked up as strings in the
// display callback and in the refresh methods, so renaming a column means changing those places
// too.
const std::vector<TColumnSpec> kColumns[lpCount] = {
    {{"dxgErrorsGlyph", "Action", "", TCell::Glyph},
     {"dxgErrorsDate", "Date", "Date", TCell::Date},
     {"dxgErrorsErrorType", "Action", "Action", TCell::ErrorType},
     {"dxgErrorsEmail", "Email", "E-mail", TCell::Email},
     {"dxgErrorsFullName", "FullName", "Full Name", TCell::Text, false},
     {"dxgErrorsGroup", "Group", "Group", TCell::Text},
     {"dxgErrorsFailureCode", "FailureCode", "Error", TCell::Failure}},
    {{"dxgDoubleOptGlyph", "Action", "", TCell::Glyph},
     {"dxgDoubleOptDate", "Date", "Date", TCell::Date},
     {"dxgDoubleOptIndex", "Index", "Index", TCell::Text},
     {"dxgDoubleOptEmail", "Email", "E-mail", TCell::Email},
     {"dxgDoubleOptGroupName", "Group", "Group", TCell::PendingGroup},
     {"dxgDoubleOptFullName", "FullName", "Full Name", TCell::Text, false},
     {"dxgDoubleOptDetails", "Details", "Details", TCell::PendingDetails, false},
     {"dxgDoubleOptAction", "Action", "Action", TCell::PendingAction, false},
     {"dxgDoubleOptOther", "CustomFields", "Other", TCell::Memo, false}},
    {{"dxgVacationGlyph", "Action", "", TCell::Glyph},
     {"dxgVacationDate", "Date", "Date", TCell::Date},
     {"dxgVacationEmail", "Email", "E-mail", TCell::Email},
     {"dxgVacationFullName", "FullName", "Full Name", TCell::Text, false},
     {"dxgVacationUserID", "UserID", "Member ID", TCell::Text, false},
     {"dxgVacationExpiryDate", "ExpiryDate", "Expiry Date", TCell::Expiry}},
    {{"dxgRemovalsGlyph", "WasBounce", "", TCell::Glyph},
     {"dxgRemovalsDate", "Date", "Date", TCell::Date},
     {"dxgRemovalsEmail", "Email", "E-mail", TCell::Email},
     {"dxgRemovalsFullName", "FullName", "Full Name", TCell::Text},
     {"dxgRemovalsUnsubscribeGroup", "WasInGroup", "Unsubscribe Group", TCell::UnsubscribeGroup, false},
     {"dxgRemovalsWasInGroups", "Notes", "Group", TCell::RemovalGroups}},
    {{"dxgSubscribesGlyph", "InsertionInfo", "", TCell::Glyph},
     {"dxgSubscribesDate", "InsertionDate", "Date", TCell::Date},
     {"dxgSubscribesEmail", "UserID", "Email", TCell::LinkEmail},
     {"dxgSubscribesFullName", "UserID", "FullName", TCell::LinkName, false},
     {"dxgSubscribesGroup", "GroupID", "Group", TCell::LinkGroup},
     {"dxgSubscribesSubscribeCount", "SubscribeCount", "Subscribe Attempts", TCell::Number},
     {"dxgSubscribesDetail", "InsertionInfo", "Detail", TCell::LinkDetail},
     {"dxgSubscribesReminderSentCount", "ReminderSentCount", "Group Reminders Sent", TCell::Number},
     {"dxgSubscribesLastReminder", "LastReminderDisplay", "Last Group Reminder", TCell::Date},
     {"dxgSubscribesNextReminder", "NextReminder", "Next Group Reminder", TCell::Date}},
    {{"dxgSendLogGlyph", "SenderIsAdmin", "", TCell::Glyph},
     {"dxgSendLogDate", "Date", "Date", TCell::Date},
     {"dxgSendLogSubject", "Subject", "Subject", TCell::Text},
     {"dxgSendLogSenderEmail", "SenderEmail", "Sender", TCell::Text},
     {"dxgSendLogRecipients", "Recipients", "Recipient Info", TCell::Text, false},
     {"dxgSendLogRecipientCount", "RecipientCount", "Recipients", TCell::Recipients},
     {"dxgSendLogExtraInt", "ExtraInt", "Task Type", TCell::Number, false}},
    {{"dxgHistoryGlyph", "HistoryCode", "", TCell::Glyph},
     {"dxgHistoryDate", "Date", "Date", TCell::Date},
     {"dxgHistoryEmail", "Email", "Email", TCell::Text, false},
     {"dxgHistoryHistoryCode", "HistoryCode", "History Item", TCell::HistoryItem},
     {"dxgHistoryDetail", "Detail", "Detail", TCell::Memo, false},
     {"dxgHistoryDetailID", "DetailID", "DetailID", TCell::Text, false},
     {"dxgHistoryMessageID", "MessageID", "MessageID", TCell::Text, false}},
};

// Other names are built from these: CreatePage cuts the first three letters, so dxgErrors gives
// tabErrors, and the e-mail cells append FullName to find the name column of their page.
const char* const kGridNames[lpCount] = {"dxgErrors",     "dxgDoubleOpt", "dxgVacation", "dxgRemovals",
                                         "dxgSubscribes", "dxgSendLog",   "dxgHistory"};
const char* const kSearchNames[lpCount] = {"edtErrors",     "edtDoubleOpt", "edtVacation", "edtRemovals",
                                           "edtSubscribes", "edtSendLog",   "edtHistory"};
const char* const kTabCaptions[lpCount] = {"Errors", "Double Opt-In", "", "Removals", "Subscribes", "Sent Mail", "History"};
// The table component of each page and whether its grid loads all records.
const char* const kTables[lpCount] = {"tblErrors",        "tblPending", "tblPending", "tblRemoved",
                                      "tblLinks_Display", "tblSendLog", "tblHistory"};
// Read twice, by FormCreate for the cache settings of the grid and by Bind for the model, so that
// both follow the same choice.
const bool kLoadAll[lpCount] = {true, true, true, false, false, true, false};
// The field type-ahead searches ('' none).
const char* const kTypeAheadFields[lpCount] = {"Email", "Email", "Email", "Email", "", "Subject", "Email"};
// The command a double click (or Enter) runs.
const char* const kDoubleClick[lpCount] = {"",           "actDoubleOptEdit",      "actVacationLogSetExpiry",
                                           "actRemovedViewRemoval", "actHistorySubInfo", "actHistoryViewMessage",
                                           "actHistoryViewEntry"};

// A missing value and a text that is no number both give 0, so callers cannot tell these from a
// stored 0.
int ToInt(const QVariant& Value) { return Value.isValid() ? Value.toInt() : 0; }

}  // namespace

// Everything belonging to one page. The widgets are owned by their Qt parents, while the data set
// and the models are owned here. DataSet and Model stay null until Bind has run, and most methods
// test for that.
struct TrfmHistoryGrids::TPageView {
  QWidget* Page = nullptr;
  QWidget* Top = nullptr;
  TXDataGrid* Grid = nullptr;
  QComboBox* Filter = nullptr;  // the page's view combo, none on the pending pages
  QLineEdit* Search = nullptr;
  std::unique_ptr<TLORNEXGridDataSet> DataSet;
  // Reads its rows through a plain pointer to DataSet, so it has to be destroyed before the data
  // set. The order of declaration gives that, as members are destroyed in reverse.
  std::unique_ptr<TLogGridModel> Model;
  std::unique_ptr<TLogGridModel> Empty;  // the header before binding
  // Mutable because the const LookUpMember fills it. ApplyFilter empties it, so changed member
  // data shows up after the next refresh.
  mutable QHash<int, QPair<QString, QString>> Members;  // UserID -> e-mail and name, for the subscribes page
};

// The pages come first because the combos are created on their top rows. FormCreate comes last
// because it works on all combos and grids at once.
TrfmHistoryGrids::TrfmHistoryGrids(TLogGridsHost Host, QWidget* Parent) : QWidget(Parent), fHost(std::move(Host)) {
  setObjectName(QStringLiteral("TrfmHistoryGrids"));
  setWindowTitle(QStringLiteral("History and Errors"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  pgcDisplay = new QTabWidget(this);
  pgcDisplay->setObjectName(QStringLiteral("pgcDisplay"));
  layout->addWidget(pgcDisplay);
  auto combo = [](QWidget* P, const char* Name, const QStringList& Items) {
    auto* c = new QComboBox(P);
    c->setObjectName(QLatin1String(Name));
    c->addItems(Items);
    return c;
  };
  for (int p = 0; p < lpCount; ++p) CreatePage(p);
  QWidget* top = fPages[lpErrors]->Top;
  // The position of an entry is what RefreshErrors passes on as the filter choice. The search
  // entry has to be the last one, since SearchButtonClick selects it as count minus one; the same
  // holds for the removals and subscribes combos.
  cmbErrorsFilter = combo(top, "cmbErrorsFilter",
                          {"All Errors", "Subscribe Errors", "Unsubscribe Errors", "Update Errors", "Unknown Messages",
                           "Find Address"});
  top = fPages[lpRemovals]->Top;
  cmbRemovals = combo(top, "cmbRemovals",
                      {"All removed addresses", "Unsubscribed addresses", "Undeliverable addresses",
                       "Deleted addresses", "Unsubscribed Group", "Find address"});
  cmbRemovalsGroup = combo(top, "cmbRemovalsGroup", {});
  top = fPages[lpSubscribes]->Top;
  cmbSubscribes = combo(top, "cmbSubscribes", {"All Subscribes", "Show Group", "Group Reminders", "Find address"});
  cmbSubscribesGroup = combo(top, "cmbSubscribesGroup", {});
  cmbSendLog = combo(fPages[lpSendLog]->Top, "cmbSendLog", {});
  top = fPages[lpHistory]->Top;
  // RefreshHistory compares the position of an entry with the hv constants, so the order of these
  // texts must match them.
  cmbHistory = combo(top, "cmbHistory",
                     {"All History", "History for Month", "History for Group", "History Type", "Find Email or Domain"});
  cmbLogMonth = combo(top, "cmbLogMonth", {});
  // January lands at index 0, which is why the month number is the index plus one wherever it is
  // read.
  for (int m = 1; m <= 12; ++m) cmbLogMonth->addItem(QLocale().standaloneMonthName(m));
  cmbLogYear = combo(top, "cmbLogYear", {});
  pnlActivity = new QLabel(top);
  pnlActivity->setObjectName(QStringLiteral("pnlActivity"));
  cmbHistoryGroup = combo(top, "cmbHistoryGroup", {});
  cmbHistoryType = combo(top, "cmbHistoryType", {});
  const std::pair<int, std::vector<QWidget*>> tops[] = {
      {lpErrors, {cmbErrorsFilter}},
      {lpRemovals, {cmbRemovals, cmbRemovalsGroup}},
      {lpSubscribes, {cmbSubscribes, cmbSubscribesGroup}},
      {lpSendLog, {cmbSendLog}},
      {lpHistory, {cmbHistory, cmbLogMonth, cmbLogYear, pnlActivity, cmbHistoryGroup, cmbHistoryType}}};
  // CreatePage has left a stretch and the search box in each row. Inserting at 0, 1, 2 and so on
  // puts the combos to the left of both, in the order listed. The first widget of a list becomes
  // the page's Filter and must therefore be a combo box.
  for (const auto& [page, widgets] : tops) {
    auto* row = static_cast<QHBoxLayout*>(fPages[page]->Top->layout());
    for (int i = 0; i < int(widgets.size()); ++i) row->insertWidget(i, widgets[std::size_t(i)]);
    fPages[page]->Filter = static_cast<QComboBox*>(widgets.front());
  }
  // Filter and group combos refresh their page; the history ones only once its source is on.
  const std::pair<QComboBox*, int> refreshing[] = {
      {cmbErrorsFilter, lpErrors},       {cmbRemovals, lpRemovals},     {cmbRemovalsGroup, lpRemovals},
      {cmbSubscribes, lpSubscribes},     {cmbSubscribesGroup, lpSubscribes}, {cmbSendLog, lpSendLog},
      {cmbHistory, lpHistory},           {cmbLogMonth, lpHistory},      {cmbLogYear, lpHistory},
      {cmbHistoryGroup, lpHistory},      {cmbHistoryType, lpHistory}};
  // Until a page is bound a change of its combos is ignored, which covers the resets to -1 in
  // FormCreate. The page is captured through an initializer because a structured binding could not
  // be captured directly before C++20.
  for (const auto& [c, page] : refreshing)
    connect(c, &QComboBox::currentIndexChanged, this, [this, page = page] {
      if (page == lpHistory && !Bound(lpHistory)) return;
      if (Bound(page)) RefreshPage(page);
    });
  // A page change while the widget is hidden causes no table work from here. The first show runs
  // pgcDisplayChange by itself.
  connect(pgcDisplay, &QTabWidget::currentChanged, this, [this] {
    if (isVisible()) pgcDisplayChange();
  });

  popHistoryGrid = new QMenu(this);
  popHistoryGrid->setObjectName(QStringLiteral("popHistoryGrid"));
  // The menu is built anew each time it opens. The actions are updated first, because the submenus
  // below depend on which host actions are visible at this moment.
  connect(popHistoryGrid, &QMenu::aboutToShow, this, [this] {
    UpdateHistoryActions();
    popHistoryGrid->clear();
    QAction* all = popHistoryGrid->addAction(QStringLiteral("Select All"), this, [this] { btnSelectAllClick(); });
    all->setObjectName(QStringLiteral("pumSelectAll"));
    popHistoryGrid->addSeparator();
    // An action the host does not supply is left out silently, so the menu also works with a host
    // that offers only some of the commands.
    auto add = [this](QMenu* Menu, const char* Name) {
      if (QAction* a = fHost.Action ? fHost.Action(QLatin1String(Name)) : nullptr) Menu->addAction(a);
    };
    // The host action with the submenu's name gives it its title and decides whether it appears:
    // if that action is missing or hidden, the whole group is dropped. An item without characters
    // stands for a separator.
    auto sub = [&](const char* Name, std::initializer_list<const char*> Items) {
      QAction* head = fHost.Action ? fHost.Action(QLatin1String(Name)) : nullptr;
      if (!head || !head->isVisible()) return;
      QMenu* menu = popHistoryGrid->addMenu(head->text());
      menu->setObjectName(QLatin1String(Name));
      for (const char* item : Items) {
        if (*item) add(menu, item);
        else menu->addSeparator();
      }
    };
    sub("actErrorReprocess", {"actErrorEditAndReprocess", "actErrorReprocessAll", "", "actErrorAddToUnsub"});
    sub("actDoubleOptReprocess", {"actDoubleOptEdit", "", "actDoubleOptProcess", "actDoubleOptResendConfirmation"});
    sub("actRemovedReprocess", {"actRemovedRestore", "", "actRemovedRemoveAgain", "actRemovedRemoveFromAll"});
    for (const char* n : {"actHistoryViewMessage", "actSendLogResendMessage", "actSendLogFindRecipients",
                          "actRemovedViewRemoval", "actHistoryViewEntry", "actHistoryEditEntry"})
      add(popHistoryGrid, n);
    sub("actVacationLogMode", {"actVacationLogTurnOn", "actVacationLogTurnOff", "", "actVacationLogSetExpiry"});
    add(popHistoryGrid, "actHistoryEditMember");
    add(popHistoryGrid, "actHistorySubInfo");
    popHistoryGrid->addSeparator();
    add(popHistoryGrid, "actHistoryCopyRecords");
    add(popHistoryGrid, "actHistoryCopyAddresses");
    popHistoryGrid->addSeparator();
    add(popHistoryGrid, "actHistoryDelete");
  });
  FormCreate();
}

// The grids are children of this widget and are deleted after this body, by the base class. They
// must let go of their models first, and each model must go before the data set it points to.
// FormDestroy runs ahead of all this because it reads the column layouts from the grids.
TrfmHistoryGrids::~TrfmHistoryGrids() {
  FormDestroy();
  for (auto& page : fPages) {
    page->Grid->setModel(nullptr);
    page->Model.reset();
    page->DataSet.reset();
  }
}

// Builds the widgets of one page and files them in fPages. It is called once for each page, in
// page order, so that the tab index equals the page number.
void TrfmHistoryGrids::CreatePage(int Page) {
  auto view = std::make_unique<TPageView>();
  view->Page = new QWidget(pgcDisplay);
  view->Page->setObjectName(QStringLiteral("tab%1").arg(QLatin1String(kGridNames[Page]).mid(3)));
  auto* layout = new QVBoxLayout(view->Page);
  layout->setContentsMargins(2, 2, 2, 2);
  view->Top = new QWidget(view->Page);
  auto* row = new QHBoxLayout(view->Top);
  row->setContentsMargins(0, 0, 0, 0);
  // Keeps the search box at the right edge; the constructor later inserts the combos in front of
  // the stretch.
  row->addStretch(1);
  view->Search = new QLineEdit(view->Top);
  view->Search->setObjectName(QLatin1String(kSearchNames[Page]));
  view->Search->setClearButtonEnabled(true);
  view->Search->setMinimumWidth(180);
  QAction* find = view->Search->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
  connect(find, &QAction::triggered, this, [this, Page] { SearchButtonClick(Page); });
  // Return in the search box, and the keys of the grid further down, are handled in eventFilter.
  view->Search->installEventFilter(this);
  row->addWidget(view->Search);
  layout->addWidget(view->Top);
  view->Grid = new TXDataGrid(view->Page);
  view->Grid->setObjectName(QLatin1String(kGridNames[Page]));
  view->Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->Grid->setRootIsDecorated(false);
  view->Grid->setUniformRowHeights(true);
  view->Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  view->Grid->installEventFilter(this);
  view->Grid->header()->setSectionsClickable(true);
  layout->addWidget(view->Grid, 1);
  pgcDisplay->addTab(view->Page, QLatin1String(kTabCaptions[Page]));
  // Must come before CreateColumns, which finds the page through fPages. The local pointer is null
  // from here on, hence the grid is fetched again below.
  fPages[std::size_t(Page)] = std::move(view);
  CreateColumns(Page);
  TXDataGrid* grid = fPages[std::size_t(Page)]->Grid;
  connect(grid, &QAbstractItemView::clicked, this, [this] { GridClick(); });
  connect(grid, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this, grid](const QPoint& Pos) { popHistoryGrid->popup(grid->viewport()->mapToGlobal(Pos)); });
  connect(grid->header(), &QHeaderView::sectionClicked, this, [this, Page](int Section) { ColumnClick(Page, Section); });
}

// Gives the grid its columns and a model without a data set, so that the header can be shown,
// sized and laid out before any table is touched. Bind later replaces only the model; the columns
// and their callbacks stay.
void TrfmHistoryGrids::CreateColumns(int Page) {
  TPageView& view = *fPages[std::size_t(Page)];
  QStringList fields, captions;
  for (const TColumnSpec& c : kColumns[Page]) {
    fields << QLatin1String(c.Field);
    captions << QLatin1String(c.Caption);
  }
  view.Empty = std::make_unique<TLogGridModel>(nullptr, fields, captions);
  view.Grid->setModel(view.Empty.get());
  view.Grid->SetKeyColumn(-1);
  for (int i = 0; i < int(kColumns[Page].size()); ++i) {
    const TColumnSpec& spec = kColumns[Page][std::size_t(i)];
    // Only the double opt-in list has a field of this name, so the other grids keep -1, meaning no
    // key column.
    if (QLatin1String(spec.Field) == QLatin1String("Index")) view.Grid->SetKeyColumn(i);
    TGridColumn* column = view.Grid->AddColumn(QLatin1String(spec.Name), QLatin1String(spec.Caption), i,
                                               QLatin1String(spec.Field));
    column->SetVisible(spec.Visible);
    // Widths until a layout is stored.
    column->SetWidth(spec.Cell == TCell::Glyph         ? 20
                     : spec.Cell == TCell::Date        ? 170
                     : spec.Cell == TCell::HistoryItem ? 560
                     : spec.Cell == TCell::Number      ? 110
                                                       : 200);
    if (spec.Cell == TCell::Memo) column->Kind = TGridColumnKind::Memo;
    const TCell cell = spec.Cell;
    // Text comes in as the raw field value and leaves as the text to show. Branches that need
    // other fields of the same record read them by row number through RowValue, which gives an
    // invalid value while the page is unbound.
    column->OnGetDisplayText = [this, Page, cell](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
      const int row = Node.row();
      auto value = [&](const char* Field) { return RowValue(Page, row, QLatin1String(Field)); };
      switch (cell) {
        case TCell::Glyph: Text.clear(); break;
        case TCell::Date: FormatGridDateCell(Column, Node, Text, Settings().IncludeTime); break;
        case TCell::Text: break;
        case TCell::Number: FormatGridIntCell(Column, Node, Text); break;
        case TCell::Memo: Text = OneLineText(Text); break;
        // The full name is put in front of the address only while the name column is hidden, so
        // that it is not shown twice in one row. Without a name the address stays alone.
        case TCell::Email: {
          TGridColumn* name = Column.Grid->ColumnByName(QLatin1String(kGridNames[Page]) + QStringLiteral("FullName"));
          const QString full = value("FullName").toString().trimmed();
          if (name && !name->Visible() && !full.isEmpty()) Text = QStringLiteral("%1 <%2>").arg(full, Text);
          break;
        }
        case TCell::ErrorType: Text = ErrorTypeText(Text); break;
        case TCell::Failure: Text = GetFailureCodeText(Text.toInt()); break;
        case TCell::PendingGroup: Text = GroupName(Text.toInt()); break;
        // The code is an output that DescribeInsertionInfo requires; the cell has no use for it
        // and shows just the text, put on one line.
        case TCell::PendingDetails: {
          int code = -1;
          Text = OneLineText(DescribeInsertionInfo(Text, code));
          break;
        }
        // Only -1 means an unsubscribe. Any other content, an empty field included, reads as a
        // subscribe.
        case TCell::PendingAction:
          Text = Text.trimmed() == QLatin1String("-1") ? QStringLiteral("Unsubscribe") : QStringLiteral("Subscribe");
          break;
        case TCell::Expiry: {
          QString stored = Text;
          FormatGridDateCell(Column, Node, stored, false);
          const TPageView& view = *fPages[std::size_t(Page)];
          // Read from the data set and not through the formatted cell, because the expiry text
          // needs a real date and time.
          const QVariant date = view.DataSet ? view.DataSet->Value(row, view.Model->Field(QStringLiteral("Date"))) : QVariant();
          // An expiry that formats to nothing is passed as 0. The row's own date and the longest
          // allowed vacation go along with it.
          Text = VacationExpiryText(stored.isEmpty() ? QStringLiteral("0") : stored, date.toDateTime(),
                                    Settings().MaximumVacationDays);
          break;
        }
        case TCell::UnsubscribeGroup: {
          const int id = Text.toInt();
          // -1 stands for all groups and other negative numbers give a blank cell. 0 is blank too,
          // since GroupName accepts only positive numbers.
          Text = id == -1 ? QLatin1String(AllGroupsCaption) : id < 0 ? QString() : GroupName(id);
          break;
        }
        case TCell::RemovalGroups: {
          QString names;
          // Only the first line of the notes is taken as the list of group numbers: with a list on
          // line one and a remark on line two, the remark is ignored.
          if (TdmML* db = DB()) names = GroupIDListToNames(*db->tblGroups, Text.section(u'\n', 0, 0).trimmed(), true, false);
          if (names.isEmpty()) {
            // Used when the notes gave no group names, or when there is no database: the single
            // group number in WasInGroup is shown by the same rules as in the unsubscribe group
            // column.
            const int id = ToInt(value("WasInGroup"));
            names = id == -1 ? QLatin1String(AllGroupsCaption) : id < 0 ? QString() : GroupName(id);
          }
          Text = names;
          break;
        }
        // A subscribe row stores just the member's number, so e-mail and name both come from
        // LookUpMember. The e-mail cell takes over the name while the name column is hidden, as on
        // the other pages.
        case TCell::LinkEmail:
        case TCell::LinkName: {
          QString email, name;
          LookUpMember(Text.toInt(), email, name);
          TGridColumn* nameColumn = Column.Grid->ColumnByName(QStringLiteral("dxgSubscribesFullName"));
          if (cell == TCell::LinkName) Text = name;
          else Text = nameColumn && !nameColumn->Visible() && !name.isEmpty() ? QStringLiteral("%1 <%2>").arg(name, email) : email;
          break;
        }
        case TCell::LinkGroup: Text = GroupName(Text.toInt()); break;
        case TCell::LinkDetail: {
          int code = -1;
          Text = OneLineText(DescribeInsertionInfo(Text, code));
          break;
        }
        // The last argument is true only if the recipient info column exists and is hidden, so
        // RecipientsText can tell whether that information is visible elsewhere in the row.
        case TCell::Recipients: {
          TGridColumn* info = Column.Grid->ColumnByName(QStringLiteral("dxgSendLogRecipients"));
          Text = RecipientsText(Text, value("Recipients").toString(), info && !info->Visible());
          break;
        }
        // One sentence is composed from several fields of the record, of which the code in this
        // column is the main one. That is why the other history columns can stay hidden.
        case TCell::HistoryItem:
          Text = GetHistoryItemText(TSmtpAddress{QString(), value("Email").toString()}, Text.toInt(),
                                    value("Detail").toString(), true, ToInt(value("MessageID")),
                                    ToInt(value("DetailID")));
          break;
      }
    };
  }
}

// ---------------------------------------------------------------- creation, showing, destruction

void TrfmHistoryGrids::FormCreate() {
  // Remains false until FormShow has finished. FormDestroy relies on it to know whether the
  // layouts were ever loaded.
  fShown = false;
  // Elsewhere the year is computed as the index plus 2000, so the first entry has to be 2000:
  // index 24 is read as 2024.
  cmbLogYear->addItems(LogYearList(GetClock().Now().date()));
  pgcDisplay->tabBar()->hide();
  // The code is kept as item data and RefreshSendLog reads it from there. The position of an entry
  // may therefore shift with the SMS setting without changing its meaning.
  for (const QString& code : SendLogFilterCodes(Settings().EnableSMSSending))
    cmbSendLog->addItem(SendLogFilterCaption(code.toInt()), code.toInt());
  for (int p = 0; p < lpCount; ++p) ApplyGridCacheSettings(fPages[std::size_t(p)]->Grid, kLoadAll[p]);
  // Qt selects the first entry as soon as a combo is filled. Here -1 marks that nothing has been
  // chosen yet, and pgcDisplayChange uses that to pick the default view when the page is first
  // opened.
  cmbErrorsFilter->setCurrentIndex(-1);
  cmbRemovals->setCurrentIndex(-1);
  cmbSubscribes->setCurrentIndex(-1);
  cmbSendLog->setCurrentIndex(-1);
  cmbHistory->setCurrentIndex(-1);
  cmbLogMonth->setCurrentIndex(-1);
  cmbLogYear->setCurrentIndex(-1);
  cmbRemovalsGroup->hide();
  cmbSubscribesGroup->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{cmbLogMonth, cmbLogYear, pnlActivity, cmbHistoryGroup, cmbHistoryType})
    w->hide();
}

// The set-up runs on the first show only; later shows leave the page and its rows as they were.
void TrfmHistoryGrids::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (!fShown) FormShow();
}

void TrfmHistoryGrids::FormShow() {
  // The tab widget reports -1 when no page is current, and the steps below need a valid one.
  if (pgcDisplay->currentIndex() < 0) pgcDisplay->setCurrentIndex(0);
  for (int p = 0; p < lpCount; ++p) {
    TXDataGrid* grid = fPages[std::size_t(p)]->Grid;
    grid->Column(0)->Caption.clear();
    grid->Column(0)->SetWidth(p == lpHistory ? 18 : 20);
  }
  // Comes after the caption and width of the glyph column were set, so those are just defaults
  // that a stored layout may replace. It also comes before the first binding, so the columns are
  // in place when rows arrive.
  for (int p = 0; p < lpCount; ++p) LoadGridLayout(fPages[std::size_t(p)]->Grid, nullptr, LogLayoutName(p));
  pgcDisplayChange();
  // Set last: if anything above throws, FormDestroy will not save half-loaded layouts over the
  // stored ones.
  fShown = true;
}

void TrfmHistoryGrids::FormDestroy() {
  // A widget that was never shown still has its default columns, and saving those would overwrite
  // the user's layouts.
  if (fShown)
    for (int p = 0; p < lpCount; ++p) SaveGridLayout(fPages[std::size_t(p)]->Grid, nullptr, LogLayoutName(p));
  // A running history search stops.
  MainWindow::SetSearchCancelled(true);
  // fSearching is true only while SearchLogTableForText is at work, so a query started elsewhere
  // is not aborted from here.
  if (fSearching) SetQueryAbort(true);
}

// ---------------------------------------------------------------- pages

TLORNEXTable* TrfmHistoryGrids::Table(int Page) const {
  // Gives null without a database or for a page out of range, such as the -1 of an empty tab
  // widget; callers test the result instead of the page. Double opt-ins and vacations live in one
  // table and differ only by filter.
  TdmML* db = DB();
  if (!db || Page < 0 || Page >= lpCount) return nullptr;
  switch (Page) {
    case lpErrors: return db->tblErrors.get();
    case lpDoubleOpt:
    case lpVacation: return db->tblPending.get();
    case lpRemovals: return db->tblRemoved.get();
    case lpSubscribes: return db->tblLinks_Display.get();
    case lpSendLog: return db->tblSendLog.get();
    default: return db->tblHistory.get();
  }
}

// Must name the data source that belongs to the table Table returns for the same page, because
// Bind enables the one after attaching to the other.
TDataSource* TrfmHistoryGrids::Source(int Page) const {
  TdmML* db = DB();
  if (!db || Page < 0 || Page >= lpCount) return nullptr;
  switch (Page) {
    case lpErrors: return db->dscErrors.get();
    case lpDoubleOpt:
    case lpVacation: return db->dscPending.get();
    case lpRemovals: return db->dscRemoved.get();
    case lpSubscribes: return db->dscLinks_Display.get();
    case lpSendLog: return db->dscSendLog.get();
    default: return db->dscHistory.get();
  }
}

// Compares the address of the attached table with the current one, so a page counts as unbound
// again when the database object has been replaced. The page number is used as an index without a
// check and must be in range.
bool TrfmHistoryGrids::Bound(int Page) const {
  const TPageView& view = *fPages[std::size_t(Page)];
  return view.DataSet && view.DataSet->HasTable() && &view.DataSet->Table() == Table(Page);
}

// Attaches a page to its table. It does nothing without a database, and it may be called again to
// replace an earlier binding.
void TrfmHistoryGrids::Bind(int Page) {
  TLORNEXTable* table = Table(Page);
  if (!table) return;
  const THourglass wait = ShowHourglass();
  TPageView& view = *fPages[std::size_t(Page)];
  QStringList fields, captions;
  for (const TColumnSpec& c : kColumns[Page]) {
    fields << QLatin1String(c.Field);
    captions << QLatin1String(c.Caption);
  }
  // Entry 2 is the index column of that page. The model header and the grid column each hold a
  // caption of their own, so the text is set again on the column below.
  if (Page == lpDoubleOpt) captions[2] = QStringLiteral("Confirmation ID");
  auto dataSet = std::make_unique<TLORNEXGridDataSet>(*table);
  auto model = std::make_unique<TLogGridModel>(dataSet.get(), fields, captions);
  model->SetLoadAllRecords(kLoadAll[Page]);
  // The order matters when a page is bound again. The grid moves to the new model first, then the
  // assignment frees the old model, and the old data set goes last because the old model points to
  // it.
  view.Grid->setModel(model.get());
  view.Model = std::move(model);
  view.DataSet = std::move(dataSet);
  if (TGridColumn* index = view.Grid->ColumnByName(QStringLiteral("dxgDoubleOptIndex")); index && Page == lpDoubleOpt)
    index->Caption = QStringLiteral("Confirmation ID");
  TLORNEXGridDataSet* set = view.DataSet.get();
  // Runs whenever the data set reports a change. The work is queued so that the model is not
  // rebuilt in the middle of the table's own notification.
  set->OnChanged = [this, Page, set] {
    QMetaObject::invokeMethod(this, [this, Page, set] {
      TPageView& v = *fPages[std::size_t(Page)];
      // By the time the queued call runs, the page may have been bound again, hence the comparison
      // with the data set that sent it. A different row count calls for a rebuild: with 100 rows
      // loaded and 101 records the model is refreshed, while an edit that leaves both at 101 just
      // repaints.
      if (v.DataSet.get() == set && v.Model && v.Model->LoadedRows() != set->RecordCount()) v.Model->Refresh();
      else if (v.Model) v.Grid->viewport()->update();
    }, Qt::QueuedConnection);
  };
  // Setting a model gives the view a new selection model, so this connection has to be made on
  // each binding. Extending the selection with Shift counts as a click and also updates the
  // commands.
  connect(view.Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) GridClick();
    UpdateStatusText();
  });
  // Switched on last, when the grid, the model and the change handler are all in place.
  if (TDataSource* source = Source(Page)) source->SetEnabled(true);
}

int TrfmHistoryGrids::GetActivePage() const { return pgcDisplay->currentIndex(); }

TXDataGrid* TrfmHistoryGrids::GetCurrentGrid() const {
  const int page = GetActivePage();
  return page >= 0 && page < lpCount ? fPages[std::size_t(page)]->Grid : nullptr;
}

// Matches against the active page alone. The name of the pending table fits both pages that use
// it, and the one being shown wins.
TXDataGrid* TrfmHistoryGrids::GridForTable(const QString& TableName) const {
  const int page = GetActivePage();
  return page >= 0 && page < lpCount && TableName == QLatin1String(kTables[page]) ? GetCurrentGrid() : nullptr;
}

void TrfmHistoryGrids::SetActivePage(int Page) {
  if (Page < 0 || Page >= lpCount) return;
  // Without the blocker a real change of page would run pgcDisplayChange twice, once through the
  // signal and once below. The direct call also covers the case where the page is already current
  // and no signal would come.
  const QSignalBlocker block(pgcDisplay);
  pgcDisplay->setCurrentIndex(Page);
  if (isVisible()) pgcDisplayChange();
  UpdateHistoryActions();
}

// Selects the first entry without refreshing, so the caller has to refresh afterwards. Not for the
// two pending pages, which have no filter combo.
void TrfmHistoryGrids::Reset(int Page) {
  QComboBox* filter = fPages[std::size_t(Page)]->Filter;
  const QSignalBlocker block(filter);
  filter->setCurrentIndex(0);
}

// Brings the page now in front up to date: binds it if needed, picks a default view if none is
// chosen, and refreshes only when the rows would otherwise not match the combos. Returning to a
// page that is still filtered as chosen costs nothing.
void TrfmHistoryGrids::pgcDisplayChange() {
  const int page = GetActivePage();
  TLORNEXTable* table = Table(page);
  if (!table) return;
  TPageView& view = *fPages[std::size_t(page)];
  bool moved = false;
  try {
    switch (page) {
      case lpErrors:
      case lpRemovals:
      case lpSubscribes:
      case lpSendLog: {
        // Opened here because ApplyFilter refreshes only a table that is already active.
        if (page == lpSubscribes && !table->Active()) table->Open();
        const bool bind = !Bound(page);
        if (bind) Bind(page);
        // Refreshes in three cases: nothing was chosen yet, an entry other than the first is
        // chosen although the table has lost its filter, or the grid was just bound.
        if (view.Filter->currentIndex() < 0 || (!table->Filtered() && view.Filter->currentIndex() != 0) || bind) {
          // A new binding alone does not reset the choice. If the table is still filtered and,
          // say, entry 2 is selected, entry 2 is applied again.
          if (view.Filter->currentIndex() < 0 || !table->Filtered()) Reset(page);
          RefreshPage(page);
        }
        moved = true;
        break;
      }
      case lpDoubleOpt:
      case lpVacation: {
        // Each page has its own data set on the one table, so both can be bound at once. The
        // filter text on the table shows whose rows it holds: after a visit to the double opt-ins
        // it differs from the vacation text, and the vacation page filters again.
        if (!Bound(page)) Bind(page);
        // The two pages share the table: each shows its own rows whenever it is shown.
        if (table->Filter() != PendingFilterText(page == lpVacation, view.Search->text()) || !table->Filtered())
          RefreshPending(page == lpVacation);
        moved = true;
        break;
      }
      default: {
        const THourglass wait = ShowHourglass();
        // The kinds are loaded once; with two or more entries present the combo is left alone and
        // keeps its selection.
        if (cmbHistoryType->count() < 2) {
          const QSignalBlocker block(cmbHistoryType);
          QStringList kinds;
          FillHistoryKinds(kinds);
          cmbHistoryType->clear();
          // A kind consists of parts separated by tildes. Part 1, counted from 0, is the caption,
          // and the whole string is kept as data so that RefreshHistory can take the filter from
          // part 2 onwards.
          for (const QString& kind : kinds) cmbHistoryType->addItem(kind.section(u'~', 1, 1), kind);
        }
        if (cmbHistoryType->currentIndex() < 0) {
          const QSignalBlocker block(cmbHistoryType);
          cmbHistoryType->setCurrentIndex(0);
        }
        if (cmbLogMonth->currentIndex() < 0) {
          const QDate today = GetClock().Now().date();
          // Both combos are blocked so that no refresh runs with the new month and the old year. A
          // date in March 2024 selects index 2 and index 24.
          const QSignalBlocker m(cmbLogMonth), y(cmbLogYear);
          cmbLogMonth->setCurrentIndex(today.month() - 1);
          cmbLogYear->setCurrentIndex(today.year() - 2000);
        }
        const bool bind = !Bound(page);
        if (bind) Bind(page);
        if (cmbHistory->currentIndex() < 0 || (!table->Filtered() && cmbHistory->currentIndex() != hvAll) || bind) {
          // History opens on the month view. The unfiltered state is accepted only for the view of
          // all history, and a new binding by itself keeps the view that was chosen.
          if (cmbHistory->currentIndex() < 0 || (!table->Filtered() && cmbHistory->currentIndex() != hvAll)) {
            const QSignalBlocker block(cmbHistory);
            cmbHistory->setCurrentIndex(hvMonth);
          }
          RefreshHistory();
        }
        moved = true;
        break;
      }
    }
  } catch (const std::exception& E) {
    // A failing page is logged and does not stop the switch. moved is still false then, so the
    // focus stays put, but the commands are brought up to date all the same.
    AddToDebugLog(QStringLiteral("pgcDisplayChange"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  if (moved) GridFocusFirstNode(view.Grid);
  UpdateHistoryActions();
}

// ---------------------------------------------------------------- refreshes

void TrfmHistoryGrids::RefreshPage(int Page) {
  switch (Page) {
    case lpErrors: RefreshErrors(); break;
    case lpDoubleOpt: RefreshPending(false); break;
    case lpVacation: RefreshPending(true); break;
    case lpRemovals: RefreshRemovals(); break;
    case lpSubscribes: RefreshSubscribes(); break;
    case lpSendLog: RefreshSendLog(); break;
    case lpHistory: RefreshHistory(); break;
    default: break;
  }
}

// Last step of every refresh. It changes the table first, then the data set and then the model,
// because each takes its rows from the one before. Refresh asks for the table itself to be
// reloaded as well, which the subscribes and sent mail pages want.
void TrfmHistoryGrids::ApplyFilter(int Page, const QString& Filter, bool Refresh) {
  TLORNEXTable* table = Table(Page);
  if (!table) return;
  table->SetFilterOptions(foCaseInsensitive);
  table->SetFilter(Filter);
  // An empty text switches filtering off and so shows the whole table. Callers that want an empty
  // list have to pass a condition that matches nothing.
  table->SetFiltered(!Filter.isEmpty());
  if (Refresh && table->Active()) table->Refresh();
  TPageView& view = *fPages[std::size_t(Page)];
  view.Members.clear();
  if (view.DataSet) view.DataSet->Refresh();
  if (view.Model) view.Model->Refresh();
  // The pages can be refreshed while another one is in front; focus and commands then stay with
  // the visible page.
  if (Page == GetActivePage()) {
    GridFocusFirstNode(view.Grid);
    UpdateHistoryActions();
  }
}

void TrfmHistoryGrids::RefreshErrors() {
  try {
    ApplyFilter(lpErrors, ErrorsFilterText(cmbErrorsFilter->currentIndex(), fPages[lpErrors]->Search->text()), false);
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Error encountered opening your Errors list"));
  }
}

void TrfmHistoryGrids::RefreshPending(bool Vacation) {
  const int page = Vacation ? lpVacation : lpDoubleOpt;
  try {
    // Both pages call this with their own search text, and each call replaces the filter that the
    // other page had put on the shared table.
    ApplyFilter(page, PendingFilterText(Vacation, fPages[std::size_t(page)]->Search->text()), false);
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Information, Vacation ? QStringLiteral("Error encountered opening your vacation list")
                                                        : QStringLiteral("Error encountered opening your Double Opt-In list"));
  }
}

// For the group view the group combo takes the place of the search box. The combo is filled before
// its index is read, which also selects its first entry the first time.
void TrfmHistoryGrids::RefreshRemovals() {
  const bool group = cmbRemovals->currentIndex() == rfGroup;
  cmbRemovalsGroup->setVisible(group);
  fPages[lpRemovals]->Search->setVisible(!group);
  if (group) FillGroupCombo(cmbRemovalsGroup, true);
  try {
    int id = -1;
    // Entry 0 is the caption for all groups, so only entries from 1 on are looked up by name. The
    // id of -1 is kept for everything else.
    if (group && cmbRemovalsGroup->currentIndex() > 0)
      if (TdmML* db = DB()) id = GetGroupID(*db->tblGroups, cmbRemovalsGroup->currentText(), false, true, true);
    ApplyFilter(lpRemovals, RemovalsFilterText(cmbRemovals->currentIndex(), fPages[lpRemovals]->Search->text(), id), false);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Error encountered opening your removed addresses list: ") + ExceptionMessage(E));
  }
}

// Subscribe rows hold numbers instead of addresses or group names. The chosen group, the reminder
// groups or the address being searched are therefore translated into ids first, and whatever does
// not apply to the view is passed on empty.
void TrfmHistoryGrids::RefreshSubscribes() {
  const int entry = cmbSubscribes->currentIndex();
  cmbSubscribesGroup->setVisible(entry == sfGroup);
  fPages[lpSubscribes]->Search->setVisible(entry != sfGroup);
  TdmML* db = DB();
  if (!db) return;
  int group = -1;
  QString reminderGroups, members;
  if (entry == sfGroup) {
    FillGroupCombo(cmbSubscribesGroup, true);
    if (cmbSubscribesGroup->currentIndex() > 0)
      group = GetGroupID(*db->tblGroups, cmbSubscribesGroup->currentText(), false, true, true);
  } else if (entry == sfReminders) {
    reminderGroups = GetReminderGroupIDs(*db, true);
    TXDataGrid* grid = fPages[lpSubscribes]->Grid;
    const char* const reminderColumns[] = {"dxgSubscribesReminderSentCount", "dxgSubscribesLastReminder",
                                           "dxgSubscribesNextReminder"};
    bool shown = false;
    for (const char* name : reminderColumns) shown = shown || grid->ColumnByName(QLatin1String(name))->Visible();
    // The reminder columns are revealed together, and only if none of them is visible. If the user
    // shows at least one, that arrangement is left alone.
    if (!shown && (Settings().SendReminderForUnassignedGroups || GetRemindersInUse(*db) == 2))
      for (const char* name : reminderColumns) grid->ColumnByName(QLatin1String(name))->SetVisible(true);
  } else if (entry == sfFindAddress) {
    const QString text = fPages[lpSubscribes]->Search->text();
    // With no text, or with text that SearchLiteral rejects, the member search is skipped and the
    // list of members stays empty.
    if (!text.isEmpty() && SearchLiteral(text)) members = TextSearchOfMembers(*db, text, 250);
  }
  ApplyFilter(lpSubscribes, SubscribesFilterText(entry, group, reminderGroups, members), true);
}

// With nothing selected the item data is invalid and the code becomes 0.
void TrfmHistoryGrids::RefreshSendLog() {
  const int code = cmbSendLog->currentData().toInt();
  const std::optional<QString> filter = SendLogFilterText(code, fPages[lpSendLog]->Search->text());
  if (TGridColumn* sender = fPages[lpSendLog]->Grid->ColumnByName(QStringLiteral("dxgSendLogSenderEmail")))
    sender->SetVisible(SendLogSenderShown(code));
  // No filter, as opposed to an empty one, means that the rows stay as they are. The sender column
  // has been switched by then either way.
  if (filter) ApplyFilter(lpSendLog, *filter, true);
}

// Shows just the controls that the chosen view uses. With no view chosen all of them are hidden.
void TrfmHistoryGrids::ArrangeHistoryControls() {
  const int view = cmbHistory->currentIndex();
  fPages[lpHistory]->Search->setVisible(view == hvAll || view == hvFind);
  cmbLogMonth->setVisible(view == hvMonth);
  cmbLogYear->setVisible(view == hvMonth);
  pnlActivity->setVisible(view == hvMonth);
  cmbHistoryGroup->setVisible(view == hvGroup);
  cmbHistoryType->setVisible(view == hvType);
  // Filled without an entry for all groups, so here, unlike in the other group combos, entry 0 is
  // a real group.
  if (view == hvGroup) FillGroupCombo(cmbHistoryGroup, false);
}

// Translates the chosen view and its controls into one filter text. The text must not end up empty
// by accident, because ApplyFilter would then show the complete history.
void TrfmHistoryGrids::RefreshHistory() {
  TdmML* db = DB();
  if (!db) return;
  ArrangeHistoryControls();
  const int view = cmbHistory->currentIndex();
  // Cleared for every view and set only by the month view below. UpdateHistoryActions passes it on
  // to the command rules.
  fCurrentMonth = false;
  QString filter;
  switch (view) {
    case hvMonth: {
      // Index 2 and index 24 give month 3 of 2024.
      const int month = cmbLogMonth->currentIndex() + 1, year = cmbLogYear->currentIndex() + 2000;
      const QDate today = GetClock().Now().date();
      fCurrentMonth = month == today.month() && year == today.year();
      // If either combo has no selection, a condition on index -1 is used in place of a date
      // range, so that filtering stays on.
      if (cmbLogMonth->currentIndex() >= 0 && cmbLogYear->currentIndex() >= 0)
        filter = HistoryMonthFilterText(month, year, true);
      else
        filter = QStringLiteral("\"Index\" = -1");
      break;
    }
    case hvGroup: {
      const int id = cmbHistoryGroup->currentIndex() >= 0
                         ? GetGroupID(*db->tblGroups, cmbHistoryGroup->currentText(), false, true, true)
                         : -1;
      filter = GetGroupHistoryFilter(id);
      // A group without a filter text gets a condition on a code instead, since an empty text
      // would turn the filter off.
      if (filter.isEmpty()) filter = QStringLiteral("\"HistoryCode\"=-999");
      break;
    }
    case hvType:
      // Takes everything after the second tilde, so tildes inside the filter itself survive.
      filter = cmbHistoryType->currentData().toString().section(u'~', 2);
      if (filter.isEmpty()) filter = QStringLiteral("\"HistoryCode\"=-999");
      break;
    case hvFind: {
      const QString text = fPages[lpHistory]->Search->text().trimmed();
      // A complete address can be compared directly. Anything else needs a text search over the
      // history table, whose mark is then part of the filter.
      const bool address = IsValidEmailAddressSyntax(text);
      int mark = -1;
      if (!text.isEmpty() && !address) {
        QString bare = text;
        // Asterisks are dropped before the search, so a domain typed with a leading asterisk is
        // searched without it. If nothing usable remains, the mark stays -1.
        bare.remove(u'*');
        mark = SearchLiteral(bare) ? SearchLogTableForText(bare) : -1;
      }
      filter = HistoryFindFilterText(text, address, mark);
      break;
    }
    default: filter = HistoryExclusionA() + QStringLiteral(" AND ") + HistoryExclusionB(); break;
  }
  try {
    ApplyFilter(lpHistory, filter, false);
  } catch (const std::exception& E) {
    // Only the month view reports its own failure; for the other views the exception goes on to
    // the caller.
    if (view != hvMonth) throw;
    ShowUserMessage(TMessageKind::Error, "Date filtering error: " + ExceptionMessage(E));
  }
}

void TrfmHistoryGrids::RefreshCurrentView() {
  const int page = GetActivePage();
  // A page that was never bound is skipped. It gets its rows when it is first shown.
  if (page >= 0 && page < lpCount && Bound(page)) RefreshPage(page);
  UpdateStatusText();
}

void TrfmHistoryGrids::RefreshHistoryView() {
  if (Bound(lpHistory)) RefreshHistory();
}

void TrfmHistoryGrids::ShowHistoryFor(const QString& Name, bool ByAddress) {
  if (Name.isEmpty()) return;
  {
    // The combos are set with their signals blocked, so the call at the end does one refresh with
    // all choices in place.
    const QSignalBlocker block(cmbHistory);
    if (ByAddress) {
      fPages[lpHistory]->Search->setText(Name);
      cmbHistory->setCurrentIndex(hvFind);
    } else {
      // Must be filled before the name is looked up in it. The lookup ignores case, and an unknown
      // name leaves the combo without a selection, which RefreshHistory turns into group id -1.
      FillGroupCombo(cmbHistoryGroup, false);
      const QSignalBlocker blockGroup(cmbHistoryGroup);
      cmbHistoryGroup->setCurrentIndex(cmbHistoryGroup->findText(Name, Qt::MatchFixedString));
      cmbHistory->setCurrentIndex(hvGroup);
    }
  }
  RefreshHistoryView();
}

void TrfmHistoryGrids::FillGroupCombo(QComboBox* Combo, bool WithAllGroups) {
  if (!Combo) Combo = cmbHistoryGroup;
  TdmML* db = DB();
  // More than one entry counts as filled, so the selection survives the repeated calls made by
  // each refresh.
  if (!db || Combo->count() > 1) return;
  const QSignalBlocker block(Combo);
  Combo->clear();
  // Kept at index 0, because the refresh methods take index 0 of these combos for no particular
  // group.
  if (WithAllGroups) Combo->addItem(QLatin1String(AllGroupsCaption));
  Combo->addItems(GetGroupNameList(*db, false));
  Combo->setCurrentIndex(Combo->count() > 0 ? 0 : -1);
}

// ---------------------------------------------------------------- search and months

int TrfmHistoryGrids::SearchLogTableForText(const QString& Text) {
  // Runs the search as an SQL statement that is given a fresh number, and returns that number so
  // the caller can build it into the filter. -1 means that there is no result to filter by:
  // nothing to search, no database, an error or a query that did not finish.
  if (Text.isEmpty()) return -1;
  TdmML* db = DB();
  if (!db || !SearchLiteral(Text)) return -1;
  AddToDebugLog(QStringLiteral("SearchLogTableForText"), QStringLiteral("Commence"));
  const THourglass wait = ShowHourglass();
  TXDataGrid* grid = fPages[lpHistory]->Grid;
  // The grid is off while the statement runs, and fSearching lets FormDestroy abort the query if
  // the widget goes away meanwhile.
  grid->setEnabled(false);
  fSearching = true;
  MainWindow::SetSearchCancelled(false);
  int result = -1;
  // bounded gives 0 up to one below its limit, so the mark lies between 1 and 2147483637. It fits
  // an int and cannot be confused with the -1 for failure.
  const int mark = int(QRandomGenerator::global()->bounded(2147483637u)) + 1;
  try {
    const TSqlResult outcome =
        db->ExecuteSQLQuery(HistorySearchStatement(db->SqlTableName(*db->tblHistory), Text, mark), nullptr, 2,
                            QStringLiteral("Searching - %d%%"), QString(), false);
    if (outcome == TSqlResult::Done) {
      fSearchMark = mark;
      // The statement has worked on the table behind the component's back, so the component must
      // read it again before the filter is applied.
      db->tblHistory->Refresh();
      result = mark;
    } else if (outcome == TSqlResult::Failed) {
      // Thrown so that a failure reported by return value is logged and shown in the same way as
      // an exception. Any outcome besides these two ends without a message and returns -1.
      throw EError(QStringLiteral("the statement failed"));
    }
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SearchLogTableForText"), QStringLiteral("Search Error: ") + ExceptionMessage(E));
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("An error was encountered performing your search: ") + ExceptionMessage(E));
    result = -1;
  }
  // Reached after success and failure alike, since the handler above does not rethrow. Skipping it
  // would leave the grid disabled.
  fSearching = false;
  grid->setEnabled(true);
  MainWindow::HideStatusProgress();
  AddToDebugLog(QStringLiteral("SearchLogTableForText"), QStringLiteral("End"));
  UpdateHistoryActions();
  return result;
}

void TrfmHistoryGrids::HistoryNextMonth() {
  int month = cmbLogMonth->currentIndex(), year = cmbLogYear->currentIndex();
  // StepMonth works on the combo indexes and changes both through references. It returns false if
  // the step would leave the list of years, and then nothing is changed but a beep sounds.
  if (!StepMonth(month, year, cmbLogYear->count(), true)) {
    ControlBeep();
    return;
  }
  // Setting two combos would otherwise refresh twice, the first time for a month in the wrong
  // year.
  const QSignalBlocker m(cmbLogMonth), y(cmbLogYear);
  cmbLogMonth->setCurrentIndex(month);
  cmbLogYear->setCurrentIndex(year);
  RefreshHistory();
}

void TrfmHistoryGrids::HistoryPreviousMonth() {
  int month = cmbLogMonth->currentIndex(), year = cmbLogYear->currentIndex();
  if (!StepMonth(month, year, cmbLogYear->count(), false)) {
    ControlBeep();
    return;
  }
  // Blocked for the same reason as in HistoryNextMonth.
  const QSignalBlocker m(cmbLogMonth), y(cmbLogYear);
  cmbLogMonth->setCurrentIndex(month);
  cmbLogYear->setCurrentIndex(year);
  RefreshHistory();
}

void TrfmHistoryGrids::SearchButtonClick(int Page) {
  TPageView& view = *fPages[std::size_t(Page)];
  const QString text = view.Search->text();
  switch (Page) {
    case lpDoubleOpt:
    // These pages have no filter combo; the search text alone narrows the list, so it is applied
    // as it is.
    case lpVacation: RefreshPending(Page == lpVacation); return;
    case lpErrors:
    case lpRemovals:
    case lpSubscribes:
    case lpSendLog: {
      if (text.isEmpty()) {
        ShowUserMessage(TMessageKind::Error, Page == lpErrors   ? QStringLiteral("You have not specified an email address to search for")
                                             : Page == lpSendLog ? QStringLiteral("You have not specified any text to search for")
                                                                 : QStringLiteral("You have not specified an address to search for"));
      }
      const QSignalBlocker block(view.Filter);
      // The last entry of each filter combo is its search view. The signal is blocked and the
      // refresh called directly, because no signal would come if that entry was already selected
      // and only the text had changed.
      view.Filter->setCurrentIndex(view.Filter->count() - 1);
      RefreshPage(Page);
      return;
    }
    default: {
      if (text.isEmpty())
        ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("You have not specified an e-mail address or domain to search for."));
      const QSignalBlocker block(cmbHistory);
      cmbHistory->setCurrentIndex(hvFind);
      RefreshHistory();
      return;
    }
  }
}

// ---------------------------------------------------------------- rows, status and commands

QVariant TrfmHistoryGrids::RowValue(int Page, int Row, const QString& Field) const {
  // Returns an invalid value until the page is bound. ToInt makes 0 of it and toString an empty
  // text, so callers need no test of their own.
  const TPageView& view = *fPages[std::size_t(Page)];
  return view.Model && view.DataSet ? view.Model->Value(Row, Field) : QVariant();
}

// The row that single-record commands work on, or -1 if nothing is selected, even if the grid
// still has a current row. Otherwise the current row is preferred over the first selected one.
int TrfmHistoryGrids::FocusedRow(int Page) const {
  const TPageView& view = *fPages[std::size_t(Page)];
  if (!view.Model || !view.Grid->selectionModel() || !view.Grid->selectionModel()->hasSelection()) return -1;
  const QModelIndex current = view.Grid->currentIndex();
  if (current.isValid()) return current.row();
  const QModelIndexList rows = view.Grid->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

int TrfmHistoryGrids::SelectedCount(int Page) const {
  const TPageView& view = *fPages[std::size_t(Page)];
  // Counts whole rows, so the number does not depend on how many columns are visible.
  return view.Model && view.Grid->selectionModel() ? int(view.Grid->selectionModel()->selectedRows().size()) : 0;
}

QString TrfmHistoryGrids::GetStatusText() const {
  const int page = GetActivePage();
  TLORNEXTable* table = Table(page);
  // Empty while the table is closed or the page unbound, when there is no record count to report.
  if (!table || !table->Active() || !fPages[std::size_t(page)]->DataSet) return QString();
  return LogStatusText(page, fPages[std::size_t(page)]->DataSet->RecordCount(), SelectedCount(page));
}

void TrfmHistoryGrids::UpdateStatusText() {
  if (fHost.SetStatusText) fHost.SetStatusText(GetStatusText());
}

bool TrfmHistoryGrids::HasSelection(bool ShowMessage) const {
  const int page = GetActivePage();
  const bool selected = page >= 0 && page < lpCount && SelectedCount(page) > 0;
  if (!selected && ShowMessage)
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any records."));
  return selected;
}

// Two columns ask for the same member in every painted row, so results are cached by number. A
// number that was not found, or was asked for while the lookup table was closed, is cached as
// empty too and stays so until ApplyFilter clears the cache.
void TrfmHistoryGrids::LookUpMember(int UserID, QString& Email, QString& FullName) const {
  const int page = lpSubscribes;
  auto& cache = fPages[std::size_t(page)]->Members;
  if (auto found = cache.constFind(UserID); found != cache.constEnd()) {
    Email = found->first;
    FullName = found->second;
    return;
  }
  TSmtpAddress address;
  TdmML* db = DB();
  if (db && db->tblMain_LookUp && db->tblMain_LookUp->Active()) {
    try {
      if (db->tblMain_LookUp->Locate(QStringLiteral("Index"), UserID, 0)) {
        address.Email = db->tblMain_LookUp->FieldByName(QStringLiteral("Email"))->AsString();
        address.Name = db->tblMain_LookUp->FieldByName(QStringLiteral("FullName"))->AsString();
      }
    } catch (const std::exception& E) {
      AddToDebugLog(QStringLiteral("LookUpMember"), QStringLiteral("Error: ") + ExceptionMessage(E));
    }
  }
  cache.insert(UserID, {address.Email, address.Name});
  Email = address.Email;
  FullName = address.Name;
}

QString TrfmHistoryGrids::GroupName(int GroupID) const {
  TdmML* db = DB();
  // Zero and negative numbers have no name here. Callers that use -1 for all groups handle it
  // before calling.
  return db && GroupID > 0 ? GetGroupName(*db->tblGroups, GroupID, true) : QString();
}

// Finds the address of the focused row, which each page stores differently. An empty result means
// that there is no row or no single address.
TSmtpAddress TrfmHistoryGrids::GetCurrentEntryAddress() const {
  const int page = GetActivePage();
  if (page < 0 || page >= lpCount) return {};
  const int row = FocusedRow(page);
  if (row < 0) return {};
  switch (page) {
    case lpSubscribes: {
      TSmtpAddress a;
      LookUpMember(ToInt(RowValue(page, row, QStringLiteral("UserID"))), a.Email, a.Name);
      return a;
    }
    case lpSendLog: {
      const QString recipients = RowValue(page, row, QStringLiteral("Recipients")).toString().trimmed();
      // The recipients field can hold other text than an address, so it is used only if it passes
      // as one address in full.
      return IsValidEmailAddressSyntax(recipients) ? TSmtpAddress{QString(), recipients} : TSmtpAddress{};
    }
    case lpHistory: return {QString(), RowValue(page, row, QStringLiteral("Email")).toString()};
    default:
      // For errors, double opt-ins, vacations and removals, whose records carry both fields
      // themselves.
      return {RowValue(page, row, QStringLiteral("FullName")).toString(), RowValue(page, row, QStringLiteral("Email")).toString()};
  }
}

// Describes the page and the focused row in one state record, has LogActionRules derive the
// commands from it and passes the result to the host. It should run after whatever changes the
// selection, the view or the rows.
void TrfmHistoryGrids::UpdateHistoryActions() {
  UpdateStatusText();
  TLogActionState s;
  s.Page = GetActivePage();
  if (s.Page < 0 || s.Page >= lpCount) return;
  const int row = FocusedRow(s.Page);
  s.Selected = row >= 0;
  s.HasAddress = !GetCurrentEntryAddress().Email.trimmed().isEmpty();
  // Page-specific fields are filled in only for their own page and an existing row; otherwise they
  // keep the defaults of the record.
  if (row >= 0 && s.Page == lpErrors) s.ErrorAction = ToInt(RowValue(s.Page, row, QStringLiteral("Action")));
  if (row >= 0 && s.Page == lpHistory) {
    s.HistoryMessageID = ToInt(RowValue(s.Page, row, QStringLiteral("MessageID")));
    s.HistoryCode = ToInt(RowValue(s.Page, row, QStringLiteral("HistoryCode")));
  }
  s.HistoryView = cmbHistory->currentIndex();
  s.CurrentMonth = fCurrentMonth;
  s.HistoryAccess = Settings().HistoryAccess;
  s.PageTitle = GetCurrentPageTitle();
  if (fHost.ApplyActions) fHost.ApplyActions(LogActionRules(s));
}

void TrfmHistoryGrids::btnSelectAllClick() {
  // A grid that loads on demand can select only the rows its model already has, so all records are
  // loaded first. EnsureLoaded takes a row index: for 500 records it is asked for row 499.
  if (TXDataGrid* grid = GetCurrentGrid()) {
    if (TLogGridModel* model = fPages[std::size_t(GetActivePage())]->Model.get())
      if (model->rowCount() > 0) model->EnsureLoaded(model->DataSet()->RecordCount() - 1);
    grid->selectAll();
  }
  UpdateHistoryActions();
}

// ---------------------------------------------------------------- grid events

void TrfmHistoryGrids::GridClick() {
  UpdateHistoryActions();
  if (fHost.SetLastUsageTime) fHost.SetLastUsageTime(QStringLiteral("HG"));
}

void TrfmHistoryGrids::GridDoubleClick() {
  const int page = GetActivePage();
  if (page < 0 || page >= lpCount || !fHost.ExecuteAction) return;
  // Brings the visibility of the host actions in line with the clicked row, because the errors
  // page decides by it just below.
  UpdateHistoryActions();
  QString name = QLatin1String(kDoubleClick[page]);
  if (page == lpErrors) {
    QAction* view = fHost.Action ? fHost.Action(QStringLiteral("actHistoryViewMessage")) : nullptr;
    // An error is opened for viewing if that command is on offer, and otherwise for editing and
    // processing again.
    name = view && view->isVisible() ? QStringLiteral("actHistoryViewMessage") : QStringLiteral("actErrorEditAndReprocess");
  }
  fHost.ExecuteAction(name);
}

// Gets both halves of a key stroke from eventFilter; true means that the grid does not see the
// event. Commands run on release, but their key press has to be swallowed too, or the grid would
// react to it in its own way.
bool TrfmHistoryGrids::GridKey(QKeyEvent* Event, bool Released) {
  const int page = GetActivePage();
  if (page < 0 || page >= lpCount) return false;
  TXDataGrid* grid = fPages[std::size_t(page)]->Grid;
  const bool ctrl = Event->modifiers() & Qt::ControlModifier;
  if (!Released) {
    if (ctrl && (Event->key() == Qt::Key_C || Event->key() == Qt::Key_A || Event->key() == Qt::Key_Home ||
                 Event->key() == Qt::Key_End))
      return true;  // handled on release
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter || Event->key() == Qt::Key_Delete) return true;
    const char* field = kTypeAheadFields[page];
    // Type-ahead works on the press. Keys held with Ctrl are left out so that shortcuts do not
    // start a search.
    if (*field && !ctrl && GridIncrementalSearch(grid, Event->key(), int(Event->modifiers()), QLatin1String(field),
                                                 QLatin1String(field))) {
      UpdateHistoryActions();
      return true;
    }
    return false;
  }
  // Delete and Return need a selected row. Without one they fall through to the end and the grid
  // gets the release.
  const bool selected = SelectedCount(page) > 0;
  if (ctrl && Event->key() == Qt::Key_C) {
    if (fHost.ExecuteAction) fHost.ExecuteAction(QStringLiteral("actHistoryCopyRecords"));
  } else if (ctrl && Event->key() == Qt::Key_A) {
    btnSelectAllClick();
  } else if (Event->key() == Qt::Key_Delete && selected) {
    if (fHost.ExecuteAction) fHost.ExecuteAction(QStringLiteral("actHistoryDelete"));
  } else if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && selected) {
    GridDoubleClick();
  } else if (ctrl && Event->key() == Qt::Key_Home) {
    GridGotoFirst(grid);
  } else if (ctrl && Event->key() == Qt::Key_End) {
    // Loads all records first, so that the last row of the grid is really the last record and not
    // the last one loaded so far.
    if (TLogGridModel* model = fPages[std::size_t(page)]->Model.get())
      if (model->rowCount() > 0) model->EnsureLoaded(model->DataSet()->RecordCount() - 1);
    GridGotoLast(grid);
  } else {
    return false;
  }
  UpdateHistoryActions();
  return true;
}

void TrfmHistoryGrids::ColumnClick(int Page, int Section) {
  TXDataGrid* grid = fPages[std::size_t(Page)]->Grid;
  // An unbound page has nothing to sort, and the model used below exists only after binding.
  if (Section < 0 || Section >= grid->ColumnCount() || !Bound(Page)) return;
  if (SortGridByColumn(grid, grid->Column(Section))) {
    // Rows already loaded are still in the old order, so the model reads them again and the focus
    // returns to the top.
    fPages[std::size_t(Page)]->Model->Refresh();
    GridFocusFirstNode(grid);
  }
  UpdateHistoryActions();
}

// One filter serves all grids and search boxes, so the loop first finds the page that the watched
// object belongs to. Events other than key strokes leave at once.
bool TrfmHistoryGrids::eventFilter(QObject* Watched, QEvent* Event) {
  const bool press = Event->type() == QEvent::KeyPress, release = Event->type() == QEvent::KeyRelease;
  if (!press && !release) return QWidget::eventFilter(Watched, Event);
  auto* key = static_cast<QKeyEvent*>(Event);
  for (int p = 0; p < lpCount; ++p) {
    TPageView& view = *fPages[std::size_t(p)];
    if (Watched == view.Grid) return GridKey(key, release) || QWidget::eventFilter(Watched, Event);
    // The search starts on release. All other keys in the box keep their normal editing function.
    if (Watched == view.Search && release && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      SearchButtonClick(p);
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

// Goes through the column's own display text, so hidden columns can be read as well. The result is
// empty for an unknown column or an unbound page.
QString TrfmHistoryGrids::CellText(int Page, int Row, const QString& Column) const {
  const TPageView& view = *fPages[std::size_t(Page)];
  TGridColumn* column = view.Grid->ColumnByName(Column);
  if (!column || !view.Model) return QString();
  // The index merely names the row. Its column 0 does not matter, because the column object knows
  // its own field.
  return column->DisplayText(view.Model->index(Row, 0));
}
