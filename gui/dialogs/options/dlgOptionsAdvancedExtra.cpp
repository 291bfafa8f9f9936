/*
 * Lets the user browse and edit options one at a time in a modal window, with a table on the left
 * of the flow and a detail box behind it. ListOptions fills the table and stores each option's
 * line number in its name cell; SelectedLine reads that number back, and ShowDetails, Update and
 * Reset all find their option through it. Both writing buttons go through RunAndShow, which
 * reports exceptions and refreshes the changed row. ShowExtraAdvancedOptions wraps the window:
 * settings are saved before the list is loaded, and reloaded afterwards if the list reports a
 * change.
 */
#include "gui/dialogs/options/dlgOptionsAdvancedExtra.h"

#include <QTableWidgetItem>

#include <limits>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "ui_dlgOptionsAdvancedExtra.h"

namespace {

constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kLineRole = Qt::UserRole;
// The other entry's index is computed as 1 - kBoolTrueIndex, so False is 1; the combo must hold
// exactly these two entries in this order.
constexpr int kBoolTrueIndex = 0;  // "True", then "False"

}  // namespace

TdlgOptionsAdvancedExtra::TdlgOptionsAdvancedExtra(TAdvancedOptionsList& List, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgOptionsAdvancedExtra>()), fList(List) {
  ui->setupUi(this);
  // A spin box clamps setValue to its range, so a narrower one would show a large stored number
  // wrongly and Update would then write the clamped number.
  ui->spnIntValue->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  ui->cmbCategory->addItems(fList.CategoryItems());
  ui->cmbCategory->setCurrentIndex(0);
  // Connected only after the combo is filled, so that filling it does not list the options; the
  // call at the end of the constructor does that once.
  connect(ui->cmbCategory, &QComboBox::currentIndexChanged, this, &TdlgOptionsAdvancedExtra::ListOptions);
  connect(ui->edtFilter, &QLineEdit::textChanged, this, &TdlgOptionsAdvancedExtra::ListOptions);
  connect(ui->sgdOptions, &QTableWidget::cellClicked, this, [this] { ShowDetails(true); });
  connect(ui->sgdOptions, &QTableWidget::currentCellChanged, this, [this] { ShowDetails(true); });
  // textEdited fires for typing but not for setText, so loading a value into the box does not
  // count as an edit.
  connect(ui->edtValue, &QLineEdit::textEdited, this, [this] { fValueEdited = true; });
  connect(ui->btnUpdate, &QPushButton::clicked, this, &TdlgOptionsAdvancedExtra::btnUpdateClick);
  connect(ui->btnReset, &QPushButton::clicked, this, &TdlgOptionsAdvancedExtra::btnResetClick);
  connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
  ListOptions();
}

TdlgOptionsAdvancedExtra::~TdlgOptionsAdvancedExtra() = default;

void TdlgOptionsAdvancedExtra::ListOptions() {
  const int index = ui->cmbCategory->currentIndex();
  ui->edtFilter->setVisible(index == 1);
  const TAdvancedOptionsFilter filter = fList.FilterOf(index, ui->edtFilter->text());
  // Without the blocker, clearing the table and selecting its first row would emit
  // currentCellChanged and run ShowDetails on a half-built table. The single ShowDetails(false) at
  // the end replaces those calls and also runs after a failure.
  const QSignalBlocker block(ui->sgdOptions);
  ui->sgdOptions->setRowCount(0);
  try {
    const QList<TAdvancedOptionRow> rows = fList.List(filter);
    ui->sgdOptions->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
      auto* name = new QTableWidgetItem(rows[r].Name);
      name->setData(kLineRole, rows[r].Line);
      ui->sgdOptions->setItem(r, kNameColumn, name);
      ui->sgdOptions->setItem(r, kValueColumn, new QTableWidgetItem(rows[r].Value));
    }
    if (!rows.isEmpty()) ui->sgdOptions->setCurrentCell(0, kNameColumn);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()), TMessageButtons::OK, this);
  }
  ShowDetails(false);
}

// Returns 0 when no row is current, for example after a filter that matches nothing; ShowDetails
// then depends on OptionAt giving an option whose IsValid is false.
int TdlgOptionsAdvancedExtra::SelectedLine() const {
  const int row = ui->sgdOptions->currentRow();
  const QTableWidgetItem* item = row >= 0 ? ui->sgdOptions->item(row, kNameColumn) : nullptr;
  return item ? item->data(kLineRole).toInt() : 0;
}

void TdlgOptionsAdvancedExtra::ShowDetails(bool FromClick) {
  const TAdvancedOption option = fList.OptionAt(SelectedLine());
  const QString name = GetOptionDisplayName(option.Key);
  // One click can emit both currentCellChanged and cellClicked. Returning here keeps the second
  // signal, or another click on the same option, from overwriting a value being typed.
  if (FromClick && option.IsValid() && name == fShownName) return;
  const bool valid = option.IsValid();
  const TAdvancedOptionType type = option.Type;
  ui->spnIntValue->setVisible(type == TAdvancedOptionType::Integer);
  ui->cmbBoolValue->setVisible(type == TAdvancedOptionType::Boolean);
  ui->edtValue->setVisible(type == TAdvancedOptionType::String || type == TAdvancedOptionType::XString);
  // A secret is typed in blind and never shown.
  ui->edtValue->setEchoMode(type == TAdvancedOptionType::XString ? QLineEdit::Password : QLineEdit::Normal);
  fShownName = name;
  ui->lblOptionValue->setText(name);
  ui->lblCategoryValue->setText(option.Category);
  const QString def = GetOptionDefault(option);
  // A valid option with an empty default shows "---"; with no option selected the label stays
  // empty.
  ui->lblDefaultValue->setText(valid && def.isEmpty() ? QStringLiteral("---") : def);
  ui->lblDescriptionValue->setText(option.Description);
  ui->lblDescriptionValue->setToolTip(option.Description);
  if (valid) {
    switch (type) {
      case TAdvancedOptionType::Integer: ui->spnIntValue->setValue(fList.IntegerValue(option)); break;
      case TAdvancedOptionType::Boolean:
        ui->cmbBoolValue->setCurrentIndex(fList.BooleanValue(option) ? kBoolTrueIndex : 1 - kBoolTrueIndex);
        break;
      case TAdvancedOptionType::String:
      case TAdvancedOptionType::XString: ui->edtValue->setText(fList.StringValue(option)); break;
    }
  } else
    ui->edtValue->clear();
  // Cleared after the box is filled, so the flag covers only typing done since this option was
  // loaded.
  fValueEdited = false;
  ui->btnUpdate->setEnabled(valid);
  ui->btnReset->setEnabled(valid);
  ui->edtValue->setEnabled(valid);
}

// Row and line are taken before Action runs, and on success only that row's value cell is
// rewritten, which keeps the listing and selection as they are. Both paths call ShowDetails with
// false, because true would return early for the option already shown and leave the old value in
// the box.
void TdlgOptionsAdvancedExtra::RunAndShow(const std::function<void()>& Action) {
  const int row = ui->sgdOptions->currentRow();
  const int line = SelectedLine();
  try {
    Action();
  } catch (const std::exception& e) {
    ShowDetails(false);
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()), TMessageButtons::OK, this);
    return;
  }
  if (QTableWidgetItem* cell = row >= 0 ? ui->sgdOptions->item(row, kValueColumn) : nullptr)
    cell->setText(fList.CellValue(fList.OptionAt(line)));
  ShowDetails(false);
}

// Collects all three editors whatever the option's type, hidden ones included. TextEdited goes
// along so that Update can tell typed text from text that was merely loaded.
void TdlgOptionsAdvancedExtra::btnUpdateClick() {
  TAdvancedOptionEdit edit;
  edit.Integer = ui->spnIntValue->value();
  edit.Boolean = ui->cmbBoolValue->currentIndex() == kBoolTrueIndex;
  edit.Text = ui->edtValue->text();
  edit.TextEdited = fValueEdited;
  RunAndShow([&] { fList.Update(SelectedLine(), ui->lblOptionValue->text(), edit); });
}

void TdlgOptionsAdvancedExtra::btnResetClick() {
  RunAndShow([&] { fList.Reset(SelectedLine(), ui->lblOptionValue->text()); });
}

bool ShowExtraAdvancedOptions(const TExtraAdvancedOptionsServices& Services, QWidget* Owner) {
  try {
    // Thrown inside the try on purpose: a missing callback and a failed save both end as the same
    // message to the caller, while the detail goes to the debug log.
    if (!Services.SaveEntries) throw EError(QStringLiteral("no settings store"));
    Services.SaveEntries();
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ShowExtraAdvancedOptions"), QString::fromUtf8(e.what()));
    throw EError(QStringLiteral("Options could not be read"));
  }
  TAdvancedOptionsList list(TAdvancedOptionsList::LoadOptionsFile(Services.OptionsFileName),
                            Services.SettingsIniFileName);
  // Captures the list by reference, so Changed is asked when the window has ended, not here.
  // Without a LoadSettings callback nothing is reloaded, yet the function still returns true after
  // a change.
  const auto reload = [&] {
    if (list.Changed() && Services.LoadSettings) Services.LoadSettings();
  };
  try {
    TdlgOptionsAdvancedExtra dialog(list, Owner);
    dialog.exec();
  } catch (...) {
    // Values may already have been written before the exception, so the settings are reloaded
    // before it travels on.
    reload();
    throw;
  }
  reload();
  return list.Changed();
}
