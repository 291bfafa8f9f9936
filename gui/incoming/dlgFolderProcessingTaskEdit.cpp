#include "gui/incoming/dlgFolderProcessingTaskEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/NamedWidget.h"
#include "gui/incoming/dlgExportMessageToCSV.h"
#include "gui/incoming/webforms/SchemaCombo.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "incoming/RetrievalAccounts.h"
#include "memberdb/GroupChecks.h"

namespace {

const QString kProcessHeading = QStringLiteral("Select the Outlook folder to process:");
const QString kMoveHeading = QStringLiteral("Select the Outlook folder to move messages after processing:");
const QString kForwardHint = QStringLiteral(
    "Specify the group or email that you want messages in this folder forwarded to (specify multiple groups using a "
    "comma, e.g. Group_1,Group_2)");

QString FolderList() { return OutlookFolderListFile(false); }

TRetrievalAccount FolderAccount(const TOutlookFolder& Folder) {
  TRetrievalAccount a;
  a.InitOutlook(QString(), 0, Folder, 0, TOutlookFolder(), 0);
  return a;
}

}  // namespace

TdlgFolderProcessingTaskEdit::TdlgFolderProcessingTaskEdit(TdmML* DM, TRetrievalAccounts& Accounts,
                                                           const TFolderTaskForm& Form, QWidget* Parent)
    : QDialog(Parent), fDM(DM), fAccounts(Accounts), fForm(Form) {
  setObjectName(QStringLiteral("dlgFolderProcessingTaskEdit"));
  setWindowTitle(QStringLiteral("Folder Processing Task"));
  fDefaultGroup = DM ? DatabaseDefaultGroupName(*DM) : QString();
  auto* heading = new QLabel(QStringLiteral("Automatically process addresses from messages in an Outlook folder"), this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);

  cmbProcessFolder = Named(new QComboBox(this), "cmbProcessFolder");
  SetUpOutlookFolderCombo(cmbProcessFolder);
  FillOutlookFolderCombo(cmbProcessFolder, Form.ProcessFolder, QString(), false, FolderList());
  btnSelectProcessFolder = Named(new QPushButton(QStringLiteral("Select..."), this), "btnSelectProcessFolder");
  cmbAction = Named(new QComboBox(this), "cmbAction");
  for (const TFolderTaskActionItem& a : FolderTaskActions()) cmbAction->addItem(a.Caption, a.Code);
  lblGroup = new QLabel(QStringLiteral("Group:"), this);
  cmbGroup = Named(new TXjvCheckTreeViewComboBox(this), "cmbGroup");
  btnNewGroup = Named(new QPushButton(QStringLiteral("New..."), this), "btnNewGroup");
  btnNewGroup->setToolTip(QStringLiteral("Create a new group"));
  cmbBounceType = Named(new QComboBox(this), "cmbBounceType");
  cmbBounceType->addItems(
      {QStringLiteral("Temporary failure"), QStringLiteral("Permanent failure"), QStringLiteral("Remove from mailing list")});
  chkfrom = Named(new QCheckBox(QStringLiteral("Sender address"), this), "chkfrom");
  chkRecipients = Named(new QCheckBox(QStringLiteral("To and Cc addresses"), this), "chkRecipients");
  chkbody = Named(new QCheckBox(QStringLiteral("Message body "), this), "chkbody");
  chkAttachments = Named(new QCheckBox(QStringLiteral("Attached messages and files"), this), "chkAttachments");
  lblWebFormFormat = new QLabel(QStringLiteral("Web Form Format:"), this);
  cmbWebFormFormat = Named(new TSchemaCombo(this), "cmbWebFormFormat");
  btnWebFormFormat = Named(new QPushButton(QStringLiteral("Edit Format..."), this), "btnWebFormFormat");
  btnExportSettings = Named(new QPushButton(QStringLiteral("Settings..."), this), "btnExportSettings");
  rdbAPMNothing = Named(new QRadioButton(QStringLiteral("Do nothing"), this), "rdbAPMNothing");
  rdbAPMDelete = Named(new QRadioButton(QStringLiteral("Delete it"), this), "rdbAPMDelete");
  rdbAPMMove = Named(new QRadioButton(QStringLiteral("Move to folder:"), this), "rdbAPMMove");
  cmbMoveProcessed = Named(new QComboBox(this), "cmbMoveProcessed");
  SetUpOutlookFolderCombo(cmbMoveProcessed);
  FillOutlookFolderCombo(cmbMoveProcessed, Form.MoveFolder, QString(), false, FolderList());
  btnSelectMoveProcessed = Named(new QPushButton(QStringLiteral("Select..."), this), "btnSelectMoveProcessed");
  btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
  btnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp");
  btnOK->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Message Folder:"), this), 0, 0);
  grid->addWidget(cmbProcessFolder, 0, 1);
  grid->addWidget(btnSelectProcessFolder, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Action:"), this), 1, 0);
  grid->addWidget(cmbAction, 1, 1);
  grid->addWidget(btnExportSettings, 1, 2);
  grid->addWidget(lblGroup, 2, 0);
  auto* groupRow = new QHBoxLayout;
  groupRow->addWidget(cmbGroup, 1);
  groupRow->addWidget(cmbBounceType, 1);
  grid->addLayout(groupRow, 2, 1);
  grid->addWidget(btnNewGroup, 2, 2);
  grid->addWidget(lblWebFormFormat, 3, 0);
  grid->addWidget(cmbWebFormFormat, 3, 1);
  grid->addWidget(btnWebFormFormat, 3, 2);
  auto* sources = new QGroupBox(QStringLiteral("Retrieve email addresses from:"), this);
  auto* sg = new QGridLayout(sources);
  sg->addWidget(chkfrom, 0, 0);
  sg->addWidget(chkRecipients, 0, 1);
  sg->addWidget(chkbody, 1, 0);
  sg->addWidget(chkAttachments, 1, 1);
  auto* after = new QGroupBox(QStringLiteral("After processing a message:"), this);
  auto* ag = new QGridLayout(after);
  ag->addWidget(rdbAPMNothing, 0, 0);
  ag->addWidget(rdbAPMDelete, 1, 0);
  ag->addWidget(rdbAPMMove, 2, 0);
  ag->addWidget(cmbMoveProcessed, 2, 1);
  ag->addWidget(btnSelectMoveProcessed, 2, 2);
  ag->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnHelp);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* v = new QVBoxLayout(this);
  v->addWidget(heading);
  v->addLayout(grid);
  v->addWidget(sources);
  v->addWidget(after);
  v->addStretch();
  v->addLayout(buttons);

  cmbAction->setCurrentIndex(Form.ActionIndex);
  FillGroups();
  cmbGroup->SetText(Form.Group);
  cmbBounceType->setCurrentIndex(Form.BounceType);
  chkfrom->setChecked(Form.Choices[0]);
  chkRecipients->setChecked(Form.Choices[1]);
  chkbody->setChecked(Form.Choices[2]);
  chkAttachments->setChecked(Form.Choices[3]);
  cmbWebFormFormat->SetSchema(Form.WebFormSchema);
  (Form.After == TFolderTaskAfter::Move     ? rdbAPMMove
   : Form.After == TFolderTaskAfter::Delete ? rdbAPMDelete
                                            : rdbAPMNothing)
      ->setChecked(true);

  connect(cmbAction, &QComboBox::currentIndexChanged, this, [this] {
    FillGroups();
    ActionChanged();
  });
  connect(cmbProcessFolder, &QComboBox::activated, this, [this] {
    CheckOtherMailFolderInCombo(cmbProcessFolder, FolderList());
    UpdateCaption();
  });
  connect(cmbMoveProcessed, &QComboBox::activated, this,
          [this] { CheckOtherMailFolderInCombo(cmbMoveProcessed, FolderList()); });
  connect(btnSelectProcessFolder, &QPushButton::clicked, this, [this] {
    SelectOutlookFolderForCombo(this, kProcessHeading, cmbProcessFolder, FolderList());
    UpdateCaption();
  });
  connect(btnSelectMoveProcessed, &QPushButton::clicked, this, [this] {
    if (SelectOutlookFolderForCombo(this, kMoveHeading, cmbMoveProcessed, FolderList())) rdbAPMMove->setChecked(true);
  });
  connect(btnNewGroup, &QPushButton::clicked, this, [this] {
    const QString name = EditNewGroup(this);
    if (name.isEmpty()) return;
    FillGroups();
    cmbGroup->SetText(name);
  });
  connect(btnWebFormFormat, &QPushButton::clicked, this, [this] {
    QString schema = cmbWebFormFormat->Schema();
    if (EditSetupWebFormFormat(this, schema)) cmbWebFormFormat->SetSchema(schema);
  });
  connect(btnExportSettings, &QPushButton::clicked, this, [this] { btnExportSettingsClick(); });
  for (QRadioButton* r : {rdbAPMNothing, rdbAPMDelete, rdbAPMMove})
    connect(r, &QRadioButton::toggled, this, [this] { cmbMoveProcessed->setEnabled(rdbAPMMove->isChecked()); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index75.htm")); });
  ActionChanged();
  cmbMoveProcessed->setEnabled(rdbAPMMove->isChecked());
}

void TdlgFolderProcessingTaskEdit::FillGroups() {
  if (!fDM) return;
  const QString text = cmbGroup->Text();
  InitGroupsTreeComboFromTable(*fDM, *cmbGroup, FolderTaskAllowsAllGroups(FolderTaskActionCode(cmbAction->currentIndex())),
                               true);
  cmbGroup->SetText(text);
}

void TdlgFolderProcessingTaskEdit::ActionChanged() {
  const int code = FolderTaskActionCode(cmbAction->currentIndex());
  const bool group = FolderTaskUsesGroup(code);
  const bool bounce = FolderTaskUsesBounceType(code);
  lblGroup->setVisible(group || bounce);
  lblGroup->setText(bounce ? QStringLiteral("Type:") : QStringLiteral("Group:"));
  cmbGroup->setVisible(group);
  btnNewGroup->setVisible(group);
  cmbGroup->setToolTip(code == ftaForward ? kForwardHint : QString());
  cmbBounceType->setVisible(bounce);
  const bool fields = FolderTaskUsesRetrievalFields(code);
  for (QCheckBox* c : {chkfrom, chkRecipients, chkbody, chkAttachments}) c->setEnabled(fields);
  const bool webForm = FolderTaskUsesWebFormFormat(code);
  lblWebFormFormat->setVisible(webForm);
  cmbWebFormFormat->setVisible(webForm);
  btnWebFormFormat->setVisible(webForm);
  btnExportSettings->setVisible(FolderTaskUsesExportSettings(code));
  UpdateCaption();
}

void TdlgFolderProcessingTaskEdit::UpdateCaption() { fDisplayName = Form().DisplayName(); }

TFolderTaskForm TdlgFolderProcessingTaskEdit::Form() const {
  TFolderTaskForm f = fForm;
  f.ProcessFolder = GetOutlookFolderFromCombo(cmbProcessFolder);
  f.ActionIndex = cmbAction->currentIndex();
  f.Group = cmbGroup->Text();
  f.BounceType = cmbBounceType->currentIndex();
  f.Choices[0] = chkfrom->isChecked();
  f.Choices[1] = chkRecipients->isChecked();
  f.Choices[2] = chkbody->isChecked();
  f.Choices[3] = chkAttachments->isChecked();
  f.WebFormSchema = cmbWebFormFormat->Schema();
  f.After = rdbAPMMove->isChecked()     ? TFolderTaskAfter::Move
            : rdbAPMDelete->isChecked() ? TFolderTaskAfter::Delete
                                        : TFolderTaskAfter::Nothing;
  f.MoveFolder = GetOutlookFolderFromCombo(cmbMoveProcessed);
  return f;
}

void TdlgFolderProcessingTaskEdit::btnExportSettingsClick() {
  EditCsvExportSettings(this, fForm.ExportFileName, fForm.WebFormFieldDelimiter);
}

void TdlgFolderProcessingTaskEdit::btnOKClick() {
  TFolderTaskForm f = Form();
  f.Group = FolderTaskGroup(f.ActionCode(), f.Group, fDefaultGroup);
  TFolderTaskChecks checks;
  checks.ListAccountReads = [this](const TOutlookFolder& Folder) {
    return fAccounts.HasSameSource(FolderAccount(Folder));
  };
  checks.MemberAccountReads = [this](const TOutlookFolder& Folder) {
    return fAccounts.GetMemberSendingEnabled() &&
           TRetrievalAccount::SameSource(fAccounts.MemberSendingAccount, FolderAccount(Folder));
  };
  checks.GroupsExist = [this](QString& Groups) {
    if (!fDM) {
      ShowUserMessage(TMessageKind::Warning, QStringLiteral("Please open a mailing list first."),
                      TMessageButtons::OK, this);
      return false;
    }
    return CheckGroupSupported_GroupsText(*fDM, Groups, false, true, true);
  };
  if (CheckFolderTaskForm(f, checks, this) != TFolderTaskCheck::Passed) return;
  fForm = f;
  fDisplayName = f.DisplayName();
  accept();
}

bool EditFolderProcessingTask(QWidget* Owner, const QString& TaskFile, const QString& Section,
                              const QString& SourceSection, bool IsNew) {
  TdmML* dm = SetupDatabase();
  TFolderTaskForm form;
  try {
    TMemIniFile ini(TaskFile);
    if (!IsNew) form = FolderTaskFormOf(ReadRetrievalTask(ini, Section));
    else if (!SourceSection.isEmpty()) form = FolderTaskFormOf(ReadRetrievalTask(ini, SourceSection));
    else form = NewFolderTaskForm(dm ? DatabaseDefaultGroupName(*dm) : QString());
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered loading your task settings."),
                    TMessageButtons::OK, Owner);
    return false;
  }
  TdlgFolderProcessingTaskEdit d(dm, SetupRetrievalAccounts(), form, Owner);
  if (d.exec() != QDialog::Accepted) return false;
  try {
    TMemIniFile ini(TaskFile);
    WriteRetrievalTask(ini, Section, FolderTaskOf(d.Accepted()));
    ini.UpdateFile();
  } catch (const std::exception&) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your task settings."),
                    TMessageButtons::OK, Owner);
    return false;
  }
  return true;
}
