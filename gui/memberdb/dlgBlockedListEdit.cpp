/*
 * Shows the blocked addresses in a modal grid where they can be added, imported, pasted, edited,
 * deleted, searched, exported and printed. The table feeds a data set, the data set a model and
 * the model the grid. Row numbers shift with sorting and deleting, so entries are remembered by
 * their Index key and located again before they are touched. After a change Reload re-reads the
 * rows and brings back sort order and focus. UpdateButtons copies the current counts into fState,
 * whose rules then decide what is enabled. EditBlockedAddressList is the way in and runs the
 * host's member check once the dialog is gone.
 */
#include "gui/memberdb/dlgBlockedListEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

#include <exception>

#include "dialogs/DialogHost.h"
#include "foundation/DateRoutines.h"
#include "foundation/Exceptions.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/GridExport.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "gui/dialogs/AddressText.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/memberdb/BlockedListModel.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/MainWindowServices.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXGridDataSet.h"
#include "tableengine/sql/LORNEXTable.h"
#include "ui_dlgBlockedListEdit.h"

namespace {

using namespace BlockedListTexts;

QIcon OrStyleIcon(const QIcon& Icon, QStyle::StandardPixmap Standard) {
  return Icon.isNull() ? QApplication::style()->standardIcon(Standard) : Icon;
}

// The same entry text as stored, ignoring case.
bool SameEntry(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

}  // namespace

// Host is moved into fHost, so the body must read fHost and not the parameter. DM is used through
// a reference and has to outlive the dialog.
TdlgBlockedListEdit::TdlgBlockedListEdit(TdmML& DM, TBlockedListEditorHost Host, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgBlockedListEdit>()), fDM(DM), fHost(std::move(Host)) {
  ui->setupUi(this);
  setWindowTitle(kCaption);
  ui->lblHeading->setText(kHeading);
  ui->lblSubheading->setText(kSubheading);
  QFont heading = ui->lblHeading->font();
  heading.setBold(true);
  ui->lblHeading->setFont(heading);
  ui->chkCheckNotInDB->setToolTip(kCheckHint);
  ui->edtFind->setPlaceholderText(kFindHint);
  ui->btnFind->setIcon(OrStyleIcon(fHost.FindIcon, QStyle::SP_FileDialogContentsView));
  fState.UseOlderExcelExport = fHost.UseOlderExcelExport;
  // Both callbacks are needed; a host that gives just one of them counts as having no office
  // output.
  fState.OfficeOutputAvailable = bool(fHost.SaveGridToFile) && bool(fHost.PrintGridViaExcel);
  BuildGrid();
  BuildMenu();

  connect(ui->btnAdd, &QPushButton::clicked, this, &TdlgBlockedListEdit::AddAddresses);
  connect(ui->btnImport, &QPushButton::clicked, this, &TdlgBlockedListEdit::ImportAddresses);
  // The clicked signal carries no modifier keys, so eventFilter notes them beforehand. Shift+click
  // passes true for ExtractOnly.
  connect(ui->btnPaste, &QPushButton::clicked, this,
          [this] { PasteAddresses(fClickModifiers.testFlag(Qt::ShiftModifier)); });
  connect(ui->btnDelete, &QPushButton::clicked, this, &TdlgBlockedListEdit::DeleteSelected);
  connect(ui->btnExport, &QPushButton::clicked, this, &TdlgBlockedListEdit::ExportGridRows);
  connect(ui->btnPrint, &QPushButton::clicked, this, &TdlgBlockedListEdit::PrintGridRows);
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui->btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(kHelpTopic); });
  connect(ui->btnFind, &QToolButton::clicked, this, &TdlgBlockedListEdit::FindNext);
  connect(ui->edtFind, &QLineEdit::returnPressed, this, &TdlgBlockedListEdit::FindNext);
  // A changed search text makes the next FindNext start from the top.
  connect(ui->edtFind, &QLineEdit::textChanged, this, [this] { fFindFromStart = true; });
  connect(ui->chkCheckNotInDB, &QCheckBox::clicked, this,
          [this] { CheckBoxClicked(fClickModifiers.testFlag(Qt::ShiftModifier)); });
  // Without these two filters fClickModifiers would not follow the clicks, and Shift would have no
  // effect on either control.
  ui->btnPaste->installEventFilter(this);
  ui->chkCheckNotInDB->installEventFilter(this);
}

TdlgBlockedListEdit::~TdlgBlockedListEdit() {
  // The view lets go of the model before the model and its data set go.
  ui->grdBlocked->setModel(nullptr);
}

TXDataGrid* TdlgBlockedListEdit::Grid() const { return ui->grdBlocked; }

void TdlgBlockedListEdit::BuildGrid() {
  TXDataGrid* grid = ui->grdBlocked;
  TLORNEXTable& table = *fDM.tblBlockedAddresses;
  // A filter left on the table would keep entries out of the grid.
  table.SetFiltered(false);
  fDataSet = std::make_unique<TLORNEXGridDataSet>(table);
  fModel = std::make_unique<TBlockedListModel>(fDataSet.get(), OrStyleIcon(fHost.DomainIcon, QStyle::SP_DriveNetIcon),
                                               OrStyleIcon(fHost.AddressIcon, QStyle::SP_FileIcon));
  // Paged, so that a heading click sorts through the table's indexes.
  fModel->SetLoadAllRecords(false);
  grid->setModel(fModel.get());
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setIconSize(QSize(16, 16));
  grid->SetKeyColumn(TBlockedListModel::colIndex);
  // The key column is hidden from the user but stays in the model, where RowKey reads it.
  grid->setColumnHidden(TBlockedListModel::colIndex, true);
  grid->header()->setSortIndicatorShown(true);
  auto column = [grid](int Column, const QString& Name) {
    return grid->AddColumn(Name, TBlockedListModel::CaptionOf(Column), Column, TBlockedListModel::FieldOf(Column));
  };
  TGridColumn* type = column(TBlockedListModel::colType, QStringLiteral("colType"));
  type->Kind = TGridColumnKind::Other;
  type->SetWidth(28);
  fEmailColumn = column(TBlockedListModel::colEmail, QStringLiteral("colEmail"));
  fEmailColumn->SetWidth(260);
  // The table's own order until a stored layout says otherwise.
  fEmailColumn->Sorted = csDown;
  grid->header()->setSortIndicator(TBlockedListModel::colEmail, Qt::AscendingOrder);
  TGridColumn* hitDate = column(TBlockedListModel::colHitDate, QStringLiteral("colHitDate"));
  TGridColumn* hits = column(TBlockedListModel::colHitCount, QStringLiteral("colHitCount"));
  // Text that is no number empties the cell. The date of the last hit is added only while its own
  // column is hidden: a count of 3 then reads "3, last " and the date, and plain "3" when the
  // column is visible. A count of 0 gets no date.
  hits->OnGetDisplayText = [hitDate](TGridColumn&, const QModelIndex& Node, QString& Text) {
    constexpr int kNoCount = -1;
    const int count = StrToIntDefault(Text, kNoCount);
    if (count == kNoCount) {
      Text.clear();
      return;
    }
    Text = IntToStrSep(count);
    const TDateTime last = GetNodeDateTime(Node, TBlockedListModel::colHitDate, 0);
    if (!hitDate->Visible() && count >= 1 && last != 0)
      Text += QStringLiteral(", last ") + DateTimeToFriendlyText(true, true, last);
  };
  const bool includeTime = fHost.IncludeTime;
  hitDate->OnGetDisplayText = [includeTime](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
    FormatGridDateCell(Column, Node, Text, includeTime);
  };
  hitDate->SetWidth(140);

  grid->installEventFilter(this);
  connect(grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { EditCurrent(); });
  // Section is a model column number, so the grid column is looked up by ModelColumn, not by
  // position. The sort arrow moves only when the sort succeeded; the focus goes to the first row
  // either way.
  connect(grid->header(), &QHeaderView::sectionClicked, this, [this, grid](int Section) {
    for (int i = 0; i < grid->ColumnCount(); ++i) {
      TGridColumn* c = grid->Column(i);
      if (c->ModelColumn != Section) continue;
      if (SortGridByColumn(grid, c)) grid->header()->setSortIndicator(Section, Qt::AscendingOrder);
      break;
    }
    GridFocusFirstNode(grid);
    UpdateButtons();
  });
  connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  // A view that is given another model also gets a new selection model. Without connecting again
  // the buttons would stop following the selection.
  connect(grid, &TXDataGrid::ViewModelChanged, this, [this, grid] {
    connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  });
}

void TdlgBlockedListEdit::BuildMenu() {
  fMenu = new QMenu(this);
  fMenu->setObjectName(QStringLiteral("popBlocked"));
  // UpdateButtons finds the actions by these object names, so a name changed here must be changed
  // there too.
  auto item = [this](const char* Name, const QString& Caption, auto Slot) {
    QAction* a = fMenu->addAction(Caption, this, Slot);
    a->setObjectName(QLatin1String(Name));
    return a;
  };
  item("mnuEditAddress", QStringLiteral("Edit Address..."), &TdlgBlockedListEdit::EditCurrent);
  item("mnuDelete", QStringLiteral("Delete"), &TdlgBlockedListEdit::DeleteSelected);
  fMenu->addSeparator();
  item("mnuCopy", QStringLiteral("Copy to Clipboard"), &TdlgBlockedListEdit::CopyToClipboard);
  item("mnuPaste", QStringLiteral("Paste from Clipboard"), [this] { PasteAddresses(false); });
  fMenu->addSeparator();
  item("mnuSelectAll", QStringLiteral("Select All"), [this] { ui->grdBlocked->selectAll(); });
  connect(ui->grdBlocked, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    UpdateButtons();
    // The position comes in viewport coordinates, so it is mapped through the viewport and not the
    // grid, whose header would shift it.
    fMenu->popup(ui->grdBlocked->viewport()->mapToGlobal(At));
  });
}

void TdlgBlockedListEdit::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Spontaneous events come from the window system, for instance when a minimised window is
  // restored. Loading the layout again then would undo the user's sorting and focus.
  if (Event->spontaneous()) return;
  LoadGridLayout(ui->grdBlocked, nullptr, QString());
  // The stored layout may name another sorted column than the one set in BuildGrid, so the rows
  // are sorted after it is loaded.
  if (TGridColumn* sorted = SortedColumn()) {
    if (SortGridByColumn(ui->grdBlocked, sorted))
      ui->grdBlocked->header()->setSortIndicator(sorted->ModelColumn, Qt::AscendingOrder);
  }
  GridFocusFirstNode(ui->grdBlocked);
  // setChecked does not emit clicked, so CheckBoxClicked does not run for this initial state.
  ui->chkCheckNotInDB->setChecked(fHost.CheckNotInDB);
  fState.CheckTicked = fHost.CheckNotInDB;
  UpdateButtons();
}

// Close, Esc and the window's close box all end here, so the layout and the tick are saved
// whichever way the dialog is left.
void TdlgBlockedListEdit::done(int Result) {
  SaveGridLayout(ui->grdBlocked, nullptr, QString());
  fState.CheckTicked = ui->chkCheckNotInDB->isChecked();
  if (fState.StoreCheckSetting() && fHost.StoreCheckNotInDB) fHost.StoreCheckNotInDB(fState.CheckTicked);
  MainWindow::SetSearchCancelled(true);
  QDialog::done(Result);
}

void TdlgBlockedListEdit::keyPressEvent(QKeyEvent* Event) {
  const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier && Event->key() == Qt::Key_D) {
    DeleteSelected();
    return;
  }
  if (mods == Qt::ControlModifier && Event->key() == Qt::Key_P) {
    // The key is used up even when printing is disabled.
    if (fState.PrintEnabled()) PrintGridRows();
    return;
  }
  QDialog::keyPressEvent(Event);
}

bool TdlgBlockedListEdit::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == ui->btnPaste || Watched == ui->chkCheckNotInDB) &&
      (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonRelease)) {
    // The release is noted as well because the click follows it directly; a Shift let go between
    // press and release then no longer counts.
    fClickModifiers = static_cast<QMouseEvent*>(Event)->modifiers();
  } else if ((Watched == ui->btnPaste || Watched == ui->chkCheckNotInDB) && Event->type() == QEvent::KeyPress) {
    // A button pressed with the space bar emits clicked on key release, so the modifiers of the
    // key press are still the ones in force.
    fClickModifiers = static_cast<QKeyEvent*>(Event)->modifiers();
  } else if (Watched == ui->grdBlocked && Event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(Event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    TXDataGrid* grid = ui->grdBlocked;
    if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
      DeleteSelected();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
      if (fState.Selected > 0) EditCurrent();
      // Enter is swallowed even with nothing selected; passed on, it could trigger the dialog's
      // default button.
      return true;
    }
    if (key->matches(QKeySequence::Copy)) {
      CopyToClipboard();
      return true;
    }
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_Home) {
      GridGotoFirst(grid);
      return true;
    }
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_End) {
      GridGotoLast(grid);
      return true;
    }
    // Tried last, so that the shortcuts above win over typing to search. Keys it does not take go
    // on to the grid.
    if (GridIncrementalSearch(grid, key->key(), int(mods), QStringLiteral("Email"), QStringLiteral("Email"))) {
      UpdateButtons();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// The first sorted column in grid order, or nullptr when no column is sorted.
TGridColumn* TdlgBlockedListEdit::SortedColumn() const {
  for (int i = 0; i < ui->grdBlocked->ColumnCount(); ++i)
    if (ui->grdBlocked->Column(i)->Sorted != csNone) return ui->grdBlocked->Column(i);
  return nullptr;
}

// Gives -1 when the model has no key for the row, a value LocateKey and DeleteSelected refuse.
int TdlgBlockedListEdit::RowKey(int Row) const {
  const QVariant key = fModel->Value(Row, TBlockedListModel::colIndex);
  return key.isValid() ? key.toInt() : -1;
}

// Moves the data set to the entry. Callers read RecNo or the table's fields straight afterwards,
// so nothing may move the position in between.
bool TdlgBlockedListEdit::LocateKey(int Key) {
  return Key >= 0 && fDataSet->Locate(QStringLiteral("Index"), Key, false, false);
}

void TdlgBlockedListEdit::Reload() {
  TXDataGrid* grid = ui->grdBlocked;
  // The key is taken before the refresh, since the same entry may stand in another row after it.
  const int focused = RowKey(grid->FocusedSourceRow());
  // The routines order the table by "ByEmail"; the sorted column's order comes back.
  fDataSet->Refresh();
  // The model is refreshed directly only when no column is sorted or the sort did not succeed.
  if (TGridColumn* sorted = SortedColumn(); !sorted || !SortGridByColumn(grid, sorted)) fModel->Refresh();
  // RecNo serves as the model row here. An entry that has been deleted is not found, and the focus
  // falls back to the first row.
  if (LocateKey(focused)) GridFocusNode(grid, fModel->index(fDataSet->RecNo(), 0));
  else GridFocusFirstNode(grid);
  UpdateButtons();
}

void TdlgBlockedListEdit::UpdateButtons() {
  // These three values are the input of the rules asked below, so they are set first.
  fState.Rows = fDataSet->RecordCount();
  fState.Selected = int(ui->grdBlocked->SelectedSourceRows().size());
  fState.CheckTicked = ui->chkCheckNotInDB->isChecked();
  ui->btnDelete->setEnabled(fState.DeleteEnabled());
  ui->btnExport->setEnabled(fState.ExportEnabled());
  ui->btnPrint->setEnabled(fState.PrintEnabled());
  ui->btnExport->setToolTip(fState.ExportHint());
  ui->btnPrint->setToolTip(fState.PrintHint());
  ui->chkCheckNotInDB->setEnabled(fState.CheckEnabled());
  // Paste and Select All are not matched here and stay enabled.
  for (QAction* a : fMenu->actions()) {
    if (a->objectName() == QLatin1String("mnuEditAddress")) a->setEnabled(fState.EditEnabled());
    else if (a->objectName() == QLatin1String("mnuDelete")) a->setEnabled(fState.DeleteEnabled());
    else if (a->objectName() == QLatin1String("mnuCopy")) a->setEnabled(fState.CopyEnabled());
  }
}

void TdlgBlockedListEdit::ImportLines(const QStringList& Lines) {
  // An empty list changes nothing, so it neither marks the list as modified nor reloads the grid.
  if (Lines.isEmpty()) return;
  ImportBlockedList(fDM, Lines, true);
  fState.Modified = true;
  Reload();
}

void TdlgBlockedListEdit::AddAddresses() {
  QStringList lines;
  if (AskEmailAddressList(this, lines, kAddPrompt, false, false, false, false)) ImportLines(lines);
}

void TdlgBlockedListEdit::ImportAddresses() {
  QStringList lines;
  if (LoadAddressesFromFileDialog(this, lines, false)) ImportLines(lines);
}

void TdlgBlockedListEdit::PasteAddresses(bool ExtractOnly) {
  QStringList lines;
  if (PasteAddressesIntoList(lines, ExtractOnly)) ImportLines(lines);
}

void TdlgBlockedListEdit::DeleteSelected() {
  // Ctrl+D and the Delete key get here without the button, so the state is brought up to date
  // before it is trusted.
  UpdateButtons();
  if (!fState.DeleteEnabled()) {
    ShowUserMessage(TMessageKind::Information, kNoSelection, TMessageButtons::OK, this);
    return;
  }
  if (fState.AskBeforeDelete() &&
      ShowUserMessage(TMessageKind::Question, fState.DeleteQuestion(), TMessageButtons::YesNo, this) !=
          TMessageAnswer::Yes)
    return;
  // Keys are gathered before the first deletion, because the rows behind the selected numbers move
  // as entries disappear.
  QList<int> keys;
  for (int row : ui->grdBlocked->SelectedSourceRows()) keys << RowKey(row);
  const bool bulk = fState.BulkDelete();
  if (bulk) fDM.BulkOperation = true;
  try {
    TLORNEXTable& table = *fDM.tblBlockedAddresses;
    // An entry that can no longer be located is skipped. An exception ends the loop: earlier
    // deletions stand, the remaining keys are left alone, and Reload shows what is there.
    for (int key : keys)
      if (key >= 0 && table.Locate(QStringLiteral("Index"), key, 0)) table.Delete();
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
  // Reached after a caught exception too, so a failed deletion does not leave the flag on.
  if (bulk) fDM.BulkOperation = false;
  Reload();
  // The focused row, which is the first one if the old one was deleted, becomes the selection, so
  // that Delete can be pressed again.
  const QModelIndex focused = ui->grdBlocked->FocusedNode();
  if (focused.isValid())
    ui->grdBlocked->selectionModel()->select(focused,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  UpdateButtons();
}

void TdlgBlockedListEdit::EditCurrent() {
  TXDataGrid* grid = ui->grdBlocked;
  const int key = RowKey(grid->FocusedSourceRow());
  // With no focused entry, or one that has gone from the table, nothing happens and no message is
  // shown.
  if (key < 0 || !LocateKey(key)) return;
  TLORNEXTable& table = *fDM.tblBlockedAddresses;
  QString text = table.FieldByName("Email")->AsString();
  // Asks again until the text is taken, left empty or cancelled. The typed text is kept between
  // rounds so that it can be corrected.
  for (;;) {
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("dlgEditBlockedAddress"));
    box.setWindowTitle(kEditCaption);
    box.setLabelText(kEditPrompt);
    box.setTextValue(text);
    if (box.exec() != QDialog::Accepted) break;
    text = box.textValue().trimmed();
    if (text.isEmpty()) break;
    QString entry;
    TBlockedEntryType type = btAddress;
    // The lookup uses the form BlockedEntryOfItem makes of the text; when it does not recognise an
    // entry, the text is looked up as typed.
    if (BlockedEntryOfItem(text, entry, type) != TBlockedItemKind::Entry) entry = text;
    // Its own text (in any case) leaves the entry as it is; another entry's is refused.
    const bool found = fDataSet->Locate(QStringLiteral("Email"), entry, true, false);
    const int foundKey = found ? fDataSet->FieldValue(QStringLiteral("Index")).toInt() : -1;
    if (found && foundKey == key) break;
    // When the two forms differ by more than case, the typed text is looked up as well, so a
    // duplicate is caught in either form.
    if (found || (!SameEntry(entry, text) && fDataSet->Locate(QStringLiteral("Email"), text, true, false))) {
      ShowUserMessage(TMessageKind::Information, kAlreadyExists, TMessageButtons::OK, this);
      continue;
    }
    // The lookups above have moved the position, so the entry being edited is located again before
    // the new text is stored. If it has gone, the edit ends.
    if (!LocateKey(key)) break;
    if (AddItemToBlockedList(fDM, text, false, false)) break;
  }
  // Runs after a cancelled edit too, because the lookups may have left the table on another entry.
  Reload();
}

void TdlgBlockedListEdit::ExportGridRows() {
  // Nothing guarantees that fState is current when this is called, so the rule is asked only after
  // an update.
  UpdateButtons();
  if (!fState.ExportEnabled()) return;
  if (fState.UseOlderExcelExport) ExportGrid(ui->grdBlocked, fEmailColumn, nullptr, false, nullptr, nullptr);
  else fHost.SaveGridToFile(ui->grdBlocked);
}

void TdlgBlockedListEdit::PrintGridRows() {
  // Ctrl+P was checked against the state of the last update; it is checked again here on fresh
  // numbers.
  UpdateButtons();
  if (!fState.PrintEnabled()) return;
  if (fState.UseOlderExcelExport) PrintGridAsHtml(this, ui->grdBlocked);
  else fHost.PrintGridViaExcel(ui->grdBlocked);
}

void TdlgBlockedListEdit::CopyToClipboard() {
  QStringList addresses;
  for (int row : ui->grdBlocked->SelectedSourceRows())
    addresses << fModel->Value(row, TBlockedListModel::colEmail).toString();
  // With nothing selected the clipboard keeps its content. Otherwise it gets one address per line.
  if (addresses.isEmpty()) return;
  QApplication::clipboard()->setText(addresses.join(QStringLiteral("\r\n")));
}

void TdlgBlockedListEdit::FindNext() {
  TXDataGrid* grid = ui->grdBlocked;
  if (FindTextInGrid(ui->edtFind->text(), fFindFromStart, grid, fDataSet.get(), QStringLiteral("Email"))) {
    // A hit leaves the data set on the found entry, so RecNo gives its row. The selection is
    // replaced by that row, so Delete and Copy act on the hit; without a hit, focus and selection
    // stay.
    const QModelIndex node = fModel->index(fDataSet->RecNo(), 0);
    GridFocusNode(grid, node);
    grid->selectionModel()->select(node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  UpdateButtons();
}

void TdlgBlockedListEdit::CheckBoxClicked(bool Shift) {
  if (Shift) {
    MarkBlockedAddressesChecked(fDM, false);
    // The click itself has already toggled the box, so a Shift+click on a ticked box would leave
    // it unticked. It ends ticked in both cases.
    ui->chkCheckNotInDB->setChecked(true);
  }
  fState.CheckTicked = ui->chkCheckNotInDB->isChecked();
}

void EditBlockedAddressList(QWidget* Owner, TdmML& DM, const TBlockedListEditorHost& Host) {
  // Without an open database and an active table the call returns silently.
  if (!DM.DatabaseOpen || !DM.tblBlockedAddresses || !DM.tblBlockedAddresses->Active()) return;
  bool check = false;
  {
    // The inner block destroys the dialog, with its model and data set on the table, before the
    // host's member check starts. The answer is copied out first because the state belongs to the
    // dialog.
    TdlgBlockedListEdit dialog(DM, Host, Owner ? Owner : QApplication::activeWindow());
    dialog.exec();
    check = dialog.State().CheckMembersOnClose();
  }
  if (check && Host.CheckMembers) Host.CheckMembers(false);
}
