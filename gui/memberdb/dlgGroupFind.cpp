#include "gui/memberdb/dlgGroupFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/GroupTree.h"

QString& LastGroupSearchText() {
  static QString text;
  return text;
}

bool& LastGroupSearchPartial() {
  static bool partial = false;
  return partial;
}

TdlgGroupFind::TdlgGroupFind(const QStringList& Names, QWidget* Parent)
    : QDialog(Parent),
      lblHeading(new QLabel(QStringLiteral("Search for Group"), this)),
      lblName(new QLabel(QStringLiteral("Name:"), this)),
      cmbSearchText(new QComboBox(this)),
      chkAllowPartialMatches(new QCheckBox(QStringLiteral("Allow partial matches"), this)),
      btnFind(new QPushButton(QStringLiteral("Find"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
  setObjectName("dlgGroupFind");
  setWindowTitle(QStringLiteral("Find Group"));
  lblHeading->setObjectName("lblHeading");
  QFont bold = lblHeading->font();
  bold.setBold(true);
  lblHeading->setFont(bold);
  cmbSearchText->setObjectName("cmbSearchText");
  cmbSearchText->setEditable(true);
  cmbSearchText->setInsertPolicy(QComboBox::NoInsert);
  cmbSearchText->setToolTip(QStringLiteral("Specify the group to search for"));
  cmbSearchText->addItems(Names);
  cmbSearchText->setCurrentText(LastGroupSearchText());
  lblName->setBuddy(cmbSearchText);
  chkAllowPartialMatches->setObjectName("chkAllowPartialMatches");
  chkAllowPartialMatches->setToolTip(
      QStringLiteral("Return groups that match any part of the text you have specified"));
  chkAllowPartialMatches->setChecked(LastGroupSearchPartial());
  btnFind->setObjectName("btnFind");
  btnCancel->setObjectName("btnCancel");
  btnFind->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(lblName);
  layout->addWidget(cmbSearchText);
  layout->addWidget(chkAllowPartialMatches);
  layout->addLayout(RightButtonRow({btnFind, btnCancel}));
  resize(340, 150);
  const auto update = [this] { btnFind->setEnabled(!SearchText().isEmpty()); };
  connect(cmbSearchText, &QComboBox::editTextChanged, this, update);
  update();
  connect(btnFind, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  cmbSearchText->setFocus();
}

TdlgGroupFind::~TdlgGroupFind() {
  LastGroupSearchPartial() = Partial();
  LastGroupSearchText() = SearchText();
}

QString TdlgGroupFind::SearchText() const { return cmbSearchText->currentText().trimmed(); }

bool TdlgGroupFind::Partial() const { return chkAllowPartialMatches->isChecked(); }

bool ShowGroupFindDialog(const QStringList& Names, QString& Text, bool& Partial) {
  TdlgGroupFind dlg(Names, QApplication::activeWindow());
  const bool found = dlg.exec() == QDialog::Accepted;
  Text = dlg.SearchText();
  Partial = dlg.Partial();
  return found;
}

void FindGroupInTreeWithDialog(TXjvCheckTreeView* Tree, const QStringList& Names) {
  QString text;
  bool partial = false;
  if (!ShowGroupFindDialog(Names, text, partial) || !Tree) return;
  if (!FindGroupInTree(*Tree, text, partial))
    ShowUserMessage(TMessageKind::Error, QStringLiteral("A group of the specified name could not be found."));
}
