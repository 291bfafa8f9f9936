#include "gui/outlook/dlgOutlookDistExport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/controls/LinkLabel.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/outlook/ExportFolderCombo.h"
#include "gui/outlook/NamedWidget.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "outlook/export/DistListExport.h"

namespace {

// The group actions of the tree's pop-up menu.
const QStringList kGroupMenuActions = {QStringLiteral("Edit Group..."), QStringLiteral("Delete Group...")};

}  // namespace

TdlgOutlookDistExport::TdlgOutlookDistExport(TdmML& DM, QString& ExportFolder, QString SettingsFile, QWidget* Parent)
    : QDialog(Parent),
      Label1(Named(new QLabel(QStringLiteral("Create Outlook Distribution Lists from your Quorvant groups"), this),
                   "Label1")),
      Label2(Named(new QLabel(QStringLiteral("Contacts folder:"), this), "Label2")),
      cmbOutlookContactsFolder(Named(new QComboBox(this), "cmbOutlookContactsFolder")),
      btnSelect(Named(new QPushButton(QStringLiteral("Select..."), this), "btnSelect")),
      Label3(Named(new QLabel(QStringLiteral("Export the groups:"), this), "Label3")),
      trvGroups(Named(new TXjvCheckTreeView(this), "trvGroups")),
      popEditGroup(Named(new QMenu(this), "popEditGroup")),
      lnkSelectAll(Named(new TLinkLabel(this), "lnkSelectAll")),
      lnkDeselectAll(Named(new TLinkLabel(this), "lnkDeselectAll")),
      btnok(Named(new QPushButton(QStringLiteral("OK"), this), "btnok")),
      BitBtn1(Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn1")),
      fDM(DM),
      fExportFolder(ExportFolder),
      fSettingsFile(std::move(SettingsFile)) {
  setObjectName(QStringLiteral("dlgOutlookDistExport"));
  setWindowTitle(QStringLiteral("Export Groups to Outlook"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  InitGroupsTreeView(*trvGroups, true);
  AttachGroupTreeHandlers(*trvGroups, [this] { return &fDM; });
  InstallGroupTreeDrawing(*trvGroups, [this] { return &fDM; });
  trvGroups->setToolTip(QStringLiteral("Select the groups that you want to display"));
  for (const QString& action : kGroupMenuActions)
    popEditGroup->addAction(action, this, [this, action] {
      if (const auto& run = GroupTreeServices().RunGroupAction) run(trvGroups, action);
    });
  trvGroups->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(trvGroups, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& At) { popEditGroup->popup(trvGroups->viewport()->mapToGlobal(At)); });
  lnkSelectAll->setText(QStringLiteral("<a href=\"#\">Select All</a>"));
  lnkDeselectAll->setText(QStringLiteral("<a href=\"#\">Deselect All</a>"));
  lnkSelectAll->OnClick = [this](QObject*) { trvGroups->CheckAll(false); };
  lnkDeselectAll->OnClick = [this](QObject*) { trvGroups->UncheckAll(); };
  btnok->setDefault(true);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(cmbOutlookContactsFolder, 1);
  folderRow->addWidget(btnSelect);
  auto* links = new QHBoxLayout;
  links->addWidget(lnkSelectAll);
  links->addWidget(lnkDeselectAll);
  links->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addLayout(folderRow);
  layout->addWidget(Label3);
  layout->addWidget(trvGroups, 1);
  layout->addLayout(links);
  layout->addLayout(RightButtonRow({btnok, BitBtn1}));
  resize(420, 460);

  LoadGroupsTreeView(fDM, *trvGroups, QString());
  SetUpExportFolderCombo(cmbOutlookContactsFolder, fExportFolder);
  connect(btnSelect, &QPushButton::clicked, this, &TdlgOutlookDistExport::btnSelectClick);
  connect(btnok, &QPushButton::clicked, this, &TdlgOutlookDistExport::btnokClick);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgOutlookDistExport::btnSelectClick() {
  SelectOutlookContactsFolderForCombo(
      this, QStringLiteral("Select the Outlook Contacts folder where for your distribution lists"),
      cmbOutlookContactsFolder, OutlookFolderListFile(true));
}

void TdlgOutlookDistExport::btnokClick() {
  const TOutlookFolder folder = GetOutlookFolderFromCombo(cmbOutlookContactsFolder);
  fExportFolder = folder.ToString();
  TDistListExport(fDM, fSettingsFile).ExportGroups(folder, GetCheckedGroupNames(*trvGroups, false));
  accept();
}

bool ShowOutlookDistExport(TdmML& DM, QString& ExportFolder, const QString& SettingsFile, QWidget* Owner) {
  TdlgOutlookDistExport dlg(DM, ExportFolder, SettingsFile, Owner);
  return dlg.exec() == QDialog::Accepted;
}
