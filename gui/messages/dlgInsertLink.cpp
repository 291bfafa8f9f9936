/*
 * Edits the text, target and mail subject of one link, with the decisions left to TLinkRules.
 * Rules() copies the controls into a new TLinkRules; methods that change something run the rule on
 * that copy and write the result back, so the controls hold the lasting state. The boxes start
 * with the defaults from the ini file, and done writes them back before the window closes.
 */
#include "gui/messages/dlgInsertLink.h"

#include "ui_dlgInsertLink.h"

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"

TdlgInsertLink::TdlgInsertLink(QWidget* Parent, const QString& IniFileName)
    : QDialog(Parent), ui(std::make_unique<Ui::TdlgInsertLink>()),
      fIniFileName(IniFileName.isEmpty() ? GetSettingsIniFilename() : IniFileName) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("dlgInsertLink"));
  // The entries must stand in the order of the enum's values, because SetLinkType receives such a
  // value as the row to select.
  for (TLinkType type : {TLinkType::Email, TLinkType::Web, TLinkType::SecureWeb})
    ui->cmbLinkType->addItem(TLinkRules::TypeCaption(type));
  connect(ui->btnok, &QPushButton::clicked, this, &TdlgInsertLink::btnokClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // This signal comes from the user's pick and not from setCurrentIndex, so SetLinkType calls the
  // handler itself.
  connect(ui->cmbLinkType, &QComboBox::activated, this, [this] { cmbLinkTypeChange(ui->cmbLinkType); });
  FormCreate();
}

TdlgInsertLink::~TdlgInsertLink() = default;

void TdlgInsertLink::FormCreate() {
  // A failed read is logged and the window still opens, as this runs inside the constructor.
  try {
    TIniFile ini(fIniFileName);
    const TLinkDefaults defaults = ReadLinkDefaults(ini);
    ui->edtLinkText->setText(defaults.LinkText);
    ui->edtLinkTo->setText(defaults.LinkTo);
    ui->edtMailToSubject->setText(defaults.MailToSubject);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("InsertLink"), QStringLiteral("Link defaults not read: ") + QString::fromUtf8(e.what()));
  }
  // Selects the entry that suits the address just loaded.
  SyncLinkType();
  cmbLinkTypeChange(nullptr);
}

void TdlgInsertLink::FormClose() {
  // An exception caught here cannot keep done from closing the window.
  try {
    TIniFile ini(fIniFileName);
    WriteLinkDefaults(ini, {ui->edtLinkText->text(), ui->edtLinkTo->text(), ui->edtMailToSubject->text()});
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("InsertLink"), QStringLiteral("Link defaults not written: ") + QString::fromUtf8(e.what()));
  }
}

void TdlgInsertLink::done(int Result) {
  FormClose();
  QDialog::done(Result);
}

TLinkRules TdlgInsertLink::Rules() const {
  TLinkRules rules;
  rules.LinkText = ui->edtLinkText->text();
  rules.LinkTo = ui->edtLinkTo->text();
  rules.MailToSubject = ui->edtMailToSubject->text();
  rules.LinkTextEnabled = ui->edtLinkText->isEnabled();
  rules.Type = static_cast<TLinkType>(GetLinkType());
  return rules;
}

// The disabled box is also information: Rules() passes its state on as LinkTextEnabled.
void TdlgInsertLink::UseSelectedText() {
  ui->edtLinkText->setEnabled(false);
  ui->edtLinkText->setText(TLinkRules::kSelectedText);
}

void TdlgInsertLink::SetLinkTo(const QString& Href) {
  TLinkRules rules = Rules();
  rules.SetLinkTo(Href);
  // Both boxes are written before SyncLinkType, which reads them again to choose the type.
  ui->edtLinkTo->setText(rules.LinkTo);
  ui->edtMailToSubject->setText(rules.MailToSubject);
  SyncLinkType();
}

QString TdlgInsertLink::GetHref(QString* Error) const {
  const TLinkRules::TResult href = Rules().GetHref();
  if (Error) *Error = href.Error;
  return href.Value;
}

QString TdlgInsertLink::GetDisplayText() const { return Rules().GetDisplayText(); }

QString TdlgInsertLink::GetAddress(QString* Error) const {
  const TLinkRules::TResult address = Rules().GetAddress();
  if (Error) *Error = address.Error;
  return address.Value;
}

void TdlgInsertLink::SyncLinkType() {
  TLinkRules rules = Rules();
  SetLinkType(static_cast<int>(rules.SyncLinkType()));
}

void TdlgInsertLink::SetLinkType(int Type) {
  // A value outside 0 to 2 leaves the entry as it is; the subject controls are refreshed in either
  // case.
  if (Type >= 0 && Type <= 2) ui->cmbLinkType->setCurrentIndex(Type);
  cmbLinkTypeChange(nullptr);
}

int TdlgInsertLink::GetLinkType() const {
  return static_cast<int>(TLinkRules::TypeOfIndex(ui->cmbLinkType->currentIndex()));
}

void TdlgInsertLink::cmbLinkTypeChange(QObject* Sender) {
  // Rewrites the address just for a user's pick in a visible window. The list already shows the
  // new entry by then, so rules.Type is the type to change to.
  if (Sender && isVisible()) {
    TLinkRules rules = Rules();
    rules.ChangeLinkType(rules.Type);
    ui->edtLinkTo->setText(rules.LinkTo);
  }
  const bool mail = GetLinkType() == static_cast<int>(TLinkType::Email);
  ui->edtMailToSubject->setEnabled(mail);
  ui->lnkMailToSubject->setEnabled(mail);
}

void TdlgInsertLink::btnokClick() {
  QString error;
  const QString href = GetHref(&error);
  if (!error.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
    return;
  }
  // An empty link without an error closes as Cancel, so an accepted window has a link to insert.
  if (href.isEmpty()) reject();
  else accept();
}
