/*
 * Asks for the folder, the file type and the sub-folder choice, and feeds the answer into the
 * address retrieval as its first step. The ini file is read in the constructor and written when
 * Next accepts the folder, so Cancel leaves the stored settings alone.
 */
#include "gui/dialogs/dlgAddFromFolder.h"

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DialogRoutines.h"
#include "ui_dlgAddFromFolder.h"

TdlgAddFromFolder::TdlgAddFromFolder(const QString& IniFileName, QWidget* Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgAddFromFolder>()), fIniFileName(IniFileName) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgAddFromFolder"));
  for (const TFolderFileType& type : FolderFileTypes()) ui->cmbFileTypes->addItem(type.Caption);
  const TFolderExtractionSettings s = ReadFolderExtractionSettings(fIniFileName);
  ui->edtFolder->setText(s.FolderText);
  // The stored value is a position in FolderFileTypes(), so the items must be in the box first,
  // and reordering that list would change what a saved number selects.
  ui->cmbFileTypes->setCurrentIndex(s.FolderMask);
  ui->chkSubFolders->setChecked(s.IncludeSubFolders);
  connect(ui->btnBrowse, &QPushButton::clicked, this,
          [this] { BrowseFolderForEdit(QStringLiteral("Select Source Folder"), ui->edtFolder, false); });
  connect(ui->btnNext, &QPushButton::clicked, this, &TdlgAddFromFolder::btnNextClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index8.htm")); });
}

TdlgAddFromFolder::~TdlgAddFromFolder() = default;

TFolderExtractionSettings TdlgAddFromFolder::Settings() const {
  return {ui->edtFolder->text().trimmed(), ui->cmbFileTypes->currentIndex(), ui->chkSubFolders->isChecked()};
}

void TdlgAddFromFolder::btnNextClick() {
  const TFolderExtractionSettings s = Settings();
  // A refused folder keeps the window open with its entries, and nothing is written.
  if (!IsValidExtractionFolder(s.FolderText)) {
    ShowUserMessage(TMessageKind::Warning, QStringLiteral("You have not specified a valid folder."),
                    TMessageButtons::OK, this);
    ui->edtFolder->setFocus();
    return;
  }
  WriteFolderExtractionSettings(fIniFileName, s);
  accept();
}

void RunAddFromFolder(const QString& IniFileName, TFolderExtractionSteps Steps, QWidget* Parent) {
  TdlgAddFromFolder dialog(IniFileName, Parent);
  // Steps is a copy, so the caller's AskFolder is untouched. The lambda refers to the local
  // dialog, which lives until the retrieval returns; when asked again, the same window reappears
  // with the last entries.
  Steps.AskFolder = [&dialog](TFolderExtractionSettings& Settings) {
    if (dialog.exec() != QDialog::Accepted) return false;
    Settings = dialog.Settings();
    return true;
  };
  RetrieveAddressesFromFolder(Steps);
}
