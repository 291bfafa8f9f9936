/*
 * Shows the recent campaigns of a folder and lets the user pick or delete one. The entries are
 * read once, in the constructor, and row n of the list stands for entry n of fEntries, so
 * choosing, returning a path and deleting all go by row number. SelectRecentCampaign runs the
 * dialog modally and hands the chosen path to its caller.
 */
#include "gui/tasks/campaigns/dlgSelectCampaign.h"

#include "ui_dlgSelectCampaign.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "messages/automated/AckTemplateFiles.h"

TdlgSelectCampaign::TdlgSelectCampaign(const QString& Folder, QWidget* Owner)
    : QDialog(Owner), ui(std::make_unique<Ui::TdlgSelectCampaign>()) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgSelectCampaign"));
  lstCampaigns = ui->lstCampaigns;
  btnOK = ui->btnOK;
  btnRemove = ui->btnRemove;
  btnCancel = ui->btnCancel;
  fEntries = ListRecentCampaigns(Folder);
  Fill();
  connect(lstCampaigns, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(lstCampaigns, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TdlgSelectCampaign::~TdlgSelectCampaign() = default;

void TdlgSelectCampaign::Fill() {
  lstCampaigns->clear();
  for (const TRecentCampaign& e : fEntries) lstCampaigns->addItem(RecentCampaignCaption(e));
  if (lstCampaigns->count() > 0 && lstCampaigns->currentRow() < 0) lstCampaigns->setCurrentRow(0);
  // The constructor fills the list before it connects currentRowChanged, so the buttons are set
  // here directly; with no entries both stay disabled.
  UpdateButtons();
}

void TdlgSelectCampaign::UpdateButtons() {
  const bool selected = lstCampaigns->currentRow() >= 0;
  btnOK->setEnabled(selected);
  btnRemove->setEnabled(selected);
}

QString TdlgSelectCampaign::SelectedFile() const {
  const int row = lstCampaigns->currentRow();
  return row >= 0 && row < int(fEntries.size()) ? fEntries[size_t(row)].File : QString();
}

void TdlgSelectCampaign::btnOKClick() {
  if (lstCampaigns->currentRow() < 0) {
    QApplication::beep();
    return;
  }
  accept();
}

void TdlgSelectCampaign::btnRemoveClick() {
  const int row = lstCampaigns->currentRow();
  if (row < 0 || row >= int(fEntries.size())) return;
  const TRecentCampaign entry = fEntries[size_t(row)];
  if (ShowUserMessage(TMessageKind::Question,
                      QStringLiteral("Are you sure you want to delete the campaign, \"%1\"?").arg(entry.Name),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  try {
    DeleteCampaignFile(entry.File);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered removing your campaign: ") + ExceptionMessage(E),
                    TMessageButtons::OK, this);
    return;
  }
  // Reached only after the file deletion raised no exception, so a failed one leaves the row in
  // place. Entry and row go together: with three rows, removing row 1 makes the old row 2 the new
  // row 1 in both.
  fEntries.erase(fEntries.begin() + row);
  // takeItem hands the item over to the caller, hence the delete.
  delete lstCampaigns->takeItem(row);
  UpdateButtons();
}

void TdlgSelectCampaign::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Delete) {
    btnRemoveClick();
    return;
  }
  QDialog::keyPressEvent(Event);
}

QString SelectRecentCampaign(QWidget* Owner) {
  TdlgSelectCampaign d(GetCampaignsFolder(true), Owner);
  // exec only hides the dialog when it ends, so the current row can still be read here.
  return d.exec() == QDialog::Accepted ? d.SelectedFile() : QString();
}
