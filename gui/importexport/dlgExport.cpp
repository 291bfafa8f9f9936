#include "gui/importexport/dlgExport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "dialogs/DialogHost.h"
#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "importexport/export/ExportDialogRules.h"
#include "importexport/export/MemberExportRow.h"
#include "importexport/export/dmExportData.h"
#include "ui_dlgExport.h"

namespace {

const QString kSection = QStringLiteral("Export_Defaults");

}  // namespace

bool& ExportContactSheetChosen() {
  static bool chosen = false;
  return chosen;
}

bool ChooseExportFileName(const QString& CurrentName, bool& ContactSheet, QString& FileName) {
  TSaveDialog dialog;
  dialog.Title = QStringLiteral("Choose an Export Filename");
  dialog.Filter = ExportFileFilter();
  dialog.FileName = CurrentName;
  const QString folder = QFileInfo(CurrentName).absolutePath();
  if (!CurrentName.isEmpty() && QDir(folder).exists()) dialog.InitialDir = folder;
  ContactSheet = false;
  if (!RunSaveDialog(dialog)) return false;
  FileName = dialog.FileName;
  ContactSheet = dialog.FilterIndex == kContactSheetFilterIndex;
  return true;
}

TdlgExport::TdlgExport(TExportDialogContext Context, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgExport>()), fContext(std::move(Context)) {
  ui->setupUi(this);
  edtFilename = ui->edtFilename;
  btnFilename = ui->btnFilename;
  rdbExportDisplayed_ = ui->rdbExportDisplayed_;
  rdbExportAll = ui->rdbExportAll;
  rdbExportSelected = ui->rdbExportSelected;
  rdbExportGroup = ui->rdbExportGroup;
  lblDelimiter = ui->lblDelimiter;
  cmbDelimitChar = ui->cmbDelimitChar;
  cbxFields = ui->cbxFields;
  edtOutput = ui->edtOutput;
  btnOK = ui->btnOK;
  btnCancel = ui->btnCancel;
  btnHelp = ui->btnHelp;
  edtOutput->hide();
  cmbDelimitChar->setEditText(QStringLiteral("#"));
  lblDelimiter->hide();
  cmbDelimitChar->hide();
  for (const QString& entry : ExportFieldEntries()) {
    auto* item = new QListWidgetItem(entry, cbxFields);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  // Two columns: the list is as high as half the entries and wraps there.
  const int rowHeight = cbxFields->sizeHintForRow(0) + 2;
  cbxFields->setWrapping(true);
  cbxFields->setGridSize(QSize(210, rowHeight));
  cbxFields->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cbxFields->setMinimumHeight(rowHeight * ((kExportFieldCount + 1) / 2) + 2 * cbxFields->frameWidth() + 4);

  // FormCreate: the remembered separator.
  TMemIniFile ini(fContext.SettingsIniFile);
  const QString separator = ini.ReadString(QStringLiteral("Defaults"), QStringLiteral("DefaultDelimiter"), QString());
  if (!separator.isEmpty()) cmbDelimitChar->setEditText(RememberedSeparatorText(separator));

  connect(btnFilename, &QPushButton::clicked, this, [this] { saveClick(); });
  connect(edtFilename, &QLineEdit::textChanged, this, [this] { edtFilenameChange(); });
  connect(cmbDelimitChar, &QComboBox::currentTextChanged, this, [this] { cmbDelimitCharChange(); });
  connect(ui->lnkSelectAll, &QLabel::linkActivated, this, [this] { lnkSelectAllClick(true); });
  connect(ui->lnkDeselectAll, &QLabel::linkActivated, this, [this] { lnkSelectAllClick(false); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
}

TdlgExport::~TdlgExport() = default;

void TdlgExport::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!fShown) {
    fShown = true;
    FormShow();
  }
}

void TdlgExport::FormShow() {
  const TExportChoiceStates states = ExportChoiceStates(fContext.Mode, fContext.SelectedRows, fContext.CheckedGroups);
  rdbExportSelected->setEnabled(states.Selected);
  rdbExportDisplayed_->setEnabled(states.Displayed);
  rdbExportGroup->setEnabled(states.Group);

  TMemIniFile ini(fContext.SettingsIniFile);
  const bool displayed =
      ini.ReadString(kSection, QStringLiteral("DefaultExportDisplayed"), QStringLiteral("True")).compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
  edtFilename->setText(ini.ReadString(kSection, QStringLiteral("DefaultExportFile"), QString()));
  const QList<bool> fields =
      ExportFieldStatesFromText(ini.ReadString(kSection, QStringLiteral("DefaultExportFields"), QString()), cbxFields->count());
  if (edtFilename->text().isEmpty()) edtFilename->setText(DefaultExportFileName(fContext.CurrentFolder));
  edtFilenameChange();

  switch (PreselectedExportChoice(states, fContext.SelectedRows, displayed)) {
    case TExportChoice::Selected: rdbExportSelected->setChecked(true); break;
    case TExportChoice::Displayed: rdbExportDisplayed_->setChecked(true); break;
    default: rdbExportAll->setChecked(true); break;
  }
  for (int i = 0; i < cbxFields->count(); ++i) cbxFields->item(i)->setCheckState(fields[i] ? Qt::Checked : Qt::Unchecked);
}

void TdlgExport::saveClick() {
  bool contactSheet = false;
  QString name;
  if (ChooseExportFileName(edtFilename->text(), contactSheet, name)) edtFilename->setText(name);
  ExportContactSheetChosen() = contactSheet;
}

void TdlgExport::edtFilenameChange() {
  const bool shown = ExportSeparatorShown(edtFilename->text());
  lblDelimiter->setVisible(shown);
  cmbDelimitChar->setVisible(shown);
}

void TdlgExport::cmbDelimitCharChange() {
  const QString text = cmbDelimitChar->currentText();
  const QString cut = CutExportSeparator(text);
  if (cut != text) cmbDelimitChar->setEditText(cut);
}

void TdlgExport::lnkSelectAllClick(bool Check) {
  for (int i = 0; i < cbxFields->count(); ++i) cbxFields->item(i)->setCheckState(Check ? Qt::Checked : Qt::Unchecked);
}

void TdlgExport::btnOKClick() {
  const QString file = edtFilename->text().trimmed();
  if (file.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified a filename."), TMessageButtons::OK, this);
    return;
  }
  if (QFileInfo::exists(file) &&
      ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("A file already exists by the name, %1. Are you sure you want to overwrite it?").arg(file),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  QList<bool> checked;
  QSet<int> fields;
  for (int i = 0; i < cbxFields->count(); ++i) {
    checked << (cbxFields->item(i)->checkState() == Qt::Checked);
    if (checked.last()) fields.insert(i);
  }
  if (fields.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified any fields to export."),
                    TMessageButtons::OK, this);
    return;
  }
  const bool boxShown = cmbDelimitChar->isVisibleTo(this);
  try {
    TMemIniFile ini(fContext.SettingsIniFile);
    ini.WriteString(kSection, QStringLiteral("DefaultExportFile"), file);
    if (!rdbExportSelected->isChecked())
      ini.WriteString(kSection, QStringLiteral("DefaultExportDisplayed"),
                      rdbExportDisplayed_->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    ini.WriteString(kSection, QStringLiteral("DefaultExportFields"), ExportFieldStatesText(checked));
    if (boxShown) ini.WriteString(QStringLiteral("Defaults"), QStringLiteral("DefaultDelimiter"), cmbDelimitChar->currentText());
    ini.UpdateFile();
  } catch (const std::exception&) {
    // The remembered choices are a convenience; the export goes on.
  }

  TExportDataParams params;
  params.FileName = file;
  params.Indent = 5;
  params.Copies = 1;
  if (rdbExportSelected->isChecked()) {
    if (!fContext.CollectSelectedIDs || !fContext.CollectSelectedIDs(params.MemberIDs)) {
      reject();
      return;
    }
    params.UseMemberIDs = true;
  }
  params.GroupID = rdbExportGroup->isChecked() ? fContext.CheckedGroupID : -1;
  params.KeepDisplayed = !rdbExportAll->isChecked();
  params.Delimiter = ExportSeparatorFor(file, boxShown, cmbDelimitChar->currentText());
  params.ContactSheet = ExportContactSheetChosen();
  params.Fields = fields;
  params.Output = edtOutput->document();
  params.ShowMessages = true;
  if (fContext.Export) fContext.Export(params);
  accept();
}

void TdlgExport::btnHelpClick() { DialogHostServices::ShowHelpTopic(QStringLiteral("index14.htm")); }

bool ShowExportDialog(const TExportDialogContext& Context, QWidget* Parent) {
  TdlgExport dialog(Context, Parent);
  return dialog.exec() == QDialog::Accepted;
}
