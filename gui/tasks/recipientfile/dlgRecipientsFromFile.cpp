#include "gui/tasks/recipientfile/dlgRecipientsFromFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/dialogs/AddressText.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "importexport/FieldMapping.h"
#include "gui/importexport/ImportFilePrompt.h"
#include "gui/importexport/ImportSourceControls.h"
#include "importexport/ImportRoutines.h"
#include "importexport/dmImportWithSM.h"
#include "sending/sms/SmsText.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/recipientfile/RecipientFileValidation.h"
#include "gui/tasks/recipientfile/dlgEditFieldsOfTable.h"

namespace {

QComboBox* NewCombo(QWidget* Parent, const char* Name) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(QString::fromLatin1(Name));
  return c;
}

QCheckBox* NewBox(QWidget* Parent, const char* Name, const QString& Text, bool Checked = false) {
  auto* b = new QCheckBox(Text, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setChecked(Checked);
  return b;
}

}  // namespace

TdlgRecipientsFromFile::TdlgRecipientsFromFile(QWidget* Owner)
    : QDialog(Owner), fImport(std::make_unique<TdmImportWithSM>()) {
  BuildForm();
  Reset();
  SetModalButtons(true);
  UpdateControls();
}

TdlgRecipientsFromFile::~TdlgRecipientsFromFile() = default;

void TdlgRecipientsFromFile::BuildForm() {
  setObjectName(QStringLiteral("dlgRecipientsFromFile"));
  setWindowTitle(QStringLiteral("Specify Recipient List File"));
  auto* grid = new QGridLayout(this);
  int row = 0;
  edtFilename = new QLineEdit(this);
  edtFilename->setObjectName(QStringLiteral("edtFilename"));
  edtFilename->setReadOnly(true);
  btnLoadRecip = new QPushButton(QStringLiteral("Browse..."), this);
  btnLoadRecip->setObjectName(QStringLiteral("btnLoadRecip"));
  btnDataSource = new QPushButton(QStringLiteral("Data Source..."), this);
  btnDataSource->setObjectName(QStringLiteral("btnDataSource"));
  grid->addWidget(new QLabel(QStringLiteral("Filename:"), this), row, 0);
  grid->addWidget(edtFilename, row, 1);
  grid->addWidget(btnLoadRecip, row, 2);
  grid->addWidget(btnDataSource, row++, 3);
  chkHasHeaderRow = NewBox(this, "chkHasHeaderRow", QStringLiteral("File contains a header row"), true);
  grid->addWidget(chkHasHeaderRow, row++, 1, 1, 3);
  lblTableName = new QLabel(QStringLiteral("Worksheet:"), this);
  lblTableName->setObjectName(QStringLiteral("lblTableName"));
  cmbTableName = NewCombo(this, "cmbTableName");
  grid->addWidget(lblTableName, row, 0);
  grid->addWidget(cmbTableName, row++, 1, 1, 3);
  lblEmailColumn = new QLabel(QStringLiteral("Email Address Column:"), this);
  lblEmailColumn->setObjectName(QStringLiteral("lblEmailColumn"));
  cmbEmailColumn = NewCombo(this, "cmbEmailColumn");
  grid->addWidget(lblEmailColumn, row, 0);
  grid->addWidget(cmbEmailColumn, row++, 1, 1, 3);
  chkFullnameColumn = NewBox(this, "chkFullnameColumn", QStringLiteral("Full Name Column:"));
  cmbFullnameColumn = NewCombo(this, "cmbFullnameColumn");
  chkFirstNameColumn = NewBox(this, "chkFirstNameColumn", QStringLiteral("First Name Column:"));
  cmbFirstNameColumn = NewCombo(this, "cmbFirstNameColumn");
  chkLastNameColumn = NewBox(this, "chkLastNameColumn", QStringLiteral("Last Name Column:"));
  cmbLastNameColumn = NewCombo(this, "cmbLastNameColumn");
  for (auto [box, combo] : {std::pair{chkFullnameColumn, cmbFullnameColumn}, std::pair{chkFirstNameColumn, cmbFirstNameColumn},
                            std::pair{chkLastNameColumn, cmbLastNameColumn}}) {
    grid->addWidget(box, row, 0);
    grid->addWidget(combo, row++, 1, 1, 3);
    connect(box, &QCheckBox::clicked, this, [this] { UpdateControls(); });
  }
  chkAdvFilter = NewBox(this, "chkAdvFilter", QStringLiteral("Only send to recipients where"));
  cmbAdvFilterField = NewCombo(this, "cmbAdvFilterField");
  cmbAdvFilterEvaluator = NewCombo(this, "cmbAdvFilterEvaluator");
  cmbAdvFilterEvaluator->addItems({"=", "<>", ">", ">=", "<", "<="});
  edtAdvFilterValue = new QLineEdit(this);
  edtAdvFilterValue->setObjectName(QStringLiteral("edtAdvFilterValue"));
  auto* filter = new QHBoxLayout;
  filter->addWidget(cmbAdvFilterField, 2);
  filter->addWidget(cmbAdvFilterEvaluator, 1);
  filter->addWidget(edtAdvFilterValue, 2);
  grid->addWidget(chkAdvFilter, row, 0);
  grid->addLayout(filter, row++, 1, 1, 3);
  chkEmailFilter = NewBox(this, "chkEmailFilter", QStringLiteral("Only send to recipients who are also in this list"));
  btnEmailFilter = new QPushButton(QStringLiteral("Edit List..."), this);
  btnEmailFilter->setObjectName(QStringLiteral("btnEmailFilter"));
  grid->addWidget(chkEmailFilter, row, 0, 1, 3);
  grid->addWidget(btnEmailFilter, row++, 3);
  lblStatus = new QLabel(QStringLiteral("Recipient Count: 0"), this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setTextFormat(Qt::PlainText);
  grid->addWidget(lblStatus, row++, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  btnHelp = new QPushButton(QStringLiteral("Help"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(btnHelp);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnClose);
  grid->addLayout(buttons, row, 0, 1, 4);
  grid->setColumnStretch(1, 1);
  // Column names and examples come from the file: shown as plain text.
  for (QComboBox* c : {cmbEmailColumn, cmbFullnameColumn, cmbFirstNameColumn, cmbLastNameColumn, cmbAdvFilterField})
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The filter's delay runs on the program's clock; the timer only looks at it.
  tmrUpdateFilter = new QTimer(this);
  tmrUpdateFilter->setObjectName(QStringLiteral("tmrUpdateFilter"));
  tmrUpdateFilter->setInterval(50);
  connect(tmrUpdateFilter, &QTimer::timeout, this, [this] { tmrUpdateFilterTimer(); });
  resize(560, 420);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [] {
    DialogHostServices::ShowHelpTopic(QStringLiteral("Choosing_Message_Recipients.htm#Import_Recipients"));
  });
  connect(btnLoadRecip, &QPushButton::clicked, this, [this] {
    QString file;
    if (BrowseForImportFile(false, edtFilename->text(), QString(), file) && !file.isEmpty()) SetFileName(file);
  });
  connect(btnDataSource, &QPushButton::clicked, this, [] {
    AddToDebugLog(QStringLiteral("btnDataSourceClick"), QStringLiteral("No data source readers"));
  });
  connect(chkHasHeaderRow, &QCheckBox::clicked, this, [this] {
    if (!edtFilename->text().isEmpty()) LoadSource(false, false);
  });
  connect(cmbTableName, &QComboBox::activated, this, [this] { LoadSource(false, false); });
  connect(chkAdvFilter, &QCheckBox::clicked, this, [this] {
    UpdateControls();
    FilterChanged();
  });
  connect(chkEmailFilter, &QCheckBox::clicked, this, [this] {
    UpdateControls();
    FilterChanged();
  });
  connect(cmbAdvFilterField, &QComboBox::currentTextChanged, this, [this] { FilterChanged(); });
  connect(cmbAdvFilterEvaluator, &QComboBox::currentTextChanged, this, [this] { FilterChanged(); });
  connect(edtAdvFilterValue, &QLineEdit::textChanged, this, [this] { FilterChanged(); });
  connect(btnEmailFilter, &QPushButton::clicked, this, [this] { EditSecondaryList(); });
}

void TdlgRecipientsFromFile::SetMessageType(int Type) {
  fType = Type;
  lblEmailColumn->setText(Type == kRecipientSms ? QStringLiteral("Phone Number Column:")
                                                : QStringLiteral("Email Address Column:"));
  UpdateControls();
}

void TdlgRecipientsFromFile::SetModalButtons(bool Modal) {
  fModal = Modal;
  btnOK->setVisible(Modal);
  btnCancel->setVisible(Modal);
  btnClose->setVisible(!Modal);
}

QString TdlgRecipientsFromFile::GetFileName() const { return edtFilename->text(); }

void TdlgRecipientsFromFile::SetFileName(const QString& FileName) {
  edtFilename->setText(FileName);
  LoadSource(true, true);
}

QStringList TdlgRecipientsFromFile::GetFieldNames() const {
  QStringList names;
  fImport->GetFieldNames(names);
  return names;
}

int TdlgRecipientsFromFile::GetRecipientCount() const {
  return fLoaded && fImport->tblImport().Active() ? fImport->tblImport().RecordCount() : 0;
}

void TdlgRecipientsFromFile::Reset() {
  fImport->ResetContent();
  for (QComboBox* c : {cmbEmailColumn, cmbFullnameColumn, cmbFirstNameColumn, cmbLastNameColumn, cmbAdvFilterField})
    c->clear();
  if (cmbAdvFilterEvaluator->currentIndex() < 0) cmbAdvFilterEvaluator->setCurrentIndex(0);
  lblStatus->hide();
  fLoaded = false;
  fRow = -1;
  chkAdvFilter->setChecked(false);
  chkEmailFilter->setChecked(false);
  fFilterDelay.Stop();
  tmrUpdateFilter->stop();
}

void TdlgRecipientsFromFile::LoadSource(bool ShowMessages, bool FileChanged) {
  const THourglass hourglass = ShowHourglass();
  const QString filterField = cmbAdvFilterField->currentText();
  Reset();
  fLoadError.clear();
  lblStatus->setText(QStringLiteral("Loading File..."));
  lblStatus->show();
  const QString file = edtFilename->text();
  try {
    if (FileChanged) {
      fImport->SourceName = file;
      fImport->DataSourceMode = false;
      UpdateImportSourceControls(*fImport, edtFilename, nullptr, true, chkHasHeaderRow, lblTableName, cmbTableName);
    }
    QString error;
    const bool ok = fImport->LoadContentFromFile(file, cmbTableName->currentText(), false, error, ShowMessages,
                                                 chkHasHeaderRow->isChecked());
    if (!ok) {
      fLoadError = error;
      Reset();
      lblStatus->setText(QStringLiteral("Recipient Count: 0"));
      lblStatus->show();
      UpdateControls();
      return;
    }
    const QStringList names = GetFieldNames();
    fImport->tblImport().First();
    fRow = 0;
    QStringList examples;
    for (int i = 0; i < names.size(); ++i) examples << fImport->GetFieldValueText(i);
    const TRecipientColumns c = DetectRecipientColumns(MappingFileName(), fType, names, examples);
    for (int i = 0; i < names.size(); ++i) {
      const QString text = RecipientColumnText(names[i], examples[i]);
      for (QComboBox* combo : {cmbEmailColumn, cmbFullnameColumn, cmbFirstNameColumn, cmbLastNameColumn})
        combo->addItem(text);
      cmbAdvFilterField->addItem(names[i]);
    }
    const int restored = cmbAdvFilterField->findText(filterField);
    cmbAdvFilterField->setCurrentIndex(restored >= 0 ? restored : 0);
    cmbEmailColumn->setCurrentIndex(fType == kRecipientLetter ? -1 : c.Address);
    cmbFullnameColumn->setCurrentIndex(c.FullName);
    cmbFirstNameColumn->setCurrentIndex(c.FirstName);
    cmbLastNameColumn->setCurrentIndex(c.LastName);
    chkFullnameColumn->setChecked(c.FullNameChecked);
    chkFirstNameColumn->setChecked(c.FirstNameChecked);
    chkLastNameColumn->setChecked(c.LastNameChecked);
    fLoaded = true;
    fFileDate = fImport->DataSourceMode ? 0 : GetFileDate(file, false);
    UpdateControls();
    ShowCount();
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your file: ") + ExceptionMessage(E) +
                        QStringLiteral("\r\n\r\nIf the file is open in another program, such as Microsoft Excel, you "
                                       "should close that program before continuing."),
                    TMessageButtons::OK, this);
    edtFilename->clear();
    Reset();
    UpdateControls();
  }
}

void TdlgRecipientsFromFile::UpdateControls() {
  const bool several = fLoaded && fImport->FieldCount() > 1;
  lblEmailColumn->setEnabled(fType != kRecipientLetter && several);
  cmbEmailColumn->setEnabled(fType != kRecipientLetter && several);
  for (auto [box, combo] : {std::pair{chkFullnameColumn, cmbFullnameColumn}, std::pair{chkFirstNameColumn, cmbFirstNameColumn},
                            std::pair{chkLastNameColumn, cmbLastNameColumn}}) {
    box->setEnabled(several);
    combo->setEnabled(several && box->isChecked());
  }
  chkAdvFilter->setEnabled(several);
  const bool field = several && chkAdvFilter->isChecked();
  cmbAdvFilterField->setEnabled(field);
  cmbAdvFilterEvaluator->setEnabled(field);
  edtAdvFilterValue->setEnabled(field);
  chkEmailFilter->setEnabled(fLoaded);
  btnEmailFilter->setEnabled(fLoaded && chkEmailFilter->isChecked());
}

void TdlgRecipientsFromFile::ShowCount() {
  lblStatus->setText(QStringLiteral("Recipient Count: ") + IntToStrSep(GetRecipientCount()));
  lblStatus->show();
}

void TdlgRecipientsFromFile::FilterChanged() {
  if (!fLoaded) return;
  fFilterDelay.Restart();
  tmrUpdateFilter->start();
}

void TdlgRecipientsFromFile::tmrUpdateFilterTimer() {
  if (!fFilterDelay.Fire()) return;
  tmrUpdateFilter->stop();
  const QStringList names = GetFieldNames();
  const int address = cmbEmailColumn->currentIndex();
  if (!fLoaded || address < 0 || address >= names.size()) return;
  if (fImport->SetFilter(chkAdvFilter->isChecked(), cmbAdvFilterField->currentText(), SecondaryList, names[address],
                         chkEmailFilter->isChecked(), edtAdvFilterValue->text(), cmbAdvFilterEvaluator->currentText())) {
    FirstRecord();
    ShowCount();
  }
}

void TdlgRecipientsFromFile::EditSecondaryList() {
  if (EditEntryList(this, QStringLiteral("Edit List"), 0, SecondaryList, QString(),
                    QStringLiteral("Specify your e-mail addresses list. Only addresses that exist in both lists will be "
                                   "sent to (one address per line):")))
    FilterChanged();
}

void TdlgRecipientsFromFile::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CheckSourceFileChanged();
}

void TdlgRecipientsFromFile::CheckSourceFileChanged() {
  const QString file = edtFilename->text();
  if (!fLoaded || fFileDate <= 0 || file.isEmpty()) return;
  const double now = GetFileDate(file, false);
  if (now <= fFileDate) return;
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("Your source file, %1, has changed. Do you want to reload it?")
                          .arg(QFileInfo(file).fileName()),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes) {
    fFileDate = now;
    return;
  }
  const bool field = chkAdvFilter->isChecked(), list = chkEmailFilter->isChecked();
  fImport->ClearLoadKey();
  LoadSource(false, false);
  chkAdvFilter->setChecked(field && chkAdvFilter->isEnabled());
  chkEmailFilter->setChecked(list && chkEmailFilter->isEnabled());
  UpdateControls();
  if (field || list) FilterChanged();
}

TRecipientColumns TdlgRecipientsFromFile::Columns() const {
  TRecipientColumns c;
  c.Address = fType == kRecipientLetter ? -1 : cmbEmailColumn->currentIndex();
  c.FullName = cmbFullnameColumn->currentIndex();
  c.FirstName = cmbFirstNameColumn->currentIndex();
  c.LastName = cmbLastNameColumn->currentIndex();
  c.FullNameChecked = chkFullnameColumn->isChecked();
  c.FirstNameChecked = chkFirstNameColumn->isChecked();
  c.LastNameChecked = chkLastNameColumn->isChecked();
  return c;
}

bool TdlgRecipientsFromFile::ValidateSelection(bool ShowInformation) {
  TRecipientFileState s;
  s.MessageType = fType;
  s.FileName = edtFilename->text();
  s.LoadError = fLoadError;
  s.Loaded = fLoaded;
  if (fLoaded && HasRecord()) {
    if (fType == kRecipientEmail) s.CurrentRowValid = IsAcceptableAddressText(GetSmtpAddressText(GetAddress()));
    else if (fType == kRecipientSms) s.CurrentRowValid = IsValidPhoneNumber(GetPhone());
  }
  const QString text = RecipientFileValidationText(s);
  if (text.isEmpty()) return true;
  if (ShowInformation) {
    ShowUserMessage(TMessageKind::Information, text, TMessageButtons::OK, this);
    return false;
  }
  return ShowUserMessage(TMessageKind::Question, RecipientFileContinueQuestion(text), TMessageButtons::YesNo, this) ==
         TMessageAnswer::Yes;
}

void TdlgRecipientsFromFile::btnOKClick() {
  FirstRecord();
  if (!ValidateSelection(true)) return;
  SaveSendMapping(MappingFileName(), fType, GetFieldNames(), Columns());
  accept();
}

void TdlgRecipientsFromFile::btnCloseClick() {
  FirstRecord();
  if (!ValidateSelection(false)) return;
  SaveSendMapping(MappingFileName(), fType, GetFieldNames(), Columns());
  accept();
}

void TdlgRecipientsFromFile::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TdlgRecipientsFromFile::FirstRecord() {
  TLORNEXTable& t = fImport->tblImport();
  if (!t.Active()) return;
  t.First();
  fRow = 0;
}

void TdlgRecipientsFromFile::NextRecord() {
  TLORNEXTable& t = fImport->tblImport();
  if (!t.Active()) return;
  t.Next();
  if (!t.Eof()) ++fRow;
  else fRow = GetRecipientCount();
}

void TdlgRecipientsFromFile::PriorRecord() {
  TLORNEXTable& t = fImport->tblImport();
  if (!t.Active()) return;
  t.Prior();
  if (fRow > 0) --fRow;
}

void TdlgRecipientsFromFile::LastRecord() {
  TLORNEXTable& t = fImport->tblImport();
  if (!t.Active()) return;
  t.Last();
  fRow = GetRecipientCount() - 1;
}

bool TdlgRecipientsFromFile::HasRecord() const {
  const TLORNEXTable& t = fImport->tblImport();
  return t.Active() && !t.Eof() && !const_cast<TLORNEXTable&>(t).IsEmpty();
}

void TdlgRecipientsFromFile::GoToRow(int Row) {
  if (Row == fRow) return;
  if (Row == fRow + 1) {
    NextRecord();
    return;
  }
  FirstRecord();
  while (fRow < Row && HasRecord()) NextRecord();
}

TRecipientRowValues TdlgRecipientsFromFile::RowValues() const {
  TRecipientRowValues v;
  v.Names = GetFieldNames();
  // At the end the cursor still stands on the last row.
  if (fImport->tblImport().Active() && !fImport->tblImport().IsEmpty())
    for (int i = 0; i < v.Names.size(); ++i) v.Values << fImport->GetFieldValueText(i);
  v.Columns = Columns();
  v.RowNumber = fRow + 1;
  return v;
}

TSmtpAddress TdlgRecipientsFromFile::GetAddress() const { return RowValues().Address(); }
QString TdlgRecipientsFromFile::GetPhone() const { return RowValues().Phone(); }
QString TdlgRecipientsFromFile::GetFullName() const { return RowValues().FullName(); }
QString TdlgRecipientsFromFile::GetFirstName() const { return RowValues().FirstName(); }
QString TdlgRecipientsFromFile::GetLastName() const { return RowValues().LastName(); }

QString TdlgRecipientsFromFile::GetFieldValue(const QString& Name, bool RaiseIfUnknown) const {
  if (!fImport->tblImport().Active()) return QString();
  QString value;
  if (RowValues().FieldValue(Name, value)) return value;
  if (RaiseIfUnknown) throw EError(QStringLiteral("Unknown Field"));
  return QString();
}

int TdlgRecipientsFromFile::FindAddress(const QString& Text, int Current) {
  if (!HasRecord() && GetRecipientCount() == 0) return -1;
  GoToRow(Current);  // the search starts from the given row
  const int found = FindAddressIndex(GetRecipientCount(), Current, Text, [this](int Row) {
    GoToRow(Row);
    return GetSmtpAddressText(GetAddress());
  });
  GoToRow(found >= 0 ? found : Current);
  return found;
}

bool TdlgRecipientsFromFile::EditCurrentRecord() {
  if (!HasRecord()) return false;
  return EditFieldsOfTable(fImport->tblImport(), QStringLiteral("Edit Recipient Details"),
                           QStringLiteral("Edit fields of the current recipient:"),
                           QStringLiteral("Note: Your changes will NOT be saved to your import file"), this);
}
