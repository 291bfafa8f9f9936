#include "gui/memberdb/dlgDatabaseCreate.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/dlgOpenDB.h"
#include "memberdb/DatabaseDialogHooks.h"
#include "memberdb/DatabaseInformation.h"

TdlgDatabaseCreate::TdlgDatabaseCreate(QWidget* Parent)
    : QDialog(Parent),
      edtDatabaseName(new QLineEdit(QStringLiteral("Mailing List"), this)),
      edtDBPath(new QLineEdit(this)),
      edtDatabasePassword(new QLineEdit(this)),
      btnDBPath(new QPushButton(QStringLiteral("Browse..."), this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      chkEachDBHasOwnSettings(new QCheckBox(QStringLiteral("Each mailing list database uses different settings"), this)),
      chkPassword(new QCheckBox(QStringLiteral("Encrypt mailing list with password:"), this)),
      fProposal(std::make_unique<TCreateFolderProposal>([](const QString& Name) { return DefaultDatabasePath(Name); })) {
  setObjectName("dlgDatabaseCreate");
  setWindowTitle(QStringLiteral("Create Mailing List Database"));
  edtDatabaseName->setObjectName("edtDatabaseName");
  edtDBPath->setObjectName("edtDBPath");
  edtDatabasePassword->setObjectName("edtDatabasePassword");
  edtDatabasePassword->setEchoMode(QLineEdit::Password);
  edtDatabasePassword->setEnabled(false);
  btnDBPath->setObjectName("btnDBPath");
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  chkEachDBHasOwnSettings->setObjectName("chkEachDBHasOwnSettings");
  chkEachDBHasOwnSettings->setChecked(EachDBHasOwnSettings());
  chkPassword->setObjectName("chkPassword");

  auto* heading = new QLabel(QStringLiteral("Create a new mailing list database"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Mailing list Name:"), edtDatabaseName);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(edtDBPath, 1);
  pathRow->addWidget(btnDBPath);
  form->addRow(QStringLiteral("Create in folder:"), pathRow);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(form);
  layout->addWidget(chkEachDBHasOwnSettings);
  layout->addWidget(chkPassword);
  layout->addWidget(edtDatabasePassword);
  layout->addStretch();
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));
  resize(480, 260);

  edtDBPath->setText(fProposal->NameChanged(edtDatabaseName->text()));
  connect(edtDatabaseName, &QLineEdit::textChanged, this, [this](const QString& Name) {
    const QString folder = fProposal->NameChanged(Name);
    if (!folder.isNull()) {
      const QSignalBlocker block(edtDBPath);
      edtDBPath->setText(folder);
    }
  });
  connect(edtDBPath, &QLineEdit::textEdited, this, [this] { fProposal->FolderEdited(); });
  connect(chkPassword, &QCheckBox::toggled, edtDatabasePassword, &QWidget::setEnabled);
  connect(btnDBPath, &QPushButton::clicked, this, &TdlgDatabaseCreate::btnDBPathClick);
  connect(btnOK, &QPushButton::clicked, this, &TdlgDatabaseCreate::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TdlgDatabaseCreate::~TdlgDatabaseCreate() = default;

QString TdlgDatabaseCreate::DatabaseName() const { return edtDatabaseName->text().trimmed(); }
QString TdlgDatabaseCreate::Folder() const { return edtDBPath->text().trimmed(); }
QString TdlgDatabaseCreate::Password() const { return chkPassword->isChecked() ? edtDatabasePassword->text() : QString(); }
bool TdlgDatabaseCreate::FolderTyped() const { return fProposal->FolderTyped(); }

void TdlgDatabaseCreate::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  edtDatabaseName->setFocus();
  edtDatabaseName->selectAll();
}

void TdlgDatabaseCreate::btnDBPathClick() {
  QString folder = QFileInfo(Folder()).isDir() ? Folder() : DefaultDatabasePath(DatabaseName());
  if (!ShowOpenDBDialog(this, QStringLiteral("Create Mailing List Database"), false, folder, true,
                        QStringLiteral("Select a folder for your mailing list database (you should create a new folder "
                                       "that is only used for your database)")))
    return;
  edtDBPath->setText(folder);
  fProposal->FolderEdited();
}

void TdlgDatabaseCreate::btnOKClick() {
  edtDatabaseName->setText(DatabaseName());
  const QString refusal = CreateDatabaseRefusal(DatabaseName(), Folder());
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, refusal, TMessageButtons::OK, this);
    return;
  }
  if (chkPassword->isChecked()) {
    const QString noPassword = PasswordRefusal(edtDatabasePassword->text());
    if (!noPassword.isEmpty()) {
      ShowUserMessage(TMessageKind::Warning, noPassword, TMessageButtons::OK, this);
      return;
    }
  }
  if (!QFileInfo(Folder()).isDir() && !CreateFolder(Folder(), false, true)) return;
  if (chkEachDBHasOwnSettings->isChecked() != EachDBHasOwnSettings())
    ChangeSettingsLocation(chkEachDBHasOwnSettings->isChecked());
  accept();
}

bool ShowDatabaseCreateDialog(QWidget* Owner, QString& Folder, QString& Name, QString& Password) {
  TdlgDatabaseCreate dlg(Owner);
  if (dlg.exec() != QDialog::Accepted) return false;
  Folder = IncludeTrailingSlash(dlg.Folder());
  Name = dlg.DatabaseName();
  Password = dlg.Password();
  return true;
}
