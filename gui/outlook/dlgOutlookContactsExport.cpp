#include "gui/outlook/dlgOutlookContactsExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/Hourglass.h"
#include "gui/memberdb/DialogButtons.h"
#include "gui/outlook/ExportFolderCombo.h"
#include "gui/outlook/NamedWidget.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "outlook/export/ContactsExport.h"

TdlgOutlookContactsExport::TdlgOutlookContactsExport(TdmML& DM, QString& ExportFolder, QWidget* Parent)
    : QDialog(Parent),
      lblHeading(Named(new QLabel(QStringLiteral("Add selected members to Outlook Contacts"), this), "lblHeading")),
      Label2(Named(new QLabel(QStringLiteral("Contacts folder:"), this), "Label2")),
      cmbOutlookContactsFolder(Named(new QComboBox(this), "cmbOutlookContactsFolder")),
      btnSelectFolder(Named(new QPushButton(QStringLiteral("Select..."), this), "btnSelectFolder")),
      lblOptions(Named(new QLabel(QStringLiteral("Options"), this), "lblOptions")),
      chkWatchForDupes(Named(new QCheckBox(QStringLiteral("Don't add duplicate contacts"), this), "chkWatchForDupes")),
      chkAddGroupsAsCats(Named(new QCheckBox(QStringLiteral("Use groups as Outlook categories"), this), "chkAddGroupsAsCats")),
      btnok(Named(new QPushButton(QStringLiteral("OK"), this), "btnok")),
      BitBtn1(Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn1")),
      fDM(DM),
      fExportFolder(ExportFolder) {
  setObjectName(QStringLiteral("dlgOutlookContactsExport"));
  setWindowTitle(QStringLiteral("Add Member to Outlook Contacts"));
  QFont bold = lblHeading->font();
  bold.setBold(true);
  lblHeading->setFont(bold);
  lblOptions->setFont(bold);
  cmbOutlookContactsFolder->setToolTip(QStringLiteral("The folder in Outlook where the contacts will be created"));
  btnSelectFolder->setToolTip(QStringLiteral("Specify the folder in Outlook where the contacts will be created"));
  chkWatchForDupes->setToolTip(QStringLiteral(
      "If a contact with an identical e-mail address already exists in the Contacts folder, the details of the "
      "contact will be updated (rather than a second contact created with the same e-mail address)"));
  chkAddGroupsAsCats->setToolTip(
      QStringLiteral("All the groups that user belongs to will be added as categories to the Contact"));
  btnok->setDefault(true);

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(cmbOutlookContactsFolder, 1);
  folderRow->addWidget(btnSelectFolder);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(Label2);
  layout->addLayout(folderRow);
  layout->addSpacing(8);
  layout->addWidget(lblOptions);
  layout->addWidget(chkWatchForDupes);
  layout->addWidget(chkAddGroupsAsCats);
  layout->addStretch(1);
  layout->addLayout(RightButtonRow({btnok, BitBtn1}));
  resize(420, 240);

  SetUpExportFolderCombo(cmbOutlookContactsFolder, fExportFolder);
  connect(btnSelectFolder, &QPushButton::clicked, this, &TdlgOutlookContactsExport::btnSelectFolderClick);
  connect(btnok, &QPushButton::clicked, this, &TdlgOutlookContactsExport::btnokClick);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgOutlookContactsExport::btnSelectFolderClick() {
  SelectOutlookContactsFolderForCombo(this,
                                      QStringLiteral("Specify an Outlook Contacts folder for the selected member(s):"),
                                      cmbOutlookContactsFolder, OutlookFolderListFile(true));
}

void TdlgOutlookContactsExport::btnokClick() {
  const TOutlookFolder folder = GetOutlookFolderFromCombo(cmbOutlookContactsFolder);
  fExportFolder = folder.ToString();
  const TContactsExportOptions options{chkWatchForDupes->isChecked(), chkAddGroupsAsCats->isChecked()};
  {
    const THourglass hourglass = ShowHourglass();
    TContactsExport exporter(fDM);
    if (CurrentMemberOnly) exporter.AddCurrentMember(folder, options);
    else exporter.AddMembers(folder, MemberIDs, options);
  }
  accept();
}

bool ShowOutlookContactsExport(TdmML& DM, QString& ExportFolder, bool CurrentMemberOnly, const QList<int>& MemberIDs,
                               QWidget* Owner) {
  TdlgOutlookContactsExport dlg(DM, ExportFolder, Owner);
  dlg.CurrentMemberOnly = CurrentMemberOnly;
  dlg.MemberIDs = MemberIDs;
  return dlg.exec() == QDialog::Accepted;
}
