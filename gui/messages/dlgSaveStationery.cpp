/*
 * Asks for the name of a new stationery file and checks that the name can be used. The constructor
 * builds the controls, and OK runs a chain of checks that reaches accept() when none of them
 * objects. The dialog writes no stationery file itself; it goes no further than making sure the
 * target folder exists. The outcome is read back through GetStationeryFileName() and
 * SetAsDefault(), which look at the live controls, so the dialog object must still exist at that
 * point.
 */
#include "gui/messages/dlgSaveStationery.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/FileNames.h"
#include "foundation/FileRoutines.h"
#include "foundation/FolderRoutines.h"
#include "foundation/UserMessages.h"
#include "messages/StationeryList.h"

TdlgSaveStationery::TdlgSaveStationery(QWidget* Owner, const QString& UserDataFolder)
    : QDialog(Owner), fUserDataFolder(UserDataFolder) {
  setObjectName(QStringLiteral("dlgSaveStationery"));
  setWindowTitle(tr("Save as Stationery"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(tr("Save stationery to use as templates for new messages"), this);
  intro->setObjectName(QStringLiteral("lblIntro"));
  layout->addWidget(intro);
  auto* name = new QLabel(tr("Name:"), this);
  name->setObjectName(QStringLiteral("lblName"));
  layout->addWidget(name);
  fEdtStationeryName = new QLineEdit(this);
  fEdtStationeryName->setObjectName(QStringLiteral("edtStationeryName"));
  fEdtStationeryName->setToolTip(tr("The name that is displayed for this file in the Stationery Selection Dialog"));
  name->setBuddy(fEdtStationeryName);
  layout->addWidget(fEdtStationeryName);
  fChkSetDefault = new QCheckBox(tr("Use as my default stationery"), this);
  fChkSetDefault->setObjectName(QStringLiteral("chkSetDefault"));
  fChkSetDefault->setToolTip(
      tr("Select this option to have the current stationery file displayed every time you create a new message"));
  layout->addWidget(fChkSetDefault);
  auto* where = new QLabel(tr("Saved stationery is offered in \"Format > Stationery and Themes\"."), this);
  where->setObjectName(QStringLiteral("lblMenuPath"));
  where->setWordWrap(true);
  layout->addWidget(where);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  connect(ok, &QPushButton::clicked, this, &TdlgSaveStationery::btnOKClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Builds the path anew from the current text on each call, so it follows later edits to the name.
QString TdlgSaveStationery::GetStationeryFileName() const {
  return SavedStationeryFileName(fUserDataFolder, fEdtStationeryName->text());
}

bool TdlgSaveStationery::SetAsDefault() const { return fChkSetDefault->isChecked(); }

// Each failed check returns without closing, so the typed name stays in place for correction. The
// overwrite question comes last, once the name is accepted and the folder is there.
void TdlgSaveStationery::btnOKClick() {
  const QString name = fEdtStationeryName->text().trimmed();
  const auto tell = [this](const QString& Text) {
    ShowUserMessage(TMessageKind::Information, Text, TMessageButtons::OK, this);
  };
  if (name.isEmpty()) {
    tell(tr("You have not specified a name for this stationery file."));
    return;
  }
  if (HasInvalidFileNameChars(name, true)) return;
  const QString file = GetStationeryFileName();
  // An empty path means the name was turned down, as the message says for one like ".draft". Going
  // on would leave EnsureFolder and the file test without a path.
  if (file.isEmpty()) {
    tell(tr("The name of a stationery file cannot begin with a dot or hold control characters."));
    return;
  }
  if (!EnsureFolder(ExtractFilePath(file), true)) return;
  // A new name skips the question. Any answer but Yes returns to the open dialog and leaves the
  // existing file as it is.
  if (SafeFileExists(file) &&
      ShowUserMessage(TMessageKind::Question,
                      tr("A stationery file already exists of the name, %1. Are you sure you want to overwrite it?")
                          .arg(name),
                      TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
    return;
  accept();
}
