#include "mainwindow/PropertiesPanel.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "mainwindow/GroupPanel.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/MenuRules.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SearchPanel.h"
#include "mainwindow/SendTaskPropertiesHook.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/fraMemberProperties.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/membereditor/MemberCommands.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kTag = QStringLiteral("_UpdatePropertiesPanel");

// The sent-message viewer's results the panel acts on.
constexpr int kViewerResend = 1000, kViewerSearch = 1002, kViewerEditMember = 1030;

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

int FocusedRow(QAbstractItemView* Grid) {
  if (auto* data = qobject_cast<TXDataGrid*>(Grid)) return data->FocusedSourceRow();
  if (!Grid || !Grid->model() || !Grid->selectionModel()) return -1;
  const QModelIndex current = Grid->selectionModel()->currentIndex();
  return current.isValid() && current.row() < Grid->model()->rowCount() ? current.row() : -1;
}

}  // namespace

TPropertiesPanel::TPropertiesPanel(Tfrmmain& Window, QWidget* Panel) : fWindow(Window), pnlProperties(Panel) {
  auto* layout = new QVBoxLayout(pnlProperties);
  layout->setContentsMargins(0, 0, 0, 0);
  pnlMemberPropertiesButtons = new QWidget(pnlProperties);
  pnlMemberPropertiesButtons->setObjectName(QStringLiteral("pnlMemberPropertiesButtons"));
  auto* buttons = new QHBoxLayout(pnlMemberPropertiesButtons);
  buttons->setContentsMargins(4, 2, 4, 2);
  btnSaveMemberProperties = new QPushButton(QStringLiteral("Save"), pnlMemberPropertiesButtons);
  btnSaveMemberProperties->setObjectName(QStringLiteral("btnSaveMemberProperties"));
  btnCancelMemberProperties = new QPushButton(QStringLiteral("Cancel"), pnlMemberPropertiesButtons);
  btnCancelMemberProperties->setObjectName(QStringLiteral("btnCancelMemberProperties"));
  buttons->addStretch(1);
  buttons->addWidget(btnSaveMemberProperties);
  buttons->addWidget(btnCancelMemberProperties);
  pnlMemberPropertiesButtons->hide();
  layout->addWidget(pnlMemberPropertiesButtons);
  connect(btnSaveMemberProperties, &QPushButton::clicked, this, [this] { btnSaveMemberPropertiesClick(); });
  connect(btnCancelMemberProperties, &QPushButton::clicked, this, [this] { btnCancelMemberPropertiesClick(); });
}

TPropertiesPanel::~TPropertiesPanel() {
  ForgetPropertiesPanelWindow(fWindow);
  delete fMemberFrame.data();
  delete fTaskFrame.data();
}

TfraMemberProperties* TPropertiesPanel::MemberFrame() const { return fMemberFrame.data(); }

void TPropertiesPanel::UpdatePropertiesPanel() {
  const int mode = fWindow.GetCurrentMode();
  const TMainWindowSettings& s = fWindow.Settings().Records().Window;
  bool wanted = false;
  switch (PropertiesFlagOfMode(mode)) {
    case TPropertiesFlag::Member: wanted = s.MemberPropertiesPanelVisible; break;
    case TPropertiesFlag::Task: wanted = s.SendTaskPropertiesPanelVisible; break;
    case TPropertiesFlag::Group: wanted = s.GroupPropertiesPanelVisible; break;
    case TPropertiesFlag::None: break;
  }
  if (mode == 21 || (wanted && !fRebuildPosted)) {
    fRebuildPosted = true;
    QMetaObject::invokeMethod(this, &TPropertiesPanel::_UpdatePropertiesPanel, Qt::QueuedConnection);
  }
  if (!wanted) pnlProperties->hide();
}

void TPropertiesPanel::RefreshProperties() {
  fPropertiesKey.clear();
  UpdatePropertiesPanel();
}

void TPropertiesPanel::_UpdatePropertiesPanel() {
  fRebuildPosted = false;
  try {
    const int mode = fWindow.GetCurrentMode();
    const TMainWindowSettings& s = fWindow.Settings().Records().Window;
    const bool memberWanted = IsMemberMode(mode) && s.MemberPropertiesPanelVisible;
    const bool taskWanted = IsSendingTaskMode(mode) && s.SendTaskPropertiesPanelVisible;
    // A frame is made in its views while its flag is set, and freed by the
    // first rebuild after its flag was cleared.
    if (memberWanted && !fMemberFrame) {
      TMemberFrameServices services{[] { return OpenDatabase(); },
                                    [this]() -> TSettingsRecords& { return fWindow.Settings().Records(); }};
      services.ActOnViewerResult = [this](int Result) {
        if (Result == kViewerResend) fWindow.ResendFromSendLog();
        else if (Result == kViewerSearch) fWindow.SearchPanel().StartSearch();
        else if (Result == kViewerEditMember) EditMember(fWindow, memEdit, true);
      };
      fMemberFrame = TfraMemberProperties::CreateMemberPropertiesFrame(
          pnlProperties, true, [this](TfraMemberProperties&) { ShowButtons(true); }, std::move(services));
      fPropertiesKey.clear();
    } else if (!s.MemberPropertiesPanelVisible && fMemberFrame) {
      delete fMemberFrame.data();
      ShowButtons(false);
    }
    if (taskWanted && !fTaskFrame) {
      TSendTaskPropertiesFrame frame = CreateSendTaskPropertiesFrame(pnlProperties);
      fTaskFrame = frame.Widget;
      fLoadTask = frame.LoadTask;
      pnlProperties->layout()->addWidget(fTaskFrame);
      fPropertiesKey.clear();
    } else if (!s.SendTaskPropertiesPanelVisible && fTaskFrame) {
      delete fTaskFrame.data();
      fLoadTask = {};
    }
    pnlProperties->setVisible(memberWanted || taskWanted);
    if (fMemberFrame) fMemberFrame->setVisible(memberWanted);
    if (fTaskFrame) fTaskFrame->setVisible(taskWanted);
    if (memberWanted && fMemberFrame) ShowCurrentMember();
    if (taskWanted && fTaskFrame) ShowCurrentTask();
  } catch (const std::exception& E) {
    AddToDebugLog(kTag, QStringLiteral("An error was encountered showing your Properties Panel: ") +
                            QString::fromUtf8(E.what()));
  }
}

void TPropertiesPanel::ShowCurrentMember() {
  TfraMemberProperties& frame = *fMemberFrame;
  // Unsaved edits are settled (saved after asking) before another member shows.
  if (frame.Modified() && !pnlMemberPropertiesButtons->isHidden()) {
    if (MainWindowHooks().ConfirmPendingMemberChanges) MainWindowHooks().ConfirmPendingMemberChanges();
    else ConfirmPendingMemberChanges(true);
  }
  TdmML* db = OpenDatabase();
  const int row = FocusedRow(fWindow.MemberGridView());
  const bool current = db && db->tblMain && db->tblMain->Active() && row >= 0;
  if (frame.IsPanelEnabled()) frame.RememberPage();
  frame.SetPanelEnabled(current);
  if (!current) {
    fPropertiesKey.clear();
    ShowButtons(false);
    return;
  }
  fWindow.PositionDBAtNode(row);
  const TSmtpAddress address = GetCurrentMemberAddress(*db);
  const QString key = address.Name + u'<' + address.Email + u'>' + GetCurrentMemberUID(*db);
  if (key != fPropertiesKey) {
    int group = -1;
    if (fWindow.GetCurrentMode() == 4) {
      QString names;
      if (fWindow.GroupPanel().GetCheckedGroups(names) == 1) {
        bool ok = false;
        const int id = fWindow.GroupPanel().GetCheckedGroupIDs().toInt(&ok);
        if (ok) group = id;
      }
    }
    frame.RestoreLastPage();
    frame.ShowMember(group);
    fPropertiesKey = key;
  }
  ShowButtons(false);
}

void TPropertiesPanel::ShowCurrentTask() {
  TdmML* db = OpenDatabase();
  QAbstractItemView* grid = fWindow.GetSendTasksGrid();
  TLORNEXTable* tasks = db ? db->tblSendTasks_Display.get() : nullptr;
  if (!tasks || !tasks->Active() || FocusedRow(grid) < 0) return;
  const QString key = QStringList{tasks->FieldByName("Index")->AsString(),
                                  tasks->FieldByName("TaskCreateDate")->AsString(),
                                  tasks->FieldByName("NextSend")->AsString(),
                                  tasks->FieldByName("RecipientSent")->AsString(),
                                  tasks->FieldByName("Status")->AsString()}
                          .join(u'/');
  if (key != fPropertiesKey && fLoadTask) fLoadTask(tasks->FieldByName("Index")->AsInteger());
  fPropertiesKey = key;
}

void TPropertiesPanel::ShowButtons(bool Show) { pnlMemberPropertiesButtons->setVisible(Show); }

bool TPropertiesPanel::IsEditingMemberProperties() const {
  return fMemberFrame && fMemberFrame->isVisible() && fMemberFrame->GetActiveTextEditor() != nullptr;
}

void TPropertiesPanel::ConfirmPendingMemberChanges(bool Ask) {
  if (fConfirming) return;
  fConfirming = true;
  struct TClear {
    bool& Flag;
    ~TClear() { Flag = false; }
  } clear{fConfirming};
  if (!fMemberFrame || !pnlProperties->isVisible() || !fMemberFrame->IsPanelEnabled() ||
      pnlMemberPropertiesButtons->isHidden())
    return;
  if (!Ask || ShowUserMessage(TMessageKind::Question,
                              QStringLiteral("You have made changes to this member.  Save these changes?"),
                              TMessageButtons::YesNo, &fWindow) == TMessageAnswer::Yes)
    btnSaveMemberPropertiesClick();
  ShowButtons(false);
  QMetaObject::invokeMethod(&fWindow, &Tfrmmain::WMMemberEditClosed, Qt::QueuedConnection);
}

void TPropertiesPanel::btnSaveMemberPropertiesClick() {
  ShowButtons(false);
  if (!fMemberFrame) return;
  // A refused or failed save has shown its message; the edits stay.
  if (!fMemberFrame->SaveMember()) ShowButtons(fMemberFrame->Modified());
}

void TPropertiesPanel::btnCancelMemberPropertiesClick() {
  ShowButtons(false);
  RefreshProperties();
}
