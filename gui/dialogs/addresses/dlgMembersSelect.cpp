/*
 * Lets the user tick members in a grid or groups in a tree, and turns the ticks of the page in
 * front into a list of entries. The member checks live in TMembersPicker; the grid's model only
 * reads them, so a change to the picker must be followed by Refresh and a new label. The group
 * tree is filled when its page first comes up. SelectMembers runs the dialog and after OK adds
 * what btnOKClick gathered to the caller's lines.
 */
#include "gui/dialogs/addresses/dlgMembersSelect.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "foundation/ControlBeep.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/dialogs/addresses/ui_dlgMembersSelect.h"
#include "gui/memberdb/GroupTree.h"

// The picker's rows: the check column and the entry.
class TMembersPickerModel : public QAbstractTableModel {
public:
  // The model holds a reference and no rows of its own, so the picker must exist for as long as
  // the grid asks for data.
  explicit TMembersPickerModel(TMembersPicker& Picker, QObject* Parent) : QAbstractTableModel(Parent), fPicker(Picker) {}
  // Qt asks for the children of a cell through Parent; a flat table has none, so a valid Parent
  // gives 0.
  int rowCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : fPicker.RecordCount(); }
  int columnCount(const QModelIndex& Parent = {}) const override { return Parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& Index, int Role) const override {
    if (!Index.isValid()) return {};
    if (Index.column() == 0 && Role == Qt::CheckStateRole)
      return fPicker.IsChecked(Index.row()) ? Qt::Checked : Qt::Unchecked;
    if (Index.column() == 1 && Role == Qt::DisplayRole) return fPicker.Row(Index.row()).Entry;  // plain text
    return {};
  }
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole) return {};
    return Section == 0 ? QString() : QStringLiteral("Email");
  }
  void Refresh() {
    // Only column 0 is reported, as the entries themselves don't change. The guard keeps an empty
    // list from sending a range that ends at row -1.
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
  }
  void Reset() {
    // A reset makes the view drop what it knows and ask for the row count again, which dataChanged
    // wouldn't do.
    beginResetModel();
    endResetModel();
  }

private:
  TMembersPicker& fPicker;
};

TdlgMembersSelect::TdlgMembersSelect(TdmML& DM, bool Phones, bool OnlyEmailEntries, QWidget* Parent)
    : QDialog(Parent),
      ui(std::make_unique<Ui::TdlgMembersSelect>()),
      fDM(DM),
      fPhones(Phones),
      fPicker(std::make_unique<TMembersPicker>(DM, Phones, OnlyEmailEntries)) {
  ui->setupUi(this);
  // The picker was made in the initializer list, before the model takes its reference.
  fModel = new TMembersPickerModel(*fPicker, this);
  ui->grdMembers->setModel(fModel);
  ui->grdMembers->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui->grdMembers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ui->grdMembers->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ui->grdMembers->horizontalHeader()->setStretchLastSection(true);
  ui->grdMembers->verticalHeader()->hide();
  ui->grdMembers->setColumnWidth(0, 24);
  ui->grdMembers->setContextMenuPolicy(Qt::CustomContextMenu);
  // The grid's key presses go through eventFilter first, where Space and typed letters get their
  // own meaning.
  ui->grdMembers->installEventFilter(this);
  connect(ui->grdMembers, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    // Built for each request, because whether "Check All" is offered depends on the picker at that
    // moment.
    QMenu* menu = BuildGridMenu();
    menu->exec(ui->grdMembers->viewport()->mapToGlobal(At));
    menu->deleteLater();
  });
  connect(ui->grdMembers, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
    // A click with Ctrl or Shift held changes the selection, so it must not toggle a check as
    // well.
    if (Index.column() != 0 || QGuiApplication::keyboardModifiers() != Qt::NoModifier) return;
    fPicker->Toggle(Index.row());
    fModel->Refresh();
    UpdateMembersLabel();
  });

  fTree = new TXjvCheckTreeView(ui->pnlGroupsTree);
  fTree->setObjectName(QStringLiteral("trvGroups"));
  auto* treeLayout = new QVBoxLayout(ui->pnlGroupsTree);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->addWidget(fTree);
  InitGroupsTreeView(*fTree, true);
  AttachGroupTreeHandlers(*fTree, [this]() -> TdmML* { return &fDM; });
  InstallGroupTreeDrawing(*fTree, [this]() -> TdmML* { return &fDM; });
  fTree->OnNodeCheckedChange = [this](QObject*, TXjvTreeNode*) { UpdateGroupsLabel(); };
  connect(ui->btnSelectAll, &QPushButton::clicked, this, [this] {
    fTree->CheckAll(false);
    UpdateGroupsLabel();
  });
  connect(ui->btnDeselectAll, &QPushButton::clicked, this, [this] {
    fTree->SetAllCheckStates(0, false);
    UpdateGroupsLabel();
  });
  connect(ui->pgcSelect, &QTabWidget::currentChanged, this, [this] {
    // The tree loads from here, so opening the dialog on the members page doesn't wait for the
    // groups.
    if (GroupsPage()) ShowGroupsPage();
  });
  connect(ui->btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
  connect(ui->edtFind, &QLineEdit::returnPressed, this, [this] { btnFindClick(); });
  connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // A failed open is told to the user and the dialog still appears. Catching it here also lets the
  // code below take the wait cursor off again.
  try {
    fPicker->Open();
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("Error encountered displaying your member list: ") + ExceptionMessage(e));
  }
  QGuiApplication::restoreOverrideCursor();
  // The grid got its model before Open, so it has to be told that the number of rows is different
  // now.
  fModel->Reset();
  UpdateMembersLabel();
  UpdateGroupsLabel();
  // This comes after the connections, since it is the change of page that loads the tree.
  if (PickerGroupsPageRemembered()) ui->pgcSelect->setCurrentWidget(ui->tshGroups);
}

// The page is remembered after Cancel as well as after OK. The widgets still exist while this body
// runs, so the current page can be read.
TdlgMembersSelect::~TdlgMembersSelect() { PickerGroupsPageRemembered() = GroupsPage(); }

bool TdlgMembersSelect::GroupsPage() const { return ui->pgcSelect->currentWidget() == ui->tshGroups; }

void TdlgMembersSelect::ShowGroupsPage() {
  // Later visits to the page leave the tree alone, along with the groups checked in it.
  if (fGroupsLoaded) return;
  fGroupsLoaded = true;
  LoadGroupsTreeView(fDM, *fTree, QString());
  UpdateGroupsLabel();
}

void TdlgMembersSelect::UpdateMembersLabel() { ui->lblMembersSelected->setText(fPicker->SelectedLabel()); }

void TdlgMembersSelect::UpdateGroupsLabel() { ui->lblGroupsSelected->setText(PickerGroupsLabel(fTree->CheckedCount())); }

QList<int> TdlgMembersSelect::SelectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : ui->grdMembers->selectionModel()->selectedRows()) rows << index.row();
  // Qt doesn't promise an order for selectedRows, so the rows are put in ascending order here.
  std::sort(rows.begin(), rows.end());
  return rows;
}

QMenu* TdlgMembersSelect::BuildGridMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("popMembers"));
  menu->addAction(QStringLiteral("Check Selected"), this, [this] { SetRowsChecked(true, false); });
  menu->addAction(QStringLiteral("Uncheck Selected"), this, [this] { SetRowsChecked(false, false); });
  if (fPicker->CheckAllOffered()) menu->addAction(QStringLiteral("Check All"), this, [this] { SetRowsChecked(true, true); });
  menu->addAction(QStringLiteral("Uncheck All"), this, [this] { SetRowsChecked(false, true); });
  return menu;
}

void TdlgMembersSelect::SetRowsChecked(bool Check, bool AllRows) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The title is saved first because each progress step is built from it: "Members" at 40 percent
  // reads "Members - Updating Selection - 40%". It is put back once the picker is done.
  const QString caption = windowTitle();
  // Painting is off while the checks change, and the single Refresh afterwards shows them all at
  // once.
  ui->grdMembers->setUpdatesEnabled(false);
  fPicker->SetRowsChecked(Check, AllRows, SelectedRows(), [this, &caption](int Percent) {
    setWindowTitle(QStringLiteral("%1 - Updating Selection - %2%").arg(caption).arg(Percent));
  });
  setWindowTitle(caption);
  ui->grdMembers->setUpdatesEnabled(true);
  fModel->Refresh();
  UpdateMembersLabel();
  QGuiApplication::restoreOverrideCursor();
}

void TdlgMembersSelect::btnFindClick() {
  const QString text = ui->edtFind->text();
  if (text.isEmpty()) {
    ControlBeep();
    return;
  }
  // No current row is passed to the picker as -1.
  const int current = ui->grdMembers->currentIndex().isValid() ? ui->grdMembers->currentIndex().row() : -1;
  const int found = fPicker->Find(text, current);
  if (found < 0) {
    ControlBeep();
    return;
  }
  // The grid selects whole rows, so making the cell in column 1 current marks the found row and
  // scrolls to it.
  ui->grdMembers->setCurrentIndex(fModel->index(found, 1));
}

bool TdlgMembersSelect::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ui->grdMembers && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    // Space is tested before the typed search because it is a printable character too and would
    // otherwise become part of the search text.
    if (key->key() == Qt::Key_Space) {
      const QModelIndex current = ui->grdMembers->currentIndex();
      // The current row decides for the whole selection: if it is checked and rows 3 to 5 are
      // selected, all three are unchecked, whatever each was before.
      if (current.isValid()) SetRowsChecked(!fPicker->IsChecked(current.row()), false);
      return true;
    }
    // Typing searches the entries by their beginning.
    if (key->modifiers() == Qt::NoModifier && !key->text().isEmpty() && key->text()[0].isPrint()) {
      // The text grows with each key. With the addresses "anna" and "bob", typing a and n stays on
      // "anna"; a b then makes "anb", which matches nothing and clears the text, so the next b
      // finds "bob".
      fTypedSearch += key->text();
      for (int r = 0; r < fPicker->RecordCount(); ++r)
        if (fPicker->Row(r).Address.startsWith(fTypedSearch, Qt::CaseInsensitive)) {
          ui->grdMembers->setCurrentIndex(fModel->index(r, 1));
          return true;
        }
      fTypedSearch.clear();
      // The key counts as handled even without a match, so the grid's own keyboard search doesn't
      // act on it as well.
      return true;
    }
    // Another key, such as an arrow, ends the typed text and goes on to the grid, so the next
    // letter starts a new search.
    fTypedSearch.clear();
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgMembersSelect::btnOKClick() {
  // Only the page in front counts: the picker is told which one it is, and groups checked in the
  // tree are given as 0 while the members page is shown.
  const QString refusal = PickerRefusal(GroupsPage(), GroupsPage() ? fTree->CheckedCount() : 0,
                                        fPicker->Selection.Count());
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, refusal);
    return;
  }
  // Emptied first, so that nothing from an earlier OK stays in the list that the group entries are
  // put into.
  fEntries.clear();
  if (GroupsPage()) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    PickerGroupEntries(fDM, GetCheckedGroupsText(*fTree, false, true), fPhones, fEntries);
    QGuiApplication::restoreOverrideCursor();
  } else {
    fEntries = fPicker->Selection.Entries();
  }
  accept();
}

bool SelectMembers(TdmML& DM, QWidget* Owner, QStringList& Lines, bool Phones, bool OnlyEmailEntries) {
  TdlgMembersSelect dlg(DM, Phones, OnlyEmailEntries, Owner);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The entries are appended to what Lines already holds; Cancel returns earlier and leaves Lines
  // as it was.
  Lines << dlg.Entries();
  return true;
}
