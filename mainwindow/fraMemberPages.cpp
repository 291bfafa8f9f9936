// The Groups, Custom Fields, Photos and Map pages of the member frame.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <exception>
#include <limits>

#include "foundation/ControlBeep.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/dlgEditDate.h"
#include "gui/memberdb/GroupTree.h"
#include "mainwindow/CustomFieldImport.h"
#include "mainwindow/MemberMap.h"
#include "mainwindow/MemberPhotos.h"
#include "mainwindow/MemberPropertyTable.h"
#include "mainwindow/SettingsRecords.h"
#include "mainwindow/dlgGroupSubInfo.h"
#include "mainwindow/fraMemberProperties.h"
#include "gui/memberdb/CustomFieldGrid.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupMembership.h"
#include "memberdb/Reminders.h"
#include "memberdb/dmML.h"

namespace {

// Clicks and double clicks of a label, which has no such signals.
class TClickFilter : public QObject {
public:
  // The filter is a child of the label it watches, so the label's destruction also deletes it.
  // That is why the callers create it with a bare new and keep no pointer to it.
  TClickFilter(QWidget* Target, std::function<void()> Click, std::function<void()> DoubleClick)
      : QObject(Target), fClick(std::move(Click)), fDoubleClick(std::move(DoubleClick)) {
    Target->installEventFilter(this);
  }
  // Reacts to the left button and skips a handler that is empty, so a label can have just one of
  // the two. The event is then passed to the base class, which does not consume it, so the label
  // still gets its own mouse handling.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    const bool left = (Event->type() == QEvent::MouseButtonRelease || Event->type() == QEvent::MouseButtonDblClick) &&
                      static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton;
    if (left && Event->type() == QEvent::MouseButtonRelease && fClick) fClick();
    if (left && Event->type() == QEvent::MouseButtonDblClick && fDoubleClick) fDoubleClick();
    return QObject::eventFilter(Watched, Event);
  }

private:
  std::function<void()> fClick;
  std::function<void()> fDoubleClick;
};

// Tab indexes within pgcMember. kPageMap goes straight into setTabVisible and the others are
// compared with or passed as the active page, so these numbers have to change together with the
// order of the tabs.
constexpr int kPageAllFields = 2, kPageGeneral = 0, kPageGroups = 3, kPagePhotos = 5, kPageMap = 9;

// The new widget belongs to Parent, which deletes it. The object name makes it reachable through
// findChild and style sheets.
template <class T>
T* Named(QWidget* Parent, const QString& Name) {
  auto* w = new T(Parent);
  w->setObjectName(Name);
  return w;
}

QAction* NamedAction(QWidget* Parent, const QString& Name, const QString& Caption) {
  auto* a = new QAction(Caption, Parent);
  a->setObjectName(Name);
  return a;
}

// The date and text editors of a custom field cell.
TCustomFieldCellEditors CellEditors(QWidget* Parent, std::function<void()> Edited) {
  // Both dialogs write to Value only when the user accepts. On cancel they return false and leave
  // the caller's text as it was.
  TCustomFieldCellEditors e;
  e.EditDate = [Parent](const QString& Caption, const QString& Prompt, QString& Value) {
    TdlgEditDate dialog(Parent);
    dialog.setWindowTitle(Caption);
    dialog.SetMessage(Prompt);
    dialog.SetDateText(Value);
    if (dialog.exec() != QDialog::Accepted) return false;
    Value = dialog.DateText();
    return true;
  };
  e.EditText = [Parent](const QString& Caption, const QString& Prompt, QString& Value) {
    bool ok = false;
    const QString text = QInputDialog::getMultiLineText(Parent, Caption, Prompt, Value, &ok);
    if (ok) Value = text;
    return ok;
  };
  // The row, column and text are dropped: the page only needs to know that something was edited,
  // not which cell.
  e.OnSetEditText = [Edited](int, int, const QString&) { Edited(); };
  return e;
}

}  // namespace

// Asks the service again on each call and gives null when no provider is set, so callers have to
// test the result before they use it.
TdmML* TfraMemberProperties::Database() const { return fServices.Database ? fServices.Database() : nullptr; }

// ---------------------------------------------------------------- Groups page

void TfraMemberProperties::CreateGroupsPage(QWidget* Page) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(2, 2, 2, 2);
  trvGroups = Named<TXjvCheckTreeView>(Page, QStringLiteral("trvGroups"));
  InitGroupsTreeView(*trvGroups, true);
  AttachGroupTreeHandlers(*trvGroups, fServices.Database);
  // This handler also runs for check changes made by code. LoadGroupsTree therefore raises
  // fFillingGroups while it fills the tree.
  trvGroups->OnToggled = [this](QObject*, TXjvTreeNode* Node) { trvGroupsNodeCheckedChange(Node); };
  connect(trvGroups, &QTreeWidget::itemClicked, this, [this] { UpdateGroupCount(true); });
  // The handler uses lnkGroupSubInfo, which is created further down, so nothing may change the
  // selection before that label exists. The link is live only for a selected group that is also
  // ticked.
  connect(trvGroups, &QTreeWidget::itemSelectionChanged, this, [this] {
    TXjvTreeNode* node = trvGroups->SelectedNode();
    lnkGroupSubInfo->setEnabled(node && trvGroups->IsNodeChecked(node));
  });
  connect(trvGroups, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
    // Only leaf rows open the subscription window. A double click on a row with children is left
    // to the tree, which expands or collapses it.
    if (Item && Item->childCount() == 0) ShowGroupSubscriptionInfo();
  });
  trvGroups->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(trvGroups, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    // A right click has to move the current row first, because the popup and its action work on
    // the selected node and not on the mouse position.
    if (QTreeWidgetItem* item = trvGroups->itemAt(At)) trvGroups->setCurrentItem(item);
    // The menu is held by a temporary that lives to the end of this statement. exec blocks until
    // the menu closes, so the menu exists for as long as it is open and is deleted straight after.
    CreateEditGroupPopup()->exec(trvGroups->viewport()->mapToGlobal(At));
  });
  layout->addWidget(trvGroups, 1);
  pnlGrpBottom = Named<QWidget>(Page, QStringLiteral("pnlGrpBottom"));
  auto* bottom = new QVBoxLayout(pnlGrpBottom);
  bottom->setContentsMargins(4, 0, 4, 0);
  lblGroupCount = Named<QLabel>(pnlGrpBottom, QStringLiteral("lblGroupCount"));
  lnkGroupSubInfo = Named<QLabel>(pnlGrpBottom, QStringLiteral("lnkGroupSubInfo"));
  lnkGroupSubInfo->setText(QStringLiteral("<a href=\"#\">View Subscription Information</a>"));
  lnkGroupSubInfo->setTextFormat(Qt::RichText);
  lnkGroupSubInfo->setEnabled(false);
  connect(lnkGroupSubInfo, &QLabel::linkActivated, this, [this] { ShowGroupSubscriptionInfo(); });
  // The check box is created elsewhere and handed over through fControls. Here it moves into the
  // footer and stays hidden until ShowWelcomeOption decides to show it.
  fControls.chkSendWelcomeMessage->setParent(pnlGrpBottom);
  fControls.chkSendWelcomeMessage->setText(QStringLiteral("Send Welcome Message"));
  fControls.chkSendWelcomeMessage->hide();
  bottom->addWidget(fControls.chkSendWelcomeMessage);
  bottom->addWidget(lnkGroupSubInfo);
  bottom->addWidget(lblGroupCount);
  layout->addWidget(pnlGrpBottom);
}

// Fills the tree from one of three sources: the group text passed in, an empty selection for a new
// member, or the current member's record in the database. Without a database it returns early and
// leaves both the tree and fGroupsState as they were.
void TfraMemberProperties::LoadGroupsTree(const QString& Groups) {
  TdmML* db = Database();
  if (!db) return;
  // The earlier value is kept, rather than assuming false, so that a load started inside another
  // fill does not lift the outer guard.
  const bool was = fFillingGroups;
  fFillingGroups = true;
  // A destructor puts the flag back, so it is also restored if one of the load calls throws. A
  // flag left at true would make trvGroupsNodeCheckedChange ignore the user's later ticks.
  struct TRestore {
    bool& Flag;
    bool Value;
    ~TRestore() { Flag = Value; }
  } restore{fFillingGroups, was};
  InitGroupsTreeView(*trvGroups, true);
  if (!Groups.isEmpty()) {
    LoadGroupsTreeView(*db, *trvGroups, Groups);
  } else if (fContext.Mode == memNew) {
    LoadGroupsTreeView(*db, *trvGroups, QString());
  } else {
    // The member has to be located again before its groups are read, as the fill call below is
    // given no member ID.
    RelocateMember();
    FillGroupsTreeView(*db, *trvGroups, 1, QString(), QString());
  }
  // State 1 means the tree is loaded and untouched. trvGroupsNodeCheckedChange raises it to 2 at
  // the first change by the user.
  fGroupsState = 1;
  UpdateGroupCount(false);
}

// The number is written in the user's locale and the plural depends on the count: 1 gives "1
// Group", 0 gives "0 Groups", and 3 with Selected gives "3 Groups Selected".
void TfraMemberProperties::UpdateGroupCount(bool Selected) {
  const int n = trvGroups->CheckedCount();
  lblGroupCount->setText((Selected ? QStringLiteral("%1 Group%2 Selected") : QStringLiteral("%1 Group%2"))
                             .arg(QLocale().toString(n), n == 1 ? QString() : QStringLiteral("s")));
}

// Marks the groups as changed and the member as modified. Ticking a group also brings up the
// footer and the welcome option; unticking one leaves both as they are.
void TfraMemberProperties::trvGroupsNodeCheckedChange(TXjvTreeNode* Node) {
  if (fFillingGroups) return;
  fGroupsState = 2;
  if (Node && trvGroups->IsNodeChecked(Node)) {
    ShowGroupFooter(true);
    ShowWelcomeOption(true);
  }
  UpdateGroupCount(true);
  SetModified(true);
}

// Offers the welcome message box only with a database whose setting equals 2. Each call that shows
// the box also sets its tick again from AckManualEntries, and a missing callback leaves it
// unticked.
void TfraMemberProperties::ShowWelcomeOption(bool Show) {
  TdmML* db = Database();
  QCheckBox* box = fControls.chkSendWelcomeMessage;
  if (Show && db && GetWelcomeMessagesInUse(*db) == 2) {
    box->setChecked(fContext.AckManualEntries && fContext.AckManualEntries());
    box->show();
  } else {
    box->hide();
  }
  // The link and the check box take turns in the footer, so this line has to come after the box
  // was shown or hidden. isHidden reports the box's own state even while the page is on a
  // background tab, where isVisible would be false. In panel mode the link stays hidden in either
  // case.
  lnkGroupSubInfo->setVisible(!IsPanelMode() && box->isHidden());
}

// The footer comes and goes in panel mode only; elsewhere this call does nothing.
void TfraMemberProperties::ShowGroupFooter(bool Show) {
  if (!IsPanelMode()) return;
  pnlGrpBottom->setVisible(Show);
}

// Needs a database, a selected node and a member ID above 0. The group is looked up by the text of
// its node, so that text has to be the group's name.
void TfraMemberProperties::ShowGroupSubscriptionInfo() {
  TdmML* db = Database();
  TXjvTreeNode* node = trvGroups->SelectedNode();
  if (!db || !node || fMemberID <= 0) return;
  try {
    ShowGroupSubscriptionInfoByName(this, *db, fMemberID, node->Text());
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
  // Repaints the tree after the dialog, also when it failed, so that rows drawn from subscription
  // data are refreshed.
  trvGroups->viewport()->update();
}

// The caller owns the menu although it has trvGroups as its parent: deleting a child widget
// detaches it from the parent, so the menu has to go before the tree does.
std::unique_ptr<QMenu> TfraMemberProperties::CreateEditGroupPopup() {
  auto menu = std::make_unique<QMenu>(trvGroups);
  menu->setObjectName(QStringLiteral("popEditGroupPopup"));
  QAction* info = menu->addAction(QStringLiteral("Member's Subscription Info..."));
  TdmML* db = Database();
  TXjvTreeNode* node = trvGroups->SelectedNode();
  // The tests run from left to right, so the join date is read only once the database, the node
  // and a member ID above 0 are known to be there. A join date of 0 leaves the entry greyed out.
  info->setEnabled(db && node && fMemberID > 0 && GetMemberGroupJoinDate(*db, fMemberID, node->Text()) > 0);
  connect(info, &QAction::triggered, this, [this] { ShowGroupSubscriptionInfo(); });
  return menu;
}

// ---------------------------------------------------------------- Custom Fields page

void TfraMemberProperties::CreateCustomFieldsPage(QWidget* Page) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QHBoxLayout;
  QAction* edit = NamedAction(Page, QStringLiteral("actEditCustomField"), QStringLiteral("Edit"));
  QAction* clear = NamedAction(Page, QStringLiteral("actClearCustomField"), QStringLiteral("Clear"));
  QAction* list = NamedAction(Page, QStringLiteral("actEditCustomFieldList"), QStringLiteral("Field List..."));
  QAction* import = NamedAction(Page, QStringLiteral("actImportCustomFields"), QStringLiteral("Import..."));
  for (QAction* a : {edit, clear, list, import}) {
    auto* button = new QToolButton(Page);
    button->setDefaultAction(a);
    bar->addWidget(button);
  }
  bar->addStretch(1);
  connect(edit, &QAction::triggered, this, [this] { EditSelectedCustomField(); });
  connect(clear, &QAction::triggered, this, [this] { ClearCustomField(); });
  connect(list, &QAction::triggered, this, [this] { EditCustomFieldList(); });
  connect(import, &QAction::triggered, this, [this] { ImportCustomFields(); });
  layout->addLayout(bar);
  sgdCustomFields = Named<TXStringGrid>(Page, QStringLiteral("sgdCustomFields"));
  // Column 0 holds the field name, which is also the key for finding the field's type, and column
  // 1 holds the value.
  sgdCustomFields->SetColCount(2);
  sgdCustomFields->SetFixedRows(0);
  sgdCustomFields->SetRowCount(1);
  sgdCustomFields->horizontalHeader()->hide();
  sgdCustomFields->verticalHeader()->hide();
  sgdCustomFields->horizontalHeader()->setStretchLastSection(true);
  sgdCustomFields->installEventFilter(this);
  connect(sgdCustomFields, &QTableWidget::currentCellChanged, this,
          [this](int Row, int Column) { sgdCustomFieldsSelectCell(Row, Column); });
  connect(sgdCustomFields, &QTableWidget::cellChanged, this, [this](int, int Column) {
    // Only the value column counts as an edit, and not while the frame itself is displaying data.
    if (!fDisplaying && Column == 1) CustomFieldEdited();
  });
  connect(sgdCustomFields, &QTableWidget::cellDoubleClicked, this, [this] { EditSelectedCustomField(); });
  layout->addWidget(sgdCustomFields, 1);
  // One spin box serves all number fields. As a child of the viewport it shares the coordinates of
  // the cell rectangles, so it can be laid over a cell without conversion. Its "tag" property
  // holds the row it edits, with -1 for none.
  spnEditNumber = Named<QSpinBox>(sgdCustomFields->viewport(), QStringLiteral("spnEditNumber"));
  spnEditNumber->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  spnEditNumber->setProperty("tag", -1);
  spnEditNumber->hide();
  spnEditNumber->installEventFilter(this);
}

void TfraMemberProperties::LoadMemberCustomFieldsIntoGrid(bool Merge) {
  TdmML* db = Database();
  if (!db) return;
  // Without the blocker, filling the cells would raise cellChanged and current cell signals, and
  // loading could count as an edit.
  const QSignalBlocker block(sgdCustomFields);
  // The spin box is hidden and its row dropped before the refill; otherwise CommitNumberEditor
  // could later write the old number into a row that now holds another field.
  spnEditNumber->hide();
  spnEditNumber->setProperty("tag", -1);
  FillCustomFieldGrid(*db, *sgdCustomFields, Merge);
  sgdCustomFields->resizeColumnToContents(0);
}

// Prepares the editor that fits the type of the newly selected field: none for a check box, the
// spin box for a number, and in-place typing for the rest.
void TfraMemberProperties::sgdCustomFieldsSelectCell(int Row, int Column) {
  // This has to come first, while the tag still names the old row. When the selection goes from
  // row 2 to row 5, the number is stored in row 2 here, and only then does the tag become 5.
  CommitNumberEditor(false);
  TdmML* db = Database();
  // Row is negative when the grid has no current cell. It is then treated as text and no cell is
  // read.
  const int type = db && Row >= 0 ? GetCustomFieldType(*db, sgdCustomFields->Cells(0, Row)) : cftText;
  if (type == cftCheckbox) {
    sgdCustomFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  } else if (type == cftNumber && Column == 1) {
    sgdCustomFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bool ok = false;
    const int value = sgdCustomFields->Cells(1, Row).trimmed().toInt(&ok);
    spnEditNumber->setProperty("tag", Row);
    spnEditNumber->setValue(ok ? value : 0);
    spnEditNumber->setGeometry(sgdCustomFields->visualItemRect(sgdCustomFields->item(Row, 1)));
    spnEditNumber->show();
    spnEditNumber->setFocus();
    // Returns early because the hide at the end would take away the spin box that was just placed.
    return;
  } else {
    sgdCustomFields->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
  }
  spnEditNumber->hide();
}

// Writes the spin box's number into the row named by its tag. It does nothing if the box is
// hidden, the row is out of range or the cell already has the same text, so an unchanged number
// does not mark the member as modified.
void TfraMemberProperties::CommitNumberEditor(bool Silent) {
  const int row = spnEditNumber->property("tag").toInt();
  if (spnEditNumber->isHidden() || row < 0 || row >= sgdCustomFields->RowCount()) return;
  const QString value = QString::number(spnEditNumber->value());
  if (value == sgdCustomFields->Cells(1, row)) return;
  {
    // With signals on, cellChanged would run CustomFieldEdited and so call SetModified even for a
    // Silent commit.
    const QSignalBlocker block(sgdCustomFields);
    sgdCustomFields->SetCells(1, row, value);
  }
  fCustomFieldsModified = true;
  // Silent still records that the custom fields changed; it only leaves out the SetModified call.
  if (!Silent) SetModified(true);
}

void TfraMemberProperties::CustomFieldEdited() {
  fCustomFieldsModified = true;
  SetModified(true);
}

void TfraMemberProperties::EditSelectedCustomField() {
  TdmML* db = Database();
  if (!db) return;
  // The blocker keeps cellChanged quiet while the cell is edited. Changes are reported through the
  // OnSetEditText callback given to CellEditors instead.
  const QSignalBlocker block(sgdCustomFields);
  EditSelectedCustomFieldCell(*db, *sgdCustomFields, QStringLiteral("Edit Custom Field"),
                              CellEditors(this, [this] { CustomFieldEdited(); }));
}

void TfraMemberProperties::ClearCustomField() {
  if (!spnEditNumber->isHidden()) spnEditNumber->setValue(0);
  const int row = sgdCustomFields->currentRow();
  if (row < 0) {
    ControlBeep();
    return;
  }
  {
    const QSignalBlocker block(sgdCustomFields);
    sgdCustomFields->SetCells(1, row, QString());
  }
  // The cell was cleared with signals blocked, so the edit is reported here by hand, exactly once.
  CustomFieldEdited();
}

void TfraMemberProperties::EditCustomFieldList() {
  TdmML* db = Database();
  if (!db) return;
  // The dialog is supplied through a hook, so the user gets a message when none is installed.
  if (!CustomFieldListDialogHookInstalled()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("The custom field list window is not available yet."),
                    TMessageButtons::OK, this);
    return;
  }
  if (ShowCustomFieldListDialog(*db, sgdCustomFields)) LoadMemberCustomFieldsIntoGrid(true);
}

void TfraMemberProperties::ImportCustomFields() {
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("To batch assign data to your custom fields you need to specify a text file in "
                                     "the format:\r\n\r\nFIELDNAME,DATA or FIELDNAME=DATA\r\n\r\nDo you want to "
                                     "continue?"),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("Specify Custom Field Import Filename"), QString(),
                                   QStringLiteral("Text Files (*.csv *.txt);;All Files (*)"));
  if (!file.isEmpty()) ImportCustomFieldsFromFile(file);
}

// The import without its prompts. It returns true only if the file changed the grid, and false as
// well when there is no database.
bool TfraMemberProperties::ImportCustomFieldsFromFile(const QString& FileName) {
  TdmML* db = Database();
  if (!db) return false;
  bool changed = false;
  {
    // An import can fill many cells. Blocking the signals turns one report per cell into a single
    // call of CustomFieldEdited below.
    const QSignalBlocker block(sgdCustomFields);
    changed = ImportCustomFieldValues(*db, *sgdCustomFields, FileName);
  }
  if (changed) CustomFieldEdited();
  return changed;
}

// ---------------------------------------------------------------- Photos page

void TfraMemberProperties::CreatePhotosPage(QWidget* Page) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QHBoxLayout;
  lblPhotos = Named<QLabel>(Page, QStringLiteral("lblPhotos"));
  lblPhotos->setText(QStringLiteral("Photos"));
  btnLoadPhoto = Named<QPushButton>(Page, QStringLiteral("btnLoadPhoto"));
  btnLoadPhoto->setText(QStringLiteral("Add..."));
  btnDeletePhoto = Named<QPushButton>(Page, QStringLiteral("btnDeletePhoto"));
  btnDeletePhoto->setText(QStringLiteral("Remove"));
  btnDefaultImage = Named<QPushButton>(Page, QStringLiteral("btnDefaultImage"));
  btnDefaultImage->setText(QStringLiteral("Make Default"));
  btnPriorPhoto = Named<QPushButton>(Page, QStringLiteral("btnPriorPhoto"));
  btnPriorPhoto->setText(QStringLiteral("<"));
  btnNextPhoto = Named<QPushButton>(Page, QStringLiteral("btnNextPhoto"));
  btnNextPhoto->setText(QStringLiteral(">"));
  bar->addWidget(lblPhotos);
  bar->addWidget(btnLoadPhoto);
  bar->addWidget(btnDeletePhoto);
  bar->addWidget(btnDefaultImage);
  bar->addStretch(1);
  bar->addWidget(btnPriorPhoto);
  bar->addSpacing(8);
  bar->addWidget(btnNextPhoto);
  layout->addLayout(bar);
  ievPhotos = Named<QLabel>(Page, QStringLiteral("ievPhotos"));
  ievPhotos->setAlignment(Qt::AlignCenter);
  ievPhotos->setMinimumSize(64, 64);
  // A photo shown full size is cut at the view's edges, never widening it.
  ievPhotos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  layout->addWidget(ievPhotos, 1);
  lbxPhotos = Named<QListWidget>(Page, QStringLiteral("lbxPhotos"));
  lbxPhotos->hide();
  layout->addWidget(lbxPhotos);
  connect(btnLoadPhoto, &QPushButton::clicked, this, [this] { btnLoadPhotoClick(); });
  connect(btnDeletePhoto, &QPushButton::clicked, this, [this] { btnDeletePhotoClick(); });
  connect(btnDefaultImage, &QPushButton::clicked, this, [this] { btnDefaultImageClick(); });
  connect(btnPriorPhoto, &QPushButton::clicked, this, [this] { MovePhoto(-1); });
  connect(btnNextPhoto, &QPushButton::clicked, this, [this] { MovePhoto(1); });
  new TClickFilter(ievPhotos, {}, [this] { ievPhotosDblClick(); });
  // A click shows the path list, a double click toggles it.
  new TClickFilter(lblPhotos, [this] { lbxPhotos->show(); }, [this] { lbxPhotos->setVisible(lbxPhotos->isHidden()); });
}

// Switches between fitted and full size. fPhotoShown has to be cleared, or UpdatePhotoPage would
// return before it draws the picture again.
void TfraMemberProperties::ievPhotosDblClick() {
  fPhotoFullSize = !fPhotoFullSize;
  fPhotoShown = false;
  UpdatePhotoPage(true);
}

// Refreshes the buttons and the path list on each call, but reads the image only if it is not yet
// shown and the page is active or Force is set. With three photos, last is 2: index 0 enables only
// the next button and index 2 only the prior one. An empty list gives last = -1, so both are off.
void TfraMemberProperties::UpdatePhotoPage(bool Force) {
  const int last = int(fPhotoList.size()) - 1;
  btnLoadPhoto->setEnabled(true);
  btnDeletePhoto->setEnabled(!fPhotoList.isEmpty());
  btnPriorPhoto->setEnabled(fPhotoIndex > 0);
  btnNextPhoto->setEnabled(fPhotoIndex < last);
  // The photo at index 0 is the default one, so the button appears from index 1 on.
  btnDefaultImage->setVisible(!fPhotoList.isEmpty() && fPhotoIndex > 0);
  lbxPhotos->clear();
  lbxPhotos->addItems(fPhotoList);
  if (fPhotoShown || !(Force || GetActivePage() == kPagePhotos)) return;
  // Set before the image is read, so a photo that fails to load is not tried again until a change
  // clears the flag.
  fPhotoShown = true;
  const QString path = fPhotoIndex >= 0 && fPhotoIndex <= last ? fPhotoList.at(fPhotoIndex) : QString();
  ievPhotos->clear();
  fShownPhotoFile.clear();
  if (path.isEmpty()) return;
  TdmML* db = Database();
  QString file = ResolveMemberPhoto(db ? GetPhotoFolder(*db) : QString(), path);
  if (file.isEmpty()) file = QCoreApplication::applicationDirPath() + QStringLiteral("/error.ddt");
  fShownPhotoFile = file;
  QImageReader reader(file);
  // Applies the orientation stored in the image file, so that camera pictures appear upright.
  reader.setAutoTransform(true);
  const QImage image = reader.read();
  if (image.isNull()) {
    ievPhotos->setText(QStringLiteral("The photo cannot be shown."));
    return;
  }
  // The label may be tiny before its first layout, so at least 64 by 64 pixels are assumed.
  const QSize room = ievPhotos->size().expandedTo(QSize(64, 64));
  QPixmap pixmap = QPixmap::fromImage(image);
  // Photos are only ever shrunk to fit. In a room of 400 x 300, a 1600 x 900 photo becomes 400 x
  // 225, while a 200 x 100 one keeps its size.
  if (!fPhotoFullSize && (pixmap.width() > room.width() || pixmap.height() > room.height()))
    pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  ievPhotos->setPixmap(pixmap);
}

void TfraMemberProperties::btnLoadPhotoClick() {
  QStringList patterns;
  // The filter is built from the formats this Qt installation can read, giving patterns such as
  // "*.png *.jpg".
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    patterns << QStringLiteral("*.") + QString::fromLatin1(format);
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("Open Image"), QString(),
      QStringLiteral("All Common Graphic Files (%1);;All Files (*)").arg(patterns.join(u' ')));
  if (file.isEmpty()) return;
  try {
    AddPhoto(file);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
}

void TfraMemberProperties::AddPhoto(const QString& FileName) {
  TdmML* db = Database();
  if (!db) return;
  // The copy comes before any change to the list, so if it throws, the list and the modified flags
  // stay as they were. btnLoadPhotoClick reports the error.
  const QString target = CopyMemberPhoto(GetPhotoFolder(*db), fMemberID, FileName);
  // The upper bound is the size itself, not size - 1, since inserting at the end is allowed. The
  // new photo takes the current place and moves the old one back: adding c to [a, b] at index 1
  // gives [a, c, b] with c shown. At index 0 it becomes the default.
  fPhotoIndex = std::clamp(fPhotoIndex, 0, int(fPhotoList.size()));
  fPhotoList.insert(fPhotoIndex, target);
  fPhotoShown = false;
  fPhotosModified = true;
  SetModified(true);
  UpdatePhotoPage(false);
}

// Takes the entry out of the list; the file itself is not deleted here. The photo before it is
// shown next: removing index 2 of [a, b, c] leaves [a, b] at index 1. Removing index 0 stays at 0,
// so the following photo becomes the default.
void TfraMemberProperties::btnDeletePhotoClick() {
  if (fPhotoIndex < 0 || fPhotoIndex >= fPhotoList.size()) return;
  fPhotoList.removeAt(fPhotoIndex);
  fPhotoIndex = std::max(0, fPhotoIndex - 1);
  fPhotoShown = false;
  fPhotosModified = true;
  SetModified(true);
  UpdatePhotoPage(false);
}

void TfraMemberProperties::btnDefaultImageClick() {
  if (fPhotoIndex <= 0 || fPhotoIndex >= fPhotoList.size()) return;
  // move keeps the order of the others: index 2 of [a, b, c] gives [c, a, b]. The index then
  // follows the photo to 0, so the same picture stays on view.
  fPhotoList.move(fPhotoIndex, 0);
  fPhotoIndex = 0;
  fPhotoShown = false;
  fPhotosModified = true;
  SetModified(true);
  UpdatePhotoPage(false);
}

void TfraMemberProperties::MovePhoto(int Step) {
  // The inner max keeps the upper bound at 0 for an empty list. Without it the bound would be -1,
  // below the lower one, and std::clamp is undefined for that.
  fPhotoIndex = std::clamp(fPhotoIndex + Step, 0, std::max(0, int(fPhotoList.size()) - 1));
  fPhotoShown = false;
  UpdatePhotoPage(false);
}

// ---------------------------------------------------------------- Map page

void TfraMemberProperties::CreateMapPage(QWidget* Page) {
  auto* layout = new QVBoxLayout(Page);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* bar = new QHBoxLayout;
  edtMap = Named<QLineEdit>(Page, QStringLiteral("edtMap"));
  btnShowMap = Named<QPushButton>(Page, QStringLiteral("btnShowMap"));
  btnShowMap->setText(QStringLiteral("Show Map"));
  bar->addWidget(edtMap, 1);
  bar->addWidget(btnShowMap);
  layout->addLayout(bar);
  webGmap = Named<QLabel>(Page, QStringLiteral("webGmap"));
  webGmap->setText(QStringLiteral("The map of this location opens in your web browser."));
  webGmap->setAlignment(Qt::AlignCenter);
  webGmap->setWordWrap(true);
  layout->addWidget(webGmap, 1);
  connect(edtMap, &QLineEdit::returnPressed, this, [this] { ShowMap(); });
  // Editing the location by hand means the map last opened no longer matches the text.
  connect(edtMap, &QLineEdit::textChanged, this, [this] { fMapShown = false; });
  connect(btnShowMap, &QPushButton::clicked, this, [this] { ShowMap(); });
}

// Rebuilds the location from the member's address fields and hides the tab if they give none. The
// result is true if ShowMap was called, which does not prove that a map opened, because ShowMap
// handles its own errors.
bool TfraMemberProperties::UpdateMapPage(bool ShowNow) {
  const TMapAddressParts parts{GetTextProperty(mpAddress), GetTextProperty(mpCity), GetTextProperty(mpState),
                               GetTextProperty(mpZIP), GetTextProperty(mpCountry)};
  const bool located = HasMapLocation(parts);
  // Leaves the map page before its tab is hidden, so that this code and not the tab widget picks
  // the page that follows.
  if (!located && GetActivePage() == kPageMap) SetActivePage(IsPanelMode() ? kPageAllFields : kPageGeneral);
  pgcMember->setTabVisible(kPageMap, located && IsPanelEnabled());
  {
    const QSignalBlocker block(edtMap);
    edtMap->setText(MapLocationText(parts));
  }
  fMapShown = false;
  if (located && ShowNow) {
    ShowMap();
    return true;
  }
  return false;
}

void TfraMemberProperties::ShowMap() {
  // The map uses the text in the edit box, so a location typed by the user counts as well. Blank
  // text is ignored without a message.
  if (edtMap->text().trimmed().isEmpty()) return;
  const TSettingsRecords* s = fServices.Settings ? &fServices.Settings() : nullptr;
  try {
    ShowMemberMap(s ? s->Window.MapAddressURL : QString(), edtMap->text(), GetMapZoomLevel(s ? s->Window.MapZoomLevel : 0));
    // Reached only if ShowMemberMap did not throw, so after an error the map does not count as
    // shown.
    fMapShown = true;
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered loading your map: ") + ExceptionMessage(e),
                    TMessageButtons::OK, this);
  }
}
