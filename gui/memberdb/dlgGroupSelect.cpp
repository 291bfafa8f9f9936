#include "gui/memberdb/dlgGroupSelect.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/MailRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/GroupTree.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupNames.h"

TdlgGroupSelect::TdlgGroupSelect(TdmML& DM, bool Multiple, QWidget* Parent)
    : QDialog(Parent),
      lblHeading(new QLabel(this)),
      lblGroupName(new QLabel(QStringLiteral("Group Name:"), this)),
      cmbGroup(new TXjvCheckTreeViewComboBox(this)),
      lblAddress(new QLabel(QStringLiteral("E-mail Address:"), this)),
      edtAddress(new QLineEdit(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      fDM(DM) {
  setObjectName("dlgGroupSelect");
  setWindowTitle(QStringLiteral("Choose Group"));
  lblHeading->setObjectName("lblHeading");
  lblHeading->setWordWrap(true);
  cmbGroup->setObjectName("cmbGroup");
  cmbGroup->setToolTip(QStringLiteral(
      "Specify the new group for the selected members(s) or select a group from your list of groups"));
  lblAddress->setObjectName("lblAddress");
  edtAddress->setObjectName("edtAddress");
  lblAddress->hide();
  edtAddress->hide();
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(lblGroupName);
  layout->addWidget(cmbGroup);
  layout->addWidget(lblAddress);
  layout->addWidget(edtAddress);
  layout->addStretch(1);
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));
  resize(380, 150);
  MultipleGroups = Multiple;
  InitGroupsTreeComboFromTable(fDM, *cmbGroup, false, Multiple);
  connect(btnOK, &QPushButton::clicked, this, &TdlgGroupSelect::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgGroupSelect::SetAllowAllGroups(bool Value) {
  const bool turnedOn = Value && !fAllowAllGroups;
  fAllowAllGroups = Value;
  if (turnedOn) InitGroupsTreeComboFromTable(fDM, *cmbGroup, true, false);
}

void TdlgGroupSelect::ShowAddress(const QString& Address) {
  edtAddress->setText(Address);
  lblAddress->show();
  edtAddress->show();
  resize(width(), height() + lblAddress->sizeHint().height() + edtAddress->sizeHint().height());
}

void TdlgGroupSelect::btnOKClick() {
  const QString tag = QStringLiteral("TdlgSelectGroup.OKClick");
  AddToDebugLog(tag, QStringLiteral("Start"));
  const auto refuse = [&](const QString& Msg) {
    if (!Msg.isEmpty()) ShowUserMessage(TMessageKind::Information, Msg, TMessageButtons::OK, this);
    AddToDebugLog(tag, QStringLiteral("End"));
  };
  if (edtAddress->isVisible() && edtAddress->text().trimmed().isEmpty())
    return refuse(QStringLiteral("You have not specified an e-mail address."));
  QString text = cmbGroup->Text().trimmed();
  if (!fAllowAllGroups && text.isEmpty()) return refuse(QStringLiteral("You have not specified a group."));
  const bool allGroups = fAllowAllGroups && IsAllGroupsName(text, true);
  if (!allGroups && !ValidateGroupName(text, true, true, !MultipleGroups)) return refuse(QString());
  if (CheckGroups && !CheckGroupSupported_GroupsText(fDM, text, fAllowAllGroups, MultipleGroups, true))
    return refuse(QString());
  if (text != cmbGroup->Text().trimmed()) cmbGroup->SetText(text);
  AddToDebugLog(tag, QStringLiteral("End"));
  accept();
}

void TdlgGroupSelect::keyPressEvent(QKeyEvent* Event) {
  if (GroupsComboFormKeyDown(*cmbGroup, Event)) return;
  QDialog::keyPressEvent(Event);
}

bool GroupsComboFormKeyDown(TXjvCheckTreeViewComboBox& Combo, QKeyEvent* Event) {
  if (Event->key() != Qt::Key_A || !(Event->modifiers() & Qt::ControlModifier)) return false;
  if (!Combo.isAncestorOf(QApplication::focusWidget()) && !Combo.hasFocus()) return false;
  if (Combo.IsDroppedDown()) Combo.CheckAll();
  else Combo.SetText(QString::fromLatin1(AllGroupsCaption));
  Event->accept();
  return true;
}

bool ShowGroupSelectDialog(TdmML& DM, QWidget* Owner, const QString& Caption, const QString& Heading,
                           QString& GroupName, bool WithAddress, TSmtpAddress& Address, bool CheckGroups,
                           bool AllowAllGroups, bool MultipleGroups) {
  TdlgGroupSelect dlg(DM, MultipleGroups, Owner);
  dlg.CheckGroups = CheckGroups;
  dlg.SetAllowAllGroups(AllowAllGroups);
  dlg.cmbGroup->SetText(GroupName);
  if (!Caption.isEmpty()) dlg.setWindowTitle(Caption);
  dlg.lblHeading->setText(Heading);
  if (WithAddress) dlg.ShowAddress(GetSmtpAddressText(Address));
  if (dlg.exec() != QDialog::Accepted) return false;
  GroupName = dlg.cmbGroup->Text().trimmed();
  if (IsAllGroupsName(GroupName, false)) GroupName.clear();
  if (WithAddress) SetSmtpAddressText(Address, dlg.edtAddress->text().trimmed());
  return true;
}

void SelectGroup(TdmML& DM, QWidget* Owner, const QString& Caption, const QString& Heading, const QString& Default,
                 bool CheckGroups, bool AllowAllGroups, bool MultipleGroups, QString& GroupName) {
  GroupName = Default;
  TSmtpAddress none;
  if (!ShowGroupSelectDialog(DM, Owner, Caption, Heading, GroupName, false, none, CheckGroups, AllowAllGroups,
                             MultipleGroups))
    GroupName.clear();
}
