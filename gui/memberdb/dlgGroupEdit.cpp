#include "gui/memberdb/dlgGroupEdit.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/DateTimeText.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/SettingsFolder.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/GridCaching.h"
#include "gui/controls/GridLayouts.h"
#include "gui/controls/GridRoutines.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/DatabaseDialogRules.h"
#include "gui/memberdb/GroupEditorDrawing.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/StatsCharts.h"
#include "gui/sending/SendingProfileCombo.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecordAccessors.h"
#include "memberdb/HistoryCodes.h"
#include "memberdb/HistoryRecorder.h"
#include "memberdb/HistoryRows.h"
#include "memberdb/HistoryTable.h"
#include "memberdb/ListQuery.h"
#include "memberdb/ListSummary.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/SqlText.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/dmML.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXQuery.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TServiceHook<void(int, int, QWidget*)> gMessageEditor{"SetGroupMessageEditorHook", "the group message editors"};
TServiceHook<bool(QWidget*, QStringList&)> gAddressListEditor{"SetAddressListEditorHook", "the address list editor"};

const QString kAddressList = QStringLiteral("AdminAddresses.ddt");
const QString kEditAddresses = QStringLiteral("Edit Addresses...");

// History grid columns; the hidden ones keep the row's values.
enum { colDate, colHistory, colCode, colEmail, colMovement, colTotal, colCount };

QComboBox* ChoiceCombo(QWidget* Parent, const char* Name) {
  auto* c = new QComboBox(Parent);
  c->setObjectName(QLatin1String(Name));
  c->addItems({QStringLiteral("Send Default"), QStringLiteral("Custom Message"), QStringLiteral("Don't send")});
  return c;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QLatin1String(Name));
  return b;
}

QWidget* Page(QTabWidget* Pages, const char* Name, const QString& Caption) {
  auto* w = new QWidget(Pages);
  w->setObjectName(QLatin1String(Name));
  Pages->addTab(w, Caption);
  return w;
}

QLabel* Heading(QWidget* Parent, const QString& Text) {
  auto* l = new QLabel(Text, Parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

QStringList ReadAddressList() {
  QStringList lines, list;
  LoadSettingsList(lines, kAddressList, QString(), {});
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty()) list << line.trimmed();
  return list;
}

bool WriteAddressList(const QStringList& List, QWidget* Owner) {
  if (SaveSettingsList(List, kAddressList)) return true;
  ShowUserMessage(TMessageKind::Error, QStringLiteral("Error encountered saving ") + kAddressList + ".",
                  TMessageButtons::OK, Owner);
  return false;
}

}  // namespace

TGroupEditSettings& GroupEditSettings() {
  static TGroupEditSettings settings;
  return settings;
}

void SetGroupMessageEditorHook(std::function<void(int, int, QWidget*)> Hook) { gMessageEditor.Set(std::move(Hook)); }

void SetAddressListEditorHook(std::function<bool(QWidget*, QStringList&)> Hook) {
  gAddressListEditor.Set(std::move(Hook));
}

bool EditAddressList(QWidget* Owner, QStringList& Addresses) {
  return gAddressListEditor.Provided() && gAddressListEditor(Owner, Addresses);
}

void EditGroupMessage(int Kind, int FileID, QWidget* Owner) {
  if (gMessageEditor.Provided()) gMessageEditor(Kind, FileID, Owner);
  else
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Not available yet in this version: editing the group's own messages."),
                    TMessageButtons::OK, Owner);
}

TdlgGroupEdit::TdlgGroupEdit(TdmML& DM, const QString& GroupName, bool MemberSendingAllowed, bool SubDoubleOptEnabled,
                             bool UnsubDoubleOptEnabled, int ParentID, bool OpenMessagesTab, QWidget* Parent)
    : QDialog(Parent),
      fDM(DM),
      fParentID(ParentID),
      fMemberSendingAllowed(MemberSendingAllowed),
      fSubDoubleOpt(SubDoubleOptEnabled),
      fUnsubDoubleOpt(UnsubDoubleOptEnabled) {
  setObjectName(QStringLiteral("dlgGroupEdit"));
  fChartEnd = CurrentDateTime();
  CreateComponents();
  TSendingProfile automated;
  SendingProfiles().GetProfile(kAutomatedRole, automated);
  chkCustomReplyAddress->setEnabled(automated.CanSetCustomSender(true));
  AddSendingProfilesToCombo(SendingProfiles(), cmbCustomSendingProfile, true, -1);
  LoadGroup(GroupName);
  lblSubscribeDoubleOpt->setEnabled(fSubDoubleOpt);
  cmbSubscribeDoubleOpt->setEnabled(fSubDoubleOpt);
  lblUnsubscribeDoubleOpt->setEnabled(fUnsubDoubleOpt);
  cmbUnsubscribeDoubleOpt->setEnabled(fUnsubDoubleOpt);
  lblOptIn->setEnabled(fUnsubDoubleOpt);
  chkAllowUserSending->setEnabled(fMemberSendingAllowed);
  pgcGroup->setCurrentWidget(OpenMessagesTab ? tabMessages : tabGeneral);
}

TdlgGroupEdit::~TdlgGroupEdit() {
  if (fHistoryBuilt) {
    try {
      QString drop = DropGroupHistoryStatement();
      drop.chop(1);
      fDM.ExecuteSQLQuery(drop, nullptr, 0, QString(), QString(), false);
    } catch (const std::exception&) {
    }
  }
}

void TdlgGroupEdit::CreateComponents() {
  resize(560, 520);
  auto* root = new QVBoxLayout(this);
  pgcGroup = new QTabWidget(this);
  pgcGroup->setObjectName(QStringLiteral("pgcGroup"));
  root->addWidget(pgcGroup);
  tabGeneral = Page(pgcGroup, "tabGeneral", QStringLiteral("Properties"));
  tabMessages = Page(pgcGroup, "tabMessages", QStringLiteral("Messages"));
  tabHistory = Page(pgcGroup, "tabHistory", QStringLiteral("History"));
  tabCharts = Page(pgcGroup, "tabCharts", QStringLiteral("Activity"));

  // Properties.
  auto* general = new QGridLayout(tabGeneral);
  edtGroupName = new QLineEdit(tabGeneral);
  edtGroupName->setObjectName(QStringLiteral("edtGroupName"));
  memDescription = new QPlainTextEdit(tabGeneral);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setMaximumHeight(60);
  memDescription->setTabChangesFocus(true);
  chkNotLocked = new QCheckBox(QStringLiteral("Allow subscription to group"), tabGeneral);
  chkNotLocked->setObjectName(QStringLiteral("chkNotLocked"));
  chkAllowUserSending = new QCheckBox(QStringLiteral("Allow members to send to group"), tabGeneral);
  chkAllowUserSending->setObjectName(QStringLiteral("chkAllowUserSending"));
  chkCustomReplyAddress = new QCheckBox(QStringLiteral("Override reply address:"), tabGeneral);
  chkCustomReplyAddress->setObjectName(QStringLiteral("chkCustomReplyAddress"));
  cmbCustomReplyAddress = new QComboBox(tabGeneral);
  cmbCustomReplyAddress->setObjectName(QStringLiteral("cmbCustomReplyAddress"));
  cmbCustomReplyAddress->setEditable(true);
  btnCustomReplyAddress = Button(tabGeneral, "btnCustomReplyAddress", QStringLiteral("Specify..."));
  chkCustomSendingProfile = new QCheckBox(QStringLiteral("Send to group with profile:"), tabGeneral);
  chkCustomSendingProfile->setObjectName(QStringLiteral("chkCustomSendingProfile"));
  cmbCustomSendingProfile = new QComboBox(tabGeneral);
  cmbCustomSendingProfile->setObjectName(QStringLiteral("cmbCustomSendingProfile"));
  int row = 0;
  general->addWidget(new QLabel(QStringLiteral("Name:"), tabGeneral), row, 0);
  general->addWidget(edtGroupName, row++, 1, 1, 2);
  general->addWidget(new QLabel(QStringLiteral("Description:"), tabGeneral), row, 0, Qt::AlignTop);
  general->addWidget(memDescription, row++, 1, 1, 2);
  general->addWidget(chkNotLocked, row++, 1, 1, 2);
  general->addWidget(chkAllowUserSending, row++, 1, 1, 2);
  general->addWidget(chkCustomReplyAddress, row, 0);
  general->addWidget(cmbCustomReplyAddress, row, 1);
  general->addWidget(btnCustomReplyAddress, row++, 2);
  general->addWidget(chkCustomSendingProfile, row, 0);
  general->addWidget(cmbCustomSendingProfile, row++, 1, 1, 2);
  auto* stats = new QGroupBox(QStringLiteral("Statistics"), tabGeneral);
  stats->setObjectName(QStringLiteral("grpStatistics"));
  grpStatistics = stats;
  auto* statsLayout = new QVBoxLayout(stats);
  cmbStatistics = new QComboBox(stats);
  cmbStatistics->setObjectName(QStringLiteral("cmbStatistics"));
  cmbStatistics->addItems({QStringLiteral("This year"), QStringLiteral("Last twelve months"), QStringLiteral("All time")});
  cmbStatistics->setCurrentIndex(1);
  sgdStatistics = new QTableWidget(0, 2, stats);
  sgdStatistics->setObjectName(QStringLiteral("sgdStatistics"));
  sgdStatistics->horizontalHeader()->hide();
  sgdStatistics->verticalHeader()->hide();
  sgdStatistics->horizontalHeader()->setStretchLastSection(true);
  sgdStatistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
  statsLayout->addWidget(cmbStatistics);
  statsLayout->addWidget(sgdStatistics);
  general->addWidget(stats, row, 0, 1, 3);
  general->setRowStretch(row, 1);
  general->setColumnStretch(1, 1);
  const auto replyEnabled = [this] {
    const bool on = chkCustomReplyAddress->isEnabled() && chkCustomReplyAddress->isChecked();
    cmbCustomReplyAddress->setEnabled(on);
    btnCustomReplyAddress->setEnabled(on);
  };
  connect(chkCustomReplyAddress, &QCheckBox::toggled, this, replyEnabled);
  connect(chkCustomSendingProfile, &QCheckBox::toggled, cmbCustomSendingProfile, &QWidget::setEnabled);
  connect(cmbCustomSendingProfile, &QComboBox::activated, this,
          [this] { CheckNewSendingProfileInCombo(cmbCustomSendingProfile); });
  connect(btnCustomReplyAddress, &QPushButton::clicked, this, &TdlgGroupEdit::SpecifyReplyAddress);
  connect(cmbCustomReplyAddress, &QComboBox::activated, this, [this](int Index) {
    if (cmbCustomReplyAddress->itemText(Index) == kEditAddresses) EditReplyAddresses();
  });
  connect(cmbCustomReplyAddress, &QComboBox::currentTextChanged, this, [this](const QString& Text) {
    if (Text != kEditAddresses) fLastReplyAddress = Text;
  });
  cmbCustomSendingProfile->setItemDelegate(new TSendingProfileItemDelegate(cmbCustomSendingProfile));
  connect(cmbStatistics, &QComboBox::currentIndexChanged, this, [this] {
    if (isVisible()) FillStatistics();
  });

  // Messages.
  auto* messages = new QGridLayout(tabMessages);
  cmbSubscribeAck = ChoiceCombo(tabMessages, "cmbSubscribeAck");
  cmbUnsubscribeAck = ChoiceCombo(tabMessages, "cmbUnsubscribeAck");
  cmbWelcomeMessage = ChoiceCombo(tabMessages, "cmbWelcomeMessage");
  cmbSubscribeDoubleOpt = ChoiceCombo(tabMessages, "cmbSubscribeDoubleOpt");
  cmbUnsubscribeDoubleOpt = ChoiceCombo(tabMessages, "cmbUnsubscribeDoubleOpt");
  cmbReminderMessage = ChoiceCombo(tabMessages, "cmbReminderMessage");
  btnSubscribeAck = Button(tabMessages, "btnSubscribeAck", QStringLiteral("Edit Message..."));
  btnUnsubscribeAck = Button(tabMessages, "btnUnsubscribeAck", QStringLiteral("Edit Message..."));
  btnWelcomeMessage = Button(tabMessages, "btnWelcomeMessage", QStringLiteral("Edit Message..."));
  btnReminderMessage = Button(tabMessages, "btnReminderMessage", QStringLiteral("Edit Message..."));
  btnEditSubscribeDoubleOptIn = Button(tabMessages, "btnEditSubscribeDoubleOptIn", QStringLiteral("Edit Confirmation..."));
  btnEditUnsubscribeDoubleOptIn =
      Button(tabMessages, "btnEditUnsubscribeDoubleOptIn", QStringLiteral("Edit Confirmation..."));
  btnWelcomeMessageDelayed = Button(tabMessages, "btnWelcomeMessageDelayed", QStringLiteral("Delayed Messages..."));
  btnReminderMessageDelayed = Button(tabMessages, "btnReminderMessageDelayed", QStringLiteral("Delayed Messages..."));
  lblSubscribeDoubleOpt = new QLabel(QStringLiteral("Subscribe confirmation:"), tabMessages);
  lblUnsubscribeDoubleOpt = new QLabel(QStringLiteral("Unsubscribe confirmation:"), tabMessages);
  lblOptIn = Heading(tabMessages, QStringLiteral("Double Opt-In and Opt-Out"));
  lblOptIn->setObjectName(QStringLiteral("lblOptIn"));
  row = 0;
  const auto line = [&](QWidget* Label, QComboBox* Combo, QPushButton* B1, QPushButton* B2 = nullptr) {
    messages->addWidget(Label, row, 0);
    messages->addWidget(Combo, row, 1);
    messages->addWidget(B1, row, 2);
    if (B2) messages->addWidget(B2, row, 3);
    ++row;
  };
  messages->addWidget(Heading(tabMessages, QStringLiteral("Acknowledgement Messages")), row++, 0, 1, 4);
  line(new QLabel(QStringLiteral("When a member subscribes:"), tabMessages), cmbSubscribeAck, btnSubscribeAck);
  line(new QLabel(QStringLiteral("When a member unsubscribes:"), tabMessages), cmbUnsubscribeAck, btnUnsubscribeAck);
  messages->addWidget(Heading(tabMessages, QStringLiteral("Welcome Message")), row++, 0, 1, 4);
  line(new QLabel(QStringLiteral("When a member joins group:"), tabMessages), cmbWelcomeMessage, btnWelcomeMessage,
       btnWelcomeMessageDelayed);
  messages->addWidget(lblOptIn, row++, 0, 1, 4);
  line(lblSubscribeDoubleOpt, cmbSubscribeDoubleOpt, btnEditSubscribeDoubleOptIn);
  line(lblUnsubscribeDoubleOpt, cmbUnsubscribeDoubleOpt, btnEditUnsubscribeDoubleOptIn);
  messages->addWidget(Heading(tabMessages, QStringLiteral("Subscription Reminder")), row++, 0, 1, 4);
  line(new QLabel(QStringLiteral("On their joining anniversary:"), tabMessages), cmbReminderMessage,
       btnReminderMessage, btnReminderMessageDelayed);
  messages->setRowStretch(row, 1);
  for (QComboBox* c : {cmbSubscribeAck, cmbUnsubscribeAck, cmbWelcomeMessage, cmbSubscribeDoubleOpt,
                       cmbUnsubscribeDoubleOpt, cmbReminderMessage})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateMessageControlStatus(); });
  const auto edit = [this](QPushButton* B, int Kind) {
    connect(B, &QPushButton::clicked, this, [this, Kind] { EditGroupMessage(Kind, fIsNew ? 0 : fGroupID, this); });
  };
  edit(btnSubscribeAck, gmkSubscribeAck);
  edit(btnUnsubscribeAck, gmkUnsubscribeAck);
  edit(btnWelcomeMessage, gmkWelcome);
  edit(btnReminderMessage, gmkReminder);
  edit(btnEditSubscribeDoubleOptIn, gmkDoubleOptIn);
  edit(btnEditUnsubscribeDoubleOptIn, gmkDoubleOptOut);
  connect(btnWelcomeMessageDelayed, &QPushButton::clicked, this, [this] { EditDelayedMessages(true); });
  connect(btnReminderMessageDelayed, &QPushButton::clicked, this, [this] { EditDelayedMessages(false); });

  // History.
  auto* history = new QVBoxLayout(tabHistory);
  fHistoryRows = new QStandardItemModel(0, colCount, this);
  dxgGroupHistory = new TXDataGrid(tabHistory);
  dxgGroupHistory->setObjectName(QStringLiteral("dxgGroupHistory"));
  dxgGroupHistory->setModel(fHistoryRows);
  dxgGroupHistory->setRootIsDecorated(false);
  dxgGroupHistory->setUniformRowHeights(true);
  dxgGroupHistory->setIconSize(QSize(16, 16));
  dxgGroupHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
  dxgGroupHistory->setSelectionMode(QAbstractItemView::SingleSelection);
  dxgGroupHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TGridColumn* date = dxgGroupHistory->AddColumn(QStringLiteral("Date"), QStringLiteral("Date"), colDate, "Date");
  date->OnGetDisplayText = [](TGridColumn& Column, const QModelIndex& Node, QString& Text) {
    FormatGridDateCell(Column, Node, Text, GroupEditSettings().IncludeTime);
  };
  date->SetWidth(150);
  dxgGroupHistory->AddColumn(QStringLiteral("History"), QStringLiteral("History"), colHistory);
  fHistoryRows->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("History")});
  for (int c = colCode; c < colCount; ++c) dxgGroupHistory->setColumnHidden(c, true);
  dxgGroupHistory->header()->setStretchLastSection(false);
  dxgGroupHistory->header()->setSectionResizeMode(colHistory, QHeaderView::Stretch);
  history->addWidget(dxgGroupHistory);
  auto* historyButtons = new QHBoxLayout;
  btnAddHistory = Button(tabHistory, "btnAddHistory", QStringLiteral("Add to History..."));
  btnViewMessage = Button(tabHistory, "btnViewMessage", QStringLiteral("View Message..."));
  btnViewMessage->hide();
  historyButtons->addWidget(btnAddHistory);
  historyButtons->addStretch(1);
  historyButtons->addWidget(btnViewMessage);
  history->addLayout(historyButtons);
  connect(dxgGroupHistory, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& Node) { HistoryRowClicked(dxgGroupHistory->SourceRow(Node)); });
  connect(dxgGroupHistory, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& Node) { HistoryRowActivated(dxgGroupHistory->SourceRow(Node)); });
  connect(btnAddHistory, &QPushButton::clicked, this, [this] {
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("New History Item"),
                                               QStringLiteral("Specify an item to add to your group history"),
                                               QLineEdit::Normal, QString(), &ok);
    if (ok) AddHistoryItem(text);
  });
  connect(btnViewMessage, &QPushButton::clicked, this, [this] {
    const int row = dxgGroupHistory->FocusedSourceRow();
    if (row < 0) return;
    const QString email = HistoryCell(row, colEmail);
    ShowStoredSubscribeMessage(fDM, TSmtpAddress{QString(), email}, fGroupID);
  });

  // Activity.
  auto* charts = new QVBoxLayout(tabCharts);
  auto* chartBar = new QHBoxLayout;
  cmbCharts = new QComboBox(tabCharts);
  cmbCharts->setObjectName(QStringLiteral("cmbCharts"));
  cmbCharts->addItems({QStringLiteral("Group Membership"), QStringLiteral("Group Activity")});
  btnMembershipOlder = Button(tabCharts, "btnMembershipOlder", QStringLiteral("<"));
  btnMembershipOlder->setToolTip(QStringLiteral("Display previous time period"));
  btnMembershipNewer = Button(tabCharts, "btnMembershipNewer", QStringLiteral(">"));
  btnMembershipNewer->setToolTip(QStringLiteral("Display next time period"));
  chartBar->addWidget(cmbCharts, 1);
  chartBar->addWidget(btnMembershipOlder);
  chartBar->addWidget(btnMembershipNewer);
  charts->addLayout(chartBar);
  auto* membership = new QChart;
  membership->legend()->hide();
  srsMembership = new QLineSeries(membership);
  srsMembership->setName(QStringLiteral("Group Membership"));
  membership->addSeries(srsMembership);
  chtMembership = new QChartView(membership, tabCharts);
  chtMembership->setObjectName(QStringLiteral("chtMembership"));
  auto* activity = new QChart;
  auto* bars = new QBarSeries(activity);
  srsActivity = bars;
  setSubscribes = new QBarSet(QStringLiteral("Subscribes"));
  setUnsubscribes = new QBarSet(QStringLiteral("Unsubscribes"));
  setDeletes = new QBarSet(QStringLiteral("Deletions"));
  setBounces = new QBarSet(QStringLiteral("Bounce Removals"));
  bars->append(QList<QBarSet*>{setSubscribes, setUnsubscribes, setBounces, setDeletes});
  srsActivity->setBarWidth(0.75);
  activity->addSeries(srsActivity);
  chtActivity = new QChartView(activity, tabCharts);
  chtActivity->setObjectName(QStringLiteral("chtActivity"));
  for (QChartView* v : {chtMembership, chtActivity}) v->setRenderHint(QPainter::Antialiasing);
  charts->addWidget(chtMembership, 1);
  charts->addWidget(chtActivity, 1);
  chtActivity->hide();
  tmrUpdateCharts = new QTimer(this);
  tmrUpdateCharts->setObjectName(QStringLiteral("tmrUpdateCharts"));
  tmrUpdateCharts->setSingleShot(true);
  tmrUpdateCharts->setInterval(300);
  connect(tmrUpdateCharts, &QTimer::timeout, this, [this] {
    tmrUpdateCharts->stop();
    fChartsDrawn = false;
    DrawCharts();
  });
  connect(cmbCharts, &QComboBox::currentIndexChanged, this, [this](int Index) {
    chtMembership->setVisible(Index == 0);
    chtActivity->setVisible(Index == 1);
    tmrUpdateCharts->start();
  });
  connect(btnMembershipOlder, &QPushButton::clicked, this, [this] { ShiftChartPeriod(-1); });
  connect(btnMembershipNewer, &QPushButton::clicked, this, [this] { ShiftChartPeriod(1); });

  auto* buttons = new QHBoxLayout;
  btnHelp = Button(this, "btnHelp", QStringLiteral("Help"));
  btnOK = Button(this, "btnOK", QStringLiteral("OK"));
  btnCancel = Button(this, "btnCancel", QStringLiteral("Cancel"));
  btnOK->setDefault(true);
  buttons->addWidget(btnHelp);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TdlgGroupEdit::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Help is not available in this version yet: Edit_Group.htm"),
                    TMessageButtons::OK, this);
  });
  connect(pgcGroup, &QTabWidget::currentChanged, this, &TdlgGroupEdit::PageChanged);
}

QComboBox* TdlgGroupEdit::Choice(int Kind) const {
  switch (Kind) {
    case gmkSubscribeAck: return cmbSubscribeAck;
    case gmkUnsubscribeAck: return cmbUnsubscribeAck;
    case gmkWelcome: return cmbWelcomeMessage;
    case gmkReminder: return cmbReminderMessage;
    case gmkDoubleOptIn: return cmbSubscribeDoubleOpt;
    default: return cmbUnsubscribeDoubleOpt;
  }
}

void TdlgGroupEdit::LoadGroup(const QString& GroupName) {
  fIsNew = GroupName.isEmpty();
  TGroupProperties p;
  if (!fIsNew) {
    TLORNEXTable& g = *fDM.tblGroups;
    fGroupID = g.FieldByName("Index")->AsInteger();
    edtGroupName->setText(g.FieldByName("Group")->AsString());
    memDescription->setPlainText(g.FieldByName("Description")->AsString());
    p.SubscribeAck = GetCurrentGroupSubscribeAckMode(fDM);
    p.UnsubscribeAck = GetCurrentGroupUnsubscribeAckMode(fDM);
    p.Welcome = GetCurrentGroupWelcomeMessageMode(fDM);
    p.Reminder = GetCurrentGroupReminderMode(fDM);
    p.DoubleOptIn = fSubDoubleOpt ? GetCurrentGroupDoubleOptInMode(fDM) : 0;
    p.DoubleOptOut = fUnsubDoubleOpt ? GetCurrentGroupDoubleOptOutMode(fDM) : 0;
    p.ReplyAddress = GetCurrentGroupReplyAddress(fDM);
    p.SendingProfileID = g.FieldByName("ExtraInt")->AsInteger();
    p.MembersCanSend = g.FieldByName("UsersCanSendTo")->AsBoolean();
    p.Locked = g.FieldByName("Locked")->AsBoolean();
    setWindowTitle(QStringLiteral("Edit Group - %1").arg(edtGroupName->text()));
  } else {
    setWindowTitle(QStringLiteral("Create Group"));
  }
  for (int kind = gmkSubscribeAck; kind <= gmkDoubleOptOut; ++kind)
    Choice(kind)->setCurrentIndex(std::clamp(GroupMessageChoice(p, kind), 0, 2));
  chkNotLocked->setChecked(!p.Locked);
  chkAllowUserSending->setChecked(p.MembersCanSend);
  const bool validReply = p.ReplyAddress.Email.contains('@');
  chkCustomReplyAddress->setChecked(validReply);
  if (validReply) {
    FillReplyAddresses(GetSmtpAddressText(p.ReplyAddress));
  } else {
    TSendingProfile automated;
    SendingProfiles().GetProfile(kAutomatedRole, automated);
    FillReplyAddresses(GetSmtpAddressText(automated.SenderAddress));
  }
  chkCustomSendingProfile->setChecked(p.SendingProfileID > 0);
  if (p.SendingProfileID > 0) SetSelectedSendingProfileIDInCombo(cmbCustomSendingProfile, p.SendingProfileID);
  cmbCustomReplyAddress->setEnabled(chkCustomReplyAddress->isEnabled() && validReply);
  btnCustomReplyAddress->setEnabled(cmbCustomReplyAddress->isEnabled());
  cmbCustomSendingProfile->setEnabled(p.SendingProfileID > 0);
  grpStatistics->setVisible(!fIsNew);
  pgcGroup->setTabVisible(pgcGroup->indexOf(tabHistory), !fIsNew);
  pgcGroup->setTabVisible(pgcGroup->indexOf(tabCharts), !fIsNew);
  if (!fIsNew) FillStatistics();
}

void TdlgGroupEdit::FillReplyAddresses(const QString& Current) {
  const QSignalBlocker block(cmbCustomReplyAddress);
  cmbCustomReplyAddress->clear();
  cmbCustomReplyAddress->addItems(ReadAddressList());
  cmbCustomReplyAddress->addItem(kEditAddresses);
  cmbCustomReplyAddress->setCurrentIndex(-1);
  cmbCustomReplyAddress->setCurrentText(Current);
  fLastReplyAddress = Current;
}

void TdlgGroupEdit::EditReplyAddresses() {
  const QString keep = fLastReplyAddress;
  QStringList list = ReadAddressList();
  if (EditAddressList(this, list)) WriteAddressList(list, this);
  FillReplyAddresses(keep);
}

void TdlgGroupEdit::SpecifyReplyAddress() {
  QString text;
  for (;;) {
    bool ok = false;
    text = QInputDialog::getText(this, QStringLiteral("Specify E-mail Address"), QStringLiteral("E-mail address:"),
                                 QLineEdit::Normal, text, &ok);
    if (!ok) return;
    TSmtpAddress address;
    SetSmtpAddressText(address, text.trimmed());
    if (!text.contains('\r') && !text.contains('\n') && IsSmtpAddressValid(address)) {
      text = GetSmtpAddressText(address);
      break;
    }
    ShowUserMessage(TMessageKind::Error, QStringLiteral("\"%1\" is not a valid e-mail address.").arg(text.trimmed()),
                    TMessageButtons::OK, this);
  }
  WriteAddressList(AddressListWithFirst(ReadAddressList(), text), this);
  FillReplyAddresses(text);
}

TGroupProperties TdlgGroupEdit::Properties() const {
  TGroupProperties p;
  p.Description = memDescription->toPlainText();
  if (chkCustomReplyAddress->isChecked()) SetSmtpAddressText(p.ReplyAddress, cmbCustomReplyAddress->currentText());
  p.SendingProfileID = chkCustomSendingProfile->isChecked() ? GetSendingProfileIDInComboOrZero(cmbCustomSendingProfile) : 0;
  p.MembersCanSend = chkAllowUserSending->isChecked();
  if (!chkAllowUserSending->isEnabled()) {
    p.MembersCanSend = true;
    if (!fIsNew && LocateGroupByID(fDM, fGroupID, false))
      p.MembersCanSend = fDM.tblGroups->FieldByName("UsersCanSendTo")->AsBoolean();
  }
  p.Locked = !chkNotLocked->isChecked();
  TGroupProperties& q = p;
  for (int kind = gmkSubscribeAck; kind <= gmkDoubleOptOut; ++kind) GroupMessageChoice(q, kind) = Choice(kind)->currentIndex();
  return p;
}

void TdlgGroupEdit::btnOKClick() {
  try {
    QString name = edtGroupName->text();
    TGroupProperties p = Properties();
    const bool ok = ValidateGroupEdit(fDM, fIsNew, fGroupID, name, p);
    edtGroupName->setText(name);
    for (int kind = gmkSubscribeAck; kind <= gmkDoubleOptOut; ++kind) Choice(kind)->setCurrentIndex(GroupMessageChoice(p, kind));
    if (!ok) return;
    if (fIsNew) {
      const int id = CreateGroup(fDM, true, name, p, fParentID);
      if (id < 0) {
        ShowUserMessage(TMessageKind::Error, LastGroupError(), TMessageButtons::OK, this);
        return;
      }
      fGroupID = id;
    } else {
      LocateGroupByID(fDM, fGroupID, false);
      ModifyGroup(fDM, name, p);
    }
    accept();
  } catch (const std::exception& e) {
    ShowUserMessage(TMessageKind::Error, QString::fromUtf8(e.what()), TMessageButtons::OK, this);
  }
}

void TdlgGroupEdit::FillStatistics() {
  if (fIsNew) {
    sgdStatistics->setRowCount(0);
    return;
  }
  TListSummaryOptions o;
  o.IsList = false;
  o.ShowHeader = false;
  o.ForLinesOnly = false;
  o.FromDate = StatisticsPeriodStart(std::max(cmbStatistics->currentIndex(), 0), CurrentDateTime());
  o.Switches.MemberSending = fMemberSendingAllowed;
  std::vector<TSummaryLine> lines;
  if (LocateGroupByID(fDM, fGroupID, false)) lines = GetListSummary(fDM, o);
  sgdStatistics->setRowCount(int(lines.size()));
  for (int r = 0; r < int(lines.size()); ++r) {
    sgdStatistics->setItem(r, 0, new QTableWidgetItem(lines[size_t(r)].first));
    sgdStatistics->setItem(r, 1, new QTableWidgetItem(lines[size_t(r)].second));
  }
  sgdStatistics->resizeColumnToContents(0);
}

void TdlgGroupEdit::UpdateMessageControlStatus() {
  const auto custom = [](QComboBox* C) { return C->isEnabled() && C->currentIndex() == 1; };
  btnSubscribeAck->setEnabled(custom(cmbSubscribeAck));
  btnUnsubscribeAck->setEnabled(custom(cmbUnsubscribeAck));
  btnWelcomeMessage->setEnabled(custom(cmbWelcomeMessage));
  btnReminderMessage->setEnabled(custom(cmbReminderMessage));
  btnEditSubscribeDoubleOptIn->setEnabled(custom(cmbSubscribeDoubleOpt));
  btnEditUnsubscribeDoubleOptIn->setEnabled(custom(cmbUnsubscribeDoubleOpt));
  btnWelcomeMessageDelayed->setEnabled(custom(cmbWelcomeMessage));
  btnReminderMessageDelayed->setEnabled(custom(cmbReminderMessage));
}

void TdlgGroupEdit::PageChanged(int Index) {
  QWidget* page = pgcGroup->widget(Index);
  if (page == tabHistory && !fHistoryBuilt && !GroupEditSettings().DisableHistory) BuildGroupHistory();
  if (page == tabCharts && !fChartsDrawn && !GroupEditSettings().DisableStatistics) DrawCharts();
}

void TdlgGroupEdit::BuildGroupHistory() {
  const THourglass hourglass = ShowHourglass();
  fHistoryRows->removeRows(0, fHistoryRows->rowCount());
  try {
    bool cancelled = false;
    for (QString sql : GroupHistoryStatements(fDM, fGroupID)) {
      if (sql.endsWith(';')) sql.chop(1);
      const TSqlResult r = fDM.ExecuteSQLQuery(sql, nullptr, 2, QString(), QString(), false);
      if (r == TSqlResult::Cancelled) {
        cancelled = true;
        break;
      }
      if (r == TSqlResult::Failed) throw EError(QStringLiteral("the statement failed: ") + sql.left(60));
    }
    fHistoryBuilt = true;
    ++fHistoryBuildCount;
    if (cancelled) return;
    const QString select =
        QStringLiteral("SELECT \"Date\", \"Email\", \"HistoryCode\", \"Detail\", \"Movement\", \"DBRecordTotal\" FROM "
                       "\"\\Memory\\GroupHistory\" ORDER BY \"Date\" DESC");
    if (!fDM.PerformSQLOpen(select, false, QString(), QString(), 0)) throw EError(QStringLiteral("the table could not be read"));
    TLORNEXQuery& q = fDM.qryOtherOpen->Query();
    const QString group = edtGroupName->text();
    for (q.First(); !q.Eof(); q.Next()) {
      const QVariant date = q.Field(0)->AsVariant();
      const QString email = q.Field(1)->AsString();
      const int code = q.Field(2)->AsInteger();
      const int movement = q.Field(4)->AsInteger();
      const int total = q.Field(5)->AsInteger();
      const QString text = code == 123 ? GroupMembershipRowText(movement, total)
                                       : GetHistoryItemText(TSmtpAddress{QString(), email}, code,
                                                            q.Field(3)->AsString(), true, 0, fGroupID);
      auto* dateItem = new QStandardItem(DateTimeToText(EncodeDateTime(date.toDate())));
      dateItem->setIcon(QIcon(GroupHistoryImage(GroupHistoryImageIndex(code, movement))));
      fHistoryRows->appendRow({dateItem, new QStandardItem(text), new QStandardItem(QString::number(code)),
                               new QStandardItem(email), new QStandardItem(QString::number(movement)),
                               new QStandardItem(QString::number(total))});
    }
    fDM.PerformSQLClose();
    GridFocusFirstNode(dxgGroupHistory);
  } catch (const std::exception& e) {
    fDM.PerformSQLClose();
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("An error was encountered searching your group history: ") + QString::fromUtf8(e.what()),
                    TMessageButtons::OK, this);
  }
}

QString TdlgGroupEdit::HistoryCell(int Row, int Column) const {
  return fHistoryRows->index(Row, Column).data().toString();
}

void TdlgGroupEdit::HistoryRowClicked(int Row) {
  if (Row < 0) return;
  const int code = HistoryCell(Row, colCode).toInt();
  const QString email = HistoryCell(Row, colEmail);
  const bool join = (code == 9001 || code == 1011) && !email.isEmpty();
  btnViewMessage->setText(join ? QStringLiteral("View Subscribe...") : QStringLiteral("View Message..."));
  btnViewMessage->setVisible(join && (GroupEditSettings().SaveSubscribeMessages ||
                                      HasStoredSubscribeMessage(fDM, TSmtpAddress{QString(), email}, fGroupID)));
}

void TdlgGroupEdit::HistoryRowActivated(int Row) {
  if (Row < 0) return;
  HistoryRowClicked(Row);
  if (btnViewMessage->isVisible() && btnViewMessage->isEnabled()) btnViewMessage->click();
  else
    ShowUserMessage(TMessageKind::Information, HistoryCell(Row, colHistory), TMessageButtons::OK, this);
}

void TdlgGroupEdit::DeleteHistoryRow(int Row) {
  if (Row < 0 || HistoryCell(Row, colCode).toInt() == 123) return;
  if (ShowUserMessage(TMessageKind::Question, QStringLiteral("Delete this history item?"), TMessageButtons::YesNo, this) !=
      TMessageAnswer::Yes)
    return;
  // The row's history Index is kept in the table's DBRecordTotal column.
  DeleteHistoryItem(fDM, HistoryCell(Row, colTotal).toInt());
  BuildGroupHistory();
}

void TdlgGroupEdit::AddHistoryItem(const QString& Text) {
  if (Text.trimmed().isEmpty()) return;
  THistoryDataTable history(*fDM.tblHistory);
  AddGroupHistoryItem(history, fGroupID, 1004, Text.trimmed(), TSmtpAddress{}, 0, CurrentDateTime());
  BuildGroupHistory();
}

void TdlgGroupEdit::DrawCharts() {
  const TGroupEditSettings& s = GroupEditSettings();
  const THourglass hourglass = ShowHourglass();
  if (fFirstStatsDate < 0) {
    fFirstStatsDate = 0;
    const QString sql = QStringLiteral("SELECT MIN(%1) FROM %2").arg(SqlName("Date"), fDM.SqlTableName(*fDM.tblStats));
    if (fDM.PerformSQLOpen(sql, false, QString(), QString(), 0)) {
      TLORNEXQuery& q = fDM.qryOtherOpen->Query();
      q.First();
      if (!q.Eof() && !q.Field(0)->IsNull()) fFirstStatsDate = EncodeDateTime(q.Field(0)->AsVariant().toDate());
    }
    fDM.PerformSQLClose();
  }
  TDateTime start = 0;
  const int days = GetStatsChartsDays(s.StatsChartsTimeScale);
  GroupChartPeriod(fChartEnd, CurrentDateTime(), days, start);
  const int period = std::clamp(s.StatsChartsTimeScale, 0, 4);
  if (cmbCharts->currentIndex() == 0) {
    QPen pen = srsMembership->pen();
    pen.setWidth(s.StatsChartsStyle == 0 ? 2 : 3);
    srsMembership->setPen(pen);
    FillMembershipChart(fDM, fGroupID, *chtMembership->chart(), *srsMembership, period, false, start, fChartEnd,
                        s.MainChartUniqueOnly, 0, s.StatsChartsStyle, s.StatsChartsVerticalLabels);
  } else {
    QChart* chart = chtActivity->chart();
    chart->removeSeries(srsActivity);
    auto* series = s.StatsChartsStackColumns ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries(chart))
                                             : static_cast<QAbstractBarSeries*>(new QBarSeries(chart));
    std::vector<QBarSet*> sets{setSubscribes, setUnsubscribes, s.StatsChartsShowBounces ? setBounces : nullptr,
                               s.StatsChartsShowAdminDeletes ? setDeletes : nullptr};
    for (QBarSet* set : srsActivity->barSets()) srsActivity->take(set);
    delete srsActivity;
    for (QBarSet* set : sets)
      if (set) series->append(set);
    series->setBarWidth(0.75);
    srsActivity = series;
    chart->addSeries(series);
    FillActivityChart(fDM, fGroupID, *chart, *series, sets, period, start, fChartEnd, 0, s.StatsChartsStyle,
                      s.StatsChartsVerticalLabels);
    chart->legend()->setVisible(true);
  }
  btnMembershipNewer->setEnabled(fChartEnd < CurrentDate());
  fChartsDrawn = true;
}

void TdlgGroupEdit::ShiftChartPeriod(int Direction) {
  const int days = GetStatsChartsDays(GroupEditSettings().StatsChartsTimeScale);
  fChartEnd += Direction * days / 2.0;
  tmrUpdateCharts->start();
}

void TdlgGroupEdit::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!Event->spontaneous()) LoadGridLayout(dxgGroupHistory, nullptr, QString());
  UpdateMessageControlStatus();
  if (fIsNew) edtGroupName->setFocus();
}

void TdlgGroupEdit::done(int Result) {
  try {
    SaveGridLayout(dxgGroupHistory, nullptr, QString());
  } catch (const std::exception&) {
  }
  QDialog::done(Result);
}

bool TdlgGroupEdit::EditDelayedMessages(bool Welcome) {
  TGroupEditSettings& s = GroupEditSettings();
  if (!s.ShownDelayedMessagesWarning) {
    if (ShowUserMessage(TMessageKind::Question, DelayedMessagesWarningText(Welcome), TMessageButtons::YesNo, this) !=
        TMessageAnswer::Yes)
      return false;
    s.ShownDelayedMessagesWarning = true;
    if (s.RecordDelayedMessagesWarning) s.RecordDelayedMessagesWarning();
  }
  EditGroupMessage(Welcome ? 6 : 7, fIsNew ? 0 : fGroupID, this);
  return true;
}

void TdlgGroupEdit::keyPressEvent(QKeyEvent* Event) {
  if (dxgGroupHistory->hasFocus()) {
    const int row = dxgGroupHistory->FocusedSourceRow();
    if (Event->key() == Qt::Key_Delete) {
      DeleteHistoryRow(row);
      return;
    }
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
      HistoryRowActivated(row);
      return;
    }
  }
  QDialog::keyPressEvent(Event);
}

void ShowGroupEditDialog(TdmML& DM, TXjvCheckTreeView* TreeView, const QString& GroupName, bool MemberSendingAllowed,
                         bool SubDoubleOptEnabled, bool UnsubDoubleOptEnabled, int ParentID, bool OpenMessagesTab,
                         QString& Name) {
  Name.clear();
  if (!GroupName.isEmpty() && !GroupExists(DM, GroupName, false)) {
    ShowUserMessage(TMessageKind::Error, QStringLiteral("The group, %1, could not be located.").arg(GroupName));
    return;
  }
  const QString oldName = GroupName.isEmpty() ? QString() : DM.tblGroups->FieldByName("Group")->AsString();
  TdlgGroupEdit dlg(DM, GroupName, MemberSendingAllowed, SubDoubleOptEnabled, UnsubDoubleOptEnabled, ParentID,
                    OpenMessagesTab, QApplication::activeWindow());
  if (dlg.exec() != QDialog::Accepted) return;
  Name = dlg.edtGroupName->text();
  if (!TreeView) return;
  if (dlg.IsNew()) AddGroupNode(DM, *TreeView, Name, true, ParentID, false);
  else if (TXjvTreeNode* node = FindGroupNodeByID(*TreeView, dlg.GroupID()))
    if (node->Text() != Name) node->SetText(Name);
  (void)oldName;
}

bool EditGroupByName(TdmML& DM, TXjvCheckTreeView* TreeView, const QString& GroupName, bool MemberSendingAllowed,
                     bool OpenMessagesTab, bool UnsubDoubleOptEnabled, bool SubDoubleOptEnabled) {
  QString name;
  ShowGroupEditDialog(DM, TreeView, GroupName, MemberSendingAllowed, SubDoubleOptEnabled, UnsubDoubleOptEnabled, -1,
                      OpenMessagesTab, name);
  return !name.isEmpty();
}

void EditGroupInTree(TdmML& DM, TXjvCheckTreeView* TreeView, bool MemberSendingAllowed, bool SubDoubleOptEnabled,
                     int ParentID, bool UnsubDoubleOptEnabled, QString& Name) {
  ShowGroupEditDialog(DM, TreeView, QString(), MemberSendingAllowed, SubDoubleOptEnabled, UnsubDoubleOptEnabled,
                      ParentID, false, Name);
}
