#include "gui/memberdb/dlgDBProperties.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/NumberRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "gui/memberdb/DialogButtons.h"
#include "memberdb/DatabaseCopy.h"
#include "memberdb/dmML.h"

namespace {

QLineEdit* ReadOnlyField(QWidget* Parent, const char* Name) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(Name);
  edit->setReadOnly(true);
  return edit;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text) {
  auto* button = new QPushButton(Text, Parent);
  button->setObjectName(Name);
  return button;
}

}  // namespace

TdlgDBProperties::TdlgDBProperties(TdmML& Module, QWidget* Parent)
    : QDialog(Parent),
      edtDBName(new QLineEdit(this)),
      edtDBPath(ReadOnlyField(this, "edtDBPath")),
      edtSettingsPath(ReadOnlyField(this, "edtSettingsPath")),
      edtMembers(ReadOnlyField(this, "edtMembers")),
      edtGroups(ReadOnlyField(this, "edtGroups")),
      edtDBSize(ReadOnlyField(this, "edtDBSize")),
      edtCreated(ReadOnlyField(this, "edtCreated")),
      edtPassword(ReadOnlyField(this, "edtPassword")),
      cmbStatistics(new QComboBox(this)),
      sgdStatistics(new QTableWidget(0, 2, this)),
      btnCopyDB(Button(this, "btnCopyDB", QStringLiteral("Copy To..."))),
      btnOptimize(Button(this, "btnOptimize", QStringLiteral("Optimize Now..."))),
      btnEditGroups(Button(this, "btnEditGroups", QStringLiteral("Edit Groups..."))),
      btnStatistics(Button(this, "btnStatistics", QStringLiteral("Graphs..."))),
      btnEncryption(Button(this, "btnEncryption", QStringLiteral("Encryption..."))),
      btnOK(Button(this, "btnOK", QStringLiteral("OK"))),
      btnCancel(Button(this, "btnCancel", QStringLiteral("Cancel"))),
      fModule(Module) {
  setObjectName("dlgDBProperties");
  setWindowTitle(QStringLiteral("Mailing List Properties"));
  edtDBName->setObjectName("edtDBName");
  cmbStatistics->setObjectName("cmbStatistics");
  cmbStatistics->addItems({QStringLiteral("This year"), QStringLiteral("Last twelve months"), QStringLiteral("All time")});
  sgdStatistics->setObjectName("sgdStatistics");
  sgdStatistics->horizontalHeader()->hide();
  sgdStatistics->verticalHeader()->hide();
  sgdStatistics->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  sgdStatistics->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  sgdStatistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
  btnOK->setDefault(true);
  edtDBPath->installEventFilter(this);
  edtSettingsPath->installEventFilter(this);
  edtDBPath->setToolTip(QStringLiteral("Double-click to open the folder"));
  edtSettingsPath->setToolTip(QStringLiteral("Double-click to open the folder"));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name:"), edtDBName);
  form->addRow(QStringLiteral("Folder:"), edtDBPath);
  form->addRow(QStringLiteral("Settings:"), edtSettingsPath);
  form->addRow(QStringLiteral("Members:"), edtMembers);
  form->addRow(QStringLiteral("Groups:"), edtGroups);
  form->addRow(QStringLiteral("Size:"), edtDBSize);
  form->addRow(QStringLiteral("Created:"), edtCreated);
  form->addRow(QStringLiteral("Encrypted:"), edtPassword);
  auto* commands = new QVBoxLayout;
  for (QPushButton* b : {btnCopyDB, btnOptimize, btnEditGroups, btnEncryption}) commands->addWidget(b);
  commands->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(form, 1);
  top->addLayout(commands);
  auto* statsRow = new QHBoxLayout;
  statsRow->addWidget(cmbStatistics, 1);
  statsRow->addWidget(btnStatistics);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(statsRow);
  layout->addWidget(sgdStatistics, 1);
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));
  resize(560, 520);

  connect(cmbStatistics, &QComboBox::currentIndexChanged, this, [this] {
    if (isVisible()) FillStatistics();
  });
  connect(btnCopyDB, &QPushButton::clicked, this, [this] {
    CopyDatabaseToFolder(fModule, true);
    ShowFields();
  });
  connect(btnOptimize, &QPushButton::clicked, this, [] { ShowOptimizeDatabaseDialog(); });
  connect(btnEditGroups, &QPushButton::clicked, this, [] { ShowEditGroupsOptions(); });
  connect(btnEncryption, &QPushButton::clicked, this, [this] {
    fModule.EditEncryption();
    ShowEncrypted();
  });
  connect(btnStatistics, &QPushButton::clicked, this, [this] { done(GraphsResult); });
  connect(btnOK, &QPushButton::clicked, this, &TdlgDBProperties::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgDBProperties::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  ShowFields();
  FillStatistics();
  btnOK->setFocus();
}

void TdlgDBProperties::ShowEncrypted() {
  edtPassword->setText(fModule.CurrentPassword.isEmpty() ? QStringLiteral("No") : QStringLiteral("Yes"));
}

void TdlgDBProperties::ShowFields() {
  const TDatabaseProperties& p = fModule.DatabaseProperties;
  const QString folder = fModule.DatabaseOpen ? p.GetDatabaseFolder() : QString();
  ShowEncrypted();
  edtDBName->setText(p.DatabaseName);
  edtDBPath->setText(folder);
  edtSettingsPath->setText(GetSettingsFolder());
  edtGroups->setText(IntToStrSep(p.Groups));
  int count = 0;
  const int kilobytes = folder.isEmpty() ? -1 : CountDatabaseFiles(folder, count);
  edtDBSize->setText(DatabaseSizeText(kilobytes, count));
  edtCreated->setText(DateToShortText(p.CreateDate));
  edtMembers->setText(IntToStrSep(p.UniqueRecords));
}

void TdlgDBProperties::FillStatistics() {
  const QStringList lines = GetListSummaryLines(StatisticsPeriodStart(cmbStatistics->currentIndex(), CurrentDateTime()));
  sgdStatistics->setRowCount(int(lines.size()));
  for (int row = 0; row < lines.size(); ++row) {
    const QStringList cells = lines[row].split('|');
    sgdStatistics->setItem(row, 0, new QTableWidgetItem(cells.value(0)));
    sgdStatistics->setItem(row, 1, new QTableWidgetItem(cells.mid(1).join('|')));
  }
}

void TdlgDBProperties::btnOKClick() {
  const QString refusal = DatabaseNameRefusal(edtDBName->text());
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, refusal, TMessageButtons::OK, this);
    return;
  }
  fModule.DatabaseProperties.DatabaseName = edtDBName->text().trimmed();
  accept();
}

bool TdlgDBProperties::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonDblClick && (Watched == edtDBPath || Watched == edtSettingsPath)) {
    const QString folder = static_cast<QLineEdit*>(Watched)->text();
    if (!folder.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

int ShowDBPropertiesDialog(TdmML& Module) {
  TdlgDBProperties dlg(Module, QApplication::activeWindow());
  return dlg.exec();
}

void RunDBPropertiesCommand(TdmML& Module) {
  if (ShowDBPropertiesDialog(Module) == TdlgDBProperties::GraphsResult) ShowStatisticsGraphs();
}
