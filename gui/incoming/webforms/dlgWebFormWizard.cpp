#include "gui/incoming/webforms/dlgWebFormWizard.h"

#include <QComboBox>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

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
#include "messages/LanguageCodes.h"
#include "sending/SendingProfiles.h"

namespace {
constexpr int kChangeDelayMs = 666;
constexpr int kSlowChangeDelayMs = 2000;
const QString kAllGroups = QStringLiteral("ALL GROUPS");
const QString kFaqAddress = QStringLiteral("https://www.quorvant.example/support/webforms/");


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
    return QString();
  }
}
}  // namespace

QString TdlgWebFormWizard::SettingsFileName() { return GetSettingsFolder() + QStringLiteral("WebFormWiz.ddt"); }

TdlgWebFormWizard::TdlgWebFormWizard(TWebFormMapping& Schema, TdmML* DM, const QStringList& Subjects,
                                     QWidget* Parent)
    : QDialog(Parent), fSchema(Schema), fDM(DM), fSubjects(Subjects), fStylesFolder(WebFormStylesFolder()) {
  setObjectName(QStringLiteral("dlgWebFormWizard"));
  setWindowTitle(QStringLiteral("Setup Wizard"));
  BuildLayout();
  const QStringList styles = ListWebFormStyles(fStylesFolder);
  if (styles.isEmpty())
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Unable to load your styles list.  Reinstall Quorvant"),
                    TMessageButtons::OK, this);
  cmbStyle->addItems(styles);
  tmrPreview = Named(new QTimer(this), "tmrPreview");
  tmrPreview->setInterval(kRefreshPollMs);
  connect(tmrPreview, &QTimer::timeout, this, [this] { CheckPreviewDelay(); });
  tmrPreview->start();
  LoadSettings();
  ShowPage(TWebFormWizardPage::FormType);
  RefreshPreview();
}

TdlgWebFormWizard::~TdlgWebFormWizard() = default;

void TdlgWebFormWizard::BuildLayout() {
  auto* top = new QVBoxLayout(this);
  lblHeading = Named(new QLabel(this), "lblHeading");
  QFont bold = lblHeading->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  lblHeading->setFont(bold);
  top->addWidget(lblHeading);
  auto* splitter = Named(new QSplitter(Qt::Horizontal, this), "splPreview");
  pgcWizard = Named(new QStackedWidget(splitter), "pgcWizard");
  pgcWizard->addWidget(BuildFormTypePage());
  pgcWizard->addWidget(BuildKeyFieldsPage());
  pgcWizard->addWidget(BuildOtherFieldsPage());
  pgcWizard->addWidget(BuildStylingPage());
  pgcWizard->addWidget(BuildCgiPage());
  pgcWizard->addWidget(BuildFinishPage());
  auto* previewPane = new QWidget(splitter);
  auto* previewLayout = new QVBoxLayout(previewPane);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  wbPreview = Named(new TSafeHtmlView(previewPane), "wbPreview");
  wbPreview->SetFolder(fStylesFolder);
  auto* open = Named(new QPushButton(QStringLiteral("Open Preview in Browser"), previewPane), "btnOpenPreview");
  previewLayout->addWidget(wbPreview, 1);
  previewLayout->addWidget(open, 0, Qt::AlignRight);
  connect(open, &QPushButton::clicked, this, [this] { OpenPreview(); });
  splitter->addWidget(pgcWizard);
  splitter->addWidget(previewPane);
  top->addWidget(splitter, 1);

  auto* buttons = new QHBoxLayout;
  btnHelp = Named(new QPushButton(QStringLiteral("&Help"), this), "btnHelp");
  btnPrevious = Named(new QPushButton(QStringLiteral("< &Previous"), this), "btnPrevious");
  btnNext = Named(new QPushButton(QStringLiteral("&Next >"), this), "btnNext");
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
  btnNext->setDefault(true);
  buttons->addWidget(btnHelp);
  buttons->addStretch();
  buttons->addWidget(btnPrevious);
  buttons->addWidget(btnNext);
  buttons->addWidget(btnCancel);
  top->addLayout(buttons);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index19.htm#Wizard")); });
  connect(btnPrevious, &QPushButton::clicked, this, [this] { Previous(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { Next(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(900, 560);
}

QWidget* TdlgWebFormWizard::BuildFormTypePage() {
  auto* page = Named(new QWidget, "tabFormType");
  auto* l = new QVBoxLayout(page);
  l->addWidget(new QLabel(QStringLiteral("Select the type of web form to create:"), page));
  cmbWebFormType = Named(new QComboBox(page), "cmbWebFormType");
  for (int t = 0; t < kWebFormTypeCount; ++t)
    cmbWebFormType->addItem(QString::fromUtf8(WebFormTypeInfo(static_cast<TWebFormType>(t)).Name));
  lblDescription = Named(new QLabel(page), "lblDescription");
  lblDescription->setWordWrap(true);
  auto* faq = Named(new QLabel(QStringLiteral("<a href=\"%1\">Web Form Creation FAQ</a>").arg(kFaqAddress), page),
                    "lblFaq");
  connect(faq, &QLabel::linkActivated, this, [](const QString& Link) { OpenWithDesktop(QUrl(Link)); });
  l->addWidget(cmbWebFormType);
  l->addWidget(lblDescription);
  l->addStretch();
  l->addWidget(faq);
  connect(cmbWebFormType, qOverload<int>(&QComboBox::activated), this, [this] { TypeChanged(true); });
  return page;
}

QWidget* TdlgWebFormWizard::BuildKeyFieldsPage() {
  auto* page = Named(new QWidget, "tabKeyFields");
  auto* form = new QFormLayout(page);
  auto* group = new QHBoxLayout;
  cmbGroup = Named(new QComboBox(page), "cmbGroup");
  cmbGroup->setEditable(true);
  btnNewGroup = Named(new QPushButton(QStringLiteral("New..."), page), "btnNewGroup");
  group->addWidget(cmbGroup, 1);
  group->addWidget(btnNewGroup);
  form->addRow(QStringLiteral("Use Group:"), group);
  cmbGroupField = Named(new QComboBox(page), "cmbGroupField");
  cmbGroupField->addItems({QStringLiteral("Don't ask for a group"), QStringLiteral("Allow selection of a single group"),
                           QStringLiteral("Allow selection of a multiple groups")});
  form->addRow(QStringLiteral("Group box:"), cmbGroupField);
  cmbNameField = Named(new QComboBox(page), "cmbNameField");
  cmbNameField->addItems({QStringLiteral("Don't ask for a name"),
                          QStringLiteral("Ask for a first and last name (two boxes)"),
                          QStringLiteral("Ask for a full name (one box)")});
  lblNameField = new QLabel(QStringLiteral("Name boxes:"), page);
  form->addRow(lblNameField, cmbNameField);
  connect(btnNewGroup, &QPushButton::clicked, this, [this] { NewGroup(); });
  connect(cmbGroup, &QComboBox::currentTextChanged, this, [this] { Changed(kChangeDelayMs); });
  connect(cmbGroupField, qOverload<int>(&QComboBox::activated), this, [this] {
    EnterKeyFields();
    Changed(kChangeDelayMs);
  });
  connect(cmbNameField, qOverload<int>(&QComboBox::activated), this, [this] { Changed(kChangeDelayMs); });
  return page;
}

QWidget* TdlgWebFormWizard::BuildOtherFieldsPage() {
  auto* page = Named(new QWidget, "tabOtherFields");
  auto* l = new QHBoxLayout(page);
  cbxFields = Named(new QListWidget(page), "cbxFields");
  l->addWidget(cbxFields, 1);
  auto* side = new QVBoxLayout;
  const auto button = [&](const char* Name, const QString& Text, std::function<void()> Act) {
    auto* b = Named(new QPushButton(Text, page), Name);
    connect(b, &QPushButton::clicked, this, [Act] { Act(); });
    side->addWidget(b);
  };
  button("btnMoveUp", QStringLiteral("Move &Up"), [this] { MoveField(-1); });
  button("btnMoveDown", QStringLiteral("Move &Down"), [this] { MoveField(1); });
  button("btnRename", QStringLiteral("&Rename..."), [this] { RenameField(); });
  button("btnSelectAll", QStringLiteral("Select &All"), [this] { CheckAllFields(true); });
  button("btnDeselectAll", QStringLiteral("D&eselect All"), [this] { CheckAllFields(false); });
  side->addStretch();
  l->addLayout(side);
  connect(cbxFields, &QListWidget::itemChanged, this, [this](QListWidgetItem* Item) {
    if (fFilling) return;
    const int row = cbxFields->row(Item);
    if (row >= 0 && row < fFields.size()) fFields[row].Checked = Item->checkState() == Qt::Checked;
    Changed(kSlowChangeDelayMs);
  });
  return page;
}

QWidget* TdlgWebFormWizard::BuildStylingPage() {
  auto* page = Named(new QWidget, "tabStyling");
  auto* form = new QFormLayout(page);
  cmbStyle = Named(new QComboBox(page), "cmbStyle");
  edtHeading = Named(new QLineEdit(page), "edtHeading");
  form->addRow(QStringLiteral("Style:"), cmbStyle);
  form->addRow(QStringLiteral("Heading:"), edtHeading);
  connect(cmbStyle, qOverload<int>(&QComboBox::activated), this, [this] { Changed(kChangeDelayMs); });
  connect(edtHeading, &QLineEdit::textEdited, this, [this] { Changed(kSlowChangeDelayMs); });
  return page;
}

QWidget* TdlgWebFormWizard::BuildCgiPage() {
  auto* page = Named(new QWidget, "tabCgiDetails");
  auto* form = new QFormLayout(page);
  edtFormMail = Named(new QLineEdit(page), "edtFormMail");
  memHiddenFields = Named(new QPlainTextEdit(page), "memHiddenFields");
  edtDestEmail = Named(new QLineEdit(page), "edtDestEmail");
  edtSubject = Named(new QLineEdit(page), "edtSubject");
  form->addRow(QStringLiteral("Form-to-mail script URL:"), edtFormMail);
  form->addRow(QStringLiteral("Hidden fields:"), memHiddenFields);
  form->addRow(QStringLiteral("Destination e-mail (%EMAIL%):"), edtDestEmail);
  form->addRow(QStringLiteral("Subject (%SUBJECT%):"), edtSubject);
  for (QLineEdit* e : {edtFormMail, edtDestEmail, edtSubject})
    connect(e, &QLineEdit::textEdited, this, [this] { Changed(kChangeDelayMs); });
  connect(memHiddenFields, &QPlainTextEdit::textChanged, this, [this] {
    HiddenFieldsChanged();
    Changed(kChangeDelayMs);
  });
  return page;
}

QWidget* TdlgWebFormWizard::BuildFinishPage() {
  auto* page = Named(new QWidget, "tabFinish");
  auto* l = new QVBoxLayout(page);
  memHTML = Named(new QPlainTextEdit(page), "memHTML");
  memHTML->setReadOnly(true);
  l->addWidget(memHTML, 1);
  auto* row = new QHBoxLayout;
  auto* copy = Named(new QPushButton(QStringLiteral("Copy HTML to Clipboard"), page), "btnCopyHTML");
  auto* save = Named(new QPushButton(QStringLiteral("Save HTML to File..."), page), "btnSaveHTML");
  row->addWidget(copy);
  row->addWidget(save);
  row->addStretch();
  l->addLayout(row);
  connect(copy, &QPushButton::clicked, this, [this] { CopyHtml(); });
  connect(save, &QPushButton::clicked, this, [this] { SaveHtml(); });
  return page;
}

void TdlgWebFormWizard::LoadSettings() {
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
  fFilling = true;
  if (S.FormWidth > 0 && S.FormHeight > 0) resize(S.FormWidth, S.FormHeight);
  cmbWebFormType->setCurrentIndex(static_cast<int>(S.WebFormType));
  cmbGroup->setEditText(S.Group);
  cmbGroupField->setCurrentIndex(static_cast<int>(S.InsertGroupField));
  cmbNameField->setCurrentIndex(static_cast<int>(S.InsertNameField));
  const int style = cmbStyle->findText(S.Style, Qt::MatchFixedString);
  cmbStyle->setCurrentIndex(style >= 0 ? style : 0);
  edtHeading->setText(S.Heading);
  edtFormMail->setText(S.FormMail);
  memHiddenFields->setPlainText(S.HiddenFields.join('\n'));
  edtDestEmail->setText(S.DestEmail);
  edtSubject->setText(S.Subject);
  setProperty("Filename", S.Filename);
  FillFieldList(S.Fields);
  fFilling = false;
  TypeChanged(false);
  HiddenFieldsChanged();
}

TWebFormWizardSettings TdlgWebFormWizard::Choices() const {
  TWebFormWizardSettings s;
  s.FormWidth = width();
  s.FormHeight = height();
  s.WebFormType = WebFormTypeOf(cmbWebFormType->currentIndex());
  s.Group = cmbGroup->currentText().trimmed();
  s.InsertGroupField = static_cast<TWebFormGroupBox>(std::max(0, cmbGroupField->currentIndex()));
  s.InsertNameField = static_cast<TWebFormNameBoxes>(std::max(0, cmbNameField->currentIndex()));
  s.Style = cmbStyle->currentText();
  s.Heading = edtHeading->text();
  s.FormMail = edtFormMail->text();
  s.HiddenFields = memHiddenFields->toPlainText().split('\n', Qt::SkipEmptyParts);
  s.DestEmail = edtDestEmail->text();
  s.Subject = edtSubject->text();
  s.Filename = property("Filename").toString();
  s.Fields = fFields;
  return s;
}

TWebFormHtmlInput TdlgWebFormWizard::HtmlInput() const {
  TWebFormHtmlInput in;
  in.Choices = Choices();
  in.Labels = fSchema.Fields;
  in.StyleFile = WebFormStyleFile(fStylesFolder, in.Choices.Style);
  if (fDM) {
    in.Groups = GetGroupNameList(*fDM, false);
    in.DefaultGroup = GetDefaultGroupName(*fDM);
  }
  LoadCountryList(in.Countries);
  FillLanguageList(in.Languages, false);
  TMemIniFile ini(GetSettingsIniFilename());
  const QString ack = ini.ReadString(QStringLiteral("Settings"), QStringLiteral("AckLanguage"), QString());
  in.AckLanguage = ack.size() == 2 ? LanguageCodeToName(ack) : ack;
  return in;
}

void TdlgWebFormWizard::ShowPage(TWebFormWizardPage Page) {
  fPage = Page;
  const TWebFormType type = WebFormTypeOf(cmbWebFormType->currentIndex());
  pgcWizard->setCurrentIndex(static_cast<int>(Page));
  lblHeading->setText(WizardPageHeading(Page));
  setWindowTitle(WizardCaption(type, Page));
  const bool last = Page == TWebFormWizardPage::Finish;
  btnPrevious->setEnabled(Page != TWebFormWizardPage::FormType);
  btnNext->setEnabled(!last);
  btnCancel->setText(last ? QStringLiteral("Close") : QStringLiteral("Cancel"));
  if (Page == TWebFormWizardPage::KeyFields) EnterKeyFields();
  if (last) {
    const TWebFormHtmlResult r = GenerateWebFormHTML(HtmlInput(), {});
    memHTML->setPlainText(r.Error.isEmpty() ? r.Html : r.Error);
  }
}

void TdlgWebFormWizard::EnterKeyFields() {
  const TWebFormType type = WebFormTypeOf(cmbWebFormType->currentIndex());
  const int kind = type == TWebFormType::Unsubscribe ? 1 : 0;
  if (kind != fGroupKind) {
    const bool first = fGroupKind < 0;  // the stored group stays on the first visit
    fGroupKind = kind;
    const QString keep = cmbGroup->currentText();
    const QSignalBlocker block(cmbGroup);
    cmbGroup->clear();
    if (kind == 1) cmbGroup->addItem(kAllGroups);
    if (fDM) cmbGroup->addItems(GetGroupNameList(*fDM, false));
    const QString wanted = kind == 1 ? kAllGroups : (fDM ? GetDefaultGroupName(*fDM) : QString());
    cmbGroup->setEditText(first && !keep.isEmpty() ? keep : wanted);
  }
  auto* model = qobject_cast<QStandardItemModel*>(cmbGroupField->model());
  const bool groupsType = type == TWebFormType::UpdateGroups;
  if (model && model->item(0)) model->item(0)->setEnabled(!groupsType);
  if (groupsType && cmbGroupField->currentIndex() == 0) cmbGroupField->setCurrentIndex(1);
  const bool names = type != TWebFormType::Unsubscribe && type != TWebFormType::UpdateGroups &&
                     type != TWebFormType::SubscriptionInfo;
  cmbNameField->setVisible(names);
  lblNameField->setVisible(names);
  const bool groupCombo = cmbGroupField->currentIndex() == 0 && type != TWebFormType::UpdateDetails;
  cmbGroup->setEnabled(groupCombo);
  btnNewGroup->setEnabled(groupCombo && fDM);
}

void TdlgWebFormWizard::TypeChanged(bool ByUser) {
  const TWebFormTypeInfo& info = WebFormTypeInfo(WebFormTypeOf(cmbWebFormType->currentIndex()));
  lblDescription->setText(QString::fromUtf8(info.Description));
  if (ByUser) {
    edtHeading->setText(QString::fromUtf8(info.Heading));
    Changed(kChangeDelayMs);
  }
  setWindowTitle(WizardCaption(WebFormTypeOf(cmbWebFormType->currentIndex()), fPage));
}

void TdlgWebFormWizard::HiddenFieldsChanged() {
  const QString hidden = memHiddenFields->toPlainText();
  edtDestEmail->setEnabled(HiddenFieldsUseDestination(hidden));
  edtSubject->setEnabled(HiddenFieldsUseSubject(hidden));
}

void TdlgWebFormWizard::FillFieldList(const QList<TWebFormWizardField>& Fields) {
  const bool wasFilling = fFilling;
  fFilling = true;
  fFields = Fields;
  const int current = cbxFields->currentRow();
  cbxFields->clear();
  for (const TWebFormWizardField& f : fFields) {
    auto* item = new QListWidgetItem(f.ListText(), cbxFields);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(f.Checked ? Qt::Checked : Qt::Unchecked);
  }
  cbxFields->setCurrentRow(current);
  fFilling = wasFilling;
}

void TdlgWebFormWizard::MoveField(int By) {
  const int row = cbxFields->currentRow(), to = row + By;
  if (row < 0 || to < 0 || to >= fFields.size()) return;
  QList<TWebFormWizardField> fields = fFields;
  fields.swapItemsAt(row, to);
  FillFieldList(fields);
  cbxFields->setCurrentRow(to);
  Changed(kSlowChangeDelayMs);
}

void TdlgWebFormWizard::RenameField() {
  const int row = cbxFields->currentRow();
  if (row < 0 || row >= fFields.size()) return;
  bool ok = false;
  const QString text =
      QInputDialog::getText(this, QStringLiteral("Specify Display Text"),
                            QStringLiteral("Specify the display text for field: ") + fFields[row].Label,
                            QLineEdit::Normal, fFields[row].Display, &ok)
          .trimmed();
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
  if (CreateGroup(*fDM, true, name, TGroupProperties()) < 0) return;
  fGroupKind = -1;
  EnterKeyFields();
  cmbGroup->setEditText(name);
  Changed(kChangeDelayMs);
}

bool TdlgWebFormWizard::LeavePage() {
  const TWebFormType type = WebFormTypeOf(cmbWebFormType->currentIndex());
  if (fPage == TWebFormWizardPage::KeyFields && cmbGroup->isEnabled() && !cmbGroup->currentText().trimmed().isEmpty() &&
      fDM)
    return CheckGroupSupported_GroupsCombo(*fDM, *cmbGroup, type == TWebFormType::Unsubscribe, false, false);
  if (fPage == TWebFormWizardPage::CgiDetails) {
    const TWizardCgiResult r = CheckWizardCgiDetails({edtSubject->isEnabled(), edtSubject->text(),
                                                      edtDestEmail->isEnabled(), edtDestEmail->text(),
                                                      edtFormMail->text(), memHiddenFields->toPlainText()});
    if (r.Check == TWizardCgiCheck::Refuse) {
      ShowUserMessage(TMessageKind::Information, r.Text, TMessageButtons::OK, this);
      return false;
    }
    if (r.Check == TWizardCgiCheck::AskToContinue)
      return ShowUserMessage(TMessageKind::Question, r.Text, TMessageButtons::YesNo, this) == TMessageAnswer::Yes;
    if (!IsAllowedFormScriptUrl(edtFormMail->text())) {
      ShowUserMessage(TMessageKind::Information, GenerateWebFormHTML(HtmlInput(), {}).Error, TMessageButtons::OK, this);
      return false;
    }
  }
  return true;
}

void TdlgWebFormWizard::Next() {
  if (fPage == TWebFormWizardPage::Finish || !LeavePage()) return;
  ShowPage(NextWizardPage(WebFormTypeOf(cmbWebFormType->currentIndex()), fPage));
}

void TdlgWebFormWizard::Previous() {
  ShowPage(PreviousWizardPage(WebFormTypeOf(cmbWebFormType->currentIndex()), fPage));
}

void TdlgWebFormWizard::Changed(int DelayMs) {
  if (!fFilling) fPreviewDelay.Restart(DelayMs);
}

void TdlgWebFormWizard::RefreshPreview() {
  fPreviewDelay.Stop();
  const TWebFormHtmlResult r = GenerateWebFormHTML(HtmlInput(), {true, true, false});
  wbPreview->ShowHtml(r.Error.isEmpty() ? r.Html : QStringLiteral("<P>%1</P>").arg(r.Error.toHtmlEscaped()));
}

void TdlgWebFormWizard::CheckPreviewDelay() {
  if (fPreviewDelay.Due()) RefreshPreview();
}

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
  const TWebFormHtmlInput in = HtmlInput();
  QString error;
  const bool saved = SaveWebFormFiles(FileName, in.StyleFile, [&](bool StyleCopied) {
    const TWebFormHtmlResult r = GenerateWebFormHTML(in, {true, false, StyleCopied});
    error = r.Error;
    return r.Html;
  });
  if (!error.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, error, TMessageButtons::OK, this);
    return false;
  }
  if (!saved) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error Encountered saving your HTML to file"),
                    TMessageButtons::OK, this);
    return false;
  }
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
  dialog.InitialDir = last.isEmpty() ? GetMyDocumentsFolder() : QFileInfo(last).absolutePath();
  if (RunSaveDialog(dialog)) SaveHtmlTo(dialog.FileName);
}

void TdlgWebFormWizard::done(int Result) {
  try {
    WriteWebFormWizardSettings(SettingsFileName(), Choices());
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, ExceptionMessage(e), TMessageButtons::OK, this);
  }
  QDialog::done(Result);
}
