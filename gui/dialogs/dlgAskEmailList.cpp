/*
 * Lets the user edit a list of addresses, one a line, and turns the lines back into the caller's
 * list. The dialog only gathers text: typing, pasting and the "Get From..." sources all end up in
 * the same editor. After OK, AskEmailAddressList sends the lines either through EditAddressList,
 * which validates with a progress display, or through the plain clean-up. AskEmailAddressListText
 * wraps this for comma-separated text.
 */
#include "gui/dialogs/dlgAskEmailList.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/AddressListRules.h"
#include "dialogs/AddressPickerHooks.h"
#include "dialogs/DialogHost.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/XFormPlacement.h"
#include "gui/dialogs/AddressText.h"
#include "gui/dialogs/dlgAddressFailureDisplay.h"
#include "gui/dialogs/dlgAskEmail.h"
#include "memberdb/MainWindowServices.h"

TdlgAskEmailList::TdlgAskEmailList(QWidget* Parent, bool Phones)
    : QDialog(Parent), fPhones(Phones), fPlacement(new TXFormPlacement(this)) {
  setObjectName(QStringLiteral("TdlgAskEmailList"));
  setWindowTitle(QStringLiteral("Specify E-mail Addresses..."));
  fPlacement->setObjectName(QStringLiteral("FormPlacement"));
  fPlacement->IniFileName = GetSettingsIniFilename();
  fPlacement->IniSection = QStringLiteral("dlgAskEmailList");
  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  memAddresses = new QPlainTextEdit(this);
  memAddresses->setObjectName(QStringLiteral("memAddresses"));
  // Paste keys go to the editor and not to the dialog, so the dialog has to watch the editor's
  // events to handle them itself.
  memAddresses->installEventFilter(this);
  chkCheckValid = new QCheckBox(QStringLiteral("Check for invalid addresses"), this);
  chkCheckValid->setObjectName(QStringLiteral("chkCheckValid"));
  chkCheckValid->setChecked(true);
  // The box starts ticked but hidden, and a hidden box counts as not chosen, so a caller has to
  // show it to get the check.
  chkCheckValid->setVisible(false);
  btnPaste = new QPushButton(QStringLiteral("Paste"), this);
  btnPaste->setObjectName(QStringLiteral("btnPaste"));
  btnPaste->setToolTip(QStringLiteral("Paste a list of addresses or domains from the clipboard. If the \"Shift\" "
                                      "key is pressed it will search for addresses within the pasted text"));
  // Shift is read at the moment of the click, to choose between a plain paste and a search for
  // addresses in the text.
  connect(btnPaste, &QPushButton::clicked, this,
          [this] { Paste(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });
  btnGetFrom = new QPushButton(QStringLiteral("Get From..."), this);
  btnGetFrom->setObjectName(QStringLiteral("btnGetFrom"));
  btnGetFrom->setToolTip(QStringLiteral("Import a list of addresses or domains"));
  fGetFrom = new QMenu(btnGetFrom);
  fGetFrom->setObjectName(QStringLiteral("mnuGetFrom"));
  QAction* fromFile = fGetFrom->addAction(QStringLiteral("Import from File..."));
  fromFile->setObjectName(QStringLiteral("actImportFromFile"));
  connect(fromFile, &QAction::triggered, this, [this] {
    QStringList lines;
    // The source fills a separate list that is appended only when it reports success, so a
    // cancelled import leaves the editor as it was. The other sources work the same way.
    if (LoadAddressesFromFileDialog(this, lines, fPhones)) AppendLines(lines);
  });
  // This entry is left out for phone lists and when EmailSoftware() is 0. The choice is made once,
  // when the dialog is built.
  if (!fPhones && DialogHostServices::EmailSoftware() != 0) {
    QAction* fromFolder = fGetFrom->addAction(QStringLiteral("Addresses from Email Folder..."));
    fromFolder->setObjectName(QStringLiteral("actAddressesFromEmailFolder"));
    connect(fromFolder, &QAction::triggered, this, [this] {
      QStringList lines;
      if (MailFolderAddressesInto(this, fPhones, lines)) AppendLines(lines);
    });
  }
  QAction* fromMembers = fGetFrom->addAction(QStringLiteral("Members or Groups..."));
  fromMembers->setObjectName(QStringLiteral("actMembersOrGroups"));
  connect(fromMembers, &QAction::triggered, this, [this] {
    QStringList lines;
    if (SelectMembersInto(this, fPhones, lines)) AppendLines(lines);
  });
  connect(btnGetFrom, &QPushButton::clicked, this,
          [this] { fGetFrom->popup(btnGetFrom->mapToGlobal(QPoint(0, btnGetFrom->height()))); });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* tools = new QHBoxLayout;
  tools->addWidget(btnPaste);
  tools->addWidget(btnGetFrom);
  tools->addStretch();
  tools->addWidget(chkCheckValid);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addWidget(memAddresses);
  layout->addLayout(tools);
  layout->addWidget(buttons);
  resize(480, 380);
}

void TdlgAskEmailList::SetMessage(const QString& Message) { lblMessage->setText(Message); }

void TdlgAskEmailList::SetLines(const QStringList& Lines) { memAddresses->setPlainText(Lines.join('\n')); }

QStringList TdlgAskEmailList::Lines() const {
  const QString text = memAddresses->toPlainText();
  // Splitting empty text would give one empty string; returning no items is what lets
  // AskEmailAddressList report false for an empty editor. A final line break still counts: "a\n"
  // gives "a" and an empty item.
  return text.isEmpty() ? QStringList() : text.split('\n');
}

void TdlgAskEmailList::SetValidityCheckShown(bool Shown) { chkCheckValid->setVisible(Shown); }

bool TdlgAskEmailList::ValidityCheckChosen() const {
  // This is asked after exec() has returned, when the dialog is closed and isVisible() would be
  // false for its children. isHidden() still tells whether the box itself was hidden.
  return !chkCheckValid->isHidden() && chkCheckValid->isChecked();
}

bool TdlgAskEmailList::eventFilter(QObject* Watched, QEvent* Event) {
  bool extractOnly = false;
  if (Watched == memAddresses && IsAddressPasteKey(Event, extractOnly)) {
    Paste(extractOnly);
    // Returning true keeps the key from the editor, which would otherwise paste the text a second
    // time.
    return true;
  }
  return QDialog::eventFilter(Watched, Event);
}

void TdlgAskEmailList::Paste(bool ExtractOnly) { PasteAddressesIntoEdit(*memAddresses, ExtractOnly, fPhones); }

void TdlgAskEmailList::AppendLines(const QStringList& Lines) {
  if (Lines.isEmpty()) return;
  QString text = memAddresses->toPlainText();
  // A break is added only where the text lacks one: "a" plus "b" gives two lines, and "a\n" plus
  // "b" gives the same two without a blank line between them.
  if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
  memAddresses->setPlainText(text + Lines.join('\n'));
}

void EditAddressList(QWidget* Owner, QStringList& List, const QStringList& Lines) {
  // Clears a cancel left from an earlier operation before this one starts.
  MainWindow::SetOperationCancelled(false);
  TAddressCheck check;
  check.IsRestricted = [](const QString& Email) { return DialogHostServices::IsRestrictedAddress(Email); };
  check.NeverSendDomains = DialogHostServices::NeverSendDomains();
  check.IsValid = [](const TSmtpAddress& Address) { return IsAcceptableAddress(Address); };
  int position = 0;
  const int total = static_cast<int>(Lines.size());
  // The counter is captured by reference and raised after use, so three lines are reported as
  // positions 0, 1 and 2 of 3.
  check.ShowProgress = [&position, total](const QString& Line) {
    return MainWindow::ShowProgress(QStringLiteral("Checking Addresses"), "Checking email address: " + Line,
                                    position++, total, false, true);
  };
  bool cancelled = false;
  const QStringList rejected = CheckEditedAddresses(List, Lines, check, cancelled);
  // The progress display goes before the list of rejected lines opens, and also after a cancel,
  // when no such list is shown.
  MainWindow::HideProgress(false);
  if (!cancelled && !rejected.isEmpty()) ShowAddressFailures(Owner, rejected, false);
}

bool AskEmailAddressList(QWidget* Owner, QStringList& List, const QString& Message, bool ShowValidityCheck,
                         bool CleanAddresses, bool DropRestricted, bool Phones) {
  TdlgAskEmailList dlg(Owner, Phones);
  dlg.SetMessage(Message);
  dlg.SetLines(List);
  dlg.SetValidityCheckShown(ShowValidityCheck);
  if (dlg.exec() != QDialog::Accepted) return false;
  const QStringList lines = dlg.Lines();
  // List is emptied only after OK, so Cancel leaves the caller's items in place.
  List.clear();
  if (dlg.ValidityCheckChosen()) {
    // On this path CleanAddresses and DropRestricted play no part; EditAddressList supplies its
    // own tests for restrictions and validity.
    EditAddressList(Owner, List, lines);
  } else {
    AppendEditedAddresses(List, lines, TAddressListOptions{CleanAddresses, DropRestricted},
                          [](const QString& Email) { return DialogHostServices::IsRestrictedAddress(Email); });
  }
  // The result depends on the editor's lines and not on List: if the one line typed is dropped as
  // restricted, the result is true with an empty List.
  return !lines.isEmpty();
}

bool AskEmailAddressListText(QWidget* Owner, const QString& Text, const QString& Message, bool ShowValidityCheck,
                             bool CleanAddresses, bool DropRestricted, bool Phones, QString& Result) {
  // Result is set first, so after Cancel or an empty editor it holds the text passed in, along
  // with false.
  Result = Text;
  QStringList list;
  SplitCommaText(Text, list);
  if (!AskEmailAddressList(Owner, list, Message, ShowValidityCheck, CleanAddresses, DropRestricted, Phones))
    return false;
  Result = list.join(',');
  return true;
}
