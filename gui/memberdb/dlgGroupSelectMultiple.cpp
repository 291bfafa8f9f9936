#include "gui/memberdb/dlgGroupSelectMultiple.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/UserMessages.h"
#include "gui/controls/LinkLabel.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/GroupTree.h"

TdlgGroupSelectMultiple::TdlgGroupSelectMultiple(TdmML& DM, QWidget* Parent)
    : QDialog(Parent),
      lblHeading(new QLabel(this)),
      trvGroups(new TXjvCheckTreeView(this)),
      popEditGroup(new QMenu(this)),
      lnkSelAll(new TLinkLabel(this)),
      lnkDeselAll(new TLinkLabel(this)),
      cmbGroupSelection(new QComboBox(this)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      fDM(DM) {
  setObjectName("dlgGroupSelectMultiple");
  setWindowTitle(QStringLiteral("Select Groups"));
  lblHeading->setObjectName("lblHeading");
  lblHeading->setWordWrap(true);
  trvGroups->setObjectName("trvGroups");
  popEditGroup->setObjectName("popEditGroup");
  InitGroupsTreeView(*trvGroups, true);
  AttachGroupTreeHandlers(*trvGroups, [this] { return &fDM; });
  InstallGroupTreeDrawing(*trvGroups, [this] { return &fDM; });
  lnkSelAll->setObjectName("lnkSelAll");
  lnkSelAll->setText(QStringLiteral("<a href=\"#\">Select All</a>"));
  lnkDeselAll->setObjectName("lnkDeselAll");
  lnkDeselAll->setText(QStringLiteral("<a href=\"#\">Deselect All</a>"));
  lnkSelAll->OnClick = [this](QObject*) { trvGroups->CheckAll(false); };
  lnkDeselAll->OnClick = [this](QObject*) { trvGroups->UncheckAll(); };
  cmbGroupSelection->setObjectName("cmbGroupSelection");
  cmbGroupSelection->addItems({QStringLiteral("Send to selected Groups"), QStringLiteral("Exclude selected Groups")});
  cmbGroupSelection->setToolTip(QStringLiteral(
      "Specify whether message is sent to selected groups, or all the mailing list EXCEPT the selected groups"));
  btnOK->setObjectName("btnOK");
  btnCancel->setObjectName("btnCancel");
  btnOK->setDefault(true);
  auto* links = new QHBoxLayout;
  links->addWidget(lnkSelAll);
  links->addWidget(lnkDeselAll);
  links->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(trvGroups, 1);
  layout->addLayout(links);
  layout->addWidget(cmbGroupSelection);
  layout->addLayout(RightButtonRow({btnOK, btnCancel}));
  resize(360, 420);
  connect(btnOK, &QPushButton::clicked, this, &TdlgGroupSelectMultiple::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TdlgGroupSelectMultiple::Selection(bool& Exclude) const {
  if (cmbGroupSelection->currentIndex() != 1) {
    Exclude = false;
    return GetCheckedGroupsText(*trvGroups, true, false);
  }
  QStringList names;
  for (TXjvTreeNode* node : trvGroups->AllNodes())
    if (trvGroups->IsNodeChecked(node)) names << node->Text();
  Exclude = !names.isEmpty();
  return names.isEmpty() ? QStringLiteral("ALL GROUPS") : names.join(u',');
}

void TdlgGroupSelectMultiple::btnOKClick() {
  bool exclude = false;
  if (Selection(exclude).isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected any groups."),
                    TMessageButtons::OK, this);
    return;
  }
  accept();
}

bool ShowGroupSelectMultipleDialog(TdmML& DM, QWidget* Owner, QString& Groups, bool& Exclude, const QString& Heading) {
  TdlgGroupSelectMultiple dlg(DM, Owner);
  LoadGroupsTreeView(DM, *dlg.trvGroups, Groups);
  if (Exclude) dlg.cmbGroupSelection->setCurrentIndex(1);
  dlg.lblHeading->setText(Heading);
  if (dlg.exec() != QDialog::Accepted) return false;
  Groups = dlg.Selection(Exclude);
  return true;
}
