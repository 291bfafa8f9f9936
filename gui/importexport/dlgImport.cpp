#include "gui/importexport/dlgImport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QPainter>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/AddressText.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "importexport/FieldMapping.h"
#include "importexport/ImportDestinations.h"
#include "importexport/ImportGuesses.h"
#include "gui/importexport/ImportFilePrompt.h"
#include "gui/importexport/ImportSourceControls.h"
#include "importexport/ImportRoutines.h"
#include "importexport/MultiColumnImport.h"
#include "importexport/ScriptImport.h"
#include "importexport/dmImportWithSM.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/dmML.h"
#include "messages/automated/ManualEntryAckCheckboxes.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

void Log(const QString& Tag, const QString& Text) { AddToDebugLog(Tag, Text); }

bool IsWebFormFile(const QString& Name) { return Name.endsWith(QStringLiteral(".formtxt"), Qt::CaseInsensitive); }

QList<TCustomFieldRef> LiveCustomFields(TdmML& DM) {
  QList<TCustomFieldRef> fields;
  for (const QString& name : LoadCustomFieldNames(DM)) {
    if (name.trimmed().isEmpty()) continue;
    const int id = GetCustomFieldID(DM, name, false, true, false);
    if (id > 0) fields << TCustomFieldRef(name, id);
  }
  return fields;
}

// Draws the destination cells over the grid's own painting: "Ignore this
// Field" in grey and the "Select..." button at the cell's right end.
class TDestinationCellDelegate : public QStyledItemDelegate {
public:
  TDestinationCellDelegate(TXStringGrid* Grid, const int& ButtonWidth)
      : QStyledItemDelegate(Grid), fGrid(Grid), fBase(Grid->itemDelegate()), fWidth(ButtonWidth) {}
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    fBase->paint(Painter, Option, Index);
    const QRect r = Option.rect;
    const bool selected = (Option.state & QStyle::State_Selected) && fGrid->hasFocus();
    if (Index.row() >= 1 && Index.column() == 1 && fGrid->ColCount() == 3 && !selected) {
      // The example column on the button face.
      Painter->save();
      Painter->fillRect(r.adjusted(0, 0, -1, -1), fGrid->palette().color(QPalette::Button));
      Painter->setPen(fGrid->palette().color(QPalette::WindowText));
      Painter->drawText(r.adjusted(fGrid->TextMargin(), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        fGrid->FittedCellText(Index.data(Qt::DisplayRole).toString(), r.width()));
      Painter->restore();
      return;
    }
    if (Index.row() < 1 || Index.column() != fGrid->ColCount() - 1) return;
    if (Index.data(Qt::UserRole).toInt() == idIgnore && !selected) {
      Painter->save();
      Painter->fillRect(r.adjusted(0, 0, -1, -1), fGrid->palette().color(QPalette::Base));
      Painter->setPen(QColor(Qt::gray));
      Painter->drawText(r.adjusted(fGrid->TextMargin(), 0, -fWidth, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        Index.data(Qt::DisplayRole).toString());
      Painter->restore();
    }
    QStyleOptionButton button;
    button.rect = QRect(r.right() - fWidth + 1, r.top() + 1, fWidth - 1, r.height() - 2);
    button.text = QStringLiteral("Select...");
    button.state = QStyle::State_Enabled;
    fGrid->style()->drawControl(QStyle::CE_PushButton, &button, Painter, fGrid);
  }

private:
  TXStringGrid* fGrid;
  QAbstractItemDelegate* fBase;  // the grid's own painting
  const int& fWidth;
};

}  // namespace

TdlgImport::TdlgImport(TImportWizardHost Host, QWidget* Owner)
    : QDialog(Owner),
      fHost(std::move(Host)),
      fImport(std::make_unique<TdmImportWithSM>()),
      fBoxes(std::make_unique<TManualEntryAckCheckboxes>()) {
  BuildForm();
  UpdateImportSourceControls(*fImport, edtFilename_, lblFilename, true, chkHeaderRow, lblTableName, cmbTableName);
  ShowPage(0);
  cmbDelimit->setEditText(fHost.Defaults && !fHost.Defaults->DefaultDelimiter.isEmpty()
                              ? fHost.Defaults->DefaultDelimiter
                              : QStringLiteral(","));
  cmbDelimitChange();
  BuildDestinationMenu();
}

TdlgImport::~TdlgImport() = default;

void TdlgImport::BuildForm() {
  setObjectName(QStringLiteral("dlgImport"));
  setModal(true);
  auto* main = new QVBoxLayout(this);
  lblHeading = new QLabel(this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  QFont bold = lblHeading->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  lblHeading->setFont(bold);
  main->addWidget(lblHeading);
  pgcWiz = new QStackedWidget(this);
  pgcWiz->setObjectName(QStringLiteral("pgcWiz"));
  main->addWidget(pgcWiz, 1);

  // Step 1: the file and its format.
  tabStep1 = new QWidget(pgcWiz);
  tabStep1->setObjectName(QStringLiteral("tabStep1"));
  auto* s1 = new QGridLayout(tabStep1);
  lblFilename = new QLabel(QStringLiteral("Filename:"), tabStep1);
  edtFilename_ = new QLineEdit(tabStep1);
  edtFilename_->setObjectName(QStringLiteral("edtFilename_"));
  // A path may be typed or pasted; Enter or leaving the box opens it.
  connect(edtFilename_, &QLineEdit::editingFinished, this, [this] {
    if (edtFilename_->text() != fImport->SourceName) FileChange(true);
  });
  btnbrowse = new QPushButton(QStringLiteral("Browse..."), tabStep1);
  btnbrowse->setObjectName(QStringLiteral("btnbrowse"));
  btnDataSource = new QPushButton(QStringLiteral("Data Source..."), tabStep1);
  btnDataSource->setObjectName(QStringLiteral("btnDataSource"));
  btnDataSource->setToolTip(QStringLiteral("Import directly from another database using ADO or ODBC"));
  lblTableName = new QLabel(QStringLiteral("Worksheet:"), tabStep1);
  lblTableName->setObjectName(QStringLiteral("lblTableName"));
  cmbTableName = new QComboBox(tabStep1);
  cmbTableName->setObjectName(QStringLiteral("cmbTableName"));
  lblFormat = new QLabel(QStringLiteral("Format of the file:"), tabStep1);
  rdbSingleColumn_ = new QRadioButton(QStringLiteral("Single column of e-mail addresses"), tabStep1);
  rdbSingleColumn_->setObjectName(QStringLiteral("rdbSingleColumn_"));
  rdbSingleColumn_->setChecked(true);
  rdbMultipleColumns_ = new QRadioButton(QStringLiteral("Multiple columns (e.g. Email, First Name, Last Name, etc)"),
                                         tabStep1);
  rdbMultipleColumns_->setObjectName(QStringLiteral("rdbMultipleColumns_"));
  rdbNoColumns = new QRadioButton(QStringLiteral("Unformatted (find email addresses in content)"), tabStep1);
  rdbNoColumns->setObjectName(QStringLiteral("rdbNoColumns"));
  pnlAction = new QWidget(tabStep1);
  pnlAction->setObjectName(QStringLiteral("pnlAction"));
  auto* action = new QVBoxLayout(pnlAction);
  action->setContentsMargins(0, 0, 0, 0);
  lblAction = new QLabel(QStringLiteral("Action:"), pnlAction);
  rdbImportMembers =
      new QRadioButton(QStringLiteral("Import: New addresses are subscribed, existing members are updated"), pnlAction);
  rdbImportMembers->setObjectName(QStringLiteral("rdbImportMembers"));
  rdbImportMembers->setChecked(true);
  rdbUpdateMembers = new QRadioButton(
      QStringLiteral("Update: Details and group membership of existing members are set. New addresses are skipped"),
      pnlAction);
  rdbUpdateMembers->setObjectName(QStringLiteral("rdbUpdateMembers"));
  action->addWidget(lblAction);
  action->addWidget(rdbImportMembers);
  action->addWidget(rdbUpdateMembers);
  s1->addWidget(lblFilename, 0, 0);
  s1->addWidget(edtFilename_, 0, 1);
  s1->addWidget(btnbrowse, 0, 2);
  s1->addWidget(btnDataSource, 0, 3);
  s1->addWidget(lblTableName, 1, 0);
  s1->addWidget(cmbTableName, 1, 1);
  s1->addWidget(lblFormat, 2, 0, 1, 4);
  s1->addWidget(rdbSingleColumn_, 3, 0, 1, 4);
  s1->addWidget(rdbMultipleColumns_, 4, 0, 1, 4);
  s1->addWidget(rdbNoColumns, 5, 0, 1, 4);
  s1->addWidget(pnlAction, 6, 0, 1, 4);
  s1->setRowStretch(7, 1);
  pgcWiz->addWidget(tabStep1);

  // Step 2: the mapping grid.
  tabStep2 = new QWidget(pgcWiz);
  tabStep2->setObjectName(QStringLiteral("tabStep2"));
  auto* s2 = new QGridLayout(tabStep2);
  grdFieldMap = new TXStringGrid(tabStep2);
  grdFieldMap->setObjectName(QStringLiteral("grdFieldMap"));
  grdFieldMap->SetFixedRows(1);
  grdFieldMap->SetBoldTopRow(true);
  grdFieldMap->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdFieldMap->setSelectionMode(QAbstractItemView::SingleSelection);
  grdFieldMap->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdFieldMap->horizontalHeader()->hide();
  grdFieldMap->verticalHeader()->hide();
  grdFieldMap->viewport()->installEventFilter(this);
  grdFieldMap->setItemDelegate(new TDestinationCellDelegate(grdFieldMap, fSelectWidth));
  grdFieldMap->installEventFilter(this);
  chkHeaderRow = new QCheckBox(QStringLiteral("File has header row"), tabStep2);
  chkHeaderRow->setObjectName(QStringLiteral("chkHeaderRow"));
  chkHeaderRow->setChecked(true);
  lblDelimit = new QLabel(QStringLiteral("Separator:"), tabStep2);
  cmbDelimit = new QComboBox(tabStep2);
  cmbDelimit->setObjectName(QStringLiteral("cmbDelimit"));
  cmbDelimit->setEditable(true);
  cmbDelimit->addItems({QStringLiteral("#"), QStringLiteral(","), QStringLiteral(";"), QStringLiteral("Tab"),
                        QStringLiteral("|")});
  lblDelimitEg = new QLabel(tabStep2);
  lblDelimitEg->setObjectName(QStringLiteral("lblDelimitEg"));
  lblDelimitEg->setTextFormat(Qt::PlainText);
  lnkGuessMapping = new QLabel(QStringLiteral("<a href=\"#\">Guess Best Mapping</a>"), tabStep2);
  lnkGuessMapping->setObjectName(QStringLiteral("lnkGuessMapping"));
  btnUp = new QPushButton(QStringLiteral("Move Up"), tabStep2);
  btnUp->setObjectName(QStringLiteral("btnUp"));
  btnDown = new QPushButton(QStringLiteral("Move Down"), tabStep2);
  btnDown->setObjectName(QStringLiteral("btnDown"));
  auto* moves = new QVBoxLayout;
  moves->addWidget(btnUp);
  moves->addWidget(btnDown);
  moves->addStretch(1);
  s2->addWidget(grdFieldMap, 0, 0, 1, 4);
  s2->addLayout(moves, 0, 4);
  s2->addWidget(chkHeaderRow, 1, 0);
  s2->addWidget(lblDelimit, 1, 1);
  s2->addWidget(cmbDelimit, 1, 2);
  s2->addWidget(lblDelimitEg, 1, 3);
  s2->addWidget(lnkGuessMapping, 2, 0);
  pgcWiz->addWidget(tabStep2);

  // Step 3: group and options.
  tabStep3 = new QWidget(pgcWiz);
  tabStep3->setObjectName(QStringLiteral("tabStep3"));
  auto* s3 = new QGridLayout(tabStep3);
  lblGroup = new QLabel(QStringLiteral("Add to group:"), tabStep3);
  cmbGroup = new TXjvCheckTreeViewComboBox(tabStep3);
  cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
  btnNewGroup = new QPushButton(QStringLiteral("Create a new group"), tabStep3);
  btnNewGroup->setObjectName(QStringLiteral("btnNewGroup"));
  lblImportOptions = new QLabel(QStringLiteral("Import Options:"), tabStep3);
  lblImportOptions->setObjectName(QStringLiteral("lblImportOptions"));
  chkSendAcknowledgement = new QCheckBox(QStringLiteral("Send acknowledgement messages"), tabStep3);
  chkSendAcknowledgement->setObjectName(QStringLiteral("chkSendAcknowledgement"));
  chkSendDoubleOptIn = new QCheckBox(QStringLiteral("Require contacts to confirm their subscription via email"),
                                     tabStep3);
  chkSendDoubleOptIn->setObjectName(QStringLiteral("chkSendDoubleOptIn"));
  s3->addWidget(lblGroup, 0, 0);
  s3->addWidget(cmbGroup, 0, 1);
  s3->addWidget(btnNewGroup, 0, 2);
  s3->addWidget(lblImportOptions, 1, 0, 1, 3);
  s3->addWidget(chkSendAcknowledgement, 2, 0, 1, 3);
  s3->addWidget(chkSendDoubleOptIn, 3, 0, 1, 3);
  s3->setRowStretch(4, 1);
  pgcWiz->addWidget(tabStep3);

  auto* bottom = new QHBoxLayout;
  btnHelp = new QPushButton(QStringLiteral("Help"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnPrevious = new QPushButton(QStringLiteral("Previous"), this);
  btnPrevious->setObjectName(QStringLiteral("btnPrevious"));
  btnNext = new QPushButton(QStringLiteral("Next"), this);
  btnNext->setObjectName(QStringLiteral("btnNext"));
  btnFinish = new QPushButton(QStringLiteral("Finish"), this);
  btnFinish->setObjectName(QStringLiteral("btnFinish"));
  btnFinish->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  bottom->addWidget(btnHelp);
  bottom->addStretch(1);
  bottom->addWidget(btnPrevious);
  bottom->addWidget(btnNext);
  bottom->addWidget(btnFinish);
  bottom->addWidget(btnCancel);
  main->addLayout(bottom);

  popSelectField = new QMenu(this);
  popSelectField->setObjectName(QStringLiteral("popSelectField"));
  TextImport = new QPlainTextEdit(this);
  TextImport->setObjectName(QStringLiteral("TextImport"));
  TextImport->hide();
  resize(620, 440);

  connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnPrevious, &QPushButton::clicked, this, [this] { btnPreviousClick(); });
  connect(btnFinish, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] {
    DialogHostServices::ShowHelpTopic(fPages.Page == 1 ? QStringLiteral("index13.htm") : QStringLiteral("index12.htm"));
  });
  connect(btnbrowse, &QPushButton::clicked, this, [this] { btnbrowseClick(); });
  connect(btnDataSource, &QPushButton::clicked, this, [] {
    Log(QStringLiteral("btnDataSourceClick"), QStringLiteral("No data source readers"));
  });
  connect(btnNewGroup, &QPushButton::clicked, this, [this] {
    const QString group = EditNewGroup(this);
    if (group.isEmpty()) return;
    InitGroupsTreeComboFromTable(fHost.DM, *cmbGroup, false, true);
    cmbGroup->SetText(group);
    cmbGroupChange();
  });
  connect(btnUp, &QPushButton::clicked, this, [this] { btnUpClick(true); });
  connect(btnDown, &QPushButton::clicked, this, [this] { btnUpClick(false); });
  connect(chkHeaderRow, &QCheckBox::clicked, this, [this] { chkHeaderRowClick(); });
  connect(cmbDelimit, &QComboBox::currentTextChanged, this, [this] { cmbDelimitChange(); });
  connect(cmbTableName, &QComboBox::activated, this, [this] { cmbTableNameChange(); });
  connect(lnkGuessMapping, &QLabel::linkActivated, this, [this] { lnkGuessMappingClick(); });
  for (QRadioButton* b : {rdbSingleColumn_, rdbMultipleColumns_, rdbNoColumns})
    connect(b, &QRadioButton::clicked, this, [this] { rdbSingleColumn_Click(); });
  connect(rdbImportMembers, &QRadioButton::toggled, this, [this] { UpdateOptions(); });
  cmbGroup->OnChange = [this](QObject*) { cmbGroupChange(); };
}

void TdlgImport::BuildDestinationMenu() {
  popSelectField->clear();
  auto add = [this](QMenu* Menu, const QString& Text, int Code) {
    QAction* a = Menu->addAction(Text);
    a->setData(Code);
    connect(a, &QAction::triggered, this, [this, Code] { SelectDestination(Code); });
  };
  for (int code = idEmail; code <= idNotes; ++code) add(popSelectField, ImportDestinationName(code), code);
  QMenu* custom = popSelectField->addMenu(QStringLiteral("Custom Fields"));
  for (const TCustomFieldRef& f : LiveCustomFields(fHost.DM)) add(custom, f.first, idCustomFieldBase + f.second);
  custom->addSeparator();
  add(custom, ImportDestinationName(idNewCustomField), idNewCustomField);
  popSelectField->addSeparator();
  add(popSelectField, ImportDestinationName(idIgnore), idIgnore);
}

void TdlgImport::Tell(int Kind, const QString& Text) {
  if (!Silent) ShowUserMessage(static_cast<TMessageKind>(Kind), Text, TMessageButtons::OK, this);
}

bool TdlgImport::IsComponentRead() const {
  const int kind = fImport->GetImportFileType(edtFilename_->text());
  return kind == iftDataSource || kind == iftExcel || kind == iftAccess || kind == iftOpenOffice ||
         kind == iftAdvantage || kind == iftWord;
}

bool TdlgImport::IsScriptOrWebForm() const {
  return IsXScriptFile(edtFilename_->text()) || IsWebFormFile(edtFilename_->text());
}

bool TdlgImport::IsMultiColumn() const { return rdbMultipleColumns_->isChecked(); }

QString TdlgImport::FirstTextLine() const {
  for (const QString& line : fLines)
    if (!line.trimmed().isEmpty()) return line.trimmed();
  return QString();
}

QChar TdlgImport::SeparatorInUse() const { return SeparatorOfText(cmbDelimit->currentText()); }

QString TdlgImport::GroupText() const { return cmbGroup->Text().trimmed(); }

void TdlgImport::SetImportFile(const QString& FileName, bool Reload) {
  fImport->SourceName = FileName;
  fImport->DataSourceMode = false;
  edtFilename_->setText(FileName);
  FileChange(Reload);
}

void TdlgImport::btnbrowseClick() {
  const QString before = edtFilename_->text();
  if (!PromptForImportFilename(*fImport, edtFilename_)) return;
  if (edtFilename_->text() != before) FileChange(true);
}

void TdlgImport::FileChange(bool Reload) {
  const QString tag = QStringLiteral("FileChange");
  fFileLoaded = false;
  ResetGrid(false);
  fMappingComplete = false;
  const QString name = edtFilename_->text();
  fImport->SourceName = name;
  UpdateImportSourceControls(*fImport, edtFilename_, lblFilename, true, chkHeaderRow, lblTableName, cmbTableName);
  if (name.isEmpty()) {
    fLines.clear();
    TextImport->clear();
    fImport->ResetContent();
    return;
  }
  const bool component = IsComponentRead();
  int rows = 0;
  if (component) {
    QString error;
    if (!fImport->LoadContentFromFile(name, cmbTableName->currentText(), false, error, false,
                                      chkHeaderRow->isChecked()))
      return;
    rows = fImport->RowCount();
  } else {
    fLoadedUnformatted = rdbNoColumns->isChecked();
    if (!LoadTextFile(fLines, name, !fLoadedUnformatted, false)) {
      Tell(int(TMessageKind::Error), QStringLiteral("An error was encountered opening your import file.  Ensure it is "
                                                    "not open in another program, such as Microsoft Excel."));
      edtFilename_->clear();
      fLines.clear();
      return;
    }
    // The memo shows the lines as plain text, never as markup.
    TextImport->setPlainText(fLines.join(u'\n'));
    rows = std::count_if(fLines.begin(), fLines.end(), [](const QString& L) { return !L.trimmed().isEmpty(); });
  }
  if (rows == 0) {
    Log(tag, QStringLiteral("import file is blank"));
    Tell(int(TMessageKind::Information), QStringLiteral("Your import file is blank."));
    return;
  }
  fFileLoaded = true;
  const bool scriptOrForm = IsScriptOrWebForm();
  if (scriptOrForm) SetMultipleColumns(false);
  else if (component) SetMultipleColumns(true);
  else if (!rdbNoColumns->isChecked()) GuessContainsMultipleCol(FirstTextLine());
  const bool formats = !scriptOrForm && (!component || fImport->FieldCount() == 1);
  for (QWidget* w : {static_cast<QWidget*>(lblFormat), static_cast<QWidget*>(rdbSingleColumn_),
                     static_cast<QWidget*>(rdbMultipleColumns_), static_cast<QWidget*>(rdbNoColumns)})
    w->setEnabled(formats);
  if (component && IsMultiColumn()) {
    const bool update = fHost.Defaults && fHost.Defaults->ImportingDefaultToUpdate;
    rdbUpdateMembers->setChecked(update);
    rdbImportMembers->setChecked(!update);
  }
  UpdateActionButtons();
  if (IsMultiColumn()) {
    UpdateFieldMappingGrid(Reload, true, true);
  } else if (scriptOrForm) {
    fMappingComplete = true;
  } else if (!component && rdbSingleColumn_->isChecked() && LooksLikeAddressList(fLines)) {
    // A plain address list needs no choices: it may be imported unattended.
    fMappingComplete = true;
  }
}

void TdlgImport::GuessContainsMultipleCol(const QString& Line) {
  SetMultipleColumns(!GuessDelimiter(Line, QString()).isEmpty());
  if (HoldsMultipleAddresses(Line, IsMultiColumn()))
    ShowUserMessage(TMessageKind::Warning, MultipleAddressesWarning(), TMessageButtons::OK, this);
}

void TdlgImport::SetMultipleColumns(bool Multi) {
  if (Multi) {
    rdbMultipleColumns_->setChecked(true);
    rdbSingleColumn_->setChecked(false);
    rdbNoColumns->setChecked(false);
  } else if (rdbMultipleColumns_->isChecked()) {
    rdbSingleColumn_->setChecked(true);
  }
  UpdateStepCaption();
}

void TdlgImport::UpdateStepCaption() {
  fPages.MultipleColumns = IsMultiColumn();
  setWindowTitle(fPages.Caption());
}

void TdlgImport::ResetGrid(bool KeepDestinations) {
  const bool header = chkHeaderRow->isChecked();
  const int columns = header ? 3 : 2;
  if (!KeepDestinations) {
    grdFieldMap->setRowCount(2);
    grdFieldMap->SetColCount(columns);
    for (int c = 0; c < columns; ++c) grdFieldMap->SetCells(c, 1, QString());
    fCodes.clear();
  } else {
    grdFieldMap->SetColCount(columns);
  }
  if (header) {
    grdFieldMap->SetCells(0, 0, QStringLiteral("Import Field Name"));
    grdFieldMap->SetCells(1, 0, QStringLiteral("Example"));
    grdFieldMap->SetCells(2, 0, QStringLiteral("Destination Field"));
  } else {
    grdFieldMap->SetCells(0, 0, QStringLiteral("Import Field"));
    grdFieldMap->SetCells(1, 0, QStringLiteral("Destination Field"));
  }
  SizeGridColumns();
  if (KeepDestinations) ShowDestinations();
}

void TdlgImport::SizeGridColumns() {
  const int width = grdFieldMap->viewport()->width() - grdFieldMap->verticalScrollBar()->sizeHint().width() - 1;
  if (grdFieldMap->ColCount() == 3) {
    grdFieldMap->SetColWidths(0, width * 3 / 10);
    grdFieldMap->SetColWidths(1, width * 3 / 10);
    grdFieldMap->SetColWidths(2, width - 2 * (width * 3 / 10));
  } else {
    grdFieldMap->SetColWidths(0, width / 2);
    grdFieldMap->SetColWidths(1, width - width / 2);
  }
}

QStringList TdlgImport::ImportFieldNames() const {
  QStringList names;
  for (int r = 1; r <= fCodes.size() && r < grdFieldMap->RowCount(); ++r) names << grdFieldMap->Cells(0, r);
  return names;
}

void TdlgImport::UpdateFieldMappingGrid(bool UseSaved, bool GuessLayout, bool GuessDestinations) {
  const QString tag = QStringLiteral("UpdateFieldMappingGrid");
  Log(tag, QStringLiteral("Start"));
  try {
    ResetGrid(!GuessDestinations);
    fMappingComplete = false;
    const bool component = IsComponentRead();
    if ((component && fImport->RowCount() == 0) || (!component && FirstTextLine().isEmpty())) {
      Log(tag, QStringLiteral("No data in file"));
      return;
    }
    const TFieldDestinations saved(MappingFileName());
    if (!component && GuessLayout) {
      const QString first = FirstTextLine();
      const QString guessed = GuessDelimiter(first, cmbDelimit->currentText());
      cmbDelimit->blockSignals(true);
      cmbDelimit->setEditText(CutSeparatorText(guessed));
      cmbDelimit->blockSignals(false);
      lblDelimitEg->setText(SeparatorExampleText(SeparatorInUse()));
      chkHeaderRow->setChecked(GuessHeaderRow(first, SeparatorInUse()));
      ResetGrid(!GuessDestinations);
    }
    const bool header = chkHeaderRow->isChecked();
    const int exampleCol = header ? 1 : -1;
    QStringList firsts, examples;
    if (component) {
      fImport->tblImport().First();
      for (int f = 0; f < fImport->FieldCount(); ++f) {
        firsts << (header ? fImport->GetFieldLabel(f) : fImport->GetFieldValueText(f));
        examples << fImport->GetFieldValueText(f);
      }
    } else {
      firsts = MappingGridPieces(FirstTextLine(), SeparatorInUse());
      if (header) {
        bool skipped = false;
        for (const QString& line : fLines) {
          if (line.trimmed().isEmpty()) continue;
          if (!skipped) {
            skipped = true;
            continue;
          }
          examples = MappingGridPieces(line, SeparatorInUse());
          break;
        }
      }
    }
    grdFieldMap->setRowCount(int(firsts.size()) + 1);
    for (int r = 0; r < firsts.size(); ++r) {
      grdFieldMap->SetCells(0, r + 1, firsts[r]);
      if (exampleCol >= 0) grdFieldMap->SetCells(exampleCol, r + 1, examples.value(r));
    }
    if (GuessDestinations) {
      grdFieldMap->SetCells(grdFieldMap->ColCount() - 1, 0, QStringLiteral("Destination Field"));
      TDestinationGuess guess;
      guess.HasHeaderRow = header;
      guess.UseSaved = UseSaved && !Silent;
      guess.SavedCode = [&saved](const QString& H) { return saved.Saved(H); };
      guess.CustomFields = LiveCustomFields(fHost.DM);
      bool complete = false;
      fCodes = AssignDestinations(firsts, guess, complete);
      fMappingComplete = complete;
    } else {
      while (fCodes.size() < firsts.size()) fCodes << idIgnore;
      while (fCodes.size() > firsts.size()) fCodes.removeLast();
    }
    ShowDestinations();
  } catch (const std::exception& E) {
    Tell(int(TMessageKind::Error), QStringLiteral("An error was encountered analyzing your import file: ") +
                                       ExceptionMessage(E));
  }
  Log(tag, QStringLiteral("End"));
}

QString TdlgImport::DestinationText(int Code) const {
  if (Code >= idCustomFieldBase) return GetCustomFieldName(fHost.DM, Code - idCustomFieldBase, true);
  return ImportDestinationName(Code);
}

void TdlgImport::ShowDestinations() {
  const int col = grdFieldMap->ColCount() - 1;
  fSelectWidth = grdFieldMap->fontMetrics().horizontalAdvance(QStringLiteral("Select...")) + 13;
  for (int r = 0; r < fCodes.size(); ++r) {
    grdFieldMap->SetCells(col, r + 1, DestinationText(fCodes[r]));
    if (QTableWidgetItem* item = grdFieldMap->item(r + 1, col)) {
      item->setData(Qt::UserRole, fCodes[r]);
      item->setToolTip(QStringLiteral("Select..."));
    }
  }
}

void TdlgImport::SelectDestination(int Code) {
  const int row = grdFieldMap->currentRow() - 1;
  if (row < 0 || row >= fCodes.size()) return;
  if (Code == idNewCustomField && !chkHeaderRow->isChecked()) {
    Tell(int(TMessageKind::Information), QStringLiteral("Columns cannot be added as new custom fields if there is not "
                                                        "a header row in the import file."));
    return;
  }
  fCodes[row] = Code;
  ShowDestinations();
}

void TdlgImport::ShowDestinationMenu() {
  const int row = grdFieldMap->currentRow();
  if (row < 1) return;
  const QRect cell = grdFieldMap->visualRect(grdFieldMap->model()->index(row, grdFieldMap->ColCount() - 1));
  popSelectField->popup(grdFieldMap->viewport()->mapToGlobal(cell.bottomLeft()));
}

bool TdlgImport::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == grdFieldMap->viewport() && Event->type() == QEvent::Resize) {
    SizeGridColumns();
  } else if (Watched == grdFieldMap->viewport() && Event->type() == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(Event);
    const QModelIndex index = grdFieldMap->indexAt(m->position().toPoint());
    const int col = grdFieldMap->ColCount() - 1;
    if (index.isValid() && index.row() >= 1 && index.column() == col) {
      const QRect cell = grdFieldMap->visualRect(index);
      if (m->position().x() >= cell.right() - fSelectWidth) {
        grdFieldMap->setCurrentCell(index.row(), col);
        ShowDestinationMenu();
      }
    }
  } else if (Watched == grdFieldMap && Event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Space) {
    ShowDestinationMenu();
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgImport::btnUpClick(bool Up) {
  try {
    const int row = grdFieldMap->currentRow() - 1;
    const QModelIndexList selected = grdFieldMap->selectionModel()->selectedRows();
    switch (MoveDestination(fCodes, selected.isEmpty() ? -1 : row, Up)) {
      case TMoveResult::NoSelection:
        Tell(int(TMessageKind::Warning), QStringLiteral("You have not selected a field to move!"));
        return;
      case TMoveResult::AtEnd:
        ControlBeep();
        return;
      case TMoveResult::Moved:
        ShowDestinations();
        grdFieldMap->selectRow(row + 1 + (Up ? -1 : 1));
        return;
    }
  } catch (const std::exception&) {
    Tell(int(TMessageKind::Information), QStringLiteral("Error moving field!"));
  }
}

void TdlgImport::chkHeaderRowClick() {
  if (!chkHeaderRow->isChecked())
    for (int& code : fCodes)
      if (code == idNewCustomField) code = idIgnore;
  if (IsComponentRead()) {
    FileChange(false);
  } else if (fFileLoaded && IsMultiColumn()) {
    UpdateFieldMappingGrid(true, false, true);
  }
}

void TdlgImport::cmbDelimitChange() {
  const QString text = cmbDelimit->currentText();
  if (text.size() > 1) {
    cmbDelimit->blockSignals(true);
    cmbDelimit->setEditText(CutSeparatorText(text));
    cmbDelimit->blockSignals(false);
  }
  lblDelimitEg->setText(SeparatorExampleText(SeparatorInUse()));
  if (!cmbDelimit->currentText().isEmpty() && fFileLoaded && IsMultiColumn() && !IsComponentRead())
    UpdateFieldMappingGrid(true, false, true);
}

void TdlgImport::cmbGroupChange() { UpdateOptions(); }

void TdlgImport::cmbTableNameChange() { FileChange(true); }

void TdlgImport::lnkGuessMappingClick() { UpdateFieldMappingGrid(false, true, true); }

void TdlgImport::rdbSingleColumn_Click() {
  UpdateActionButtons();
  UpdateStepCaption();
  if (rdbNoColumns->isChecked() != fLoadedUnformatted) {
    FileChange(true);
  } else if (IsMultiColumn() && fFileLoaded && fCodes.isEmpty()) {
    UpdateFieldMappingGrid(true, true, true);
  }
}

void TdlgImport::UpdateActionButtons() {
  const bool on = IsComponentRead() && IsMultiColumn();
  for (QWidget* w : {static_cast<QWidget*>(lblAction), static_cast<QWidget*>(rdbImportMembers),
                     static_cast<QWidget*>(rdbUpdateMembers)})
    w->setEnabled(on);
}

void TdlgImport::UpdateOptions() {
  fBoxes->SetupManualEntryAckCheckboxes(GroupText(), TManualEntryAckCheckboxes::kSubscription, true);
  chkSendAcknowledgement->setEnabled(fBoxes->Acknowledge.Enabled);
  chkSendDoubleOptIn->setEnabled(fBoxes->Confirm.Enabled && rdbImportMembers->isChecked());
  lblImportOptions->setEnabled(fBoxes->LabelEnabled || cmbGroup->isEnabled());
  if (!fBoxes->ConfirmCaption.isEmpty()) chkSendDoubleOptIn->setText(fBoxes->ConfirmCaption);
}

void TdlgImport::FormShow() {
  fBoxes->SetupManualEntryAckCheckboxes(GroupText(), TManualEntryAckCheckboxes::kSubscription, true);
  if (fHost.Automated && fHost.OptIn) fBoxes->LoadManualEntryAckCheckboxes(*fHost.Automated, *fHost.OptIn);
  chkSendAcknowledgement->setChecked(fBoxes->Acknowledge.Checked);
  chkSendDoubleOptIn->setChecked(fBoxes->Confirm.Checked);
  InitGroupsTreeComboFromTable(fHost.DM, *cmbGroup, false, true);
  cmbGroup->SetText(fHost.CurrentGroups);
  UpdateOptions();
  ShowPage(fPages.Page);
}

void TdlgImport::ShowPage(int Page) {
  fPages.Page = Page;
  fPages.MultipleColumns = IsMultiColumn();
  pgcWiz->setCurrentIndex(Page);
  setWindowTitle(fPages.Caption());
  lblHeading->setText(fPages.Heading());
  btnPrevious->setEnabled(fPages.PreviousEnabled());
  btnFinish->setVisible(fPages.FinishVisible());
  btnNext->setVisible(fPages.NextVisible());
  if (Page == 1) {
    const bool separators = !IsComponentRead();
    for (QWidget* w : {static_cast<QWidget*>(lblDelimit), static_cast<QWidget*>(cmbDelimit),
                       static_cast<QWidget*>(lblDelimitEg)})
      w->setVisible(separators);
    if (fCodes.isEmpty()) UpdateFieldMappingGrid(true, true, true);
  } else if (Page == 2) {
    const bool groupColumn = IsMultiColumn() && fCodes.contains(idGroup);
    const bool groupOn = rdbImportMembers->isChecked() && !groupColumn;
    for (QWidget* w : {static_cast<QWidget*>(lblGroup), static_cast<QWidget*>(cmbGroup),
                       static_cast<QWidget*>(btnNewGroup)})
      w->setEnabled(groupOn);
    UpdateOptions();
  }
}

bool TdlgImport::LeavePage() {
  if (fPages.Page == 0) {
    if (IsComponentRead()) {
      QString error;
      if (!fImport->LoadContentFromFile(edtFilename_->text(), cmbTableName->currentText(), false, error, !Silent,
                                        chkHeaderRow->isChecked()))
        return false;
    }
    if (!fFileLoaded) {
      Tell(int(TMessageKind::Information), QStringLiteral("You have not specified a valid import file."));
      return false;
    }
    return true;
  }
  if (fPages.Page == 1) {
    if (!fCodes.contains(idEmail) && !fHost.Settings.AllowNoEmail) {
      Tell(int(TMessageKind::Information), QStringLiteral("You have not mapped your e-mail field.  This field is required!"));
      return false;
    }
    const int refused = ResolveDuplicateDestinations(fCodes, [this](int Code) { return DestinationText(Code); });
    ShowDestinations();
    if (refused >= 0) {
      grdFieldMap->setCurrentCell(refused + 1, grdFieldMap->ColCount() - 1);
      return false;
    }
    if (fHost.Defaults && cmbDelimit->isVisible() && cmbDelimit->isEnabled())
      fHost.Defaults->DefaultDelimiter = cmbDelimit->currentText();
    SaveFieldMapping();
    fMappingComplete = true;
  }
  return true;
}

void TdlgImport::btnNextClick() {
  if (!LeavePage()) return;
  fPages.MultipleColumns = IsMultiColumn();
  ShowPage(fPages.NextPage());
}

void TdlgImport::btnPreviousClick() {
  fPages.MultipleColumns = IsMultiColumn();
  ShowPage(fPages.PreviousPage());
}

void TdlgImport::SaveFieldMapping() {
  if (!chkHeaderRow->isChecked()) return;
  try {
    TFieldDestinations(MappingFileName()).Save(ImportFieldNames(), fCodes);
  } catch (const std::exception& E) {
    Log(QStringLiteral("SaveFieldMapping"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
}

void TdlgImport::btnOKClick() {
  if (!IsMultiColumn() && GroupText().isEmpty()) {
    Tell(int(TMessageKind::Information), QStringLiteral("You have not entered a group to add these addresses to!"));
    return;
  }
  if (cmbGroup->isEnabled() && !GroupText().isEmpty()) {
    QString text = GroupText();
    if (!CheckGroupSupported_GroupsText(fHost.DM, text, false, true, true)) return;
    if (text != GroupText()) cmbGroup->SetText(text);
  }
  if (fHost.Defaults) fHost.Defaults->ImportingDefaultToUpdate = rdbUpdateMembers->isChecked();
  fBoxes->Acknowledge.Checked = chkSendAcknowledgement->isChecked();
  fBoxes->Confirm.Checked = chkSendDoubleOptIn->isChecked();
  if (fHost.Automated && fHost.OptIn) fBoxes->SaveManualEntryAckCheckboxes(*fHost.Automated, *fHost.OptIn);
  if (ImportContacts()) accept();
}

bool TdlgImport::ImportContacts() {
  const QString name = edtFilename_->text();
  const bool component = IsComponentRead();
  const int rows = component ? fImport->RowCount() : int(fLines.size());
  if (rows == 0) {
    Tell(int(TMessageKind::Information), QStringLiteral("Your import file is blank."));
    return false;
  }
  TImportContext context{fHost.DM, fHost.Settings, {}};
  if (IsXScriptFile(name)) return ImportXScriptFile(context, fLines, true, !Silent) >= 0;
  if (IsWebFormFile(name))
    return ProcessWebFormFile(context, fLines, chkSendAcknowledgement->isChecked(), chkSendDoubleOptIn->isChecked());
  QString group = cmbGroup->isEnabled() || !IsMultiColumn() ? GroupText() : QString();
  if (Silent && group.isEmpty()) group = GetDefaultGroupName(fHost.DM);
  if (IsMultiColumn()) {
    TMultiColumnImport i;
    i.Wizard = this;
    i.FileName = name;
    i.HasHeaderRow = chkHeaderRow->isChecked();
    i.UpdateMode = rdbUpdateMembers->isChecked() && rdbUpdateMembers->isEnabled();
    i.RowCount = rows;
    i.ImportModule = fImport.get();
    i.DefaultGroup = group;
    i.SendDoubleOptIn = chkSendDoubleOptIn->isChecked();
    i.SendAcknowledgement = chkSendAcknowledgement->isChecked();
    i.SummaryMode = Silent ? 0 : 2;
    for (int code : fCodes) i.Mapping << QString::number(code);
    // Without a mapping the import would take the columns by position.
    if (i.Mapping.isEmpty()) i.Mapping << QString::number(idIgnore);
    i.ComponentRead = component;
    i.Separator = SeparatorInUse();
    return ImportMultiColumnFile(context, i);
  }
  if (fHost.LastImportGroup) *fHost.LastImportGroup = group;
  TImportFileOptions o;
  o.Action = iaSubscribe;
  o.Group = group;
  o.AskOnError = !Silent;
  o.ShowProgress = true;
  o.ProgressCaption = QStringLiteral("Importing Addresses");
  o.SendDoubleOptIn = chkSendDoubleOptIn->isChecked();
  o.SendAcknowledgement = chkSendAcknowledgement->isChecked();
  o.SummaryMode = Silent ? 0 : 2;
  o.SourceTag = MakeTildeTag(stImportFile, QFileInfo(name).fileName());
  return ImportFile(context, fLines, o) > 0;
}

void TdlgImport::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (GroupsComboFormKeyDown(*cmbGroup, Event)) return;
  QDialog::keyPressEvent(Event);
}

void TdlgImport::done(int Result) {
  try {
    fHost.DM.SaveDatabase(false);
  } catch (const std::exception& E) {
    Log(QStringLiteral("FormClose"), QStringLiteral("Error: ") + ExceptionMessage(E));
  }
  QDialog::done(Result);
}

bool ImportMemberFileThroughWizard(TImportWizardHost Host, const QString& FileName, bool Silent, QWidget* Owner) {
  TUserDefaults* defaults = Host.Defaults;
  TdlgImport wizard(std::move(Host), Owner);
  wizard.Silent = Silent;
  wizard.SetImportFile(FileName, !Silent);
  if (wizard.MappingComplete()) {
    if (defaults) defaults->ImportingDefaultToUpdate = false;
    wizard.FormShow();
    const bool imported = wizard.ImportContacts();
    wizard.accept();
    return imported;
  }
  if (Silent) {
    Log(QStringLiteral("ImportMemberFile"), QStringLiteral("Mapping not complete, not imported: ") + FileName);
    return false;
  }
  wizard.FormShow();
  return wizard.exec() == QDialog::Accepted;
}

bool ShowImportWizard(TImportWizardHost Host, const QString& FileName, QWidget* Owner) {
  TdlgImport wizard(std::move(Host), Owner);
  if (!FileName.isEmpty()) wizard.SetImportFile(FileName, true);
  wizard.FormShow();
  return wizard.exec() == QDialog::Accepted;
}
