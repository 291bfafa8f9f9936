#include "gui/memberdb/dlgOpenDB.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/FolderRoutines.h"
#include "foundation/Hourglass.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "gui/memberdb/ShellTree.h"

namespace {

QString WithSlash(const QString& Path) { return AddTrailingBackslash(QString(Path).replace('\\', '/')); }

}  // namespace

TdlgOpenDB::TdlgOpenDB(QWidget* Parent)
    : QDialog(Parent),
      lblHeading(new QLabel(QStringLiteral("Select the folder containing your Quorvant database"), this)),
      ShellTree1(new TShellTree(this)),
      edtpath(new QComboBox(this)),
      edtDB(new QPlainTextEdit(this)),
      btnNewFolder(new QPushButton(QStringLiteral("New Folder..."), this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName("dlgOpenDB");
  setWindowTitle(QStringLiteral("Create/Open Mailing List Database"));
  lblHeading->setObjectName("lblHeading");
  lblHeading->setWordWrap(true);
  ShellTree1->setObjectName("ShellTree1");
  ShellTree1->SetOptions(TShellTree::TF_FOLDERS | TShellTree::TF_HIDDEN);
  edtpath->setObjectName("edtpath");
  edtpath->setEditable(true);
  edtpath->setInsertPolicy(QComboBox::NoInsert);
  edtDB->setObjectName("edtDB");
  edtDB->setReadOnly(true);
  edtDB->setPlainText(QStringLiteral("No Database Found\n-\nSelect a folder containing a database"));
  edtDB->setFixedHeight(edtDB->fontMetrics().lineSpacing() * 4 + 10);
  btnNewFolder->setObjectName("btnNewFolder");
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);

  auto* bottom = new QHBoxLayout;
  auto* fields = new QVBoxLayout;
  fields->addWidget(edtpath);
  fields->addWidget(edtDB);
  bottom->addLayout(fields, 1);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(5);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnNewFolder);
  buttons->addStretch();
  bottom->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(ShellTree1, 1);
  layout->addLayout(bottom);
  resize(520, 480);

  AskFolderName = [this](QString& Name) {
    bool ok = false;
    Name = QInputDialog::getText(this, QStringLiteral("Create Subfolder"), QStringLiteral("Specify the name for the new folder"),
                                 QLineEdit::Normal, QString(), &ok);
    return ok;
  };
  connect(ShellTree1, &TShellTree::Change, this, &TdlgOpenDB::ShellTree1Change);
  connect(edtpath, &QComboBox::editTextChanged, this, &TdlgOpenDB::edtpathChange);
  connect(btnNewFolder, &QPushButton::clicked, this, &TdlgOpenDB::btnNewFolderClick);
  connect(btnOK, &QPushButton::clicked, this, &TdlgOpenDB::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  UpdateButtons();
}

void TdlgOpenDB::SetHeading(const QString& Heading) {
  if (!Heading.isEmpty()) lblHeading->setText(Heading);
}

void TdlgOpenDB::SetAllowNewFolder(bool Allow) {
  fAllowNewFolder = Allow;
  btnNewFolder->setVisible(Allow);
}

void TdlgOpenDB::SetRecentFolders(const QStringList& Folders) {
  const QString text = edtpath->currentText();
  edtpath->clear();
  edtpath->addItems(Folders);
  edtpath->setEditText(text);
}

void TdlgOpenDB::SetFolder(const QString& Folder) {
  edtpath->setEditText(Folder);
  ShellTree1->SetPath(Folder);
}

QString TdlgOpenDB::Folder() const { return edtpath->currentText().trimmed(); }

QStringList TdlgOpenDB::MemoLines() const { return edtDB->toPlainText().split('\n'); }

void TdlgOpenDB::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  ShellTree1Change();
  // The tree reads its folders in the background: bring the selected one
  // into view once they are there.
  QTimer::singleShot(300, ShellTree1, [Tree = ShellTree1] { Tree->scrollTo(Tree->currentIndex(), QAbstractItemView::PositionAtCenter); });
}

void TdlgOpenDB::UpdateButtons() {
  const bool any = !edtpath->currentText().trimmed().isEmpty();
  btnOK->setEnabled(any);
  btnNewFolder->setEnabled(any);
}

void TdlgOpenDB::ShellTree1Change() {
  const QString path = ShellTree1->Path();
  if (!fFollowing && !path.isEmpty() && WithSlash(edtpath->currentText()).compare(WithSlash(path), Qt::CaseInsensitive) != 0) {
    const QSignalBlocker block(edtpath);
    edtpath->setEditText(WithSlash(path));
  }
  UpdateButtons();
  const QString folder = Folder();
  edtDB->setPlainText(folder.isEmpty() ? kNoDatabaseText : FolderInformationLines(folder).join('\n'));
}

void TdlgOpenDB::edtpathChange() {
  UpdateButtons();
  const QString text = Folder();
  if (text.isEmpty() || WithSlash(text) == WithSlash(ShellTree1->Path()) || !QFileInfo(text).isDir()) {
    edtDB->setPlainText(text.isEmpty() || !QFileInfo(text).isDir() ? kNoDatabaseText
                                                                    : FolderInformationLines(text).join('\n'));
    return;
  }
  const auto hourglass = ShowHourglass();
  fFollowing = true;
  ShellTree1->SetPath(text);
  fFollowing = false;
  edtDB->setPlainText(FolderInformationLines(text).join('\n'));
}

void TdlgOpenDB::btnNewFolderClick() {
  QString name;
  if (!AskFolderName || !AskFolderName(name)) return;
  name = name.trimmed();
  if (name.isEmpty()) return;
  const QString refusal = NewFolderNameRefusal(name);
  if (!refusal.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning, refusal, TMessageButtons::OK, this);
    return;
  }
  // The new folder goes into the folder the box shows; the tree, which reads
  // its folders in the background, may still point at an earlier one.
  QString parent = QFileInfo(Folder()).isDir() ? Folder() : ShellTree1->Path();
  if (parent.isEmpty()) parent = TShellTree::NearestExistingFolder(Folder());
  if (ShellTree1->Path() != parent) ShellTree1->SetPath(parent);
  const QString made = ShellTree1->CreateSubFolder(name);
  if (made.isEmpty()) {
    ShowUserMessage(TMessageKind::Warning,
                    QStringLiteral("Error encountered creating the folder, %1.").arg(WithSlash(parent) + name),
                    TMessageButtons::OK, this);
    return;
  }
  edtpath->setEditText(WithSlash(made));
  ShellTree1Change();
}

void TdlgOpenDB::btnOKClick() {
  const QString folder = Folder();
  if (folder.isEmpty()) return;
  if (!QFileInfo(folder).isDir() && !CreateFolder(folder, true, true)) return;
  bool information = false;
  const QString refusal = OpenFolderRefusal(FolderInformationLines(folder), fLegacyMode, fDatabaseOpen, folder, information);
  if (!refusal.isEmpty()) {
    ShowUserMessage(information ? TMessageKind::Information : TMessageKind::Warning, refusal, TMessageButtons::OK, this);
    return;
  }
  accept();
}

bool ShowOpenDBDialog(QWidget* Owner, const QString& Caption, bool LegacyMode, QString& Folder, bool AllowNewFolder,
                      const QString& Heading, bool DatabaseOpen, const QStringList& RecentFolders) {
  TdlgOpenDB dlg(Owner);
  if (!Caption.isEmpty()) dlg.setWindowTitle(Caption);
  dlg.SetHeading(Heading);
  dlg.SetLegacyMode(LegacyMode);
  dlg.SetAllowNewFolder(AllowNewFolder);
  dlg.SetDatabaseOpen(DatabaseOpen);
  dlg.SetRecentFolders(RecentFolders);
  if (!Folder.isEmpty()) dlg.SetFolder(Folder);
  else dlg.ShellTree1->SetPath(QDir::homePath());
  if (dlg.exec() != QDialog::Accepted) return false;
  Folder = WithSlash(dlg.Folder());
  return true;
}
