/*
 * Builds and runs the main member list. The column table creates the grid's columns, each with an
 * optional rule that turns the raw field value into cell text, while RoleData supplies check
 * boxes, status icons and fonts. Bind puts a TMemberGridModel over a TLORNEXGridDataSet between
 * the member table and the view, and the rules read other fields of a row through RowValue and
 * RowKey. Clicks, keys and mouse moves arrive through eventFilter and lead to cell toggles, e-mail
 * search, header menu and hints. Sorting picks a table index and then reads the rows again.
 */
#include "mainwindow/MemberGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QToolTip>

#include "foundation/ControlBeep.h"
#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "mainwindow/GridColumnSelector.h"
#include "mainwindow/MemberGridModel.h"
#include "mainwindow/SettingsRecords.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/SendHistoryAccessors.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The kind decides how a cell is drawn: Check and Glyph show no text and are served by RoleData,
// Date and Number go through a grid formatter, and Custom depends on the type of the custom field
// it currently shows.
enum class TKind { Check, Glyph, Text, Memo, Date, Number, Custom };

// A spec's position in the table is also the column's model index, so KindOf, RoleData and
// CreateColumns can all index the table directly. Moving an entry moves the model column with it.
struct TColumnSpec {
  // The name is how code finds one particular column, through ColumnByName and in the choice of a
  // sort index, so renaming an entry means changing those places too.
  const char* Name;
  // Empty for the glyph and the custom columns, which have no field of their own here. A field may
  // serve two columns: ClickCount, for example, feeds both the click count and the response count.
  const char* Field;
  const char* Caption;  // "" for the field's own label
  TKind Kind;
};

// The columns in their design order.
const TColumnSpec kColumns[] = {
    {"dxgMainTagged", "Tagged", "", TKind::Check},
    {"dxgGlyph", "", "", TKind::Glyph},
    {"dxgMainIndex", "Index", "Member ID", TKind::Text},
    {"dxgMainEmail", "Email", "Email Address", TKind::Text},
    {"dxgMainDomain", "Domain", "", TKind::Text},
    {"dxgMainTLD", "TLD", "", TKind::Text},
    {"dxgMainFullName", "FullName", "", TKind::Text},
    {"dxgMainTitle", "Title", "", TKind::Text},
    {"dxgMainFirstName", "FirstName", "", TKind::Text},
    {"dxgMainLastName", "LastName", "", TKind::Text},
    {"dxgMainCompany", "Company", "", TKind::Text},
    {"dxgMainAddress", "Address", "", TKind::Memo},
    {"dxgMainCity", "City", "", TKind::Text},
    {"dxgMainState", "State", "", TKind::Text},
    {"dxgMainZIP", "ZIP", "", TKind::Text},
    {"dxgMainCountry", "Country", "", TKind::Text},
    {"dxgMainPhone", "Phone", "", TKind::Text},
    {"dxgMainFax", "Fax", "", TKind::Text},
    {"dxgMainMobile", "Mobile", "", TKind::Memo},
    {"dxgMainBirthday", "Birthday", "", TKind::Date},
    {"dxgMainSex", "Sex", "", TKind::Text},
    {"dxgMainLanguage", "Language", "", TKind::Text},
    {"dxgMainRecordDate", "RecordDate", "", TKind::Date},
    {"dxgMainGroupMembership", "GroupMembership", "Group Membership", TKind::Text},
    {"dxgMainLastGroupJoined", "LastGroupJoined", "", TKind::Text},
    {"dxgMainGroupMembershipCount", "GroupMembership", "Group Count", TKind::Number},
    {"dxgMainBounceCount", "BounceCount", "", TKind::Number},
    {"dxgMainLastBounce", "LastBounce", "", TKind::Date},
    {"dxgMainNewUser", "NewUser", "", TKind::Check},
    {"dxgMainAdminSentDate", "AdminSentDate", "Last Message Date", TKind::Date},
    {"dxgMainAdminSentCount", "AdminSentCount", "Messages Sent Count", TKind::Number},
    {"dxgMainAdminSentMsgID", "AdminSentMsgID", "Last Message Subject", TKind::Text},
    {"dxgMainUserSentDate", "UserSentDate", "Last Message by Member", TKind::Date},
    {"dxgMainUserSentCount", "UserSentCount", "Messages sent by Member", TKind::Number},
    {"dxgMainSendRights", "SendRights", "Member Can Send", TKind::Check},
    {"dxgMainReadReceiptCount", "ReadReceiptCount", "", TKind::Number},
    {"dxgMainLastReadReceipt", "LastReadReceipt", "", TKind::Date},
    {"dxgMainClickCount", "ClickCount", "", TKind::Number},
    {"dxgMainLastClick", "LastClick", "", TKind::Date},
    {"dxgMainValidated", "Validated", "", TKind::Text},
    {"dxgMainActivityCount", "ActivityCount", "", TKind::Number},
    {"dxgMainLastActivity", "LastActivity", "Last Activity Date", TKind::Date},
    // The schema keeps responses in ClickCount and LastClick.
    {"dxgMainResponseCount", "ClickCount", "Response Count", TKind::Number},
    {"dxgMainLastResponse", "LastClick", "Last Response Date", TKind::Date},
    {"dxgMainVacation", "Vacation", "", TKind::Check},
    {"dxgMainVacationSince", "VacationSince", "", TKind::Date},
    {"dxgMainLastReminder", "LastReminder", "Last Reminder Sent", TKind::Date},
    {"dxgMainCustomField1", "", "", TKind::Custom},
    {"dxgMainCustomField2", "", "", TKind::Custom},
    {"dxgMainCustomField3", "", "", TKind::Custom},
    {"dxgMainCustomField4", "", "", TKind::Custom},
    {"dxgMainCustomField5", "", "", TKind::Custom},
    {"dxgMainCustomField6", "", "", TKind::Custom},
};
constexpr int kColumnCount = int(sizeof(kColumns) / sizeof(kColumns[0]));
// The custom columns must stay at the end of the table, and there must be as many of them as
// TCustomFieldColumns::kColumns; otherwise this index falls on an ordinary column.
constexpr int kFirstCustomColumn = kColumnCount - TCustomFieldColumns::kColumns;
// Columns shown before a layout is stored.
const char* const kShownAtFirst[] = {"dxgMainTagged", "dxgGlyph",     "dxgMainIndex",      "dxgMainEmail",
                                     "dxgMainFullName", "dxgMainCompany", "dxgMainCountry", "dxgMainRecordDate",
                                     "dxgMainGroupMembership", "dxgMainBounceCount"};
// Memos no column shows, which the grid's pages do not read.
const QStringList kSkippedFields = {QStringLiteral("History"), QStringLiteral("Comments"),
                                    QStringLiteral("EntryID"), QStringLiteral("CustomFields")};

// An index outside the table is answered with Text rather than read past the end of the array.
TKind KindOf(int Column) { return Column >= 0 && Column < kColumnCount ? kColumns[Column].Kind : TKind::Text; }

// One icon per member status, drawn here.
QIcon StatusIcon(TMemberStatus Status) {
  // The icons are drawn on first use and kept, because this is asked for while cells are being
  // painted. The status value is the index here and in the colour list, so a new status needs both
  // arrays to grow.
  static QIcon icons[8];
  QIcon& icon = icons[int(Status)];
  if (!icon.isNull()) return icon;
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colours[8] = {QColor(0x3a, 0x9a, 0xd9), QColor(0xd9, 0x3a, 0x3a), QColor(0x9a, 0x9a, 0x9a),
                             QColor(0x4c, 0xb0, 0x4c), QColor(0xe6, 0xa8, 0x17), QColor(0xe6, 0xa8, 0x17),
                             QColor(0xe6, 0xa8, 0x17), QColor(0x6a, 0x6a, 0xa8)};
  p.setBrush(colours[int(Status)]);
  p.setPen(Qt::NoPen);
  // Three statuses are told apart by their number of stars; the others get a plain disc and differ
  // by colour.
  const int stars = Status == TMemberStatus::SuperStar ? 3 : Status == TMemberStatus::DoubleStar ? 2
                                                           : Status == TMemberStatus::Star       ? 1
                                                                                                 : 0;
  if (stars == 0) {
    p.drawEllipse(3, 3, 10, 10);
  } else {
    for (int i = 0; i < stars; ++i) {
      QPolygonF star;
      // Stars are spaced 4 pixels apart around the centre at 8. Two stars sit at 6 and 10, three
      // at 4, 8 and 12, and both cases use the smaller radius of 4.5 so that they fit in the 16
      // pixel picture.
      const double cx = 8 + (i - (stars - 1) / 2.0) * 4, cy = 8, r = stars == 1 ? 7 : 4.5;
      for (int k = 0; k < 10; ++k) {
        // Ten points at steps of 36 degrees, beginning at the top, alternate between the full
        // radius and 45 percent of it, which gives five spikes.
        const double a = -M_PI / 2 + k * M_PI / 5, rr = k % 2 ? r * 0.45 : r;
        star << QPointF(cx + rr * std::cos(a), cy + rr * std::sin(a));
      }
      p.drawPolygon(star);
    }
  }
  // Painting has to end before the pixmap is copied into the icon.
  p.end();
  icon = QIcon(picture);
  return icon;
}

// Null, missing and non-numeric values all count as 0.
int IntValue(const QVariant& Value) { return Value.isValid() ? Value.toInt() : 0; }

// Values that are neither a date nor a date with time give 0, which callers treat as no date; a
// plain date is taken at the start of its day.
TDateTime DateValue(const QVariant& Value) {
  if (Value.typeId() == QMetaType::QDateTime) return QDateTimeToDateTime(Value.toDateTime());
  if (Value.typeId() == QMetaType::QDate) return QDateTimeToDateTime(Value.toDate().startOfDay());
  return 0;
}

}  // namespace

// The settings come as a function that is called again for each status worked out, so no copy of
// them is held here. The filters are installed on the grid, its header and both viewports because
// mouse events go to the viewport and key events to the grid.
TMemberGrid::TMemberGrid(QWidget* Parent, std::function<const TDisplaySettings&()> Settings)
    : QObject(Parent), fSettings(std::move(Settings)) {
  dxgMain = new TXDataGrid(Parent);
  dxgMain->setObjectName(QStringLiteral("dxgMain"));
  dxgMain->SetMainGrid(true);
  dxgMain->setMouseTracking(true);
  dxgMain->installEventFilter(this);
  dxgMain->viewport()->installEventFilter(this);
  dxgMain->header()->installEventFilter(this);
  dxgMain->header()->viewport()->installEventFilter(this);
  dxgMain->header()->setSectionsClickable(true);
  // The header menu is opened from eventFilter when the right button is released, so Qt's own
  // context menu handling is switched off to keep a second request from being raised.
  dxgMain->header()->setContextMenuPolicy(Qt::PreventContextMenu);
  connect(dxgMain->header(), &QHeaderView::sectionClicked, this, [this](int Section) {
    if (Section >= 0 && Section < dxgMain->ColumnCount()) dxgMainColumnClick(dxgMain->Column(Section));
  });
  connect(dxgMain, &QAbstractItemView::clicked, this, [this] { emit GridClicked(); });
  // A view makes a new selection model whenever it gets another model, so the row change signal
  // has to be connected again each time.
  connect(dxgMain, &TXDataGrid::ViewModelChanged, this, &TMemberGrid::ConnectSelection);
  popHeader = new QMenu(dxgMain);
  popHeader->setObjectName(QStringLiteral("popHeader"));
  // The menu actions look up fHeaderColumn when they are triggered, not when the menu is built.
  // ShowHeaderMenu sets it beforehand, and it is null when the click fell beside the columns.
  QAction* sort = popHeader->addAction(QStringLiteral("Sort by this Column"), this, [this] {
    if (fHeaderColumn) dxgMainColumnClick(fHeaderColumn);
  });
  sort->setObjectName(QStringLiteral("tbpSortDescending"));
  sort->setCheckable(true);
  popHeader->addAction(QStringLiteral("Remove Column"), this, [this] {
               if (!fHeaderColumn) return;
               // For a custom column, hiding the grid column alone would not last:
               // UpdateCustomFieldColumns sets visibility from the fields held in fCustomFields,
               // so the field has to be taken out there as well.
               if (fHeaderColumn->ModelColumn >= kFirstCustomColumn) HideCustomFieldColumn(fHeaderColumn->Caption);
               fHeaderColumn->SetVisible(false);
               // An open selector is filled again so that its list agrees with the columns now
               // shown.
               if (fColumnSelector && fColumnSelector->isVisible()) FillColumnSelector();
             })
      ->setObjectName(QStringLiteral("pukRemoveThisColumn"));
  popHeader->addAction(QStringLiteral("Column Selector..."), this, [this] { pukColumnSelectorClick(); })
      ->setObjectName(QStringLiteral("pukColumnSelector"));
  popHeader->addAction(QStringLiteral("Best Fit Column"), this, [this] {
               if (fHeaderColumn) dxgMain->resizeColumnToContents(fHeaderColumn->ModelColumn);
             })
      ->setObjectName(QStringLiteral("pukBestFit"));
  // The separator has a name so that ShowHeaderMenu can hide it together with the grouping entry.
  popHeader->addSeparator()->setObjectName(QStringLiteral("sepGroupPanel"));
  QAction* grouping = popHeader->addAction(QStringLiteral("Allow Column Grouping"), this,
                                           [this] { emit ShowGroupPanelClicked(); });
  grouping->setObjectName(QStringLiteral("mkShowGroupPanel"));
  grouping->setCheckable(true);
  popHeader->addSeparator();
  popHeader->addAction(QStringLiteral("Go to First Record"), this, [this] {
               if (dxgMain->model() && dxgMain->model()->rowCount() > 0) dxgMain->scrollToTop();
             })
      ->setObjectName(QStringLiteral("pukFirst"));
  popHeader->addAction(QStringLiteral("Go to Last Record"), this, [this] {
               if (fModel && fModel->rowCount() > 0) {
                 // A paged model holds just the rows read so far. Without loading up to the last
                 // record first, scrolling to the bottom would stop at the end of the loaded part.
                 fModel->EnsureLoaded(fDataSet->RecordCount() - 1);
                 dxgMain->scrollToBottom();
               }
             })
      ->setObjectName(QStringLiteral("pukLast"));
  CreateColumns();
}

// The order matters: the view lets go of the model, then the model goes, and last the data set, to
// which the model holds a plain pointer. The grid widget must still exist at this point.
TMemberGrid::~TMemberGrid() {
  dxgMain->setModel(nullptr);
  fModel.reset();
  fDataSet.reset();
}

// Runs once from the constructor, before any database is known. The rules installed here therefore
// test fDM or go through helpers that cope with its absence, and they stay with the columns when
// Bind replaces the model.
void TMemberGrid::CreateColumns() {
  QStringList fields;
  for (const TColumnSpec& c : kColumns) fields << QString::fromLatin1(c.Field);
  // A model without a data set until a database is bound gives the header its columns.
  fModel = std::make_unique<TMemberGridModel>(nullptr, fields);
  dxgMain->setModel(fModel.get());
  ConnectSelection();
  QStringList captions;
  for (int i = 0; i < kColumnCount; ++i) {
    const TColumnSpec& c = kColumns[i];
    // Columns without a caption of their own show the member field's display name.
    const QString caption = *c.Caption ? QString::fromLatin1(c.Caption)
                            : *c.Field ? GetMemberFieldDisplayName(QString::fromLatin1(c.Field))
                                       : QString();
    captions << caption;
    TGridColumn* column =
        dxgMain->AddColumn(QString::fromLatin1(c.Name), caption, i, QString::fromLatin1(c.Field));
    // The grid control knows fewer kinds than the table does, so custom columns are passed to it
    // as memos, and dates, numbers, boxes and icons all become Other.
    column->Kind = c.Kind == TKind::Memo || c.Kind == TKind::Custom ? TGridColumnKind::Memo
                   : c.Kind == TKind::Text                          ? TGridColumnKind::Text
                                                                     : TGridColumnKind::Other;
    switch (c.Kind) {
      case TKind::Check:
      case TKind::Glyph:
        // The raw value would otherwise be written beside the box or icon that RoleData supplies.
        column->OnGetDisplayText = [](TGridColumn&, const QModelIndex&, QString& Text) { Text.clear(); };
        break;
      case TKind::Date:
        column->OnGetDisplayText = [](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
          FormatGridDateCell(Column, Node, Text, true);
        };
        break;
      case TKind::Number:
        column->OnGetDisplayText = [](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
          FormatGridIntCell(Column, Node, Text);
        };
        break;
      case TKind::Memo:
        // Of the memo columns just the address needs its text reworked; Mobile shows its value as
        // stored.
        if (c.Field == QLatin1String("Address"))
          column->OnGetDisplayText = [](TGridColumn&, const QModelIndex&, QString& Text) { Text = AddressText(Text); };
        break;
      case TKind::Custom:
        // The column's caption is the name of the custom field, so one rule serves them all and
        // follows when UpdateCustomFieldColumns gives a column another field. An empty caption
        // means the column is not in use.
        column->OnGetDisplayText = [this](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
          Text.clear();
          if (!fDM || Column.Caption.isEmpty()) return;
          // Check box fields leave the text empty because RoleData draws their state as a box.
          if (GetCustomFieldType(*fDM, Column.Caption) == cftCheckbox) return;
          Text = GetMemberCustomFieldText(*fDM, RowKey(Node.row()), Column.Caption);
        };
        break;
      case TKind::Text:
        break;
    }
  }
  // Sets the rule of one named column, replacing whatever the loop above gave it. The name must be
  // in the column table, since the result of the lookup is used without a test.
  auto text = [this](const char* Name, std::function<void(int Row, QString& Text)> Rule) {
    dxgMain->ColumnByName(QString::fromLatin1(Name))->OnGetDisplayText =
        [Rule](TGridColumn&, const QModelIndex& Node, QString& Text) { Rule(Node.row(), Text); };
  };
  text("dxgMainIndex", [](int, QString& Text) { Text = MemberIDText(Text); });
  text("dxgMainSex", [](int, QString& Text) { Text = SexText(Text); });
  // The last message's number shows as that message's subject.
  text("dxgMainAdminSentMsgID", [this](int, QString& Text) {
    // The field holds the message number as text: "57" leads to the subject of message 57, while
    // an empty, non-numeric or zero value leaves the cell blank.
    bool ok = false;
    const int message = Text.trimmed().toInt(&ok);
    Text = ok && message > 0 && fDM ? GetSentMessageSubject(*fDM, message) : QString();
  });
  text("dxgMainValidated", [](int, QString& Text) {
    // The flag is of no use for the text; RoleData calls the same function again to choose the
    // font by it.
    bool failed = false;
    Text = ValidatedText(Text, failed);
  });
  text("dxgMainLastGroupJoined", [this](int, QString& Text) {
    // An id of 0 or one that is not a number is passed on as an empty group name, so
    // LastGroupJoinedText decides what such a member shows.
    bool ok = false;
    const int id = Text.toInt(&ok);
    Text = LastGroupJoinedText(ok && id > 0 ? GroupName(id) : QString());
  });
  text("dxgMainGroupMembership", [this](int Row, QString& Text) {
    // The two group names are handed over as functions, so GroupMembershipText can leave out the
    // table lookups for rows that do not need them.
    Text = GroupMembershipText(
        Text, [&] { return GroupName(IntValue(RowValue(Row, QStringLiteral("LastGroupJoined")))); },
        [&] { return fDM ? GroupName(GetMemberFirstGroupID(*fDM, RowKey(Row))) : QString(); });
  });
  text("dxgMainEmail", [this](int Row, QString& Text) {
    // The member's name is added to the address just as long as none of the three name columns is
    // visible. With the columns shown at first, FullName is among them and the cell holds the bare
    // address.
    for (const char* name : {"dxgMainFullName", "dxgMainFirstName", "dxgMainLastName"})
      if (dxgMain->ColumnByName(QString::fromLatin1(name))->Visible()) return;
    // FullName is preferred, then first and last name joined. With "Ann" and no last name the join
    // gives "Ann ", and the outer trim removes the space; with no name at all the address stays as
    // it is.
    QString full = RowValue(Row, QStringLiteral("FullName")).toString().trimmed();
    if (full.isEmpty())
      full = (RowValue(Row, QStringLiteral("FirstName")).toString().trimmed() + u' ' +
              RowValue(Row, QStringLiteral("LastName")).toString().trimmed())
                 .trimmed();
    Text = full.isEmpty() ? Text : CombineNameAndEmail(Text, full);
  });
  fModel->SetCaptions(captions);
  // All columns are hidden first, so that afterwards exactly the ones listed in kShownAtFirst are
  // visible until a layout is loaded.
  for (int i = 0; i < kColumnCount; ++i) dxgMain->Column(i)->SetVisible(false);
  for (const char* name : kShownAtFirst) dxgMain->ColumnByName(QString::fromLatin1(name))->SetVisible(true);
  dxgMain->ColumnByName(QStringLiteral("dxgMainTagged"))->SetWidth(24);
  dxgMain->ColumnByName(QStringLiteral("dxgGlyph"))->SetWidth(24);
  dxgMain->ColumnByName(QStringLiteral("dxgMainEmail"))->SetWidth(220);
  dxgMain->SetKeyColumn(dxgMain->ColumnByName(QStringLiteral("dxgMainIndex"))->ModelColumn);
  // Bind copies this callback to every model it creates. It captures the grid object rather than a
  // model, so it remains valid when the model changes.
  fModel->OnRoleData = [this](const QModelIndex& Index, int Role) { return RoleData(Index, Role); };
}

// Connects the grid to a database, or with null or without a member table leaves it with columns
// and no rows. The new model and data set are built completely before the old ones are released.
void TMemberGrid::Bind(TdmML* DM) {
  TLORNEXTable* table = DM ? DM->tblMain.get() : nullptr;
  // Binding the same database again is a no-op as long as the data set still sits on the same
  // member table, or as long as there is neither table nor data set. If the database has a new
  // table object, the binding is rebuilt.
  if (DM == fDM && (table ? fDataSet && fDataSet->HasTable() && table == &fDataSet->Table() : !fDataSet)) return;
  fDM = DM;
  QStringList fields;
  for (const TColumnSpec& c : kColumns) fields << QString::fromLatin1(c.Field);
  auto model = std::make_unique<TMemberGridModel>(nullptr, fields);
  std::unique_ptr<TLORNEXGridDataSet> dataSet;
  if (table) {
    dataSet = std::make_unique<TLORNEXGridDataSet>(*table);
    dataSet->SetSkippedFields(kSkippedFields);
    model = std::make_unique<TMemberGridModel>(dataSet.get(), fields);
    // Changes made elsewhere (posts, deletes, filters) show at the next
    // paint; a changed count resets the rows once the event has passed.
    dataSet->OnChanged = [this] {
      // The work is put off to the event loop because the change may be reported in the middle of
      // a table operation. By then the grid may have been bound elsewhere, so the lambda reads the
      // current members and tests them.
      QTimer::singleShot(0, this, [this] {
        if (!fModel || !fDataSet) return;
        const int loaded = fModel->LoadedRows();
        // A detached model is meant to show no rows, so its expected count is 0 whatever the table
        // holds.
        const int count = fModel->Attached() ? fDataSet->RecordCount() : 0;
        // Paged, a loaded part that ends on a page boundary grows by itself
        // as the view scrolls; any other change of the count resets the rows.
        const bool grows = !fModel->LoadAllRecords() && loaded < count && loaded % fModel->PageSize() == 0;
        if (loaded != count && !grows)
          fModel->Refresh();
        else
          dxgMain->viewport()->update();
      });
    };
  }
  model->SetCaptions(Captions());
  // Callback, paging and attached state live in the model, so they are carried over or they would
  // fall back to the new model's defaults.
  model->OnRoleData = fModel->OnRoleData;
  model->SetLoadAllRecords(fModel->LoadAllRecords());
  model->SetPageSize(fModel->PageSize());
  model->SetAttached(fAttached);
  // Keep the header's state (order, widths, hidden columns) across the new model.
  const QByteArray state = dxgMain->header()->saveState();
  dxgMain->setModel(model.get());
  dxgMain->header()->restoreState(state);
  ConnectSelection();
  // The assignments follow setModel so that the view no longer uses the old model when it is
  // destroyed. The old model also goes before the old data set that it points to.
  fModel = std::move(model);
  fDataSet = std::move(dataSet);
  // Another database can use the same member numbers, so the remembered key must not suppress the
  // first hint.
  fLastHintKey = 0;
}

// Called directly after setModel as well as through ViewModelChanged; the unique connection keeps
// FocusedRowChanged from being emitted twice for one move.
void TMemberGrid::ConnectSelection() {
  if (QItemSelectionModel* selection = dxgMain->selectionModel())
    connect(selection, &QItemSelectionModel::currentRowChanged, this, &TMemberGrid::FocusedRowChanged,
            Qt::UniqueConnection);
}

// Read back from the columns rather than the column table, because the captions of custom columns
// change at run time.
QStringList TMemberGrid::Captions() const {
  QStringList captions;
  for (int i = 0; i < dxgMain->ColumnCount(); ++i) captions << dxgMain->Column(i)->Caption;
  return captions;
}

void TMemberGrid::SetDataSourceAttached(bool Attached) {
  // Kept here as well as in the model, so that a model made later by Bind starts in the same
  // state.
  fAttached = Attached;
  if (fModel) fModel->SetAttached(Attached);
}

bool TMemberGrid::DataSourceAttached() const { return fAttached; }

void TMemberGrid::Refresh() {
  // The data set comes first, because the model's rows are built on what it reports.
  if (fDataSet) fDataSet->Refresh();
  if (fModel) fModel->Refresh();
  fLastHintKey = 0;
}

// Applies the grid's choice between loading all records and loading pages. The result is false
// when ApplyGridCacheSettings returns false, and then nothing further is done.
bool TMemberGrid::SetLoadAllRecords() {
  if (!ApplyGridCacheSettings(dxgMain, false)) return false;
  if (!dxgMain->LoadAllRecords()) {
    // With pages the grid has just part of the rows in memory, so grouping is taken away and the
    // sorted column is sorted again through a table index.
    dxgMain->SetGroupPanelShown(false);
    GridUngroupAll(dxgMain);
    for (TGridColumn* c : dxgMain->ColumnsInOrder())
      if (c->Sorted != csNone) {
        dxgMainColumnClick(c);
        // The loop must stop here, since the click has changed the sort marks it is looking at;
        // one column at most carries the sort.
        break;
      }
  }
  return true;
}

// Ignores case and returns the first match in model order, or null. For a field with two columns
// that is the earlier one: "ClickCount" finds dxgMainClickCount, not dxgMainResponseCount.
TGridColumn* TMemberGrid::ColumnByField(const QString& FieldName) const {
  for (int i = 0; i < dxgMain->ColumnCount(); ++i)
    if (dxgMain->Column(i)->FieldName.compare(FieldName, Qt::CaseInsensitive) == 0) return dxgMain->Column(i);
  return nullptr;
}

// Row counts in the data set, not in the view; with grouping the two can differ, so view indexes
// must go through SourceRow first.
QVariant TMemberGrid::RowValue(int Row, const QString& Field) const {
  if (!fDataSet) return QVariant();
  return fDataSet->Value(Row, fDataSet->FieldIndex(Field));
}

// Gives the member number, or 0 when there is no data set or no value for the row.
int TMemberGrid::RowKey(int Row) const { return IntValue(RowValue(Row, QStringLiteral("Index"))); }

QString TMemberGrid::GroupName(int GroupID) const {
  if (!fDM || GroupID <= 0 || !fDM->tblGroups) return QString();
  return GetGroupName(*fDM->tblGroups, GroupID, true);
}

// Returns false and leaves Status untouched for a row outside the data set or one whose member
// number cannot be read.
bool TMemberGrid::RowStatus(int Row, TMemberStatus& Status) {
  if (!fDataSet || Row < 0 || Row >= fDataSet->RecordCount() || !RowValue(Row, QStringLiteral("Index")).isValid())
    return false;
  TMemberStatusValues v;
  v.Vacation = RowValue(Row, QStringLiteral("Vacation")).toBool();
  v.BounceCount = IntValue(RowValue(Row, QStringLiteral("BounceCount")));
  v.LastActivity = DateValue(RowValue(Row, QStringLiteral("LastActivity")));
  v.AdminSentCount = IntValue(RowValue(Row, QStringLiteral("AdminSentCount")));
  v.UserSentCount = IntValue(RowValue(Row, QStringLiteral("UserSentCount")));
  v.RecordDate = DateValue(RowValue(Row, QStringLiteral("RecordDate")));
  v.ActivityCount = IntValue(RowValue(Row, QStringLiteral("ActivityCount")));
  // The response count is read from ClickCount, the same field the response column shows.
  v.ResponseCount = IntValue(RowValue(Row, QStringLiteral("ClickCount")));
  // The status is worked out from the settings and the current time on each call, so a row's icon
  // can change although its record did not.
  Status = MemberStatus(v, fSettings(), CurrentDateTime());
  return true;
}

// Answers the roles beyond the cell text. An invalid variant means that the cell has nothing for
// that role, which for a check state means no box is drawn.
QVariant TMemberGrid::RoleData(const QModelIndex& Index, int Role) {
  const TKind kind = KindOf(Index.column());
  if (Role == Qt::CheckStateRole && kind == TKind::Check) {
    const QVariant v = fModel->DataSet() ? fModel->DataSet()->Value(Index.row(), fModel->FieldOf(Index.column()))
                                         : QVariant();
    return v.toBool() ? Qt::Checked : Qt::Unchecked;
  }
  if (Role == Qt::CheckStateRole && kind == TKind::Custom) {
    const QString name = dxgMain->Column(Index.column())->Caption;
    // Custom columns get a box just for fields of the check box type; for other types the text
    // rule from CreateColumns fills the cell.
    if (!fDM || name.isEmpty() || GetCustomFieldType(*fDM, name) != cftCheckbox) return QVariant();
    const QString value = GetMemberCustomFieldText(*fDM, RowKey(Index.row()), name);
    // Custom values are text, so anything but "TRUE" in some mix of case, including an empty
    // value, counts as unchecked. ToggleCheckCell uses the same test.
    return value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
  }
  if (Role == Qt::DecorationRole && kind == TKind::Glyph) {
    TMemberStatus status;
    return RowStatus(Index.row(), status) ? QVariant(StatusIcon(status)) : QVariant();
  }
  if (Role == Qt::FontRole && kind == TKind::Text && kColumns[Index.column()].Field == QLatin1String("Validated")) {
    bool failed = false;
    // Called for its failed flag alone; the returned text is dropped. Members whose validation
    // failed stand out in bold italics.
    ValidatedText(fModel->data(Index).toString(), failed);
    if (!failed) return QVariant();
    QFont font = dxgMain->font();
    font.setBold(true);
    font.setItalic(true);
    return font;
  }
  return QVariant();
}

// Sorts the rows by switching the member table to a suitable index, which also works when just a
// page of them is loaded. Header clicks, the menu entry and SetLoadAllRecords all come through
// here.
void TMemberGrid::dxgMainColumnClick(TGridColumn* Column) {
  if (!Column || !fDataSet) return;
  QStringList fieldLists;
  const QStringList names = fDataSet->IndexNames();
  for (const QString& name : names) fieldLists << fDataSet->IndexFields(name);
  const std::optional<QString> fields = MemberSortIndexFields(Column->Name, Column->FieldName, fieldLists);
  // No value means that the column cannot be sorted by any index, and the present order is kept. A
  // value that is present but empty is a valid answer and leads to an empty index name below.
  if (!fields) {
    ControlBeep();
    return;
  }
  const THourglass wait = ShowHourglass();
  try {
    for (int i = 0; i < dxgMain->ColumnCount(); ++i)
      if (dxgMain->Column(i) != Column) dxgMain->Column(i)->Sorted = csNone;
    QString index;
    // Indexes are matched by their field list, ignoring case. If two have the same fields, the
    // later one in the list is used.
    for (const QString& name : names)
      if (!fields->isEmpty() && fDataSet->IndexFields(name).compare(*fields, Qt::CaseInsensitive) == 0) index = name;
    if (!fields->isEmpty() && index.isEmpty()) return;
    fDataSet->SetIndexName(index);
    Column->Sorted = csDown;
    dxgMain->header()->setSortIndicatorShown(true);
    dxgMain->header()->setSortIndicator(Column->ModelColumn, Qt::AscendingOrder);
    Refresh();
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("dxgMainColumnClick"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
}

// Flips the box in a cell and writes the change to the database at once. The result tells whether
// the cell is one that can be toggled, so it is true even if the write failed, which is logged and
// signalled by a beep.
bool TMemberGrid::ToggleCheckCell(int Row, TGridColumn* Column) {
  if (!Column || !fDataSet || !fDM) return false;
  const TKind kind = KindOf(Column->ModelColumn);
  const bool custom = kind == TKind::Custom && !Column->Caption.isEmpty() &&
                      GetCustomFieldType(*fDM, Column->Caption) == cftCheckbox;
  const QString field = Column->FieldName;
  // These boolean fields can be flipped by a plain edit of the record. Vacation goes through
  // TVacationMode, and custom check boxes through their own accessor.
  const bool plain = kind == TKind::Check && (field == QLatin1String("Tagged") || field == QLatin1String("NewUser") ||
                                              field == QLatin1String("SendRights"));
  const bool vacation = kind == TKind::Check && field == QLatin1String("Vacation");
  if (!plain && !custom && !vacation) return false;
  TLORNEXTable& table = *fDM->tblMain;
  try {
    // Must come first: the code below changes the table's current record, which need not be the
    // row that was clicked. It throws if the row has gone, so no other member is changed by
    // mistake.
    PositionDBAtNode(Row);
    if (vacation) {
      const bool on = table.FieldByName(field)->AsBoolean();
      TVacationMode mode(*fDM);
      // A refusal is turned into an exception, so that it ends in the same logging and beep as a
      // database error.
      if (!mode.SetCurrentMemberVacation(!on, 0, 0, -1, 0))
        throw EError(mode.LastProcessingResult().isEmpty() ? QStringLiteral("The vacation mode was not changed")
                                                           : mode.LastProcessingResult());
      fDataSet->Refresh();
    } else if (plain) {
      table.Edit();
      TField* f = table.FieldByName(field);
      f->SetAsBoolean(!f->AsBoolean());
      table.Post();
      // Once a tag has been changed by hand, the tags are no longer simply the outcome of a
      // duplicate search.
      if (field == QLatin1String("Tagged")) ChecksHoldDuplicateSearch() = false;
    } else {
      const QString value = GetMemberCustomFieldText(*fDM, RowKey(Row), Column->Caption);
      const bool on = value.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
      // Writes to the current record, whereas the value above was read by the row's key; the
      // positioning at the start makes both the same member.
      SetCurrentMemberCustomField(*fDM, Column->Caption, on ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
      fDataSet->Refresh();
    }
  } catch (const std::exception& E) {
    // An error between Edit and Post would leave the record in edit state, so the pending change
    // is dropped.
    if (table.State() == dsEdit) table.Cancel();
    AddToDebugLog(QStringLiteral("dxgMainMouseUp"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    ControlBeep();
  }
  dxgMain->viewport()->update();
  return true;
}

// Moves the table to the member shown in a row, found by its number rather than by its position.
// It throws for a row out of range or a member that is no longer found, so callers need a handler.
void TMemberGrid::PositionDBAtNode(int Row) {
  if (!fDataSet || Row < 0 || Row >= fDataSet->RecordCount()) throw EError(QStringLiteral("Invalid Node"));
  const int key = RowKey(Row);
  if (!fDataSet->Locate(QStringLiteral("Index"), key, false, false))
    throw EError(QStringLiteral("Cannot locate node %1").arg(key));
}

// Builds the hint from top to bottom and leaves out lines without content. It reads other tables
// for the groups, so it costs more than drawing a cell.
QString TMemberGrid::GetMemberHint(int Row, bool WithStatus) {
  auto value = [&](const char* Field) { return RowValue(Row, QString::fromLatin1(Field)).toString().trimmed(); };
  QStringList lines;
  QString name = value("FullName");
  if (name.isEmpty()) name = (value("FirstName") + u' ' + value("LastName")).trimmed();
  const QString email = value("Email");
  const QString first = name.isEmpty() ? email : CombineNameAndEmail(email, name);
  // The empty string makes a blank line between the name and the details.
  if (!first.isEmpty()) lines << first << QString();
  const QString address = AddressText(RowValue(Row, QStringLiteral("Address")).toString());
  const QString stateZip = (value("State") + u' ' + value("ZIP")).trimmed();
  for (const QString& line : {value("Company"), address, value("City"), stateZip})
    if (!line.isEmpty()) lines << line;
  // A country by itself is left out; it appears when there is an address, a state or a ZIP to go
  // with it.
  if ((!address.isEmpty() || !stateZip.isEmpty()) && !value("Country").isEmpty()) lines << value("Country");
  // The string is both the field name and the label in front of the value.
  for (const char* label : {"Phone", "Mobile", "Fax"})
    if (!value(label).isEmpty()) lines << QString::fromLatin1(label) + QStringLiteral(": ") + value(label);
  const TDateTime birthday = DateValue(RowValue(Row, QStringLiteral("Birthday")));
  if (birthday > 0) lines << QStringLiteral("Birthday: ") + DateToShortText(birthday);
  QString groups = fDM ? GetMemberGroupNames(*fDM, RowKey(Row)) : QString();
  // When no group names are found, the hint falls back on the same text as the group membership
  // column.
  if (groups.isEmpty())
    groups = GroupMembershipText(
        value("GroupMembership"), [&] { return GroupName(IntValue(RowValue(Row, QStringLiteral("LastGroupJoined")))); },
        [&] { return fDM ? GroupName(GetMemberFirstGroupID(*fDM, RowKey(Row))) : QString(); });
  lines << QStringLiteral("Membership: ") + groups;
  TMemberStatus status;
  if (WithStatus && RowStatus(Row, status)) lines << QStringLiteral("Status: ") + MemberStatusText(status);
  return lines.join(QStringLiteral("\r\n")).trimmed();
}

// Runs on every mouse move over the rows, so it does as little as possible while the pointer stays
// on one member.
void TMemberGrid::MouseMoveHint(const QPoint& Pos) {
  try {
    const QModelIndex index = dxgMain->indexAt(Pos);
    if (!index.isValid()) {
      dxgMain->setToolTip(QString());
      return;
    }
    const int row = dxgMain->SourceRow(index);
    // An index without a member behind it gives a negative row, and there is nothing to describe.
    if (row < 0) {
      dxgMain->setToolTip(QString());
      return;
    }
    const int key = RowKey(row);
    // The same member as last time needs no new hint, which saves the group lookups. Bind and
    // Refresh set the key to 0 so that changed data is read again.
    if (key == fLastHintKey) return;
    const QString hint = GetMemberHint(row, true);
    if (hint != dxgMain->toolTip()) {
      // A tip already on screen would go on showing the previous member's text.
      QToolTip::hideText();
      dxgMain->setToolTip(hint);
    }
    fLastHintKey = key;
  } catch (const std::exception&) {
    // A hint that cannot be built is dropped quietly, as an error message on a mouse move would
    // get in the way.
    dxgMain->setToolTip(QString());
  }
}

// Returning true keeps the event from the watched widget. That happens for the keys dxgMainKeyDown
// claims and for the right button on the header; the rows' mouse events are handled here and still
// reach the view.
bool TMemberGrid::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == dxgMain) {
    if (Event->type() == QEvent::KeyPress && dxgMainKeyDown(static_cast<QKeyEvent*>(Event))) return true;
  } else if (Watched == dxgMain->viewport()) {
    if (Event->type() == QEvent::MouseMove) {
      MouseMoveHint(static_cast<QMouseEvent*>(Event)->position().toPoint());
    } else if (Event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(Event);
      const QModelIndex index = dxgMain->indexAt(mouse->position().toPoint());
      // Clicks with Ctrl or Shift extend the selection, so they must not flip a box on the way.
      if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
          dxgMain->SourceRow(index) >= 0 && index.column() < dxgMain->ColumnCount())
        ToggleCheckCell(dxgMain->SourceRow(index), dxgMain->Column(index.column()));
      // Sent after the toggle, so that listeners find the new value.
      emit GridClicked();
    }
  } else if (Event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(Event);
    if (mouse->button() == Qt::RightButton) {
      const int section = dxgMain->header()->logicalIndexAt(mouse->position().toPoint());
      // A click beside the columns opens the menu without a column; the entries that need one then
      // do nothing.
      ShowHeaderMenu(section >= 0 && section < dxgMain->ColumnCount() ? dxgMain->Column(section) : nullptr,
                     mouse->globalPosition().toPoint());
      return true;
    }
  }
  return QObject::eventFilter(Watched, Event);
}

// Returns true for keys the view must not see.
bool TMemberGrid::dxgMainKeyDown(QKeyEvent* Event) {
  // The keypad modifier is masked out, so digits typed on the number pad count as unmodified.
  const Qt::KeyboardModifiers modifiers =
      Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // The grid's own copy would take the focused cell alone; the window copies
  // the selected members when the key is released.
  if (Event->key() == Qt::Key_C && modifiers == Qt::ControlModifier) return true;
  if (modifiers == Qt::NoModifier) {
    const int key = Event->key();
    // Plain digits and letters search in the Email field. A letter typed with Shift does not get
    // here and is just held back by the last test, while Space is left to the view.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
      GridIncrementalSearch(dxgMain, key, 0, QStringLiteral("Email"), QStringLiteral("Email"));
      emit GridClicked();
      return true;
    }
  }
  // The view's own type-ahead would read every loaded row's text.
  return (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && !Event->text().isEmpty() &&
         Event->text().at(0).isPrint() && Event->key() != Qt::Key_Space;
}

// Works as a switch: a visible selector is closed. The window is created once and used again, but
// its list is filled before each showing because columns may have changed meanwhile.
void TMemberGrid::pukColumnSelectorClick() {
  if (fColumnSelector && fColumnSelector->isVisible()) {
    fColumnSelector->close();
    return;
  }
  if (!fColumnSelector) fColumnSelector = new TGridColumnSelector(dxgMain, dxgMain);
  FillColumnSelector();
  fColumnSelector->show();
  fColumnSelector->raise();
}

// The selector must exist already. Ordinary columns all pass the filter, while custom ones are
// offered according to their current caption.
void TMemberGrid::FillColumnSelector() {
  const QString legacy = GetMemberFieldDisplayName(QStringLiteral("CustomFields"));
  fColumnSelector->Fill([&legacy](const TGridColumn& Column) {
    return Column.ModelColumn < kFirstCustomColumn || CustomFieldColumnOffered(Column.Caption, legacy);
  });
}

void TMemberGrid::ShowHeaderMenu(TGridColumn* Column, const QPoint& GlobalPos) {
  // The menu is opened without waiting, so the column has to be stored for the actions that run
  // later.
  fHeaderColumn = Column;
  if (QAction* sort = popHeader->findChild<QAction*>(QStringLiteral("tbpSortDescending")))
    sort->setChecked(Column && Column->Sorted == csDown);
  for (QAction* a : popHeader->actions())
    if (a->objectName() == QLatin1String("sepGroupPanel") || a->objectName() == QLatin1String("mkShowGroupPanel")) {
      a->setVisible(dxgMain->OffersGrouping());
      // The loop also meets the separator, which is not checkable, so the mark shows on the
      // grouping entry alone.
      a->setChecked(dxgMain->GroupPanelShown());
    }
  popHeader->popup(GlobalPos);
}

// Gives each custom column the field it is to show, hides the unused ones and passes the captions
// to the model. It must run again whenever the set of shown fields or the database changes;
// without a database the list of names is empty.
void TMemberGrid::UpdateCustomFieldColumns() {
  try {
    const QStringList names = fDM ? LoadCustomFieldNames(*fDM) : QStringList();
    const QStringList captions = fCustomFields.ColumnCaptions(names);
    for (int i = TCustomFieldColumns::kColumns - 1; i >= 0; --i) {
      TGridColumn* column = dxgMain->Column(kFirstCustomColumn + i);
      column->Caption = captions[i];
      // A column in use is given the field name that holds all custom values; which of them it
      // shows depends on its caption.
      column->FieldName = captions[i].isEmpty() ? QString() : QStringLiteral("CustomFields");
      column->SetVisible(!captions[i].isEmpty());
    }
    // The model has its own copy of the captions, which would otherwise still name the earlier
    // fields.
    fModel->SetCaptions(Captions());
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("UpdateCustomFieldColumns"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
}

void TMemberGrid::HideCustomFieldColumn(const QString& Name) {
  // A field that was not shown changes nothing, so the columns are left alone.
  if (fCustomFields.Hide(Name)) UpdateCustomFieldColumns();
}

void TMemberGrid::ToggleCustomFieldColumn(const QString& Name) {
  if (fCustomFields.IsShown(Name)) {
    HideCustomFieldColumn(Name);
    return;
  }
  fCustomFields.Show(Name);
  UpdateCustomFieldColumns();
  // The cells take their text from the captions, so the visible rows have to be drawn again.
  dxgMain->viewport()->update();
}

void TMemberGrid::SaveGridPositions() { SaveGridLayout(dxgMain, nullptr, QString()); }

void TMemberGrid::ReadGridColumnData() {
  LoadGridLayout(dxgMain, nullptr, QString());
  // Must follow the loading of the layout, which may have changed the custom columns; which of
  // them are shown is decided by fCustomFields.
  UpdateCustomFieldColumns();
}

bool TMemberGrid::IsTaggedColumnShown() const {
  const TGridColumn* column = dxgMain->ColumnByName(QStringLiteral("dxgMainTagged"));
  return column && column->Visible();
}

void TMemberGrid::SetTaggedColumnShown(bool Show) {
  if (TGridColumn* column = dxgMain->ColumnByName(QStringLiteral("dxgMainTagged"))) column->SetVisible(Show);
}

// Index is a position in the column table. The message is for information and does not stop the
// change, and the result is false just for an index out of range.
bool TMemberGrid::ToggleMemberColumn(int Index, bool ReadReceiptsProcessed) {
  if (Index < 0 || Index >= dxgMain->ColumnCount()) return false;
  TGridColumn* column = dxgMain->Column(Index);
  if (!ReadReceiptsProcessed && (column->Name == QLatin1String("dxgMainReadReceiptCount") ||
                                 column->Name == QLatin1String("dxgMainLastReadReceipt")))
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("You have not enabled the message tracking options under \"File > Options, "
                                   "Other\" so this column will not contain data."),
                    TMessageButtons::OK, dxgMain->window());
  column->SetVisible(!column->Visible());
  return true;
}

bool TMemberGrid::AutoFitColumns() const {
  // The first section stands for all, because SetAutoFitColumns gives them the same mode. The
  // count is tested first, as there may be no section to ask.
  return dxgMain->header()->count() > 0 && dxgMain->header()->sectionResizeMode(0) == QHeaderView::Stretch;
}

void TMemberGrid::SetAutoFitColumns(bool Fit) {
  // Without a section number the mode applies to the whole header. Stretch shares out the
  // available width and takes manual resizing away; Interactive gives it back.
  dxgMain->header()->setSectionResizeMode(Fit ? QHeaderView::Stretch : QHeaderView::Interactive);
}
