/*
 * Builds the activity and sending grids, fills them and keeps their share of the page height.
 * BuildGrid makes a grid with its model and attaches functions that form each cell's text when it
 * is shown. LoadActivityGrid later picks the columns for the time scale and fills the model with
 * plain values, which those functions read back, so the column enums tie the two methods together.
 * ApplyGridShares turns the stored percentages into splitter sizes, and StoreGridShare does the
 * reverse.
 */
#include "mainwindow/statistics/fraStatistics.h"

#include <QApplication>
#include <QHeaderView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>

#include "foundation/DateTimeText.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/GridRoutines.h"
#include "mainwindow/statistics/StatisticsData.h"
#include "memberdb/dmML.h"

// The activity and sending grids of the view: their columns and cell texts,
// their rows from the activity query, and their share of the page.

namespace {

// Model columns of the two grids.
enum { acGlyph, acDate, acMonth, acQuarter, acYear, acSubscribes, acUnsubscribes, acBounces, acDeletes, acMembers,
       acMovement, acCount };
// The first five columns have the same positions as in the activity grid, so shared code can use
// one index for both.
enum { scGlyph, scDate, scMonth, scQuarter, scYear, scAdmin, scMember, scAutomated, scBounces, scResponses, scCount };

// A cell that is missing or not a number counts as 0.
qint64 Value(const QModelIndex& Node, int Column) { return Node.siblingAtColumn(Column).data().toLongLong(); }

QIcon MovementIcon(int Image) {
  QStyle* style = QApplication::style();
  switch (Image) {
    case 123: return style->standardIcon(QStyle::SP_ArrowUp);
    case 124: return style->standardIcon(QStyle::SP_ArrowDown);
    case kStatsSendingImage: return style->standardIcon(QStyle::SP_FileDialogContentsView);
    default: return QIcon();
  }
}

}  // namespace

TXDataGrid* TfraStatistics::BuildGrid(const QString& Name, bool Activity) {
  auto* grid = new TXDataGrid;
  grid->setObjectName(Name);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& Pos) { ShowPopup(grid, Pos); });
  // The grid is the model's parent, so the model is deleted with it.
  auto* model = new QStandardItemModel(0, Activity ? int(acCount) : int(scCount), grid);
  grid->setModel(model);
  // Adds a grid column and gives the model column the same caption. The name is the grid's name
  // plus the suffix, and LoadActivityGrid finds the column again by that name.
  const auto column = [&](const char* Suffix, const char* Caption, int ModelColumn, const char* Field) {
    TGridColumn* c = grid->AddColumn(Name + QLatin1String(Suffix), QLatin1String(Caption), ModelColumn,
                                     QLatin1String(Field));
    model->setHeaderData(ModelColumn, Qt::Horizontal, QLatin1String(Caption));
    return c;
  };
  // Text that is not a whole number is left unchanged.
  const auto withSeparators = [](TGridColumn&, const QModelIndex&, QString& Text) {
    bool ok = false;
    const qint64 n = Text.toLongLong(&ok);
    if (ok) Text = IntToStrSep(n);
  };
  // The raw number is read from the model, not from Text, and the column's field name decides how
  // it is written.
  const auto period = [](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
    const QString field = Column.FieldName;
    Text = StatsExportCellText(QString(), field, Node.siblingAtColumn(Column.ModelColumn).data().toString());
  };
  column("Glyph", "", 0, Activity ? "Sum Of Movement" : "Sum Of Subscribes")->OnGetDisplayText =
      [](TGridColumn&, const QModelIndex&, QString& Text) { Text.clear(); };
  column("Date", "Date", 1, "Date")->OnGetDisplayText = [this](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
    // The date is taken as a number from the user role, with its time part; 0 shows as an empty
    // cell.
    const double date = Node.siblingAtColumn(1).data(Qt::UserRole).toDouble();
    Text = date == 0 ? QString() : DateTimeToText(date);
    FormatGridDateCell(Column, Node, Text, fSettings.IncludeTime);
  };
  column("Month", "Month", 2, "Month")->OnGetDisplayText = period;
  column("Quarter", "Quarter", 3, "Quarter")->OnGetDisplayText = period;
  column("Year", "Year", 4, "Year");
  if (Activity) {
    column("Subscribes", "Subscribes", acSubscribes, "Sum Of Subscribes")->OnGetDisplayText = withSeparators;
    // These cells receive their own count together with the member total of the same row.
    const auto share = [](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
      Text = StatsCountText(Value(Node, Column.ModelColumn), Value(Node, acMembers));
    };
    column("Unsubscribes", "Unsubscribes", acUnsubscribes, "Sum Of Unsubscribes")->OnGetDisplayText = share;
    column("BounceRemovals", "Bounce Removals", acBounces, "Sum Of Bounces")->OnGetDisplayText = share;
    column("Deletions", "Deletions", acDeletes, "Sum Of Deletes")->OnGetDisplayText = share;
    column("DBRecordTotal", "Members", acMembers, "Max Of DBRecordTotal")->OnGetDisplayText =
        [](TGridColumn&, const QModelIndex& Node, QString& Text) { Text = StatsMembersText(Value(Node, acMembers)); };
    column("Movement", "Movement", acMovement, "Sum Of Movement")->OnGetDisplayText =
        [](TGridColumn&, const QModelIndex& Node, QString& Text) {
          Text = StatsMovementText(Value(Node, acMovement), Value(Node, acMembers));
        };
  } else {
    // The sending figures arrive in the same query fields as the activity ones: Subscribes carries
    // admin messages, Unsubscribes member messages, Movement automated messages and Deletes
    // responses. The order on screen differs from the order in the row, so both places must be
    // changed together.
    column("AdminMessages", "Admin Messages", scAdmin, "Sum Of Subscribes")->OnGetDisplayText = withSeparators;
    column("MemberMessages", "Member Messages", scMember, "Sum Of Unsubscribes")->OnGetDisplayText = withSeparators;
    column("Automated", "Automated Messages", scAutomated, "Sum Of Movement")->OnGetDisplayText = withSeparators;
    column("Bounces", "Undeliverables", scBounces, "Sum Of Bounces")->OnGetDisplayText = withSeparators;
    column("Responses", "Responses", scResponses, "Sum Of Deletes")->OnGetDisplayText = withSeparators;
  }
  model->setHeaderData(0, Qt::Horizontal, QString());
  grid->header()->resizeSection(0, 24);
  (Activity ? fActivityModel : fSendingModel) = model;
  return grid;
}

void TfraStatistics::LoadActivityGrid(int GroupID, bool IsActivity) {
  TdmML* db = Database();
  TXDataGrid* grid = IsActivity ? dxGrpActivity : dxGrpSending;
  QStandardItemModel* model = IsActivity ? fActivityModel : fSendingModel;
  const int scale = fSettings.Flags.TimeScale;
  const QString prefix = grid->objectName();
  const auto col = [&](const char* Suffix) { return grid->ColumnByName(prefix + QLatin1String(Suffix)); };
  // One period column is visible at a time: scale 3 shows Quarter alone, while 0 and 1 share the
  // Date column under the caption Date or Week.
  col("Date")->SetVisible(scale == 0 || scale == 1);
  col("Month")->SetVisible(scale == 2);
  col("Quarter")->SetVisible(scale == 3);
  col("Year")->SetVisible(scale == 4);
  const QString dateCaption = scale == 0 ? QStringLiteral("Date") : QStringLiteral("Week");
  col("Date")->Caption = dateCaption;
  // scDate serves both grids, since acDate has the same value.
  model->setHeaderData(scDate, Qt::Horizontal, dateCaption);
  if (IsActivity) {
    col("BounceRemovals")->SetVisible(fSettings.Flags.ShowBounces);
    col("Deletions")->SetVisible(fSettings.Flags.ShowAdminDeletes);
  } else {
    col("Bounces")->SetVisible(fSettings.Flags.ShowSendBounces);
    col("Responses")->SetVisible(fSettings.Flags.ShowSendResponses);
  }
  // The rows are cleared before the database test, so the grid is empty when no database is open.
  model->removeRows(0, model->rowCount());
  if (!db) return;
  try {
    const std::vector<TActivityGridRow> rows = LoadActivityGridRows(*db, GroupID, scale);
    for (const TActivityGridRow& r : rows) {
      QList<QStandardItem*> items;
      const auto number = [](qint64 N) {
        auto* item = new QStandardItem;
        // The value is stored as a number, without separators, because Value() reads it back and
        // the text functions format it.
        item->setData(N, Qt::DisplayRole);
        return item;
      };
      // In the activity grid the image depends on the row's movement; in the sending grid each row
      // has the same one.
      const int image = IsActivity ? StatsMovementImage(r.Movement) : kStatsSendingImage;
      auto* glyph = new QStandardItem;
      glyph->setData(image, Qt::UserRole);
      // A negative image number means no icon.
      if (image >= 0) glyph->setIcon(MovementIcon(image));
      auto* date = new QStandardItem(DateToShortText(r.Date));
      date->setData(r.Date, Qt::UserRole);
      items << glyph << date << number(r.Month) << number(r.Quarter) << number(r.Year);
      if (IsActivity)
        items << number(r.Subscribes) << number(r.Unsubscribes) << number(r.Bounces) << number(r.Deletes)
              << number(r.Members) << number(r.Movement);
      else
        items << number(r.Subscribes) << number(r.Unsubscribes) << number(r.Movement) << number(r.Bounces)
              << number(r.Deletes);
      model->appendRow(items);
    }
  } catch (const std::exception& e) {
    // Rows already added are dropped, so an error does not leave a partly filled grid that looks
    // complete.
    model->removeRows(0, model->rowCount());
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered displaying your activity statistics: ") +
                                             QString::fromUtf8(e.what()));
  }
  GridFocusFirstNode(grid);
}

void TfraStatistics::ApplyGridShares() {
  const auto apply = [](QSplitter* Splitter, int& Share) {
    // The stored share itself is corrected to 10 to 90 percent, so neither part of the page can be
    // squeezed away.
    Share = std::clamp(Share, 10, 90);
    const int h = Splitter->height();
    // Before the first layout there is no height to divide, and the sizes stay as they are.
    if (h <= 0) return;
    // The grid is the lower part: a height of 500 with a share of 30 gives sizes of 350 and 150.
    const int grid = h * Share / 100;
    // The splitter sends no signals while its sizes are set from the settings.
    const QSignalBlocker block(Splitter);
    Splitter->setSizes({h - grid, grid});
  };
  apply(splGrpActivity, fSettings.ActivityGridHeight);
  apply(splSending, fSettings.SendingGridHeight);
}

void TfraStatistics::StoreGridShare(bool Activity) {
  QSplitter* splitter = Activity ? splGrpActivity : splSending;
  const QList<int> sizes = splitter->sizes();
  const int total = sizes.value(0) + sizes.value(1);
  // Guards the division below and keeps the old share when the splitter has no size yet.
  if (total <= 0) return;
  (Activity ? fSettings.ActivityGridHeight : fSettings.SendingGridHeight) = sizes.value(1) * 100 / total;
  StoreSettings();
}
