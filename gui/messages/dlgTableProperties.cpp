/*
 * Edits the attributes of an HTML table and its cells, either for a new table or for the one at
 * the caret. Values() and SetValues() carry the whole state between the controls and a
 * TTableDefaults, and the load, save and apply methods are built on them.
 * RunTablePropertiesDialog() gives the order: set Services and NewTable, load, run, save the
 * defaults, then change the document. The background pictures found in the document are remembered
 * at loading, so that OK does not check them again and applying does not embed them again.
 */
#include "gui/messages/dlgTableProperties.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "ui_dlgTableProperties.h"

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "messages/editor/HtmlEditor.h"

namespace {
// The position in these lists becomes the radio button id, which is cast to and from
// THtmlHorzAlign and THtmlVertAlign. The order must therefore match the enum values.
const QStringList kHorzItems{"Default", "Left", "Right", "Center"};
const QStringList kVertItems{"Default", "Top", "Middle", "Bottom", "Baseline"};

// The unit lists: entry 0 "Percent", 1 "Pixels".
bool IsPercent(const QComboBox* Unit) { return Unit->currentIndex() != 1; }
// The reverse of IsPercent(), which takes any index but 1 as percent, so a list without a current
// entry (-1) also counts as percent.
void SetPercent(QComboBox* Unit, bool Percent) { Unit->setCurrentIndex(Percent ? 0 : 1); }
}  // namespace

TdlgTableProperties::TdlgTableProperties(QWidget* Parent, const QString& IniFileName)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgTableProperties>()),
      fIniFileName(IniFileName.isEmpty() ? GetSettingsIniFilename() : IniFileName) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgTableProperties"));
  FormCreate();
}

TdlgTableProperties::~TdlgTableProperties() = default;

// Box must already have a layout, since the buttons are added to it. Group and buttons are
// children of Box and are deleted with it.
QButtonGroup* TdlgTableProperties::MakeRadioGroup(QGroupBox* Box, const QStringList& Items) {
  auto* group = new QButtonGroup(Box);
  group->setObjectName(Box->objectName() + QStringLiteral("Items"));
  for (int i = 0; i < Items.size(); ++i) {
    auto* radio = new QRadioButton(Items[i], Box);
    radio->setObjectName(Box->objectName() + QString::number(i));
    Box->layout()->addWidget(radio);
    group->addButton(radio, i);
  }
  // One button is checked from the start, so checkedId() does not return -1, which has no place in
  // the alignment enums.
  group->button(0)->setChecked(true);
  return group;
}

void TdlgTableProperties::FormCreate() {
  ui->pgcProperties->setCurrentWidget(ui->tabTable);
  fTableAlignment = MakeRadioGroup(ui->rgpTableAlignment, kHorzItems);
  fCellHorzAlignment = MakeRadioGroup(ui->rgpCellHorzAlignment, kHorzItems);
  fCellVertAlignment = MakeRadioGroup(ui->rgpCellVertAlignment, kVertItems);
  for (QComboBox* unit : {ui->cmbTableWidthPercent, ui->cmbCellWidthPercent, ui->cmbCellHeightPercent})
    unit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The radio groups must exist by now because SetValues() checks buttons in them. The size
  // signals are connected only afterwards, and SetValues() calls EnableUnits() itself.
  SetValues(TTableDefaults());
  for (QSpinBox* size : {ui->EditTableWidth, ui->EditCellWidth, ui->EditCellHeight})
    connect(size, &QSpinBox::valueChanged, this, &TdlgTableProperties::EnableUnits);
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgTableProperties::btnOKClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnBackground, &QPushButton::clicked, this, &TdlgTableProperties::btnBackgroundClick);
  connect(ui->btnCellBackground, &QPushButton::clicked, this, &TdlgTableProperties::btnCellBackgroundClick);
}

// A unit means something only for a size above 0, so at 0 the list beside it is disabled. Its
// choice is kept and still returned by Values().
void TdlgTableProperties::EnableUnits() {
  ui->cmbTableWidthPercent->setEnabled(ui->EditTableWidth->value() > 0);
  ui->cmbCellWidthPercent->setEnabled(ui->EditCellWidth->value() > 0);
  ui->cmbCellHeightPercent->setEnabled(ui->EditCellHeight->value() > 0);
}

// Reads the controls without changing them, so it can be called repeatedly. Picture names are
// returned as typed, apart from outer spaces, and are not embedded here.
TTableDefaults TdlgTableProperties::Values() const {
  TTableDefaults v;
  v.ColumnCount = ui->EditCols->value();
  v.RowCount = ui->EditRows->value();
  v.Caption = ui->EditCaption->text();
  THtmlTableAttributes& t = v.Table;
  t.Width = ui->EditTableWidth->value();
  t.WidthIsPercent = IsPercent(ui->cmbTableWidthPercent);
  t.CellSpacing = ui->EditCellSpacing->value();
  t.CellPadding = ui->EditCellPadding->value();
  t.Alignment = static_cast<THtmlHorzAlign>(fTableAlignment->checkedId());
  t.BorderSize = ui->EditBorderWidth->value();
  t.BorderColor = ui->cmbTableBorderColor->Color();
  t.BackgroundColor = ui->cmbTableBackgroundColor->Color();
  t.BackgroundImage = ui->edtTableBackground->text().trimmed();
  THtmlCellAttributes& c = v.Cell;
  c.HorzAlignment = static_cast<THtmlHorzAlign>(fCellHorzAlignment->checkedId());
  c.VertAlignment = static_cast<THtmlVertAlign>(fCellVertAlignment->checkedId());
  c.BorderColor = ui->cmbCellBorderColor->Color();
  c.BackgroundColor = ui->cmbCellBackgroundColor->Color();
  c.BackgroundImage = ui->edtCellBackground->text().trimmed();
  c.Width = ui->EditCellWidth->value();
  c.WidthIsPercent = IsPercent(ui->cmbCellWidthPercent);
  c.Height = ui->EditCellHeight->value();
  c.HeightIsPercent = IsPercent(ui->cmbCellHeightPercent);
  // The check box asks for wrapping while the attribute forbids it, hence the negation here and in
  // SetValues().
  c.NoWrap = !ui->chkWrapText->isChecked();
  return v;
}

void TdlgTableProperties::SetValues(const TTableDefaults& v) {
  ui->EditCols->setValue(v.ColumnCount);
  ui->EditRows->setValue(v.RowCount);
  ui->EditCaption->setText(v.Caption);
  const THtmlTableAttributes& t = v.Table;
  ui->EditTableWidth->setValue(t.Width);
  SetPercent(ui->cmbTableWidthPercent, t.WidthIsPercent);
  ui->EditCellSpacing->setValue(t.CellSpacing);
  ui->EditCellPadding->setValue(t.CellPadding);
  // The alignment must be a value with a button of that id, as button() returns null for others.
  fTableAlignment->button(static_cast<int>(t.Alignment))->setChecked(true);
  ui->EditBorderWidth->setValue(t.BorderSize);
  ui->cmbTableBorderColor->SetColor(t.BorderColor);
  ui->cmbTableBackgroundColor->SetColor(t.BackgroundColor);
  ui->edtTableBackground->setText(t.BackgroundImage);
  const THtmlCellAttributes& c = v.Cell;
  fCellHorzAlignment->button(static_cast<int>(c.HorzAlignment))->setChecked(true);
  fCellVertAlignment->button(static_cast<int>(c.VertAlignment))->setChecked(true);
  ui->cmbCellBorderColor->SetColor(c.BorderColor);
  ui->cmbCellBackgroundColor->SetColor(c.BackgroundColor);
  ui->edtCellBackground->setText(c.BackgroundImage);
  ui->EditCellWidth->setValue(c.Width);
  SetPercent(ui->cmbCellWidthPercent, c.WidthIsPercent);
  ui->EditCellHeight->setValue(c.Height);
  SetPercent(ui->cmbCellHeightPercent, c.HeightIsPercent);
  ui->chkWrapText->setChecked(!c.NoWrap);
  // setValue() emits no signal when the number stays the same, so the unit lists are brought up to
  // date here in any case.
  EnableUnits();
}

void TdlgTableProperties::LoadDefaults() {
  try {
    TIniFile ini(fIniFileName);
    // The current control values are passed in as the base for reading. If reading throws,
    // SetValues() is not reached and the controls stay as they were.
    SetValues(ReadTableDefaults(ini, Values()));
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TableProperties"), QStringLiteral("Defaults not read: ") + QString::fromUtf8(e.what()));
  }
}

// Saves what the controls show, with picture names not yet embedded. A failure is logged and does
// not stop the caller from changing the document.
void TdlgTableProperties::SaveDefaults(bool WithCell) {
  try {
    TIniFile ini(fIniFileName);
    WriteTableDefaults(ini, Values(), WithCell);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("TableProperties"),
                  QStringLiteral("Defaults not written: ") + QString::fromUtf8(e.what()));
  }
}

void TdlgTableProperties::LoadFromTable(const IHtmlEditor& Editor) {
  const THtmlTable table = Editor.CurrentTable();
  // Starting from the current values keeps the cell part, which this method does not load.
  TTableDefaults v = Values();
  // Counts below 1 are raised to 1, so a result of 0 columns shows as 1.
  v.ColumnCount = qMax(1, table.Columns);
  v.RowCount = qMax(1, table.Rows);
  v.Caption = table.Caption;
  v.Table = table.Attributes;
  fLoadedTableImage = table.Attributes.BackgroundImage;
  SetValues(v);
}

// Replaces only the cell part, so it can follow LoadFromTable() without undoing it.
void TdlgTableProperties::LoadFromCell(const IHtmlEditor& Editor) {
  TTableDefaults v = Values();
  v.Cell = Editor.CurrentCell();
  fLoadedCellImage = v.Cell.BackgroundImage;
  SetValues(v);
}

QString TdlgTableProperties::Embedded(const QString& Image, const QString& Loaded) {
  // A picture is passed on unchanged when there is none, when it is the one the document already
  // holds, or when no embedding service is set. For a new table the loaded name is empty, so a
  // picture from the defaults is embedded as well.
  if (Image.isEmpty() || Image == Loaded || !Services.EmbedImage) return Image;
  return Services.EmbedImage(Image);
}

THtmlTableAttributes TdlgTableProperties::TableAttributes() {
  THtmlTableAttributes t = Values().Table;
  t.BackgroundImage = Embedded(t.BackgroundImage, fLoadedTableImage);
  return t;
}

THtmlCellAttributes TdlgTableProperties::CellAttributes() {
  THtmlCellAttributes c = Values().Cell;
  c.BackgroundImage = Embedded(c.BackgroundImage, fLoadedCellImage);
  return c;
}

void TdlgTableProperties::ApplyTableAttributes(IHtmlEditor& Editor) { Editor.SetTableAttributes(TableAttributes()); }

void TdlgTableProperties::ApplyCellAttributes(IHtmlEditor& Editor) { Editor.SetCellAttributes(CellAttributes()); }

// The cell attributes are applied even if the cell page was not opened, so its defaults reach the
// new table.
void TdlgTableProperties::InsertTable(IHtmlEditor& Editor) {
  const TTableDefaults v = Values();
  Editor.InsertTable(v.RowCount, v.ColumnCount, v.Caption, TableAttributes(), CellAttributes());
}

void TdlgTableProperties::ShowCellPage(bool Visible) {
  ui->pgcProperties->setTabVisible(ui->pgcProperties->indexOf(ui->tabCell), Visible);
}

bool TdlgTableProperties::IsCellPageShown() const {
  return ui->pgcProperties->isTabVisible(ui->pgcProperties->indexOf(ui->tabCell));
}

void TdlgTableProperties::btnOKClick() {
  // This copy exists for the check alone: clearing a picture in it takes that picture out of the
  // check but leaves the controls alone.
  TTableDefaults v = Values();
  // A background the document already holds is taken as it is.
  if (v.Table.BackgroundImage == fLoadedTableImage) v.Table.BackgroundImage.clear();
  // A cell picture on a hidden page is left out too, since the user could not correct it there.
  if (v.Cell.BackgroundImage == fLoadedCellImage || !IsCellPageShown()) v.Cell.BackgroundImage.clear();
  const QString refusal = TTableRules::Check(v, NewTable);
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, refusal, TMessageButtons::OK, this);
    return;
  }
  accept();
}

void TdlgTableProperties::btnBackgroundClick() {
  QString file;
  // Without a chooser, or when it returns false, the text stays as it is.
  if (Services.BrowseForImage && Services.BrowseForImage(file)) ui->edtTableBackground->setText(file);
}

void TdlgTableProperties::btnCellBackgroundClick() {
  QString file;
  if (Services.BrowseForImage && Services.BrowseForImage(file)) ui->edtCellBackground->setText(file);
}

bool RunTablePropertiesDialog(QWidget* Parent, IHtmlEditor& Editor, bool NewTable,
                              const TTableDialogServices& Services) {
  TdlgTableProperties dialog(Parent);
  dialog.Services = Services;
  dialog.NewTable = NewTable;
  if (NewTable) {
    dialog.ShowCellPage(true);
    dialog.LoadDefaults();
    if (dialog.exec() != QDialog::Accepted) return false;
    // Saved before the insertion, so the choices are kept as defaults first.
    dialog.SaveDefaults(true);
    dialog.InsertTable(Editor);
    return true;
  }
  // Asked once before the dialog runs, so the page shown, the cell loaded and the attributes
  // applied afterwards rest on the same answer.
  const bool inCell = Editor.CaretInTableCell();
  dialog.LoadFromTable(Editor);
  dialog.ShowCellPage(inCell);
  if (inCell) dialog.LoadFromCell(Editor);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The cell keys are left out here, so editing an existing table does not replace the cell
  // defaults used for new tables.
  dialog.SaveDefaults(false);
  dialog.ApplyTableAttributes(Editor);
  if (inCell) dialog.ApplyCellAttributes(Editor);
  return true;
}
