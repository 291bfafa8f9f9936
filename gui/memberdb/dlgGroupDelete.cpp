#include "gui/memberdb/dlgGroupDelete.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberDbServices.h"

namespace {
TServiceHook<QString(QWidget*)> gNewGroupEditor{"SetNewGroupEditorHook", "the group editor's new group"};
}  // namespace

void SetNewGroupEditorHook(std::function<QString(QWidget*)> Hook) { gNewGroupEditor.Set(std::move(Hook)); }

QString EditNewGroup(QWidget* Owner) { return gNewGroupEditor.Provided() ? gNewGroupEditor(Owner) : QString(); }

QString DatabaseDefaultGroupName(TdmML& DM) {
  const QString configured = MemberDbServices().ConfiguredDefaultGroup().trimmed();
  if (!configured.isEmpty()) return configured;
  const QStringList names = GetGroupNameList(DM, false);
  return names.isEmpty() ? QStringLiteral("General") : names.first();
}

TdlgGroupDelete::TdlgGroupDelete(TdmML& DM, QWidget* Parent)
    : QDialog(Parent),
      lblHeading(new QLabel(this)),
      lblMembers(new QLabel(QStringLiteral("Members subscribed only to this group should be:"), this)),
      rdbDeleteMembers(new QRadioButton(QStringLiteral("Removed from the mailing list"), this)),
      rdbMoveMembers(new QRadioButton(QStringLiteral("Moved to group:"), this)),
      cmbGroup(new TXjvCheckTreeViewComboBox(this)),
      btnNewGroup(new QPushButton(QStringLiteral("New..."), this)),
      btnok(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      fDM(DM) {
  setObjectName("dlgGroupDelete");
  setWindowTitle(QStringLiteral("Delete Group"));
  lblHeading->setObjectName("lblHeading");
  lblHeading->setWordWrap(true);
  rdbDeleteMembers->setObjectName("rdbDeleteMembers");
  rdbDeleteMembers->setToolTip(QStringLiteral("Any members in the specified group (who are not members of any other "
                                              "group) will be removed from the mailing list"));
  rdbMoveMembers->setObjectName("rdbMoveMembers");
  rdbMoveMembers->setToolTip(QStringLiteral("All members of the deleted group will be moved to the specified one"));
  // Both can be unchecked: the user must choose.
  auto* choice = new QButtonGroup(this);
  choice->setExclusive(false);
  rdbDeleteMembers->setAutoExclusive(false);
  rdbMoveMembers->setAutoExclusive(false);
  choice->addButton(rdbDeleteMembers);
  choice->addButton(rdbMoveMembers);
  connect(choice, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* Button) {
    QRadioButton* other = Button == rdbDeleteMembers ? rdbMoveMembers : rdbDeleteMembers;
    if (Button->isChecked()) other->setChecked(false);
    UpdateOK();
  });
  cmbGroup->setObjectName("cmbGroup");
  cmbGroup->setToolTip(QStringLiteral("Choose a group to move members of the deleted group"));
  btnNewGroup->setObjectName("btnNewGroup");
  btnNewGroup->setToolTip(QStringLiteral("Create a new group"));
  btnok->setObjectName("btnok");
  btnCancel->setObjectName("btnCancel");
  btnok->setDefault(true);
  auto* target = new QHBoxLayout;
  target->addWidget(rdbMoveMembers);
  target->addWidget(cmbGroup, 1);
  target->addWidget(btnNewGroup);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(lblMembers);
  layout->addWidget(rdbDeleteMembers);
  layout->addLayout(target);
  layout->addStretch(1);
  layout->addLayout(RightButtonRow({btnok, btnCancel}));
  resize(460, 190);
  InitGroupsTreeComboFromTable(fDM, *cmbGroup, false, false);
  cmbGroup->OnChange = [this](QObject*) {
    const bool some = !cmbGroup->Text().trimmed().isEmpty();
    rdbMoveMembers->setChecked(some);
    if (some) rdbDeleteMembers->setChecked(false);
    UpdateOK();
  };
  cmbGroup->SetText(DatabaseDefaultGroupName(fDM));
  connect(btnNewGroup, &QPushButton::clicked, this, [this] {
    const QString name = EditNewGroup(this);
    if (name.isEmpty()) return;
    InitGroupsTreeComboFromTable(fDM, *cmbGroup, false, false);
    cmbGroup->SetText(name);
  });
  connect(btnok, &QPushButton::clicked, this, &TdlgGroupDelete::btnokClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgGroupDelete::UpdateOK() {
  if (rdbDeleteMembers->isChecked() || rdbMoveMembers->isChecked()) btnok->setEnabled(true);
}

QString TdlgGroupDelete::TargetGroup() const {
  return rdbMoveMembers->isChecked() ? cmbGroup->Text().trimmed() : QString();
}

void TdlgGroupDelete::btnokClick() {
  if (!rdbDeleteMembers->isChecked() && !rdbMoveMembers->isChecked()) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Specify what happens to existing members of this group."), TMessageButtons::OK,
                    this);
    return;
  }
  if (rdbMoveMembers->isChecked()) {
    QString text = cmbGroup->Text();
    if (!CheckGroupSupported_GroupsText(fDM, text, false, false, true)) return;
    if (text != cmbGroup->Text()) cmbGroup->SetText(text);
  }
  accept();
}

void TdlgGroupDelete::keyPressEvent(QKeyEvent* Event) {
  if (GroupsComboFormKeyDown(*cmbGroup, Event)) return;
  QDialog::keyPressEvent(Event);
}
