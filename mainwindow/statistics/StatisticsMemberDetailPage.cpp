/*
 * Shows how the members divide over the values of one field, as a pie or bar chart beside a list
 * that serves as legend. Changing the field, chart type or group clears the fMemberDetail flag and
 * asks for a refresh. DrawMemberDetail turns the three choices into a query, fills the list from
 * the result's text lines and builds both charts from that one result, though at most one is
 * visible. Each legend line is kept in Qt::UserRole and parsed again when the row is painted or
 * clicked. The charts' own titles stay empty and the text waits in the titleText property.
 */
#include "mainwindow/statistics/fraStatistics.h"

#include <QBarCategoryAxis>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QValueAxis>

#include "foundation/Hourglass.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/StatsCharts.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "gui/memberdb/FieldVocabularyCombo.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberDetail.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

// Page 5 of the view: the members counted by one field's values, as a pie
// or bar chart beside a legend list.

namespace {

// The legend's items: a bold heading, or a swatch, the value's shown text
// and its count at the right.
class TMemberDetailLegendDelegate : public QStyledItemDelegate {
public:
  // Field is a function, not a string, because the delegate is made once while the chosen field
  // changes: each paint asks for the current one.
  TMemberDetailLegendDelegate(std::function<QString()> Field, QObject* Parent)
      : QStyledItemDelegate(Parent), fField(std::move(Field)) {}

  // The style draws the row's background and selection first, then the content goes on top.
  // Option.widget must be set, since its style does the drawing.
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    const TMemberDetailLegend item = ParseMemberDetailLegend(Index.data(Qt::UserRole).toString());
    QStyleOptionViewItem o = Option;
    initStyleOption(&o, Index);
    // initStyleOption has just copied the item's text into the option; left there, the style would
    // draw it underneath the text painted below.
    o.text.clear();
    o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, Painter, o.widget);
    Painter->save();
    Painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    QRect r = Option.rect;
    if (item.Heading) {
      QFont bold = Option.font;
      bold.setBold(true);
      Painter->setFont(bold);
      Painter->drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, item.Label);
    } else {
      // The swatch keeps 3 pixels free above and below, so a 20-pixel row gets one 14 pixels high.
      // The max keeps the height at 1 in a very low row.
      const QRect swatch(r.left() + 3, r.top() + 3, 16, std::max(1, r.height() - 6));
      if (item.Color.isValid()) Painter->fillRect(swatch, item.Color);
      Painter->setPen(QColor(64, 64, 64));
      Painter->drawRect(swatch);
      // The outline needed a grey pen, so the text colour has to be set again before the label and
      // count are drawn.
      Painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
      // Only the painted text is translated for display. The legend's own label stays raw, and
      // lbxMemberDetailClick compares that raw label with the slices.
      QString label = GetMemberFieldDisplayValue(fField ? fField() : QString(), item.Label);
      if (label.isEmpty()) label = QStringLiteral("Unspecified");
      const QRect text = r.adjusted(24, 0, -3, 0);
      Painter->drawText(text, Qt::AlignVCenter | Qt::AlignRight, IntToStrSep(item.Count));
      // The last 60 pixels are left to the count. In a row 200 pixels wide the label may run from
      // 24 to 137, while the count ends at 197.
      Painter->drawText(text.adjusted(0, 0, -60, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label);
    }
    Painter->restore();
  }

private:
  std::function<QString()> fField;
};

}  // namespace

// Builds the widgets and returns the page. The type entries are added before the signals are
// connected, so building does not start a redraw; the field and group combos stay empty until
// FillMemberDetailCombos runs.
QWidget* TfraStatistics::BuildMemberDetailPage() {
  auto* page = new QWidget(pgcDisplay);
  page->setObjectName(QStringLiteral("tabMemberDetail"));
  auto* layout = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout;
  cmbMemberDetailField = new QComboBox(page);
  cmbMemberDetailField->setObjectName(QStringLiteral("cmbMemberDetailField"));
  cmbMemberDetailType = new QComboBox(page);
  cmbMemberDetailType->setObjectName(QStringLiteral("cmbMemberDetailType"));
  cmbMemberDetailType->setToolTip(QStringLiteral("Select how to display your data"));
  cmbMemberDetailType->addItems(MemberDetailTypeEntries());
  QFont bold = cmbMemberDetailType->font();
  bold.setBold(true);
  // Rows 0 and 6 head the pie and the bar choices. These numbers must follow
  // MemberDetailTypeEntries if its order changes.
  for (const int i : {0, 6}) cmbMemberDetailType->setItemData(i, bold, Qt::FontRole);
  cmbMembershipDisplayGroups = new QComboBox(page);
  cmbMembershipDisplayGroups->setObjectName(QStringLiteral("cmbMembershipDisplayGroups"));
  bar->addWidget(cmbMemberDetailField, 1);
  bar->addWidget(cmbMemberDetailType);
  bar->addWidget(cmbMembershipDisplayGroups, 1);
  layout->addLayout(bar);

  splMemberDetail = new QSplitter(Qt::Horizontal, page);
  splMemberDetail->setObjectName(QStringLiteral("splMemberDetail"));
  lbxMemberDetail = new QListWidget(splMemberDetail);
  lbxMemberDetail->setObjectName(QStringLiteral("lbxMemberDetail"));
  lbxMemberDetail->setItemDelegate(new TMemberDetailLegendDelegate(
      [this] { return GetMainFieldNameFromDisplayName(cmbMemberDetailField->currentText()); }, lbxMemberDetail));
  auto* charts = new QWidget(splMemberDetail);
  charts->setObjectName(QStringLiteral("pnlMemberDetailCharts"));
  auto* chartsLayout = new QVBoxLayout(charts);
  chartsLayout->setContentsMargins(0, 0, 0, 0);
  // Both charts are made alike and share one layout, where a hidden view gives its space to the
  // other. The view owns its chart, so the chart needs no parent of its own.
  const auto newChart = [charts, chartsLayout](const QString& Name) {
    auto* chart = new QChart;
    chart->setObjectName(Name + QStringLiteral("Chart"));
    auto* view = new QChartView(chart, charts);
    view->setObjectName(Name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    chartsLayout->addWidget(view, 1);
    return view;
  };
  chtMemberDetailPie = newChart(QStringLiteral("chtMemberDetailPie"));
  chtMemberDetailBar = newChart(QStringLiteral("chtMemberDetailBar"));
  chtMemberDetailPie->chart()->legend()->hide();
  chtMemberDetailBar->chart()->legend()->hide();
  chtMemberDetailBar->hide();
  splMemberDetail->addWidget(lbxMemberDetail);
  splMemberDetail->addWidget(charts);
  splMemberDetail->setStretchFactor(1, 1);
  layout->addWidget(splMemberDetail, 1);

  for (QComboBox* combo : {cmbMemberDetailField, cmbMemberDetailType, cmbMembershipDisplayGroups})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      // The flag has to be cleared before the refresh, because it marks the page as drawn;
      // DrawMemberDetail sets it again.
      fFlags[fMemberDetail] = false;
      RefreshCurrentPage();
    });
  connect(lbxMemberDetail, &QListWidget::itemClicked, this, [this] { lbxMemberDetailClick(); });
  // The counts are placed from the row's right edge, so a change of width moves them and the whole
  // list is painted again.
  connect(splMemberDetail, &QSplitter::splitterMoved, lbxMemberDetail->viewport(), [this] { lbxMemberDetail->viewport()->update(); });
  for (QChartView* view : {chtMemberDetailPie, chtMemberDetailBar})
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& Pos) { ShowPopup(view, Pos); });
  return page;
}

// Puts all three combos back to their start: "Country" or else the first field, the first chart
// type, and all groups. It does not redraw; that is left to the caller.
void TfraStatistics::FillMemberDetailCombos(const QStringList& Groups) {
  // Without the blockers, clearing, filling and selecting would each fire currentIndexChanged and
  // draw the page from half-filled combos. They hold until the function ends.
  const QSignalBlocker b1(cmbMemberDetailField), b2(cmbMemberDetailType), b3(cmbMembershipDisplayGroups);
  if (TdmML* db = Database()) {
    try {
      FillComboWithFieldList(*db, *cmbMemberDetailField, floCustomFields | floDates | floCounters, QString(), {});
    } catch (const std::exception&) {
      // A failure here leaves the field list empty, but the type and group combos are still set up
      // below.
      cmbMemberDetailField->clear();
    }
  }
  static const QStringList excluded = {"Index", "Email", "FullName", "Address", "Phone", "MobileDisplay",
                                       "Fax",   "Comments", "Notes", "CustomFields"};
  // Runs from the end because removing a row moves the later ones up: after row 4 goes, the old
  // row 5 is row 4 and has already been checked.
  for (int i = cmbMemberDetailField->count() - 1; i >= 0; --i) {
    const QString field = GetMainFieldNameFromDisplayName(cmbMemberDetailField->itemText(i));
    if (excluded.contains(field, Qt::CaseInsensitive)) cmbMemberDetailField->removeItem(i);
  }
  const int country = cmbMemberDetailField->findText(QStringLiteral("Country"));
  // findText gives -1 when there is no such entry, which max turns into row 0.
  cmbMemberDetailField->setCurrentIndex(std::max(country, 0));
  cmbMemberDetailType->setCurrentIndex(0);
  cmbMembershipDisplayGroups->clear();
  cmbMembershipDisplayGroups->addItem(QStringLiteral("All Groups"));
  QFont bold = cmbMembershipDisplayGroups->font();
  bold.setBold(true);
  cmbMembershipDisplayGroups->setItemData(0, bold, Qt::FontRole);
  cmbMembershipDisplayGroups->addItems(Groups);
  cmbMembershipDisplayGroups->setCurrentIndex(0);
}

// Empties the page first and then refills it, so any early return leaves no data of the previous
// choice behind. Without a database it returns before the flag is set, and the page stays marked
// as not drawn.
void TfraStatistics::DrawMemberDetail() {
  TdmML* db = Database();
  if (!db) return;
  const THourglass wait = ShowHourglass();
  // Set before the work starts, so a failed or empty drawing also counts as done and is not
  // repeated until a choice changes.
  fFlags[fMemberDetail] = true;
  ++fChartRebuilds;
  lbxMemberDetail->clear();
  QChart* pie = chtMemberDetailPie->chart();
  QChart* bars = chtMemberDetailBar->chart();
  pie->removeAllSeries();
  bars->removeAllSeries();
  for (QAbstractAxis* axis : bars->axes()) {
    bars->removeAxis(axis);
    // removeAxis hands the axis back to the caller, so it must be deleted here or each redraw
    // would leak two.
    delete axis;
  }
  const TMemberDetailType type = MemberDetailType(cmbMemberDetailType->currentIndex());
  const QString caption = cmbMemberDetailField->currentText();
  TMemberDetailQuery q;
  q.FieldName = GetMainFieldNameFromDisplayName(caption);
  q.Type = type;
  q.TimeScale = fSettings.Flags.TimeScale;
  // A heading or the empty line has no values to show, so both views are hidden and the function
  // returns just below.
  chtMemberDetailPie->setVisible(type.Values > 0 && type.Chart == mdcPie);
  chtMemberDetailBar->setVisible(type.Values > 0 && type.Chart == mdcBar);
  if (q.FieldName.isEmpty() || type.Values <= 0) return;
  int total = db->DatabaseProperties.UniqueRecords;
  try {
    q.Kind = MemberDetailFieldKind(*db, caption);
    if (q.Kind == mdkCustom) {
      // A custom field goes by its caption and ID instead of the main field name looked up above.
      q.FieldName = caption;
      q.CustomFieldID = GetCustomFieldID(*db, caption, false, true, false);
    }
    if (cmbMembershipDisplayGroups->currentIndex() > 0) {
      q.GroupID = GetGroupID(*db->tblGroups, cmbMembershipDisplayGroups->currentText(), false, true, false);
      // The remainder counts within the group.
      if (q.GroupID >= 0) {
        // The filter is taken off so that a group it hides can still be located. With 5000 members
        // in the database and 120 in the group, total becomes 120; if the group is not found it
        // stays 5000.
        db->tblGroups->SetFiltered(false);
        if (db->tblGroups->Locate("Index", q.GroupID, 0)) total = db->tblGroups->FieldByName("MemberCount")->AsInteger();
      }
    }
  } catch (const std::exception& e) {
    chtMemberDetailPie->hide();
    chtMemberDetailBar->hide();
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered creating your graph: ") +
                                             QString::fromUtf8(e.what()));
    return;
  }
  const TMemberDetailResult result = BuildMemberDetail(*db, q, caption, total);
  for (QChart* chart : {pie, bars}) {
    chart->setProperty("titleText", result.Title);
    chart->setTitle(QString());
  }
  // The legend is filled before the error is looked at, so lines that came with a failed result
  // are still listed.
  for (const QString& text : result.Legend) {
    auto* item = new QListWidgetItem(lbxMemberDetail);
    item->setData(Qt::UserRole, text);
    const TMemberDetailLegend legend = ParseMemberDetailLegend(text);
    item->setText(legend.Heading ? legend.Label : legend.Label + QLatin1Char(' ') + QString::number(legend.Count));
  }
  if (!result.Error.isEmpty()) {
    chtMemberDetailPie->hide();
    chtMemberDetailBar->hide();
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered creating your graph: ") + result.Error);
    return;
  }
  auto* series = new QPieSeries;
  series->setObjectName(QStringLiteral("srsMemberDetailPie"));
  for (const TMemberDetailItem& item : result.Slices) series->append(item.Label, item.Value)->setColor(item.Color);
  pie->addSeries(series);
  ApplyChartStyle(*pie, fSettings.Flags.PieStyle, false);
  // One set per item, each with its one value in its own column, so every
  // bar has the item's colour.
  auto* barSeries = new QStackedBarSeries;
  barSeries->setObjectName(QStringLiteral("srsMemberDetailBar"));
  QStringList categories;
  for (size_t i = 0; i < result.Bars.size(); ++i) {
    const TMemberDetailItem& item = result.Bars[i];
    auto* set = new QBarSet(item.Label);
    set->setColor(item.Color);
    // With values 5, 3 and 2 the second set is 0, 3, 0: stacked on the zeros of the others, it
    // stands alone in column two.
    for (size_t j = 0; j < result.Bars.size(); ++j) set->append(j == i ? item.Value : 0);
    barSeries->append(set);
    categories << item.Label;
  }
  barSeries->setBarWidth(0.75);
  bars->addSeries(barSeries);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  auto* y = new QValueAxis;
  bars->addAxis(x, Qt::AlignBottom);
  bars->addAxis(y, Qt::AlignLeft);
  // attachAxis works only when the series and the axis both belong to the chart already, so it
  // follows addSeries and addAxis.
  barSeries->attachAxis(x);
  barSeries->attachAxis(y);
  int max = 0;
  for (const TMemberDetailItem& item : result.Bars) max = std::max(max, item.Value);
  // With no bars, or with zeros only, the range is still 0 to 1 instead of empty. applyNiceNumbers
  // rounds the range it finds, so it has to come after this.
  y->setRange(0, std::max(max, 1));
  y->applyNiceNumbers();
  y->setLabelFormat(QStringLiteral("%d"));
  ApplyChartStyle(*bars, fSettings.Flags.Style, fSettings.Flags.VerticalLabels);
  pie->legend()->hide();  // the list is the legend
  bars->legend()->hide();
}

// Pulls the clicked value's slice out of the pie and puts the others back. A heading matches no
// slice, so clicking one closes the pie again; with the pie hidden, nothing happens.
void TfraStatistics::lbxMemberDetailClick() {
  QListWidgetItem* item = lbxMemberDetail->currentItem();
  if (!item || !chtMemberDetailPie->isVisible()) return;
  const TMemberDetailLegend legend = ParseMemberDetailLegend(item->data(Qt::UserRole).toString());
  for (QAbstractSeries* s : chtMemberDetailPie->chart()->series())
    if (auto* pie = qobject_cast<QPieSeries*>(s))
      for (QPieSlice* slice : pie->slices()) {
        const bool hit = !legend.Heading && slice->label() == legend.Label;
        slice->setExploded(hit);
        // The factor is a share of the pie's radius, so the slice moves out by a fifth of it.
        slice->setExplodeDistanceFactor(hit ? 0.20 : 0.0);
      }
}
