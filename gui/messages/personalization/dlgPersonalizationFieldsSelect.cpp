#include "gui/messages/personalization/dlgPersonalizationFieldsSelect.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "memberdb/GroupRecords.h"
#include "messages/MessageSettings.h"
#include "messages/PersonalizationFiles.h"
#include "messages/PersonalizationPlaceholders.h"
#include "gui/messages/personalization/DialogButtonRow.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "messages/editor/personalization/PersonalizationServices.h"

TdlgPersonalizationFieldsSelect::TdlgPersonalizationFieldsSelect(const TPersonalizationFieldsInput& Input,
                                                                 QWidget* Owner)
    : QDialog(Owner), fInput(Input) {
  setObjectName(QStringLiteral("dlgPersonalizationFieldsSelect"));
  setWindowTitle(tr("Insert Personalization Field"));
  resize(620, 440);
  auto* layout = new QVBoxLayout(this);
  auto* lists = new QHBoxLayout;
  layout->addLayout(lists, 1);
  lbxCategories = new QListWidget(this);
  lbxCategories->setObjectName(QStringLiteral("lbxCategories"));
  lbxCategories->setMaximumWidth(200);
  lists->addWidget(lbxCategories);
  lvwFields = new QTreeWidget(this);
  lvwFields->setObjectName(QStringLiteral("lvwFields"));
  lvwFields->setRootIsDecorated(false);
  lvwFields->setHeaderLabels({tr("Field"), tr("Placeholder")});
  lvwFields->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  lists->addWidget(lvwFields, 1);

  auto* form = new QFormLayout;
  layout->addLayout(form);
  edtSelectedField = new QLineEdit(this);
  edtSelectedField->setObjectName(QStringLiteral("edtSelectedField"));
  edtSelectedField->setReadOnly(true);
  form->addRow(tr("Selected Field:"), edtSelectedField);

  pnlDateAdjust = new QWidget(this);
  pnlDateAdjust->setObjectName(QStringLiteral("pnlDateAdjust"));
  auto* date = new QHBoxLayout(pnlDateAdjust);
  date->setContentsMargins(0, 0, 0, 0);
  cmbPlusMinus = new QComboBox(pnlDateAdjust);
  cmbPlusMinus->setObjectName(QStringLiteral("cmbPlusMinus"));
  cmbPlusMinus->addItems({tr("Plus"), tr("Minus")});
  spnDateAdjust = new QSpinBox(pnlDateAdjust);
  spnDateAdjust->setObjectName(QStringLiteral("spnDateAdjust"));
  spnDateAdjust->setRange(0, 9999);
  cmbDatePeriod = new QComboBox(pnlDateAdjust);
  cmbDatePeriod->setObjectName(QStringLiteral("cmbDatePeriod"));
  cmbDatePeriod->addItems({tr("days"), tr("weeks"), tr("months"), tr("years")});
  date->addWidget(cmbPlusMinus);
  date->addWidget(spnDateAdjust);
  date->addWidget(cmbDatePeriod);
  date->addStretch(1);
  layout->addWidget(pnlDateAdjust);

  pnlFile = new QWidget(this);
  pnlFile->setObjectName(QStringLiteral("pnlFile"));
  auto* file = new QHBoxLayout(pnlFile);
  file->setContentsMargins(0, 0, 0, 0);
  file->addWidget(new QLabel(tr("Load from File:"), pnlFile));
  edtFileName = new QLineEdit(pnlFile);
  edtFileName->setObjectName(QStringLiteral("edtFileName"));
  file->addWidget(edtFileName, 1);
  btnSelectFile = new QPushButton(tr("Select..."), pnlFile);
  btnSelectFile->setObjectName(QStringLiteral("btnSelectFile"));
  file->addWidget(btnSelectFile);
  layout->addWidget(pnlFile);

  pnlGroup = new QWidget(this);
  pnlGroup->setObjectName(QStringLiteral("pnlGroup"));
  auto* group = new QHBoxLayout(pnlGroup);
  group->setContentsMargins(0, 0, 0, 0);
  group->addWidget(new QLabel(tr("Group:"), pnlGroup));
  cmbGroup = new QComboBox(pnlGroup);
  cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
  group->addWidget(cmbGroup, 1);
  layout->addWidget(pnlGroup);

  const TDialogButtonRow row = AddDialogButtonRow(this, layout);
  btnHelp = row.Help;
  btnOK = row.OK;
  btnCancel = row.Cancel;

  pnlDateAdjust->hide();
  pnlFile->hide();
  pnlGroup->hide();

  connect(lbxCategories, &QListWidget::currentRowChanged, this, &TdlgPersonalizationFieldsSelect::CategoryChanged);
  connect(lvwFields, &QTreeWidget::currentItemChanged, this, &TdlgPersonalizationFieldsSelect::FieldChanged);
  connect(lvwFields, &QTreeWidget::itemDoubleClicked, this, &TdlgPersonalizationFieldsSelect::btnOKClick);
  connect(cmbPlusMinus, &QComboBox::currentIndexChanged, this, &TdlgPersonalizationFieldsSelect::UpdatePlaceholder);
  connect(spnDateAdjust, &QSpinBox::valueChanged, this, &TdlgPersonalizationFieldsSelect::UpdatePlaceholder);
  connect(cmbDatePeriod, &QComboBox::currentIndexChanged, this, &TdlgPersonalizationFieldsSelect::UpdatePlaceholder);
  connect(edtFileName, &QLineEdit::textChanged, this, &TdlgPersonalizationFieldsSelect::UpdatePlaceholder);
  connect(cmbGroup, &QComboBox::currentTextChanged, this, &TdlgPersonalizationFieldsSelect::UpdatePlaceholder);
  connect(btnSelectFile, &QPushButton::clicked, this, &TdlgPersonalizationFieldsSelect::SelectFile);
  connect(btnOK, &QPushButton::clicked, this, &TdlgPersonalizationFieldsSelect::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index11.htm")); });
  connect(this, &QDialog::finished, this, [this] {
    if (QListWidgetItem* item = lbxCategories->currentItem()) LastCategory() = item->text();
  });

  lbxCategories->addItems(PersonalizationFieldCategories(fInput));
  const QList<QListWidgetItem*> last = lbxCategories->findItems(LastCategory(), Qt::MatchExactly);
  lbxCategories->setCurrentRow(last.isEmpty() ? 0 : lbxCategories->row(last.first()));
}

QString& TdlgPersonalizationFieldsSelect::LastCategory() {
  static QString category;
  return category;
}

void TdlgPersonalizationFieldsSelect::CategoryChanged() {
  const QListWidgetItem* item = lbxCategories->currentItem();
  fCandidates = item ? PersonalizationFieldCandidates(fInput, item->text()) : std::vector<TPersonalizationCandidate>{};
  lvwFields->clear();
  for (const TPersonalizationCandidate& c : fCandidates) {
    auto* row = new QTreeWidgetItem(lvwFields, {c.Caption, c.Placeholder});
    row->setToolTip(0, c.Caption + u'\n' + c.Placeholder);
  }
  FieldChanged();
}

const TPersonalizationCandidate* TdlgPersonalizationFieldsSelect::Selected() const {
  const QTreeWidgetItem* item = lvwFields->currentItem();
  const int index = item ? lvwFields->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
  return index >= 0 && index < int(fCandidates.size()) ? &fCandidates[size_t(index)] : nullptr;
}

void TdlgPersonalizationFieldsSelect::FieldChanged() {
  const TPersonalizationCandidate* c = Selected();
  const TFieldExtraPanel panel = c ? ExtraPanelOf(*c) : TFieldExtraPanel::None;
  pnlDateAdjust->setVisible(panel == TFieldExtraPanel::DateAdjustment);
  pnlFile->setVisible(panel == TFieldExtraPanel::File);
  pnlGroup->setVisible(panel == TFieldExtraPanel::Group);
  if (panel == TFieldExtraPanel::Group && !fGroupsFilled) {
    fGroupsFilled = true;
    if (TdmML* dm = PersonalizationDatabase()) {
      try {
        cmbGroup->addItems(GetGroupNameList(*dm, false));
      } catch (const std::exception&) {
      }
    }
    cmbGroup->setCurrentIndex(-1);
  }
  UpdatePlaceholder();
}

void TdlgPersonalizationFieldsSelect::UpdatePlaceholder() {
  const TPersonalizationCandidate* c = Selected();
  fPlaceholder.clear();
  if (c) {
    switch (ExtraPanelOf(*c)) {
      case TFieldExtraPanel::File: fPlaceholder = ReadFromFilePlaceholder(edtFileName->text().trimmed()); break;
      case TFieldExtraPanel::Group: fPlaceholder = GroupJoinDatePlaceholder(cmbGroup->currentText().trimmed()); break;
      case TFieldExtraPanel::DateAdjustment:
        fPlaceholder = DateAdjustedPlaceholder(c->Placeholder, cmbPlusMinus->currentIndex() == 1,
                                               spnDateAdjust->value(), TDatePeriod(cmbDatePeriod->currentIndex()));
        break;
      case TFieldExtraPanel::None: fPlaceholder = c->Placeholder; break;
    }
  }
  edtSelectedField->setText(fPlaceholder);
  edtSelectedField->setToolTip(c ? c->Caption + u'\n' + fPlaceholder : QString());
}

QString TdlgPersonalizationFieldsSelect::SelectedPlaceholder() const { return fPlaceholder; }

QString TdlgPersonalizationFieldsSelect::InsertedText() const {
  return fPlaceholder.isEmpty() ? QString() : NormalizeFieldPlaceholder(fPlaceholder);
}

void TdlgPersonalizationFieldsSelect::SelectFile() {
  QString file;
  if (SelectPersonalizationFile(file)) edtFileName->setText(file);
}

void TdlgPersonalizationFieldsSelect::btnOKClick() {
  const TPersonalizationCandidate* c = Selected();
  TFieldDialogChoice choice;
  choice.HasField = c != nullptr;
  choice.Panel = c ? ExtraPanelOf(*c) : TFieldExtraPanel::None;
  choice.FileName = edtFileName->text();
  choice.Group = cmbGroup->currentText();
  const QString error = FieldDialogOkError(choice);
  if (!error.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
    return;
  }
  accept();
}

void PromptForPersonalizationField(QWidget* Owner, quint8 Groups, const QStringList& List, QString& Text) {
  Text.clear();
  TPersonalizationFieldsInput input;
  input.Groups = Groups;
  input.List = List;
  if (Groups & pfgMember) input.CustomFields = PersonalizationCustomFieldNames();
  input.NonEnglish = PersonalizationLanguageIsNonEnglish();
  TdlgPersonalizationFieldsSelect dialog(input, Owner);
  if (dialog.exec() == QDialog::Accepted) Text = dialog.InsertedText();
}

bool SelectPersonalizationFile(QString& FileName) {
  const QStringList folders = MessageSettings().MessageFolders;
  const QString start = folders.isEmpty() ? PersonalizationFileFolders().value(0) : folders.first();
  FileName = SelectFileToOpen(
      QStringLiteral("Select a File"),
      QStringLiteral("Text and HTML Files (*.txt, *.html)|*.txt;*.html;*.htm|Text Files (*.txt)|*.txt|"
                     "HTML Files (*.html, *.htm)|*.htm;*.html|All Files (*.*)|*.*"),
      start.isEmpty() ? QString() : (start.endsWith(u'/') ? start : start + u'/'), QString());
  return !FileName.isEmpty();
}
