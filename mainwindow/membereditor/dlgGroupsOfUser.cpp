#include "mainwindow/membereditor/dlgGroupsOfUser.h"

#include <QCheckBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupEdit.h"
#include "memberdb/Reminders.h"

namespace {

// The last choice of "Send Welcome Messages", for the run of the program.
bool gSendWelcomeMessages = false;

QPushButton* Link(const QString& Name, const QString& Caption, QWidget* Parent) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(Name);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

TGroupDialogOutcome GroupDialogOutcome(const QList<quint8>& States) {
  if (States.isEmpty() || std::all_of(States.begin(), States.end(), [](quint8 s) { return s == gcsGrayed; }))
    return TGroupDialogOutcome::Cancel;
  if (std::all_of(States.begin(), States.end(), [](quint8 s) { return s == gcsClear; }))
    return TGroupDialogOutcome::AskRemoveMembers;
  return TGroupDialogOutcome::Accept;
}

TdlgGroupsOfUser::TdlgGroupsOfUser(TdmML& DM, bool MemberSendingAllowed, bool SubscribeDoubleOpt,
                                   bool UnsubscribeDoubleOpt, QWidget* Parent)
    : QDialog(Parent),
      lblHeading(new QLabel(this)),
      trvGroupMembership(new TXjvCheckTreeView(this)),
      lnkSelectAll(Link(QStringLiteral("lnkSelectAll"), QStringLiteral("Select All"), this)),
      lnkDeselectAll(Link(QStringLiteral("lnkDeselectAll"), QStringLiteral("Deselect All"), this)),
      lnkGreyAll(Link(QStringLiteral("lnkGreyAll"), QStringLiteral("Skip All"), this)),
      chkSendWelcomeMessages(new QCheckBox(QStringLiteral("Send Welcome Messages"), this)),
      btnAddGroup(new QPushButton(QStringLiteral("New Group..."), this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      fDM(DM),
      fMemberSendingAllowed(MemberSendingAllowed),
      fSubscribeDoubleOpt(SubscribeDoubleOpt),
      fUnsubscribeDoubleOpt(UnsubscribeDoubleOpt) {
  setObjectName(QStringLiteral("dlgGroupsOfUser"));
  setWindowTitle(QStringLiteral("Set Group Membership"));
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->setWordWrap(true);
  trvGroupMembership->setObjectName(QStringLiteral("trvGroupMembership"));
  trvGroupMembership->setToolTip(QStringLiteral(
      "Select the groups that you want the current member(s) to belong to.  There are three states for each group:\r\n"
      "CHECKED:  The selected member(s) will be added to the group\r\n"
      "UNCHECKED:  The selected member(s) will be removed from the group\r\n"
      "GRAYED: The status of the member(s) in the group will NOT be changed"));
  InitGroupsTreeView(*trvGroupMembership, true);
  lnkGreyAll->setToolTip(QStringLiteral(
      "Sets all groups as grayed, meaning that the membership for the user for that group will not be changed"));
  chkSendWelcomeMessages->setObjectName(QStringLiteral("chkSendWelcomeMessages"));
  chkSendWelcomeMessages->setToolTip(QStringLiteral("If you have enabled sending of Welcome messages then check this "
                                                    "option for a message to be sent if a member is added to a new "
                                                    "group"));
  btnAddGroup->setObjectName(QStringLiteral("btnAddGroup"));
  btnAddGroup->setToolTip(QStringLiteral("Add a new group to your mailing list"));
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnOK->setDefault(true);

  auto* links = new QHBoxLayout;
  for (QPushButton* b : {lnkSelectAll, lnkDeselectAll, lnkGreyAll}) links->addWidget(b);
  links->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(trvGroupMembership, 1);
  layout->addLayout(links);
  layout->addWidget(chkSendWelcomeMessages);
  auto* buttons = RightButtonRow({btnOK, btnCancel});
  buttons->insertWidget(0, btnAddGroup);
  layout->addLayout(buttons);
  resize(420, 420);

  const auto setAll = [this](quint8 State) {
    trvGroupMembership->SetAllCheckStates(State, false);
    UpdateWelcomeBox();
  };
  connect(lnkSelectAll, &QPushButton::clicked, this, [setAll] { setAll(gcsTicked); });
  connect(lnkDeselectAll, &QPushButton::clicked, this, [setAll] { setAll(gcsClear); });
  connect(lnkGreyAll, &QPushButton::clicked, this, [setAll] { setAll(gcsGrayed); });
  connect(trvGroupMembership, &QTreeWidget::itemClicked, this, [this] { UpdateWelcomeBox(); });
  connect(btnAddGroup, &QPushButton::clicked, this, [this] {
    QString name;
    EditGroupInTree(fDM, trvGroupMembership, fMemberSendingAllowed, fSubscribeDoubleOpt, -1, fUnsubscribeDoubleOpt,
                    name);
  });
  connect(btnOK, &QPushButton::clicked, this, &TdlgGroupsOfUser::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgGroupsOfUser::SetHeading(const QString& Text) { lblHeading->setText(Text); }

bool TdlgGroupsOfUser::GetSendWelcomeMessages() const { return chkSendWelcomeMessages->isChecked(); }

void TdlgGroupsOfUser::showEvent(QShowEvent* Event) {
  chkSendWelcomeMessages->setChecked(gSendWelcomeMessages);
  UpdateWelcomeBox();
  QDialog::showEvent(Event);
}

void TdlgGroupsOfUser::UpdateWelcomeBox() {
  bool inUse = false;
  try {
    inUse = GetWelcomeMessagesInUse(fDM) == 2;
  } catch (const std::exception&) {
  }
  chkSendWelcomeMessages->setEnabled(inUse);
}

void TdlgGroupsOfUser::btnOKClick() {
  const QList<TXjvTreeNode*> nodes = trvGroupMembership->AllNodes();
  if (nodes.isEmpty()) {
    reject();
    return;
  }
  fAddList.clear();
  fRemoveList.clear();
  QList<quint8> states;
  for (TXjvTreeNode* node : nodes) {
    const quint8 state = trvGroupMembership->GetNodeCheckState(node);
    states << state;
    const QString id = QString::number(GroupNodeID(node));
    if (state == gcsTicked) fAddList << id;
    else if (state == gcsClear) fRemoveList << id;
  }
  gSendWelcomeMessages = chkSendWelcomeMessages->isChecked();
  switch (GroupDialogOutcome(states)) {
    case TGroupDialogOutcome::Cancel: reject(); return;
    case TGroupDialogOutcome::AskRemoveMembers:
      if (ShowUserMessage(TMessageKind::Question,
                          QStringLiteral("You have removed the selected members(s) from all groups. This will remove "
                                         "the contact from the database. Are you sure you want to continue?"),
                          TMessageButtons::YesNo, this) == TMessageAnswer::Yes)
        done(kRemoveMembers);
      return;
    case TGroupDialogOutcome::Accept: accept(); return;
  }
}
