#include "gui/messages/personalization/dlgPersonalizationOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/AddressDataHooks.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XStringGrid.h"
#include "gui/memberdb/CustomFieldGrid.h"
#include "memberdb/CustomFields.h"
#include "messages/EditorSettings.h"
#include "gui/messages/personalization/DialogButtonRow.h"
#include "messages/editor/personalization/PersonalizationServices.h"

namespace {

const char* kSaveError = "An error was encountered saving your default values.";

// The single-line editor of a default: line breaks shown as "|" (the
// defaults' own line separator); a value typed with a line break is refused.
bool EditDefaultText(QWidget* Owner, const QString& Caption, const QString& Prompt, QString& Value) {
  QString text = QString(Value).replace(QStringLiteral("\r\n"), QStringLiteral("|")).replace(u'\n', u'|');
  for (;;) {
    QInputDialog dialog(Owner);
    dialog.setObjectName(QStringLiteral("dlgEditDefault"));
    dialog.setWindowTitle(Caption);
    dialog.setLabelText(Prompt);
    dialog.setTextValue(text);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = dialog.textValue();
    const QString error = PersonalizationDefaultValueError(text);
    if (error.isEmpty()) break;
    ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, Owner);
  }
  Value = text;
  return true;
}

}  // namespace

TPersonalizationDefaultsFiles& TdlgPersonalizationOptions::DefaultsFiles() {
  static TPersonalizationDefaultsFiles files;
  return files;
}

TdlgPersonalizationOptions::TdlgPersonalizationOptions(const QString& MessageText, bool ShowAll, QWidget* Owner)
    : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgPersonalizationOptions"));
  setWindowTitle(tr("Personalization Settings"));
  resize(520, 420);
  auto* layout = new QVBoxLayout(this);
  pgcSettings = new QTabWidget(this);
  pgcSettings->setObjectName(QStringLiteral("pgcSettings"));
  layout->addWidget(pgcSettings, 1);

  auto* defaults = new QWidget(pgcSettings);
  defaults->setObjectName(QStringLiteral("tabDefaults"));
  auto* defaultsLayout = new QVBoxLayout(defaults);
  grdDefaults = new TXStringGrid(defaults);
  grdDefaults->setObjectName(QStringLiteral("grdDefaults"));
  grdDefaults->SetColCount(2);
  grdDefaults->SetFixedCols(0);
  grdDefaults->installEventFilter(this);
  defaultsLayout->addWidget(grdDefaults, 1);
  lnkShowAll = new QLabel(QStringLiteral("<a href=\"all\">%1</a>").arg(tr("Show all common personalization fields")),
                          defaults);
  lnkShowAll->setObjectName(QStringLiteral("lnkShowAll"));
  defaultsLayout->addWidget(lnkShowAll);
  pgcSettings->addTab(defaults, tr("Default Values"));

  auto* other = new QWidget(pgcSettings);
  other->setObjectName(QStringLiteral("tabOtherSettings"));
  auto* form = new QFormLayout(other);
  cmbDateFormat = new QComboBox(other);
  cmbDateFormat->setObjectName(QStringLiteral("cmbDateFormat"));
  cmbDateFormat->addItems(PersonalizationDateFormats());
  form->addRow(tr("Date format:"), cmbDateFormat);
  edtCustomFormat = new QLineEdit(other);
  edtCustomFormat->setObjectName(QStringLiteral("edtCustomFormat"));
  form->addRow(QString(), edtCustomFormat);
  auto* year = new QHBoxLayout;
  chkCurrentYear = new QCheckBox(tr("Show current year as:"), other);
  chkCurrentYear->setObjectName(QStringLiteral("chkCurrentYear"));
  edtCurrentYear = new QLineEdit(other);
  edtCurrentYear->setObjectName(QStringLiteral("edtCurrentYear"));
  year->addWidget(chkCurrentYear);
  year->addWidget(edtCurrentYear, 1);
  form->addRow(year);
  lblExamples = new QLabel(other);
  lblExamples->setObjectName(QStringLiteral("lblExamples"));
  form->addRow(tr("Examples:"), lblExamples);
  cmbPostalRecipient = new QComboBox(other);
  cmbPostalRecipient->setObjectName(QStringLiteral("cmbPostalRecipient"));
  cmbPostalRecipient->addItems(PostalAddressRecipientItems());
  form->addRow(tr("Postal address recipient:"), cmbPostalRecipient);
  auto* country = new QHBoxLayout;
  chkSkipCountry = new QCheckBox(tr("Leave out the country:"), other);
  chkSkipCountry->setObjectName(QStringLiteral("chkSkipCountry"));
  cmbSkipCountry = new QComboBox(other);
  cmbSkipCountry->setObjectName(QStringLiteral("cmbSkipCountry"));
  cmbSkipCountry->setEditable(true);
  QStringList countries;
  CountryNames(countries);
  cmbSkipCountry->addItems(countries);
  country->addWidget(chkSkipCountry);
  country->addWidget(cmbSkipCountry, 1);
  form->addRow(country);
  pgcSettings->addTab(other, tr("Other Settings"));

  const TDialogButtonRow row = AddDialogButtonRow(this, layout);
  btnHelp = row.Help;
  btnOK = row.OK;
  btnCancel = row.Cancel;

  fMessageText = MessageText;
  FillGrid(ShowAll);
  lnkShowAll->setVisible(!ShowAll);

  const TEditorSettings settings = EditorSettings();
  const auto [item, custom] = DateFormatItemFor(settings.PersonalizationCustomDateFormat);
  cmbDateFormat->setCurrentIndex(cmbDateFormat->findText(item));
  edtCustomFormat->setText(custom);
  const auto [ticked, text] = CurrentYearBoxFor(settings.PersonalizationCustomDateCurrentYearText);
  chkCurrentYear->setChecked(ticked);
  edtCurrentYear->setText(text);
  cmbPostalRecipient->setCurrentIndex(qBound(0, int(settings.PersonalizationPostalAddressRecipient), 2));
  chkSkipCountry->setChecked(!settings.PersonalizationSkipCountry.isEmpty());
  cmbSkipCountry->setCurrentText(settings.PersonalizationSkipCountry.isEmpty() ? QStringLiteral("USA")
                                                                               : settings.PersonalizationSkipCountry);
  DateFormatChanged();

  connect(lnkShowAll, &QLabel::linkActivated, this, [this] {
    FillGrid(true);
    lnkShowAll->hide();
  });
  connect(grdDefaults, &QTableWidget::cellDoubleClicked, this, &TdlgPersonalizationOptions::EditSelectedDefault);
  connect(cmbDateFormat, &QComboBox::currentIndexChanged, this, &TdlgPersonalizationOptions::DateFormatChanged);
  connect(edtCustomFormat, &QLineEdit::textChanged, this, &TdlgPersonalizationOptions::UpdateExamples);
  connect(chkCurrentYear, &QCheckBox::toggled, this, &TdlgPersonalizationOptions::UpdateExamples);
  connect(edtCurrentYear, &QLineEdit::textChanged, this, &TdlgPersonalizationOptions::UpdateExamples);
  connect(btnOK, &QPushButton::clicked, this, &TdlgPersonalizationOptions::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index11.htm#Default_Field_Values")); });
}

void TdlgPersonalizationOptions::FillGrid(bool ShowAll) {
  TPersonalizationDefaultsFiles files = DefaultsFiles();
  const TPersonalizationDefaultsFiles program = TPersonalizationDefaultsFiles::Program();
  if (files.UserFile.isEmpty()) files.UserFile = program.UserFile;
  if (files.ProgramFile.isEmpty()) files.ProgramFile = program.ProgramFile;
  const std::vector<TPersonalizationDefaultRow> rows =
      PersonalizationSettingsRows(fMessageText, ShowAll, PersonalizationCustomFieldNames(), files);
  grdDefaults->SetRowCount(int(rows.size()) + 1);
  grdDefaults->SetFixedRows(1);
  grdDefaults->SetCells(0, 0, tr("Personalization Field"));
  grdDefaults->SetCells(1, 0, tr("Default Value"));
  for (size_t i = 0; i < rows.size(); ++i) {
    grdDefaults->SetCells(0, int(i) + 1, rows[i].Field);
    grdDefaults->SetCells(1, int(i) + 1, rows[i].Value);
  }
  if (!rows.empty()) grdDefaults->setCurrentCell(1, 1);
}

void TdlgPersonalizationOptions::EditSelectedDefault() {
  TCustomFieldCellEditors editors;
  editors.EditText = [this](const QString& Caption, const QString& Prompt, QString& Value) {
    return EditDefaultText(this, Caption, Prompt, Value);
  };
  if (grdDefaults->currentRow() < grdDefaults->FixedRows()) return;
  if (EditCustomFieldGridCell(*grdDefaults, tr("Edit Default Fields"), cftText, editors)) fEdited = true;
}

bool TdlgPersonalizationOptions::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == grdDefaults && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    const bool ctrlE = key->key() == Qt::Key_E && key->modifiers() == Qt::ControlModifier;
    const bool altEnter =
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::AltModifier;
    if (ctrlE || altEnter) {
      EditSelectedDefault();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgPersonalizationOptions::DateFormatChanged() {
  const QString item = cmbDateFormat->currentText();
  edtCustomFormat->setVisible(item == QLatin1String(kCustomDateFormatItem));
  const bool isDefault = item == QLatin1String(kDefaultDateFormatItem);
  chkCurrentYear->setEnabled(!isDefault);
  edtCurrentYear->setEnabled(!isDefault);
  UpdateExamples();
}

void TdlgPersonalizationOptions::UpdateExamples() {
  const QString format = DateFormatToStore(cmbDateFormat->currentText(), edtCustomFormat->text());
  const QString year = CurrentYearTextToStore(chkCurrentYear->isChecked(), edtCurrentYear->text());
  lblExamples->setText(PersonalizationDateExamples(format, year, QDate::currentDate()).join(u'\n'));
}

void TdlgPersonalizationOptions::btnOKClick() {
  if (fEdited) {
    std::vector<TPersonalizationDefaultRow> rows;
    for (int r = grdDefaults->FixedRows(); r < grdDefaults->RowCount(); ++r)
      if (!grdDefaults->Cells(0, r).isEmpty()) rows.push_back({grdDefaults->Cells(0, r), grdDefaults->Cells(1, r)});
    QString userFile = DefaultsFiles().UserFile;
    if (userFile.isEmpty()) userFile = TPersonalizationDefaultsFiles::Program().UserFile;
    if (!SavePersonalizationDefaults(rows, userFile))
      ShowUserMessage(TMessageKind::Error, QLatin1String(kSaveError), TMessageButtons::OK, this);
  }
  TEditorSettings settings = EditorSettings();
  settings.PersonalizationCustomDateFormat = DateFormatToStore(cmbDateFormat->currentText(), edtCustomFormat->text());
  settings.PersonalizationCustomDateCurrentYearText =
      CurrentYearTextToStore(chkCurrentYear->isChecked(), edtCurrentYear->text());
  settings.PersonalizationPostalAddressRecipient = quint8(qMax(0, cmbPostalRecipient->currentIndex()));
  settings.PersonalizationSkipCountry = chkSkipCountry->isChecked() ? cmbSkipCountry->currentText().trimmed() : QString();
  StoreEditorSettings(settings);
  accept();
}

void ShowPersonalizationSettings(QWidget* Owner, const QString& MessageText, bool ShowAll) {
  TdlgPersonalizationOptions dialog(MessageText, ShowAll, Owner);
  dialog.exec();
}
