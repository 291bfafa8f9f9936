/*
 * Shows the group list with its filter, footer, pie and properties panel. BuildGroupsPage creates
 * the widgets and wires their signals. FilterGroupList runs the filter, copies the resulting table
 * into the grid's model and redraws footer and pie; UpdateGroupProperties then fills the panel for
 * the focused group and pulls out its slice. The model keeps each field's raw text beside the
 * display value, and cell texts, footer sums and some exports start from that raw text.
 * fShownGroup remembers which group the panel shows, so that repeated selection events cost
 * nothing.
 */
#include "mainwindow/statistics/fraStatistics.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "foundation/NumberRoutines.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/GridFooter.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "mainwindow/statistics/StatisticsImages.h"
#include "memberdb/GroupInformationCache.h"
#include "memberdb/ListSummary.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/StatsGroupList.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"

// Page 0 of the view: the filtered group list with its pie and the group
// properties panel.

namespace {

// Each cell of a row carries the group's ID, so the record can be found from whichever column has
// the focus.
constexpr int kGroupIDRole = Qt::UserRole + 1;
// The field's unformatted text. The display role holds the sort value instead, so the two must not
// be swapped.
constexpr int kRawRole = Qt::UserRole + 2;
// The pie's height as long as the settings hold none.
constexpr int kDesignedPieHeight = 200;

// Fields are told apart by name: those ending in "Date" have a date number as their raw text.
bool IsDateField(const QString& Field) { return Field.endsWith(QLatin1String("Date")); }

}  // namespace

QWidget* TfraStatistics::BuildGroupsPage() {
  auto* page = new QWidget(pgcDisplay);
  page->setObjectName(QStringLiteral("tabGroups"));
  auto* layout = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout;
  cmbGroupsFilter = new QComboBox(page);
  cmbGroupsFilter->setObjectName(QStringLiteral("cmbGroupsFilter"));
  cmbGroupsFilter->setToolTip(QStringLiteral("Specify which groups to display"));
  cmbGroupsFilter->addItems(GroupListFilterEntries());
  cmbGroupsFilter->setItemDelegate(new TStatisticsComboDelegate(
      [this](int Row) { return GroupFilterImage(Row, fSettings.NoButtonGlyphs); }, cmbGroupsFilter));
  for (int i = 0; i < cmbGroupsFilter->count(); ++i)
    cmbGroupsFilter->setItemIcon(i, StatisticsImage(GroupFilterImage(i, fSettings.NoButtonGlyphs)));
  edtGroupFilter = new QLineEdit(page);
  edtGroupFilter->setObjectName(QStringLiteral("edtGroupFilter"));
  auto* find = new QPushButton(QStringLiteral("Find"), page);
  find->setObjectName(QStringLiteral("btnFindGroup"));
  bar->addWidget(cmbGroupsFilter);
  bar->addWidget(edtGroupFilter, 1);
  bar->addWidget(find);
  layout->addLayout(bar);

  splProperties = new QSplitter(Qt::Horizontal, page);
  splProperties->setObjectName(QStringLiteral("splProperties"));
  dxGroups = new TXDataGrid;
  dxGroups->setObjectName(QStringLiteral("dxGroups"));
  dxGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
  dxGroups->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxGroups->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dxGroups->setContextMenuPolicy(Qt::CustomContextMenu);
  dxGroups->installEventFilter(this);
  fGroupsModel = new QStandardItemModel(0, int(GroupListColumns().size()), dxGroups);
  // The model must be set before the selection signals are connected below, because setModel gives
  // the view a new selection model.
  dxGroups->setModel(fGroupsModel);
  const QStringList hiddenAtFirst = {"Description",      "JoinCount",      "UnsubscribeCount",   "LastUnsubscribeDate",
                                     "BounceCount",      "LastBounceDate", "DeleteCount",        "LastDeleteDate",
                                     "AdminSentCount",   "AdminSentDate",  "UserSentCount",      "UserSentDate",
                                     "UsersCanSendTo",   "ReplyEmail",     "ReplyName",          "SendingProfile"};
  for (int i = 0; i < int(GroupListColumns().size()); ++i) {
    const TGroupColumn& spec = GroupListColumns()[size_t(i)];
    // Column names start with the eight letters "dxGroups", so "dxGroupsReplyName" is compared as
    // "ReplyName".
    const QString name = QLatin1String(spec.Name), short_ = name.mid(8);
    const QString caption = QLatin1String(spec.Caption);
    TGridColumn* c = dxGroups->AddColumn(name, caption, i, QLatin1String(spec.Field));
    fGroupsModel->setHeaderData(i, Qt::Horizontal, caption);
    if (short_ == QLatin1String("Description") || short_.startsWith(QLatin1String("Reply"))) c->Kind = TGridColumnKind::Memo;
    // The text is formed each time a cell is shown and reads fSettings then, so a changed setting
    // needs a repaint but no refill of the model.
    c->OnGetDisplayText = [this, name](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
      const QString raw = Node.siblingAtColumn(Column.ModelColumn).data(kRawRole).toString();
      if (IsDateField(Column.FieldName)) {
        // The raw text is a day number with the time as fraction: "45000.500000" is noon of day
        // 45000. Empty text converts to 0, and values below 1 show as blank.
        const double date = raw.toDouble();
        Text = date < 1 ? QString() : DateTimeToText(date);
        FormatGridDateCell(Column, Node, Text, fSettings.IncludeTime);
        return;
      }
      // Gives the cell text routine the raw value of another field in the same row; a field that
      // has no column gives an empty text.
      const auto row = [Node](const QString& Field) {
        for (int j = 0; j < int(GroupListColumns().size()); ++j)
          if (QLatin1String(GroupListColumns()[size_t(j)].Field) == Field)
            return Node.siblingAtColumn(j).data(kRawRole).toString();
        return QString();
      };
      // A count whose date column is hidden carries its date.
      const QString dateField = GroupCountDateField(Column.FieldName);
      if (!dateField.isEmpty()) {
        // While the date column is visible, or if there is none, the count is shown alone with
        // thousands separators; otherwise the last date is appended to it.
        const TGridColumn* date = dxGroups->ColumnByName(QStringLiteral("dxGroups") + dateField);
        Text = date && !date->Visible() ? FormatCountAndDate(raw.toInt(), QStringLiteral(", last "), row(dateField).toDouble())
                                        : IntToStrSep(raw.toLongLong());
        return;
      }
      // A copy is changed, so the current visibility of the reply name column does not end up in
      // the stored settings.
      TGroupCellSettings s = fSettings.GroupCells;
      if (TGridColumn* replyName = dxGroups->ColumnByName(QStringLiteral("dxGroupsReplyName")))
        s.ReplyNameShown = replyName->Visible();
      Text = GroupCellText(name, raw, row, s).Text;
    };
    // This is only the starting state: ApplyGroupColumnSet, called at the end, overrides it for
    // the columns its set decides on.
    if (hiddenAtFirst.contains(short_) || short_.startsWith(QLatin1String("Send")) || short_ == QLatin1String("Locked"))
      c->SetVisible(false);
  }
  auto* panel = new QWidget(splProperties);
  panel->setObjectName(QStringLiteral("GroupPropertiesPanel"));
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  lblGroupProperties = new QLabel(QStringLiteral("Group Properties"), panel);
  lblGroupProperties->setObjectName(QStringLiteral("lblGroupProperties"));
  QFont bold = lblGroupProperties->font();
  bold.setBold(true);
  lblGroupProperties->setFont(bold);
  splGroupPie = new QSplitter(Qt::Vertical, panel);
  splGroupPie->setObjectName(QStringLiteral("splGroupPie"));
  sgdGroupProperties = new QTableWidget(0, 2, splGroupPie);
  sgdGroupProperties->setObjectName(QStringLiteral("sgdGroupProperties"));
  sgdGroupProperties->horizontalHeader()->hide();
  sgdGroupProperties->verticalHeader()->hide();
  sgdGroupProperties->horizontalHeader()->setStretchLastSection(true);
  sgdGroupProperties->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* chart = new QChart;
  chart->setObjectName(QStringLiteral("chtGroupPieChart"));
  // The chart view takes ownership of the chart.
  chtGroupPie = new QChartView(chart, splGroupPie);
  chtGroupPie->setObjectName(QStringLiteral("chtGroupPie"));
  chtGroupPie->setRenderHint(QPainter::Antialiasing);
  chtGroupPie->setContextMenuPolicy(Qt::CustomContextMenu);
  chtGroupPie->setMinimumHeight(10);
  srsGroupPie = new QPieSeries;
  srsGroupPie->setObjectName(QStringLiteral("srsGroupPie"));
  chart->addSeries(srsGroupPie);
  chart->legend()->hide();
  panelLayout->addWidget(lblGroupProperties);
  panelLayout->addWidget(splGroupPie, 1);
  // The list's footer: the count of groups and the sums of the counts.
  auto* listSide = new QWidget(splProperties);
  auto* listLayout = new QVBoxLayout(listSide);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->setSpacing(0);
  listLayout->addWidget(dxGroups, 1);
  dxGroupsFooter = new TGridFooter(dxGroups, listSide);
  listLayout->addWidget(dxGroupsFooter);
  // The panel was created first, so these two calls fix the order: list at index 0, panel at index
  // 1. The code that reads and sets the panel's width relies on widget(1).
  splProperties->addWidget(listSide);
  splProperties->addWidget(panel);
  splProperties->setStretchFactor(0, 1);
  layout->addWidget(splProperties, 1);

  popGroupColumns = new QMenu(this);
  popGroupColumns->setObjectName(QStringLiteral("popGroupColumns"));
  const std::pair<const char*, const char*> items[] = {{"pitMembershipColumns", "Membership"},
                                                       {"pitSendingColumns", "Statistics"},
                                                       {"pitSettingsColumns", "Settings"},
                                                       {"pitCustomColumns", "Custom"},
                                                       {"pitAllColumns", "All Columns"}};
  // The tags run parallel to the items above, entry by entry; a new menu item needs a line in both
  // and a larger loop limit.
  const int tags[] = {gcsMembership, gcsStatistics, gcsSettings, gcsCustom, gcsAll};
  for (int i = 0; i < 5; ++i) {
    QAction* item = popGroupColumns->addAction(QLatin1String(items[i].second));
    item->setObjectName(QLatin1String(items[i].first));
    item->setCheckable(true);
    item->setData(tags[i]);
    // The handler captures its own copy of the tag, not the loop variable.
    const int tag = tags[i];
    connect(item, &QAction::triggered, this, [this, tag] { GroupColumnsItemClick(tag); });
  }
  connect(popGroupColumns, &QMenu::aboutToShow, this, [this] {
    // The check marks are set from the settings at each opening, so whatever a click did to a
    // checkable item does not matter.
    for (QAction* item : popGroupColumns->actions()) item->setChecked(item->data().toInt() == fSettings.GroupColumns);
  });

  // Connected only after the box was filled, so adding the entries does not start a filter run
  // while the page is half built.
  connect(cmbGroupsFilter, &QComboBox::currentIndexChanged, this, [this] {
    FilterGroupList(QString());
    UpdateGroupProperties();
  });
  connect(find, &QPushButton::clicked, this, [this] { btnFindGroupClick(); });
  connect(edtGroupFilter, &QLineEdit::returnPressed, this, [this] { btnFindGroupClick(); });
  connect(dxGroups, &QAbstractItemView::clicked, this, [this] { GroupSelectionChanged(); });
  // A selection grown with Shift held down is a selection change too.
  connect(dxGroups->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // Changes without Shift are ignored here; clicks and key releases report those.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier) GroupSelectionChanged();
  });
  connect(dxGroups, &QAbstractItemView::doubleClicked, this, [this] {
    // The host's callbacks are optional, so each is tested before it is called.
    if (fHost.ExecuteAction) fHost.ExecuteAction(QStringLiteral("actEditGroup"));
  });
  connect(dxGroups, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) { ShowPopup(dxGroups, Pos); });
  connect(chtGroupPie, &QWidget::customContextMenuRequested, this, [this](const QPoint& Pos) { ShowPopup(chtGroupPie, Pos); });
  connect(splGroupPie, &QSplitter::splitterMoved, this, [this] {
    // A drag is stored as the pie's height in pixels, the same unit UpdateGroupProperties
    // restores.
    fSettings.GroupGraphHeight = chtGroupPie->height();
    StoreSettings();
  });
  connect(splProperties, &QSplitter::splitterMoved, this, [this] {
    fSettings.GroupPanelWidth = splProperties->widget(1)->width();
    StoreSettings();
  });
  // Needs all the columns in place, so it comes last.
  ApplyGroupColumnSet();
  return page;
}

// Handles the group list's keys on release: Ctrl+Enter edits the group and Delete deletes it, both
// through the host's actions.
bool TfraStatistics::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == dxGroups && Event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(Event);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & Qt::ControlModifier)) {
      if (fHost.ExecuteAction) fHost.ExecuteAction(QStringLiteral("actEditGroup"));
    } else if (key->key() == Qt::Key_Delete) {
      if (fHost.ExecuteAction) fHost.ExecuteAction(QStringLiteral("actDeleteGroup"));
    }  // other keys: the view's own type-ahead
    // Any key, an arrow for example, may have moved the focus, so the panel is checked after each
    // one. Returning false lets the grid handle the key as well.
    GroupSelectionChanged();
    return false;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TfraStatistics::btnFindGroupClick() {
  // A search text of spaces counts as none and leaves the list as it was.
  if (edtGroupFilter->text().trimmed().isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("You have not specified a group"));
    return;
  }
  // Changing the entry fires currentIndexChanged, whose handler filters the list. Setting the
  // entry already shown sends no signal, so the other branch filters directly.
  if (cmbGroupsFilter->currentIndex() != glfFindGroup) cmbGroupsFilter->setCurrentIndex(glfFindGroup);  // refilters
  else {
    FilterGroupList(QString());
    UpdateGroupProperties();
  }
}

bool TfraStatistics::HideEmptyGroups() const {
  // Without the host's callback or the action, empty groups are shown.
  QAction* a = fHost.Action ? fHost.Action(QStringLiteral("actStatisticsHideEmpty")) : nullptr;
  return a && a->isChecked();
}

void TfraStatistics::ToggleHideEmpty() {
  if (QAction* a = fHost.Action ? fHost.Action(QStringLiteral("actStatisticsHideEmpty")) : nullptr) {
    // An action that is not checkable would ignore setChecked, so this comes first.
    a->setCheckable(true);
    a->setChecked(!a->isChecked());
  }
  FilterGroupList(QString());
  UpdateGroupProperties();
}

// Rebuilds the whole list: filter, rows, footer, pie and focus. GroupToLocate, if given and
// present, becomes the current row. The properties panel is not touched, so callers that need it
// follow with UpdateGroupProperties.
void TfraStatistics::FilterGroupList(const QString& GroupToLocate) {
  TdmML* db = Database();
  if (!db) return;
  fFlags[fGroupList] = true;
  // Forgetting the shown group makes the next GroupSelectionChanged refresh the panel even when
  // the same group has the focus again.
  fShownGroup.clear();
  // A box with no current entry has index -1 and is treated as entry 0.
  const int filter = std::max(0, cmbGroupsFilter->currentIndex());
  TGroupFilterRequest request;
  request.Filter = filter;
  request.SearchText = edtGroupFilter->text();
  request.HideEmpty = HideEmptyGroups();
  request.UniqueMembers = db->DatabaseProperties.UniqueRecords;
  request.Now = CurrentDateTime();
  std::vector<TPieSlice> slices;
  try {
    // The leading :: picks the free function, not this method of the same name. If it raises,
    // slices stays empty and so does the pie.
    slices = ::FilterGroupList(*db, request, fTopGroups);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()));
  }
  // The grid's rows from the filtered display table.
  fGroupsModel->removeRows(0, fGroupsModel->rowCount());
  TLORNEXTable& g = *db->tblGroups_Display;
  int locate = -1;
  const int columns = int(GroupListColumns().size());
  try {
    for (g.First(); !g.Eof(); g.Next()) {
      QList<QStandardItem*> row;
      const int id = g.FieldByName("Index")->AsInteger();
      const QString name = g.FieldByName("Group")->AsString();
      for (int i = 0; i < columns; ++i) {
        const TGroupColumn& spec = GroupListColumns()[size_t(i)];
        auto* item = new QStandardItem;
        const QVariant value = g.FieldByName(QLatin1String(spec.Field))->AsVariant();
        // Dates are replaced below by their day number with six decimals, and a null date by an
        // empty text.
        QString raw = value.toString();
        if (IsDateField(QLatin1String(spec.Field)))
          raw = value.isNull() ? QString() : QString::number(QDateTimeToDateTime(value.toDateTime()), 'f', 6);
        item->setData(raw, kRawRole);
        item->setData(id, kGroupIDRole);
        const QString column = QLatin1String(spec.Name);
        // Only the Grey flag is used here, so no lookup for other fields is passed; the text
        // itself is formed when the cell is shown.
        if (GroupCellText(column, raw, nullptr, fSettings.GroupCells).Grey)
          item->setData(QApplication::palette().color(QPalette::Dark), Qt::ForegroundRole);
        if (i == 0) {
          // The glyph number is kept beside the icon drawn from it.
          const int glyph = GetGroupDisplayInfo(*db, GroupInformationCache(), name).Glyph;
          item->setData(glyph, Qt::UserRole);
          item->setIcon(StatisticsImage(glyph));
        }
        // The sort keys: numbers and dates by value.
        item->setData(spec.Footer && i != 1 ? QVariant(raw.toLongLong()) : QVariant(raw), Qt::DisplayRole);
        // Column 1 always holds the plain group name, which FocusedGroupName and GetSelectedGroups
        // read back.
        if (i == 1) item->setData(name, Qt::DisplayRole);
        row << item;
      }
      fGroupsModel->appendRow(row);
      // The name is compared without regard to case.
      if (!GroupToLocate.isEmpty() && name.compare(GroupToLocate, Qt::CaseInsensitive) == 0)
        locate = fGroupsModel->rowCount() - 1;
    }
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()));
  }
  // Reads the rows just added, so it has to follow the loop.
  FillGroupsFooter();
  // The pie.
  QChart* chart = chtGroupPie->chart();
  // The title is kept as a property on the chart while the chart's own title stays empty, so none
  // is drawn above the pie.
  chart->setProperty("titleText", GroupPieTitle(filter));
  chart->setTitle(QString());
  srsGroupPie->clear();
  for (const TPieSlice& s : slices) {
    QPieSlice* slice = srsGroupPie->append(s.Name, s.Value);
    slice->setColor(s.Color);
  }
  // Without a located group, the first row gets the focus only if no row has it; NoUpdate moves
  // the focus without selecting anything, and the selection is left to the call after it.
  if (locate >= 0) dxGroups->setCurrentIndex(fGroupsModel->index(locate, 0));
  else if (!dxGroups->currentIndex().isValid() && fGroupsModel->rowCount() > 0)
    dxGroups->selectionModel()->setCurrentIndex(fGroupsModel->index(0, 0), QItemSelectionModel::NoUpdate);
  GridSelectFirstIfNone(dxGroups);
}

// Sums the raw values of the columns marked for the footer; the others pass a sum of 0. Raw texts
// "3", "12" and "" add up to 15, since an empty text counts as 0.
void TfraStatistics::FillGroupsFooter() {
  const int rows = fGroupsModel->rowCount();
  for (int i = 0; i < int(GroupListColumns().size()); ++i) {
    const TGroupColumn& spec = GroupListColumns()[size_t(i)];
    qint64 sum = 0;
    if (spec.Footer)
      for (int r = 0; r < rows; ++r) sum += fGroupsModel->index(r, i).data(kRawRole).toLongLong();
    dxGroupsFooter->SetText(i, GroupFooterText(QLatin1String(spec.Name), rows, sum));
  }
}

QString TfraStatistics::GroupExportText(const QString& Column, const QString& Field, const QString& Text,
                                        const QModelIndex& Node) const {
  // Fields whose names start with "Send" are exported from their raw value, the others from the
  // text shown.
  if (!Field.startsWith(QLatin1String("Send"))) return GroupExportCellText(Field, Text);
  const TGridColumn* column = dxGroups->ColumnByName(Column);
  const QModelIndex source = dxGroups->SourceIndex(Node);
  // Node may already belong to the source model; if it cannot be mapped, it is used as it is.
  const QModelIndex row = source.isValid() ? source : Node;
  const QString raw = column ? row.siblingAtColumn(column->ModelColumn).data(kRawRole).toString() : Text;
  return GroupExportCellText(Field, raw);
}

void TfraStatistics::SetComboImages() {
  // The closed combo shows its item's icon; the list draws through the delegate.
  const auto images = [](QComboBox* Combo, const std::function<int(int Row)>& Image,
                         const std::function<int(int Row)>& DroppedImage) {
    // Needed again whenever a box is refilled, since new items come without icons.
    for (int i = 0; i < Combo->count(); ++i) Combo->setItemIcon(i, StatisticsImage(Image(i)));
    // The delegate is installed once; later calls find it and only renew the icons.
    if (!dynamic_cast<TStatisticsComboDelegate*>(Combo->itemDelegate()))
      Combo->setItemDelegate(new TStatisticsComboDelegate(DroppedImage, Combo));
  };
  // The closed box and the dropped list use different images for the same entry, chosen by the
  // second argument.
  images(cmbMemberDetailType, [](int Row) { return MemberDetailTypeImage(Row, false); },
         [](int Row) { return MemberDetailTypeImage(Row, true); });
  for (QComboBox* combo : {cmbGroupActivity, cmbMembershipDisplayGroups}) {
    QFont bold = combo->font();
    bold.setBold(true);
    // The first entry stands out in bold; an empty box has none to mark.
    if (combo->count() > 0) combo->setItemData(0, bold, Qt::FontRole);
    images(combo, GroupComboImage, GroupComboImage);
  }
}

// Looks up every group once ahead of time, through the cache passed to GetGroupDisplayInfo. A
// failure is only logged, since the list looks up its glyphs itself.
void TfraStatistics::PrimeGroupDisplayInfo() {
  TdmML* db = Database();
  if (!db) return;
  QStringList names;
  try {
    TLORNEXTable& g = *db->tblGroups;
    g.SetFiltered(false);
    // The names are collected first, so the walk through tblGroups is over before the lookups
    // begin and does not depend on where they leave the table.
    for (g.First(); !g.Eof(); g.Next()) names << g.FieldByName("Group")->AsString();
    for (const QString& name : names) GetGroupDisplayInfo(*db, GroupInformationCache(), name);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("PrimeGroupDisplayInfo"), QString::fromUtf8(e.what()), false);
  }
}

// Pulls out the slice of the given group and pushes the others back. A group with no slice of its
// own is represented by "Other Groups", and an empty name pushes every slice back.
void TfraStatistics::HighlightGroupSlice(const QString& GroupName) {
  QPieSlice* other = nullptr;
  bool matched = false;
  const auto explode = [](QPieSlice* Slice, bool Out) {
    const double factor = Out ? 0.20 : 0.0;
    // Values are set only when they differ, which avoids needless chart updates.
    if (Slice->isExploded() != Out) Slice->setExploded(Out);
    // qFuzzyCompare does not work against 0, so both sides are raised by 1: 0.0 and 0.20 are
    // compared as 1.0 and 1.20.
    if (!qFuzzyCompare(Slice->explodeDistanceFactor() + 1, factor + 1)) Slice->setExplodeDistanceFactor(factor);
  };
  for (QPieSlice* slice : srsGroupPie->slices()) {
    if (slice->label() == QLatin1String("Other Groups")) {
      other = slice;
      continue;
    }
    const bool hit = !GroupName.isEmpty() && slice->label() == GroupName;
    matched = matched || hit;
    explode(slice, hit);
  }
  // Decided after the loop, because only then is it known that no other slice matched.
  if (other) explode(other, !GroupName.isEmpty() && !matched);
}

QStringList TfraStatistics::GetSelectedGroups() const {
  QStringList list;
  const THourglass wait = ShowHourglass();
  // selectedRows(1) gives the name cell of each fully selected row; a row without a name is
  // reported and left out.
  for (const QModelIndex& node : dxGroups->selectionModel()->selectedRows(1)) {
    const QString name = node.data(Qt::DisplayRole).toString();
    if (name.isEmpty()) ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered getting your selection."));
    else list << name;
  }
  return list;
}

QString TfraStatistics::FocusedGroupName() const {
  const QModelIndex node = dxGroups->currentIndex();
  return node.isValid() ? node.siblingAtColumn(1).data(Qt::DisplayRole).toString() : QString();
}

void TfraStatistics::GroupSelectionChanged() {
  // Clicks, key releases and Shift selections can report the same change, so nothing is done while
  // the focused group is the one shown. An empty fShownGroup always lets the update through.
  if (FocusedGroupName() == fShownGroup && !fShownGroup.isEmpty()) return;
  // With a host callback, the host decides how the panel is updated; otherwise it is updated
  // directly.
  if (fHost.UpdatePropertiesPanel) fHost.UpdatePropertiesPanel();
  else UpdateGroupProperties();
}

// Restores the saved splitter sizes on the first call with a real height, then shows, fills or
// clears the panel. The panel is filled only for a single selected group whose record can be
// located.
void TfraStatistics::UpdateGroupProperties() {
  QWidget* panel = splProperties->widget(1);
  if (fFirstLayoutPending && height() > 0) {
    int pie = fSettings.GroupGraphHeight < 1 ? kDesignedPieHeight : fSettings.GroupGraphHeight;
    // The pie may take at most three quarters of the panel: in a panel 600 high, a stored 500
    // becomes 450, while no stored value gives 200.
    pie = std::clamp(pie, 10, std::max(10, panel->height() * 3 / 4));
    fSettings.GroupGraphHeight = pie;
    // The property table above the pie is left at least 10 pixels, even if the splitter is still
    // smaller than the pie.
    const int total = std::max(splGroupPie->height(), pie + 10);
    splGroupPie->setSizes({total - pie, pie});
    if (fSettings.GroupPanelWidth > 0) {
      // The panel gets at least 50 pixels but no more than 75 percent of the view: in a view 1000
      // wide, a stored 900 becomes 750.
      const int width = std::min(std::max(fSettings.GroupPanelWidth, 50), int(std::lround(this->width() * 0.75)));
      const int all = splProperties->width();
      splProperties->setSizes({std::max(0, all - width), width});
    }
    StoreSettings();
    // From now on the sizes belong to the user's drags and are not set here again.
    fFirstLayoutPending = false;
  }
  // A host without this callback counts as showing the panel.
  const bool shown = !fHost.GroupPropertiesShown || fHost.GroupPropertiesShown();
  panel->setVisible(shown);
  TdmML* db = Database();
  const int selected = int(dxGroups->selectionModel()->selectedRows().size());
  // With several groups selected, the panel is disabled and not filled for one of them.
  const bool enabled = db && shown && selected == 1;
  lblGroupProperties->setEnabled(enabled);
  sgdGroupProperties->setEnabled(enabled);
  bool found = false;
  const QString group = FocusedGroupName();
  if (enabled) {
    TLORNEXTable& g = *db->tblGroups_Display;
    const QModelIndex node = dxGroups->currentIndex();
    // The table's position need not match the grid's row, so the record is located by the ID in
    // the focused cell; both lookups must succeed.
    found = node.isValid() && g.Locate("Index", node.data(kGroupIDRole).toInt(), 0) && LocateSelectedDisplayGroup(*db);
  }
  if (found) {
    lblGroupProperties->setStyleSheet(QString());
    TListSummaryOptions o;
    o.IsList = false;
    o.ShowSettings = true;
    o.ShowHeader = false;
    o.ForLinesOnly = false;
    o.Switches.MemberSending = fSettings.GroupCells.MemberSending;
    o.Switches.Welcome = fSettings.GroupCells.Welcome;
    o.Switches.SubscribeAck = fSettings.GroupCells.SubscribeAck;
    o.Switches.UnsubscribeAck = fSettings.GroupCells.UnsubscribeAck;
    o.Switches.DoubleOptIn = fSettings.GroupCells.DoubleOptIn;
    o.Switches.DoubleOptOut = fSettings.GroupCells.DoubleOptOut;
    o.Switches.Reminder = fSettings.GroupCells.Reminder;
    o.SendingProfileName = [](int ID) {
      TSendingProfile profile;
      return SendingProfiles().LoadProfile(ID, profile) ? profile.GetName() : QString();
    };
    // Summarises the group located above, so nothing may move the tables in between.
    const std::vector<TSummaryLine> lines = GetListSummary(*db, o);
    sgdGroupProperties->setRowCount(int(lines.size()));
    for (int i = 0; i < int(lines.size()); ++i) {
      // setItem replaces and deletes the item that was in the cell, so refilling does not pile up
      // items.
      sgdGroupProperties->setItem(i, 0, new QTableWidgetItem(lines[size_t(i)].first));
      sgdGroupProperties->setItem(i, 1, new QTableWidgetItem(lines[size_t(i)].second));
    }
    HighlightGroupSlice(group);
  } else if (fPropertiesEnabled != enabled || enabled) {
    // Reached when the panel has just been disabled, or is enabled but the group was not found. A
    // panel that was already disabled is not cleared again. The labels stay in grey and only the
    // values go.
    lblGroupProperties->setStyleSheet(QStringLiteral("color: palette(mid);"));
    for (int i = 0; i < sgdGroupProperties->rowCount(); ++i)
      if (QTableWidgetItem* item = sgdGroupProperties->item(i, 1)) item->setText(QString());
    HighlightGroupSlice(QString());
  }
  fPropertiesEnabled = enabled;
  // Stays empty unless a group was really shown, so a failed lookup is tried again at the next
  // selection event.
  fShownGroup = found ? group : QString();
}

void TfraStatistics::GroupColumnsItemClick(int Tag) {
  fSettings.GroupColumns = Tag;
  // The choice is stored first; ApplyGroupColumnSet reads it from the settings.
  StoreSettings();
  ApplyGroupColumnSet();
}

void TfraStatistics::ApplyGroupColumnSet() {
  const int set = fSettings.GroupColumns;
  for (const TGroupColumn& spec : GroupListColumns()) {
    // No value means the set has no say about this column, which then keeps its present
    // visibility.
    const std::optional<bool> visible = GroupColumnVisible(set, QLatin1String(spec.Name), fSettings.GroupCells.MemberSending);
    if (TGridColumn* c = dxGroups->ColumnByName(QLatin1String(spec.Name)); c && visible) c->SetVisible(*visible);
  }
  // The full set keeps the user's column widths and scrolls sideways; the smaller sets stretch to
  // fill the width, so they need no scroll bar.
  dxGroups->header()->setStretchLastSection(set != gcsAll);
  dxGroups->header()->setSectionResizeMode(set == gcsAll ? QHeaderView::Interactive : QHeaderView::Stretch);
  dxGroups->setHorizontalScrollBarPolicy(set == gcsAll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Must follow the general call above, which sets the mode of every section and would make the
  // image column stretch too.
  dxGroups->header()->setSectionResizeMode(0, QHeaderView::Fixed);  // the image column
  dxGroups->header()->resizeSection(0, 22);
}

void TfraStatistics::ShowGroupColumnsMenu() { popGroupColumns->popup(QCursor::pos()); }
