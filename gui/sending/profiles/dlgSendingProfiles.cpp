/*
 * Edits the list of sending profiles in a working copy, fProfiles, that the list box mirrors row
 * for row. Showing the dialog loads the copy from the profiles file, the button handlers change it
 * by the current row, and FillList then rebuilds the box and the button states. Removing and
 * moving change memory alone, while Add, Edit and OK go through WriteBack, which stores the whole
 * list, including earlier removals and moves. WriteBack also clears the cache of the shared
 * SendingProfiles() object.
 */
#include "gui/sending/profiles/dlgSendingProfiles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/ControlBeep.h"
#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/sending/profiles/DialogParts.h"
#include "gui/sending/profiles/SendingProfileEditor.h"
#include "sending/AllSendingProfilesList.h"
#include "sending/SendingProfileListRules.h"
#include "sending/SendingProfiles.h"

namespace {

// A profile named Office with sender text Sales gives "Office, Sender: Sales"; with no sender text
// the name stands alone.
QString ItemText(const TSendingProfile& Profile) {
  const QString sender = GetSmtpAddressText(Profile.GetSenderAddress());
  return sender.isEmpty() ? Profile.GetName() : Profile.GetName() + QStringLiteral(", Sender: ") + sender;
}

}  // namespace

TdlgSendingProfiles::TdlgSendingProfiles(QWidget* Owner)
    : QDialog(Owner), fProfiles(std::make_unique<TAllSendingProfilesList>()) {
  setObjectName(QStringLiteral("dlgSendingProfiles"));
  setWindowTitle(QStringLiteral("Sending Profiles"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Add or edit your sending profiles")));
  auto* middle = new QHBoxLayout;
  lstProfiles = new QListWidget;
  lstProfiles->setObjectName(QStringLiteral("lstProfiles"));
  // The list box receives its own key presses, so the dialog has to filter them to see Delete.
  lstProfiles->installEventFilter(this);
  middle->addWidget(lstProfiles, 1);
  auto* side = new QVBoxLayout;
  btnAdd = AddNamedButton(side, QStringLiteral("Add..."), "btnAdd");
  btnEdit = AddNamedButton(side, QStringLiteral("Edit..."), "btnEdit");
  btnRemove = AddNamedButton(side, QStringLiteral("Remove"), "btnRemove");
  btnUp = new QToolButton;
  btnUp->setObjectName(QStringLiteral("btnUp"));
  btnUp->setArrowType(Qt::UpArrow);
  btnUp->setToolTip(QStringLiteral("Move up"));
  btnDown = new QToolButton;
  btnDown->setObjectName(QStringLiteral("btnDown"));
  btnDown->setArrowType(Qt::DownArrow);
  btnDown->setToolTip(QStringLiteral("Move down"));
  auto* arrows = new QHBoxLayout;
  arrows->addWidget(btnUp);
  arrows->addWidget(btnDown);
  side->addLayout(arrows);
  side->addStretch();
  btnSendTest = AddNamedButton(side, QStringLiteral("Send Test Email..."), "btnSendTest");
  middle->addLayout(side);
  layout->addLayout(middle, 1);
  btnHelp = new QPushButton(QStringLiteral("Help"));
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  // This call supplies btnOK and btnCancel, so it must come before the connects below.
  AddOKCancelRow(layout, btnOK, btnCancel, btnHelp);
  resize(520, 360);

  connect(btnOK, &QPushButton::clicked, this, &TdlgSendingProfiles::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index22.htm")); });
  connect(btnAdd, &QPushButton::clicked, this, &TdlgSendingProfiles::AddClick);
  connect(btnEdit, &QPushButton::clicked, this, &TdlgSendingProfiles::EditClick);
  connect(btnRemove, &QPushButton::clicked, this, &TdlgSendingProfiles::RemoveClick);
  // The lambdas supply the direction. Connected directly, clicked would pass its checked flag as
  // Up.
  connect(btnUp, &QToolButton::clicked, this, [this] { MoveClick(true); });
  connect(btnDown, &QToolButton::clicked, this, [this] { MoveClick(false); });
  connect(btnSendTest, &QPushButton::clicked, this, &TdlgSendingProfiles::SendTestClick);
  connect(lstProfiles, &QListWidget::itemDoubleClicked, this, &TdlgSendingProfiles::EditClick);
  connect(lstProfiles, &QListWidget::currentRowChanged, this, &TdlgSendingProfiles::UpdateButtons);
}

// Defined here, where TAllSendingProfilesList is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TdlgSendingProfiles::~TdlgSendingProfiles() = default;

// Reloads on show, replacing changes not yet written. The row is read before the refill so the
// selection can be kept; on the first show the box is empty and the row is -1.
void TdlgSendingProfiles::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  const int previous = lstProfiles->currentRow();
  fProfiles->LoadFromIni(SendingProfiles().GetProfilesIniFilename());
  FillList(previous);
}

bool TdlgSendingProfiles::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == lstProfiles && Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Delete) {
    // Returning true consumes the key, so the list box does not handle it as well.
    RemoveClick();
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgSendingProfiles::FillList(int Selected) {
  // Clearing and selecting would emit currentRowChanged and run UpdateButtons on a half-filled
  // list. Signals stay blocked until the box matches fProfiles, then the states are set once.
  lstProfiles->blockSignals(true);
  lstProfiles->clear();
  for (int i = 0; i < fProfiles->Count(); ++i) lstProfiles->addItem(ItemText(fProfiles->Get(i)));
  lstProfiles->setCurrentRow(ClampedProfileSelection(fProfiles->Count(), Selected));
  lstProfiles->blockSignals(false);
  UpdateButtons();
}

void TdlgSendingProfiles::UpdateButtons() {
  const TProfileListButtons b = ProfileListButtonStates(fProfiles->Count(), lstProfiles->currentRow());
  // The rules may choose another row than the current one. Blocking signals keeps this selection
  // from calling UpdateButtons again.
  if (b.Selected != lstProfiles->currentRow()) {
    lstProfiles->blockSignals(true);
    lstProfiles->setCurrentRow(b.Selected);
    lstProfiles->blockSignals(false);
  }
  btnEdit->setEnabled(b.EditEnabled);
  btnRemove->setEnabled(b.RemoveEnabled);
  btnUp->setEnabled(b.UpEnabled);
  btnDown->setEnabled(b.DownEnabled);
}

bool TdlgSendingProfiles::WriteBack() {
  const bool written = fProfiles->SaveToIni(SendingProfiles().GetProfilesIniFilename());
  // Runs after a failed save too, which is why the result is held in a variable first.
  SendingProfiles().ClearCache();
  return written;
}

void TdlgSendingProfiles::AddClick() {
  // Pending removals and moves are stored before the editor opens, so cancelling the editor does
  // not undo them.
  WriteBack();
  TSendingProfile profile;
  if (!NewSendingProfile(profile)) return;
  fProfiles->Add(profile);
  // Stored at once, so Cancel keeps what was added.
  WriteBack();
  // Selects the last row: when the list grows from three to four, that is row 3.
  FillList(fProfiles->Count() - 1);
}

void TdlgSendingProfiles::EditClick() {
  WriteBack();
  const int row = lstProfiles->currentRow();
  if (row < 0) {
    ControlBeep();
    return;
  }
  // The editor works on a copy, and the list changes only when it returns true. The same row
  // serves Get and Put, so the order must not change in between.
  TSendingProfile profile = fProfiles->Get(row);
  if (!EditSendingProfile(profile)) return;
  SendingProfiles().ClearCache();
  fProfiles->Put(row, profile);
  WriteBack();
  FillList(row);
}

void TdlgSendingProfiles::RemoveClick() {
  try {
    // Tests for exactly one profile, so an empty list passes here and ends at the row check below,
    // where the row is -1.
    if (fProfiles->Count() == 1) {
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("You cannot delete the default sending profile.  Create a new profile before "
                                     "deleting this one."),
                      TMessageButtons::OK, this);
      return;
    }
    const int row = lstProfiles->currentRow();
    if (row < 0) {
      ControlBeep();
      return;
    }
    if (ShowUserMessage(TMessageKind::Question,
                        QStringLiteral("Are you sure you want to delete the profile, \"%1\"?")
                            .arg(fProfiles->Get(row).GetName()),
                        TMessageButtons::YesNo, this) != TMessageAnswer::Yes)
      return;
    SendingProfiles().ClearCache();
    fProfiles->Delete(row);
    // The old row number now points at the following profile; after removing the last one it is
    // past the end and FillList clamps it.
    FillList(row);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered removing your profile: ") + ExceptionMessage(e),
                    TMessageButtons::OK, this);
  }
}

void TdlgSendingProfiles::MoveClick(bool Up) {
  const int row = lstProfiles->currentRow();
  if (row < 0) return;
  // The selection follows the moved profile: row 2 moved up is selected as row 1. When the move
  // returns false, the list box is left as it is.
  if (Up ? fProfiles->MoveUp(row) : fProfiles->MoveDown(row)) FillList(Up ? row - 1 : row + 1);
}

void TdlgSendingProfiles::SendTestClick() {
  const int row = lstProfiles->currentRow();
  if (row < 0) {
    ControlBeep();
    return;
  }
  // The test takes the profile from the working list, including changes not yet written, and
  // nothing is put back afterwards.
  TSendingProfile profile = fProfiles->Get(row);
  SendProfileTestEmail(this, profile);
}

void TdlgSendingProfiles::accept() {
  // A failed write leaves the dialog open with its list intact, so OK can be tried again.
  if (!WriteBack()) return;
  QDialog::accept();
}
