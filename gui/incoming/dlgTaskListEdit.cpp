#include "gui/incoming/dlgTaskListEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/DialogHost.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/ProgramSettings.h"
#include "foundation/ProgressWindow.h"
#include "foundation/SettingsFolder.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "gui/controls/LinkLabel.h"
#include "gui/dialogs/dlgAskEmailList.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/NamedWidget.h"
#include "gui/incoming/dlgAutoResponderEdit.h"
#include "gui/incoming/dlgDelayedMessageSend.h"
#include "gui/incoming/dlgStopConditions.h"
#include "incoming/retrieval/AutoResponderReply.h"
#include "incoming/setup/SetupQuestions.h"
#include "memberdb/GroupRecords.h"
#include "messages/DelayedMessages.h"
#include "messages/automated/AckTemplateFiles.h"
#include "platform/Clock.h"
#include "tasks/automated/AutomatedMessageQueue.h"

namespace {
const QString kAutoProcessing = QStringLiteral("AutoProcessing");


TSmtpAddress AddressOf(const QString& Text) {
  TSmtpAddress a;
  SetSmtpAddressText(a, Text.trimmed());
  return a;
}

// Runs Work for each address under a progress window whose cancel stops the run.
void ForEachAddress(const QStringList& Addresses, const QString& Title, const QString& Format,
                    const std::function<void(const TSmtpAddress&)>& Work) {
  bool cancelled = false;
  std::unique_ptr<TProgressWindow> progress = CreateInstalledProgressWindow();
  if (progress) {
    progress->Prepare(true);
    progress->SetTitle(Title);
    progress->OnCancel = [&] { cancelled = true; };
    progress->Show();
  }
  int done = 0;
  for (const QString& line : Addresses) {
    if (cancelled) break;
    const QString address = line.trimmed();
    if (address.isEmpty()) continue;
    if (progress) {
      progress->SetText(Format.arg(address));
      progress->SetPosition(int(100LL * done / qMax<qsizetype>(1, Addresses.size())));
    }
    Work(AddressOf(address));
    ++done;
  }
}
}  // namespace

TdlgTaskListEdit::TdlgTaskListEdit(TTaskListKind Kind, const QString& TaskFile, const QString& DefaultAddress,
                                   const QString& GroupName, const QString& Title, const QString& BaseName,
                                   QWidget* Parent)
    : QDialog(Parent),
      fKind(Kind),
      fFile(TaskFile),
      fDefaultAddress(DefaultAddress),
      fGroup(GroupName),
      fTitle(Title),
      fBaseName(BaseName.isEmpty() ? QStringLiteral("Task") : BaseName),
      fTexts(TaskListTextsOf(Kind)) {
  setObjectName(QStringLiteral("TdlgTaskListEdit"));
  setWindowTitle(fTexts.Caption);
  lblHeading = Named(new QLabel(fTexts.Heading, this), "lblHeading");
  lblHeading->setWordWrap(true);
  lblNote = Named(new QLabel(fTexts.Note, this), "lblNote");
  lblNote->setWordWrap(true);
  lvTasks = Named(new QListWidget(this), "lvTasks");
  btnAdd = Named(new QPushButton(fTexts.Add, this), "btnAdd");
  btnClone = Named(new QPushButton(fTexts.Clone, this), "btnClone");
  btnEdit = Named(new QPushButton(fTexts.Edit, this), "btnEdit");
  btnDelete = Named(new QPushButton(fTexts.Delete, this), "btnDelete");
  btnSelectAll = Named(new QPushButton(QStringLiteral("Select All"), this), "btnSelectAll");
  btnDeselectAll = Named(new QPushButton(QStringLiteral("Deselect All"), this), "btnDeselectAll");
  lnkRun = Named(new TLinkLabel(this), "lnkRun");
  lnkRun->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(fTexts.Run));
  chkSendAcknowledgements =
      Named(new QCheckBox(QStringLiteral("Send acknowledgement messages"), this), "chkSendAcknowledgements");
  chkSendDoubleOptIn =
      Named(new QCheckBox(QStringLiteral("Require contacts to confirm via email"), this), "chkSendDoubleOptIn");
  lblStopConditions = Named(new QLabel(this), "lblStopConditions");
  lblStopConditions->setWordWrap(true);
  btnStopConditions = Named(new QPushButton(QStringLiteral("Specify..."), this), "btnStopConditions");
  btnOK = Named(new QPushButton(QStringLiteral("OK"), this), "btnOK");
  btnOK->setDefault(true);
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
  btnHelp = Named(new QPushButton(QStringLiteral("Help"), this), "btnHelp");

  auto* side = new QVBoxLayout;
  for (QPushButton* b : {btnAdd, btnClone, btnEdit, btnDelete, btnSelectAll, btnDeselectAll}) side->addWidget(b);
  side->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(lvTasks, 1);
  middle->addLayout(side);
  auto* stops = new QHBoxLayout;
  stops->addWidget(new QLabel(QStringLiteral("Stop sending to a recipient if:"), this));
  stops->addWidget(lblStopConditions, 1);
  stops->addWidget(btnStopConditions);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnHelp);
  buttons->addWidget(lnkRun);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addLayout(middle, 1);
  layout->addWidget(chkSendAcknowledgements);
  layout->addWidget(chkSendDoubleOptIn);
  layout->addLayout(stops);
  layout->addWidget(lblNote);
  layout->addLayout(buttons);

  const bool folderTasks = fKind == TTaskListKind::FolderTasks;
  const bool delayed = IsDelayedMessageList(fKind);
  chkSendAcknowledgements->setVisible(folderTasks);
  chkSendDoubleOptIn->setVisible(folderTasks);
  for (QWidget* w : std::initializer_list<QWidget*>{lblStopConditions, btnStopConditions}) w->setVisible(delayed);
  stops->itemAt(0)->widget()->setVisible(delayed);
  if (folderTasks) {
    TMemIniFile settings(GetSettingsIniFilename());
    chkSendAcknowledgements->setChecked(
        ReadIniBool(settings, kAutoProcessing, QStringLiteral("RetrievalTasksSendAcknowledgement"), false));
    chkSendDoubleOptIn->setChecked(ReadIniBool(settings, kAutoProcessing, QStringLiteral("RetrievalTasksSendOptIn"), false));
    // Each option is offered only while the messages it sends are switched on.
    TAutomatedMessages automated;
    ReadSettings(settings, automated);
    TDoubleOptInSettings optIn;
    ReadSettings(settings, optIn);
    chkSendAcknowledgements->setEnabled(automated.SubAcknowledgement || automated.UnsubAcknowledgement ||
                                        automated.SendWelcomeMessageForUnassignedGroups);
    chkSendDoubleOptIn->setEnabled(optIn.SubscribeDoubleOptIn || optIn.UnsubscribeDoubleOptIn);
  }
  if (delayed) {
    QString name;
    TDateTime lastUsed = 0;
    bool delayGeneration = false;
    int profile = 0;
    LoadDelayedMessageTaskSettings(fFile, name, fStops, false, lastUsed, delayGeneration, profile);
    lblStopConditions->setText(StopDeliveryConditionsToText(fStops));
  }

  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(false); });
  connect(btnClone, &QPushButton::clicked, this, [this] { btnAddClick(true); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
  connect(lvTasks, &QListWidget::itemDoubleClicked, this, [this] { btnEditClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnSelectAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(btnDeselectAll, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { DialogHostServices::ShowHelpTopic(fTexts.HelpTopic); });
  connect(btnStopConditions, &QPushButton::clicked, this, [this] {
    if (EditStopDeliveryConditions(fStops, static_cast<QWidget*>(this))) lblStopConditions->setText(StopDeliveryConditionsToText(fStops));
  });
  lnkRun->OnClick = [this](QObject*) { RunClick(); };
  auto* rename = new QAction(lvTasks);
  rename->setShortcut(Qt::Key_F2);
  rename->setShortcutContext(Qt::WidgetShortcut);
  lvTasks->addAction(rename);
  connect(rename, &QAction::triggered, this, [this] { RenameSelected(); });
  Reload();
  if (lvTasks->count() > 0) lvTasks->setCurrentRow(0);
}

void TdlgTaskListEdit::Reload(const QString& Section) {
  const std::vector<TTaskListEntry> ticks = CheckedEntries();
  const int row = lvTasks->currentRow();
  try {
    fEntries = ReadTaskListEntries(fFile, fKind);
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, this);
    fEntries.clear();
  }
  // Ticks made in the list survive a reload until OK writes them.
  for (TTaskListEntry& e : fEntries)
    for (const TTaskListEntry& t : ticks)
      if (t.Section == e.Section) e.Active = t.Active;
  lvTasks->clear();
  int select = -1;
  for (int i = 0; i < int(fEntries.size()); ++i) {
    auto* item = new QListWidgetItem(fEntries[i].DisplayName, lvTasks);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(fEntries[i].Active ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, fEntries[i].Section);
    if (fEntries[i].Section == Section) select = i;
  }
  if (select < 0 && Section.isEmpty()) select = qMin(row, lvTasks->count() - 1);
  lvTasks->setCurrentRow(select);
}

std::vector<TTaskListEntry> TdlgTaskListEdit::CheckedEntries() const {
  std::vector<TTaskListEntry> entries;
  for (int i = 0; i < lvTasks->count(); ++i) {
    TTaskListEntry e;
    e.Section = lvTasks->item(i)->data(Qt::UserRole).toString();
    e.Active = lvTasks->item(i)->checkState() == Qt::Checked;
    entries.push_back(e);
  }
  return entries;
}

QString TdlgTaskListEdit::SelectedSection() const {
  const QListWidgetItem* item = lvTasks->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

bool TdlgTaskListEdit::NeedSelection() const {
  if (!SelectedSection().isEmpty()) return true;
  ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected a task."), TMessageButtons::OK,
                  const_cast<TdlgTaskListEdit*>(this));
  return false;
}

bool TdlgTaskListEdit::EditEntry(const QString& Section, const QString& Source, bool IsNew) {
  if (fKind == TTaskListKind::ResponderRules) return EditAutoResponderRule(this, Section, Source, IsNew);
  return EditSetupTaskEntry(this, int(fKind), fFile, Section, Source, IsNew);
}

void TdlgTaskListEdit::btnAddClick(bool Clone) {
  if (Clone && !NeedSelection()) return;
  QStringList sections;
  for (const TTaskListEntry& e : fEntries) sections << e.Section;
  const QString section = NewTaskSectionName(sections, fBaseName);
  if (section.isEmpty()) return;
  if (!EditEntry(section, Clone ? SelectedSection() : QString(), true)) return;
  Reload(section);
  if (QListWidgetItem* item = lvTasks->currentItem()) item->setCheckState(Qt::Checked);
}

void TdlgTaskListEdit::btnEditClick() {
  if (!NeedSelection()) return;
  const QString section = SelectedSection();
  if (EditEntry(section, QString(), false)) Reload(section);
}

void TdlgTaskListEdit::btnDeleteClick() {
  if (!NeedSelection()) return;
  if (!UserConfirms(QStringLiteral("Are you sure you want to delete the selected task?"))) return;
  const int row = lvTasks->currentRow();
  if (!DeleteTaskEntry(fFile, SelectedSection())) return;
  delete lvTasks->takeItem(row);
  fEntries.erase(fEntries.begin() + row);
  lvTasks->setCurrentRow(qMin(row, lvTasks->count() - 1));
}

void TdlgTaskListEdit::RenameSelected() {
  if (!NeedSelection()) return;
  QListWidgetItem* item = lvTasks->currentItem();
  bool ok = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Rename Task"),
                                             QStringLiteral("Specify a new name for your task"), QLineEdit::Normal,
                                             item->text(), &ok)
                           .trimmed();
  if (!ok || name.isEmpty()) return;
  if (RenameTaskEntry(fFile, SelectedSection(), name)) item->setText(name);
}

void TdlgTaskListEdit::SetAllChecked(bool Checked) {
  for (int i = 0; i < lvTasks->count(); ++i) lvTasks->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

bool TdlgTaskListEdit::SaveList() {
  if (!WriteTaskActiveFlags(fFile, CheckedEntries())) return false;
  if (fKind == TTaskListKind::FolderTasks) {
    try {
      TMemIniFile settings(GetSettingsIniFilename());
      WriteIniBool(settings, kAutoProcessing, QStringLiteral("RetrievalTasksSendAcknowledgement"),
                   chkSendAcknowledgements->isChecked());
      WriteIniBool(settings, kAutoProcessing, QStringLiteral("RetrievalTasksSendOptIn"), chkSendDoubleOptIn->isChecked());
      settings.UpdateFile();
    } catch (const std::exception& E) {
      ShowUserMessage(TMessageKind::Error, QString::fromUtf8(E.what()), TMessageButtons::OK, this);
      return false;
    }
  }
  if (IsDelayedMessageList(fKind) &&
      !SaveDelayedMessageTaskSettings(fFile, fTitle, fStops, false, 0)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving your delayed message settings."),
                    TMessageButtons::OK, this);
    return false;
  }
  return true;
}

void TdlgTaskListEdit::btnOKClick() {
  if (!SaveList()) return;
  if (fKind == TTaskListKind::FolderTasks || fKind == TTaskListKind::ResponderRules) {
    const std::vector<TTaskListEntry> entries = CheckedEntries();
    const bool anyTicked =
        std::any_of(entries.begin(), entries.end(), [](const TTaskListEntry& E) { return E.Active; });
    NotifyTaskListClosed(int(fKind), anyTicked);
  }
  accept();
}

void TdlgTaskListEdit::RunClick() {
  if (!NeedSelection()) return;
  const QString section = SelectedSection();
  switch (fKind) {
    case TTaskListKind::FolderTasks: RunSetupFolderTask(this, fFile, section); break;
    case TTaskListKind::ResponderRules: RunRule(section); break;
    default: RunDelayed(section); break;
  }
}

void TdlgTaskListEdit::RunRule(const QString& Section) {
  TAutoResponderRule rule;
  if (!LoadAutoResponderRule(rule, fFile, Section, false)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered loading rule"), TMessageButtons::OK, this);
    return;
  }
  if (rule.WebFormEmail) {
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("The selected automatic responder is only for web form messages.  You cannot add "
                                   "recipients to this task!"),
                    TMessageButtons::OK, this);
    return;
  }
  QStringList addresses;
  if (!AskEmailAddressList(this, addresses,
                           QStringLiteral("Specify recipients of the auto-responder \"%1\"").arg(rule.DisplayName), true,
                           true, false, false))
    return;
  const TDateTime now = QDateTimeToDateTime(GetClock().Now());
  const QString folder = GetResponderFolder(false);
  ForEachAddress(addresses, QStringLiteral("Sending Auto-Responders"), QStringLiteral("Sending auto-responder message to %1"),
                 [&](const TSmtpAddress& To) {
                   if (QueueAutoResponderReply(rule, To, now)) ScheduleAutoResponderFollowUps(rule, To, folder);
                 });
}

void TdlgTaskListEdit::RunDelayed(const QString& Section) {
  if (!SaveList()) return;
  const QString folder =
      fKind == TTaskListKind::DelayedResponder ? GetResponderFolder(true) : GetGroupMessagesFolder(true);
  const QString name = lvTasks->currentItem()->text();
  QStringList addresses;
  if (!AskEmailAddressList(this, addresses, QStringLiteral("Specify recipients of the delayed message \"%1\"").arg(name),
                           true, true, false, false))
    return;
  QString group = fGroup;
  if (group.isEmpty())
    if (TdmML* dm = SetupDatabase()) group = GetDefaultGroupName(*dm);
  bool resend = false;
  TDateTime sendAt = 0;
  if (!AskDelayedMessageSend(this, fFile, Section, folder, int(addresses.size()), resend, sendAt)) return;
  ForEachAddress(addresses, QStringLiteral("Sending Delayed Messages"), QStringLiteral("Sending delayed message to %1"),
                 [&](const TSmtpAddress& To) {
                   TScheduledMessages s;
                   s.Message.Recipient = To;
                   s.Message.From = AddressOf(fDefaultAddress);
                   s.Message.GroupName = group;
                   s.Folder = folder;
                   s.OnlySection = Section;
                   s.FixedDate = sendAt;
                   s.AllowResend = resend;
                   ProcessScheduledMessagesFile(fFile, s);
                 });
}

bool EditTaskList(TTaskListKind Kind, const QString& TaskFile, const QString& DefaultAddress, const QString& GroupName,
                  const QString& Title, const QString& BaseName, QWidget* Owner) {
  if (TaskFile.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("Tasks file not specified!"), TMessageButtons::OK, Owner);
    return false;
  }
  TdlgTaskListEdit dialog(Kind, TaskFile, DefaultAddress, GroupName, Title, BaseName, Owner);
  return dialog.exec() == QDialog::Accepted;
}
