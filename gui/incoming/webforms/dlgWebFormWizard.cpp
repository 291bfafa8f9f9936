/*
 * Leads the user through pages of choices and turns them into the HTML of a web form, with a
 * preview along the way. The controls hold most of the state and Choices gathers it; the field
 * list is kept in fFields and mirrored in a list widget. HtmlInput adds labels, groups, countries
 * and languages, and the preview, copy, save and last page all generate from it. Changes restart a
 * delay that a timer polls, and fFilling suppresses this while code fills the controls. Settings
 * are loaded on construction and written in done, however the dialog closes.
 */
#include "gui/incoming/webforms/dlgWebFormWizard.h"

#include <QComboBox>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "dialogs/DialogHost.h"
#include "foundation/DesktopOpener.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "foundation/UserMessages.h"
#include "foundation/WebFormMapping.h"
#include "gui/controls/ClipboardRoutines.h"
#include "gui/controls/DialogRoutines.h"
#include "gui/controls/SafeHtmlView.h"
#include "gui/incoming/webforms/WebFormWidgets.h"
#include "gui/dialogs/CountryList.h"
#include "gui/memberdb/GroupComboCheck.h"
#include "incoming/classify/WebFormParser.h"
#include "incoming/webforms/WebFormFiles.h"
#include "memberdb/CustomFields.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "foundation/LanguageCodes.h"
#include "sending/SendingProfiles.h"
#include "ui_dlgWebFormWizard.h"

namespace {
// Typing a heading, ticking fields and moving them use the slow delay, the other changes the quick
// one. With polls every 50 ms after an edit, a 666 ms delay is noticed at the 700 ms poll.
constexpr int kChangeDelayMs = 666;
constexpr int kSlowChangeDelayMs = 2000;
const QString kAllGroups = QStringLiteral("ALL GROUPS");
const QString kFaqAddress = QStringLiteral("https://www.quorvant.example/support/webforms/");


// The second member of each entry tells whether the field is a check box. Without a database the
// list is empty, and the form offers just the schema's own fields.
QList<TWebFormCustomField> CustomFieldsOf(TdmML* DM) {
  QList<TWebFormCustomField> fields;
  if (!DM) return fields;
  for (const QString& name : LoadCustomFieldNames(*DM))
    fields.append({name, GetCustomFieldType(*DM, name) == cftCheckbox});
  return fields;
}

QString AutomatedSenderAddress() {
  try {
    return SendingProfiles().GetSenderAddress(kAutomatedRole).Email;
  } catch (const std::exception&) {
    // A failing profile lookup must not keep the wizard from opening, so the destination simply
    // starts empty.
    return QString();
  }
}
}  // namespace

QString TdlgWebFormWizard::SettingsFileName() { return GetSettingsFolder() + QStringLiteral("WebFormWiz.ddt"); }

TdlgWebFormWizard::TdlgWebFormWizard(TWebFormMapping& Schema, TdmML* DM, const QStringList& Subjects,
                                     QWidget* Parent)
    : QDialog(Parent),
      ui(std::make_unique<Ui::TdlgWebFormWizard>()),
      fSchema(Schema),
      fDM(DM),
      fSubjects(Subjects),
      fStylesFolder(WebFormStylesFolder()) {
  ui->setupUi(this);
  SetUpControls();
  const QStringList styles = ListWebFormStyles(fStylesFolder);
  if (styles.isEmpty())
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load your styles list.  Reinstall Quorvant"),
                    TMessageButtons::OK, this);
  // The styles must be in the combo before LoadSettings, because ShowChoices looks the stored
  // style up among these items.
  ui->cmbStyle->addItems(styles);
  tmrPreview = Named(new QTimer(this), "tmrPreview");
  tmrPreview->setInterval(kRefreshPollMs);
  connect(tmrPreview, &QTimer::timeout, this, [this] { CheckPreviewDelay(); });
  tmrPreview->start();
  LoadSettings();
  ShowPage(TWebFormWizardPage::FormType);
  // Draws the first preview at once; filling the controls started no delay, so the timer alone
  // would not do it.
  RefreshPreview();
}

// The Ui type is complete here, which unique_ptr needs to delete it.
TdlgWebFormWizard::~TdlgWebFormWizard() = default;

void TdlgWebFormWizard::SetUpControls() {
  QFont bold = ui->lblHeading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  ui->lblHeading->setFont(bold);
  ui->wbPreview->SetFolder(fStylesFolder);
  // Items are added in the order of the enum, so the combo index equals the TWebFormType value.
  // ShowChoices selects by that number and would pick the wrong type if the order changed.
  for (int t = 0; t < kWebFormTypeCount; ++t)
    ui->cmbWebFormType->addItem(QString::fromUtf8(WebFormTypeInfo(static_cast<TWebFormType>(t)).Name));
  ui->lblFaq->setText(QStringLiteral("<a href=\"%1\">Web Form Creation FAQ</a>").arg(kFaqAddress));
  connect(ui->lblFaq, &QLabel::linkActivated, this, [](const QString& Link) { OpenWithDesktop(QUrl(Link)); });

  connect(ui->cmbWebFormType, qOverload<int>(&QComboBox::activated), this, [this] { TypeChanged(true); });
  connect(ui->btnNewGroup, &QPushButton::clicked, this, [this] { NewGroup(); });
  connect(ui->cmbGroup, &QComboBox::currentTextChanged, this, [this] { Changed(kChangeDelayMs); });
  // Choosing another kind of group box can enable or disable the group combo, so the page is
  // adjusted as well. The group list is not rebuilt by this, since the form type stays the same.
  connect(ui->cmbGroupField, qOverload<int>(&QComboBox::activated), this, [this] {
    EnterKeyFields();
    Changed(kChangeDelayMs);
  });
  connect(ui->cmbNameField, qOverload<int>(&QComboBox::activated), this, [this] { Changed(kChangeDelayMs); });

  connect(ui->btnMoveUp, &QPushButton::clicked, this, [this] { MoveField(-1); });
  connect(ui->btnMoveDown, &QPushButton::clicked, this, [this] { MoveField(1); });
  connect(ui->btnRename, &QPushButton::clicked, this, [this] { RenameField(); });
  connect(ui->btnSelectAll, &QPushButton::clicked, this, [this] { CheckAllFields(true); });
  connect(ui->btnDeselectAll, &QPushButton::clicked, this, [this] { CheckAllFields(false); });
  connect(ui->cbxFields, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    // Building the list also fires itemChanged. Those signals must not write to fFields or start
    // the delay.
    if (fFilling) return;
    const int row = ui->cbxFields->row(Item);
    if (row >= 0 && row < fFields.size()) fFields[row].Checked = Item->checkState() == Qt::Checked;
    Changed(kSlowChangeDelayMs);
  });

  connect(ui->cmbStyle, qOverload<int>(&QComboBox::activated), this, [this] { Changed(kChangeDelayMs); });
  connect(ui->edtHeading, &QLineEdit::textEdited, this, [this] { Changed(kSlowChangeDelayMs); });
  for (QLineEdit* e : {ui->edtFormMail, ui->edtDestEmail, ui->edtSubject})
    connect(e, &QLineEdit::textEdited, this, [this] { Changed(kChangeDelayMs); });
  // The hidden fields decide whether the destination and subject boxes are used, so those boxes
  // are updated at once and not with the delayed preview.
  connect(ui->memHiddenFields, &QPlainTextEdit::textChanged, this, [this] {
    HiddenFieldsChanged();
    Changed(kChangeDelayMs);
  });

  connect(ui->btnCopyHTML, &QPushButton::clicked, this, [this] { CopyHtml(); });
  connect(ui->btnSaveHTML, &QPushButton::clicked, this, [this] { SaveHtml(); });
  connect(ui->btnOpenPreview, &QPushButton::clicked, this, [this] { OpenPreview(); });
  connect(ui->btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index19.htm#Wizard")); });
  connect(ui->btnPrevious, &QPushButton::clicked, this, [this] { Previous(); });
  connect(ui->btnNext, &QPushButton::clicked, this, [this] { Next(); });
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgWebFormWizard::LoadSettings() {
  // Defaults go in first and the settings file is read over them. After a failed read the user
  // sees the error, and the wizard still opens with what s holds by then.
  TWebFormWizardSettings s;
  s.Group = fDM ? GetDefaultGroupName(*fDM) : QString();
  s.DestEmail = AutomatedSenderAddress();
  s.Subject = GetFirstSubjectRule(fSubjects);
  s.Fields = WebFormWizardFieldList(fSchema.Fields, fSchema.FormsCustomFields, CustomFieldsOf(fDM));
  try {
    ReadWebFormWizardSettings(SettingsFileName(), s);
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered loading your last used settings: ") + ExceptionMessage(e),
                    TMessageButtons::OK, this);
  }
  ShowChoices(s);
}

void TdlgWebFormWizard::ShowChoices(const TWebFormWizardSettings& S) {
  // From here to the reset below Changed does nothing, so loading settings does not start the
  // preview delay.
  fFilling = true;
  // A width or height of zero or less means no usable stored size, and the dialog keeps its
  // present one.
  if (S.FormWidth > 0 && S.FormHeight > 0) resize(S.FormWidth, S.FormHeight);
  ui->cmbWebFormType->setCurrentIndex(static_cast<int>(S.WebFormType));
  // The group list is still empty at this point, so the name is set as plain edit text.
  // EnterKeyFields picks it up when it fills the list for the first time.
  ui->cmbGroup->setEditText(S.Group);
  ui->cmbGroupField->setCurrentIndex(static_cast<int>(S.InsertGroupField));
  ui->cmbNameField->setCurrentIndex(static_cast<int>(S.InsertNameField));
  // MatchFixedString compares without regard to case. A style that is no longer listed gives -1
  // and is replaced by the first one.
  const int style = ui->cmbStyle->findText(S.Style, Qt::MatchFixedString);
  ui->cmbStyle->setCurrentIndex(style >= 0 ? style : 0);
  ui->edtHeading->setText(S.Heading);
  ui->edtFormMail->setText(S.FormMail);
  ui->memHiddenFields->setPlainText(S.HiddenFields.join('\n'));
  ui->edtDestEmail->setText(S.DestEmail);
  ui->edtSubject->setText(S.Subject);
  // The last saved file name has no control of its own, so it travels as a dynamic property that
  // Choices and SaveHtml read back.
  setProperty("Filename", S.Filename);
  FillFieldList(S.Fields);
  fFilling = false;
  // False keeps the stored heading; a choice by the user would replace it with the standard
  // heading of the type.
  TypeChanged(false);
  HiddenFieldsChanged();
}

TWebFormWizardSettings TdlgWebFormWizard::Choices() const {
  TWebFormWizardSettings s;
  s.FormWidth = width();
  s.FormHeight = height();
  s.WebFormType = WebFormTypeOf(ui->cmbWebFormType->currentIndex());
  s.Group = ui->cmbGroup->currentText().trimmed();
  // A combo without a selection has index -1, which is no valid enum value, so it is raised to 0,
  // the first choice.
  s.InsertGroupField = static_cast<TWebFormGroupBox>(std::max(0, ui->cmbGroupField->currentIndex()));
  s.InsertNameField = static_cast<TWebFormNameBoxes>(std::max(0, ui->cmbNameField->currentIndex()));
  s.Style = ui->cmbStyle->currentText();
  s.Heading = ui->edtHeading->text();
  s.FormMail = ui->edtFormMail->text();
  // Empty lines are dropped: "a", a blank line and "b" give two entries.
  s.HiddenFields = ui->memHiddenFields->toPlainText().split('\n', Qt::SkipEmptyParts);
  s.DestEmail = ui->edtDestEmail->text();
  s.Subject = ui->edtSubject->text();
  s.Filename = property("Filename").toString();
  // Ticks, order and display texts are already in fFields, so the list widget is not read here.
  s.Fields = fFields;
  return s;
}

TWebFormHtmlInput TdlgWebFormWizard::HtmlInput() const {
  TWebFormHtmlInput in;
  in.Choices = Choices();
  in.Labels = fSchema.Fields;
  in.StyleFile = WebFormStyleFile(fStylesFolder, in.Choices.Style);
  // Without a database the groups and the default group stay empty, and the form can still be
  // generated.
  if (fDM) {
    in.Groups = GetGroupNameList(*fDM, false);
    in.DefaultGroup = GetDefaultGroupName(*fDM);
  }
  LoadCountryList(in.Countries);
  FillLanguageList(in.Languages, false);
  TMemIniFile ini(GetSettingsIniFilename());
  const QString ack = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("AckLanguage"), QString());
  // A setting of two characters is taken as a language code and turned into a name. Another
  // length, the empty text included, is passed on unchanged.
  in.AckLanguage = ack.size() == 2 ? LanguageCodeToName(ack) : ack;
  return in;
}

void TdlgWebFormWizard::ShowPage(TWebFormWizardPage Page) {
  fPage = Page;
  const TWebFormType type = WebFormTypeOf(ui->cmbWebFormType->currentIndex());
  // The page's enum value doubles as its tab index, so both must keep the same order.
  ui->pgcWizard->setCurrentIndex(static_cast<int>(Page));
  ui->lblHeading->setText(WizardPageHeading(Page));
  setWindowTitle(WizardCaption(type, Page));
  const bool last = Page == TWebFormWizardPage::Finish;
  ui->btnPrevious->setEnabled(Page != TWebFormWizardPage::FormType);
  ui->btnNext->setEnabled(!last);
  ui->btnCancel->setText(last ? QStringLiteral("Close") : QStringLiteral("Cancel"));
  // The key-fields page depends on the form type chosen earlier, so it is adjusted on each entry.
  if (Page == TWebFormWizardPage::KeyFields) EnterKeyFields();
  if (last) {
    // Generated on entry from the current choices, without waiting for a pending preview delay. If
    // generation fails, the box shows the error text in place of the HTML.
    const TWebFormHtmlResult r = GenerateWebFormHTML(HtmlInput(), {});
    ui->memHTML->setPlainText(r.Error.isEmpty() ? r.Html : r.Error);
  }
}

// Adjusts the key-fields page to the form type. The group list is rebuilt when fGroupKind changes,
// that is on the first visit, on a switch to or from Unsubscribe, and after NewGroup reset it to
// -1. Otherwise a typed group survives going back and forth.
void TdlgWebFormWizard::EnterKeyFields() {
  const TWebFormType type = WebFormTypeOf(ui->cmbWebFormType->currentIndex());
  const int kind = type == TWebFormType::Unsubscribe ? 1 : 0;
  if (kind != fGroupKind) {
    const bool first = fGroupKind < 0;  // the stored group stays on the first visit
    fGroupKind = kind;
    const QString keep = ui->cmbGroup->currentText();
    // Clearing and refilling would fire currentTextChanged and start a preview for texts the user
    // never chose.
    const QSignalBlocker block(ui->cmbGroup);
    ui->cmbGroup->clear();
    if (kind == 1) ui->cmbGroup->addItem(kAllGroups);
    if (fDM) ui->cmbGroup->addItems(GetGroupNameList(*fDM, false));
    const QString wanted = kind == 1 ? kAllGroups : (fDM ? GetDefaultGroupName(*fDM) : QString());
    // With "Members" stored, the first visit keeps "Members". A later switch to Unsubscribe shows
    // "ALL GROUPS", and a switch back shows the default group, because the old text belonged to
    // the other list.
    ui->cmbGroup->setEditText(first && !keep.isEmpty() ? keep : wanted);
  }
  auto* model = qobject_cast<QStandardItemModel*>(ui->cmbGroupField->model());
  const bool groupsType = type == TWebFormType::UpdateGroups;
  // Item 0 makes no sense to the page for an UpdateGroups form, so it is greyed out, and a
  // selection already on it moves to item 1. This must come before groupCombo below is worked out
  // from the index.
  if (model && model->item(0)) model->item(0)->setEnabled(!groupsType);
  if (groupsType && ui->cmbGroupField->currentIndex() == 0) ui->cmbGroupField->setCurrentIndex(1);
  const bool names = type != TWebFormType::Unsubscribe && type != TWebFormType::UpdateGroups &&
                     type != TWebFormType::SubscriptionInfo;
  ui->cmbNameField->setVisible(names);
  ui->lblNameField->setVisible(names);
  // The single group counts when the first group-field choice is selected, except for
  // UpdateDetails. LeavePage reads the enabled state set here to decide whether the group needs
  // checking.
  const bool groupCombo = ui->cmbGroupField->currentIndex() == 0 && type != TWebFormType::UpdateDetails;
  ui->cmbGroup->setEnabled(groupCombo);
  ui->btnNewGroup->setEnabled(groupCombo && fDM);
}

void TdlgWebFormWizard::TypeChanged(bool ByUser) {
  const TWebFormTypeInfo& info = WebFormTypeInfo(WebFormTypeOf(ui->cmbWebFormType->currentIndex()));
  ui->lblDescription->setText(QString::fromUtf8(info.Description));
  if (ByUser) {
    // Picking a type replaces the heading, including one the user typed.
    ui->edtHeading->setText(QString::fromUtf8(info.Heading));
    Changed(kChangeDelayMs);
  }
  setWindowTitle(WizardCaption(WebFormTypeOf(ui->cmbWebFormType->currentIndex()), fPage));
}

void TdlgWebFormWizard::HiddenFieldsChanged() {
  const QString hidden = ui->memHiddenFields->toPlainText();
  // A box that the hidden fields do not refer to is disabled. LeavePage passes this enabled state
  // on to its checks, so it must be current.
  ui->edtDestEmail->setEnabled(HiddenFieldsUseDestination(hidden));
  ui->edtSubject->setEnabled(HiddenFieldsUseSubject(hidden));
}

void TdlgWebFormWizard::FillFieldList(const QList<TWebFormWizardField>& Fields) {
  // The old state is restored at the end rather than set to false, because ShowChoices calls this
  // while it is still filling.
  const bool wasFilling = fFilling;
  fFilling = true;
  fFields = Fields;
  const int current = ui->cbxFields->currentRow();
  ui->cbxFields->clear();
  for (const TWebFormWizardField& f : fFields) {
    // The item joins the list on construction, so the two calls below fire itemChanged. Without
    // fFilling the handler would write the state of the half-built row into fFields before the
    // tick is set.
    auto* item = new QListWidgetItem(f.ListText(), ui->cbxFields);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(f.Checked ? Qt::Checked : Qt::Unchecked);
  }
  ui->cbxFields->setCurrentRow(current);
  fFilling = wasFilling;
}

void TdlgWebFormWizard::MoveField(int By) {
  const int row = ui->cbxFields->currentRow(), to = row + By;
  // Covers no selection (row -1) and both ends: with 3 fields, moving row 2 down gives 3, which is
  // refused.
  if (row < 0 || to < 0 || to >= fFields.size()) return;
  // Edits a copy and hands it to FillFieldList, which replaces fFields and the widget together and
  // so keeps their rows in step.
  QList<TWebFormWizardField> fields = fFields;
  fields.swapItemsAt(row, to);
  FillFieldList(fields);
  ui->cbxFields->setCurrentRow(to);
  Changed(kSlowChangeDelayMs);
}

void TdlgWebFormWizard::RenameField() {
  const int row = ui->cbxFields->currentRow();
  if (row < 0 || row >= fFields.size()) return;
  bool ok = false;
  const QString text =
      QInputDialog::getText(this, QStringLiteral("Specify Display Text"),
                            QStringLiteral("Specify the display text for field: ") + fFields[row].Label,
                            QLineEdit::Normal, fFields[row].Display, &ok)
          .trimmed();
  // Cancel, a blank text and an unchanged one all leave the field as it was. A rename alters
  // Display and not Label.
  if (!ok || text.isEmpty() || text == fFields[row].Display) return;
  QList<TWebFormWizardField> fields = fFields;
  fields[row].Display = text;
  FillFieldList(fields);
  Changed(kChangeDelayMs);
}

void TdlgWebFormWizard::CheckAllFields(bool Checked) {
  QList<TWebFormWizardField> fields = fFields;
  for (TWebFormWizardField& f : fields) f.Checked = Checked;
  FillFieldList(fields);
  Changed(kSlowChangeDelayMs);
}

void TdlgWebFormWizard::NewGroup() {
  if (!fDM) return;
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, QStringLiteral("New Group"), QStringLiteral("Name of the new group:"),
                            QLineEdit::Normal, QString(), &ok)
          .trimmed();
  if (!ok || name.isEmpty()) return;
  // A negative result means no group was created, and the combo stays as it is.
  if (CreateGroup(*fDM, true, name, TGroupProperties()) < 0) return;
  // Forces EnterKeyFields to rebuild the list, so that it contains the new group; its name is then
  // set over the text that was kept.
  fGroupKind = -1;
  EnterKeyFields();
  ui->cmbGroup->setEditText(name);
  Changed(kChangeDelayMs);
}

// True when the current page may be left. Next asks this and Previous does not, so going back is
// not held up by incomplete entries. Pages other than KeyFields and CgiDetails have nothing to
// check.
bool TdlgWebFormWizard::LeavePage() {
  const TWebFormType type = WebFormTypeOf(ui->cmbWebFormType->currentIndex());
  // An empty group name, a disabled combo or a missing database skips the group check.
  if (fPage == TWebFormWizardPage::KeyFields && ui->cmbGroup->isEnabled() && !ui->cmbGroup->currentText().trimmed().isEmpty() &&
      fDM)
    return CheckGroupSupported_GroupsCombo(*fDM, *ui->cmbGroup, type == TWebFormType::Unsubscribe, false, false);
  if (fPage == TWebFormWizardPage::CgiDetails) {
    // Each enabled flag accompanies its text, so the check can tell an unused box from one left
    // empty.
    const TWizardCgiResult r = CheckWizardCgiDetails({ui->edtSubject->isEnabled(), ui->edtSubject->text(),
                                                      ui->edtDestEmail->isEnabled(), ui->edtDestEmail->text(),
                                                      ui->edtFormMail->text(), ui->memHiddenFields->toPlainText()});
    if (r.Check == TWizardCgiCheck::Refuse) {
      ShowUserMessage(TMessageKind::Information, r.Text, TMessageButtons::OK, this);
      return false;
    }
    if (r.Check == TWizardCgiCheck::AskToContinue)
      return ShowUserMessage(TMessageKind::Question, r.Text, TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
    if (!IsAllowedFormScriptUrl(ui->edtFormMail->text())) {
      // The message is the error that generating the form yields for the current entries, so the
      // wording has one source.
      ShowUserMessage(TMessageKind::Information, GenerateWebFormHTML(HtmlInput(), {}).Error, TMessageButtons::OK, this);
      return false;
    }
  }
  return true;
}

void TdlgWebFormWizard::Next() {
  if (fPage == TWebFormWizardPage::Finish || !LeavePage()) return;
  ShowPage(NextWizardPage(WebFormTypeOf(ui->cmbWebFormType->currentIndex()), fPage));
}

void TdlgWebFormWizard::Previous() {
  ShowPage(PreviousWizardPage(WebFormTypeOf(ui->cmbWebFormType->currentIndex()), fPage));
}

void TdlgWebFormWizard::Changed(int DelayMs) {
  if (!fFilling) fPreviewDelay.Restart(DelayMs);
}

void TdlgWebFormWizard::RefreshPreview() {
  fPreviewDelay.Stop();
  // The delay was stopped first, so a direct call is not followed by a second refresh. Errors
  // appear in the preview itself and not in a box, since this can run while the user is still
  // typing.
  const TWebFormHtmlResult r = GenerateWebFormHTML(HtmlInput(), {true, true, false});
  // Escaping makes characters such as < in the error text show as text and not act as markup.
  ui->wbPreview->ShowHtml(r.Error.isEmpty() ? r.Html : QStringLiteral("<P>%1</P>").arg(r.Error.toHtmlEscaped()));
}

void TdlgWebFormWizard::CheckPreviewDelay() {
  if (fPreviewDelay.Due()) RefreshPreview();
}

// Returns the path of the written page, or an empty string after telling the user what failed.
QString TdlgWebFormWizard::OpenPreview() {
  // The page links the style where it lies, so nothing but the page is written.
  const TWebFormHtmlResult r = GenerateWebFormHTML(HtmlInput(), {true, false, false});
  if (!r.Error.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, r.Error, TMessageButtons::OK, this);
    return QString();
  }
  const QString file = WriteWebFormPreviewFile(r.Html);
  if (file.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error Encountered saving your HTML to file"),
                    TMessageButtons::OK, this);
    return QString();
  }
  OpenWithDesktop(QUrl::fromLocalFile(file));
  return file;
}

void TdlgWebFormWizard::CopyHtml() {
  const TWebFormHtmlResult r = GenerateWebFormHTML(HtmlInput(), {});
  if (!r.Error.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, r.Error, TMessageButtons::OK, this);
    return;
  }
  SetClipboardText(r.Html);
}

bool TdlgWebFormWizard::SaveHtmlTo(const QString& FileName) {
  // Collected once, so that the style file being saved and the page generated in the callback come
  // from the same choices.
  const TWebFormHtmlInput in = HtmlInput();
  QString error;
  // The page is generated inside the callback because its content depends on whether the style was
  // copied. The error is carried out through a captured variable.
  const bool saved = SaveWebFormFiles(FileName, in.StyleFile, [&](bool StyleCopied) {
    const TWebFormHtmlResult r = GenerateWebFormHTML(in, {true, false, StyleCopied});
    error = r.Error;
    return r.Html;
  });
  // Tested before saved, so that a generation error is reported with its own text and not as a
  // general file error.
  if (!error.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, error, TMessageButtons::OK, this);
    return false;
  }
  if (!saved) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error Encountered saving your HTML to file"),
                    TMessageButtons::OK, this);
    return false;
  }
  // Remembered after success alone. The next save dialog starts there, and done stores it with the
  // other settings.
  setProperty("Filename", FileName);
  return true;
}

void TdlgWebFormWizard::SaveHtml() {
  TSaveDialog dialog;
  dialog.Title = QStringLiteral("Save Web Form");
  dialog.Filter = QStringLiteral("HTML File (*.html)|*.html");
  dialog.DefaultExt = QStringLiteral("html");
  const QString last = property("Filename").toString();
  dialog.FileName = last;
  // Starts in the folder of the last saved form, or in the documents folder when there is none.
  dialog.InitialDir = last.isEmpty() ? GetMyDocumentsFolder() : QFileInfo(last).absolutePath();
  if (RunSaveDialog(dialog)) SaveHtmlTo(dialog.FileName);
}

// Accepting and rejecting both pass through here, so the choices are kept after Cancel too. A
// failed write is reported, but the dialog still closes.
void TdlgWebFormWizard::done(int Result) {
  try {
    WriteWebFormWizardSettings(SettingsFileName(), Choices());
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
  QDialog::done(Result);
}
