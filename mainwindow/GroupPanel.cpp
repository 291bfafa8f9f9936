#include "mainwindow/GroupPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/LinkLabel.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/GroupDialogRoutines.h"
#include "gui/memberdb/GroupTree.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupNames.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/GroupReports.h"
#include "memberdb/MemberFilters.h"
#include "memberdb/dmML.h"
#include "platform/Clock.h"

TGroupPanelSize GetDefaultGroupPanelSize(int PageWidth, int PageHeight) {
  return {std::min(std::max(PageWidth, 0) * 25 / 100, 280), std::min(std::max(PageHeight, 0) * 30 / 100, 200)};
}

int GroupPanelExtent(bool OnLeft, int Saved, int PageExtent) {
  const TGroupPanelSize fallback = GetDefaultGroupPanelSize(PageExtent, PageExtent);
  const int extent = Saved < 10 ? (OnLeft ? fallback.Width : fallback.Height) : Saved;
  return std::max(0, std::min(extent, std::max(PageExtent, 0) * 67 / 100));
}

int RememberedGroupPanelExtent(int Current, int Default) { return Current == Default ? 0 : Current; }

namespace {

// Lays the panel out again whenever its page changes size.
class TPageResize : public QObject {
public:
  TPageResize(TGroupPanel* Panel, QObject* Parent) : QObject(Parent), fPanel(Panel) {}
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Resize) fPanel->SetGroupPanelPosition(fPanel->IsGroupPanelOnLeft());
    return QObject::eventFilter(Watched, Event);
  }

private:
  TGroupPanel* fPanel;
};

TdmML* OpenMemberDatabase() {
  TMailingListDataModule* dm = dmML();
  return dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

TLinkLabel* Link(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* link = new TLinkLabel(Parent);
  link->setObjectName(QString::fromLatin1(Name));
  link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(Caption));
  return link;
}

}  // namespace

TGroupPanel::TGroupPanel(Tfrmmain& Window, QWidget* Panel, TXjvCheckTreeView* Tree, QComboBox* Choice,
                         QPushButton* Button, QTimer* FilterTimer)
    : QObject(Panel),
      fWindow(Window),
      pnlGroups(Panel),
      splGroups(qobject_cast<QSplitter*>(Panel->parentWidget())),
      trvShowGroups(Tree),
      cmbGroupSearch(Choice),
      btnShowGroups(Button),
      tmrUpdateFilter(FilterTimer) {
  InitGroupsTreeView(*trvShowGroups, true);
  trvShowGroups->setMaximumHeight(QWIDGETSIZE_MAX);
  AttachGroupTreeHandlers(*trvShowGroups, &OpenMemberDatabase);
  InstallGroupTreeDrawing(*trvShowGroups, &OpenMemberDatabase);
  GroupTreeServices().MainGroupTree = [Tree = QPointer<TXjvCheckTreeView>(trvShowGroups)] { return Tree.data(); };
  GroupTreeServices().RunGroupAction = [this](TXjvCheckTreeView* Tree, const QString& Caption) {
    fWindow.SetActiveGroupTree(Tree);
    for (QAction* action : fWindow.ActionList().Actions())
      if (action->text() == Caption) fWindow.ActionList().Execute(action->objectName());
  };

  lnkGroupsSelectAll = Link(pnlGroups, "lnkGroupsSelectAll", QStringLiteral("Select All"));
  lnkGroupsDeselectAll = Link(pnlGroups, "lnkGroupsDeselectAll", QStringLiteral("Deselect All"));
  auto* links = new QHBoxLayout;
  links->addWidget(lnkGroupsSelectAll);
  links->addWidget(lnkGroupsDeselectAll);
  links->addStretch(1);
  if (auto* layout = qobject_cast<QVBoxLayout*>(pnlGroups->layout())) {
    layout->insertLayout(layout->indexOf(btnShowGroups), links);
    layout->setStretchFactor(trvShowGroups, 1);
  }
  lnkGroupsSelectAll->OnClick = [this](QObject*) { lnkGroupsSelectAllClick(); };
  lnkGroupsDeselectAll->OnClick = [this](QObject*) { lnkGroupsDeselectAllClick(); };

  trvShowGroups->OnNodeCheckedChange = [this](QObject*, TXjvTreeNode*) { trvShowGroupsNodeCheckedChange(); };
  connect(trvShowGroups, &QTreeWidget::itemClicked, this, [this] { trvShowGroupsClick(); });
  connect(trvShowGroups, &QTreeWidget::itemDoubleClicked, this, [this] { cbxShowGroupsDblClick(); });
  connect(cmbGroupSearch, &QComboBox::activated, this, [this] { cmbGroupSearchChange(); });
  QObject::disconnect(btnShowGroups, &QPushButton::clicked, nullptr, nullptr);
  connect(btnShowGroups, &QPushButton::clicked, this,
          [this] { btnShowGroupsClick(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
  QObject::disconnect(tmrUpdateFilter, &QTimer::timeout, nullptr, nullptr);
  connect(tmrUpdateFilter, &QTimer::timeout, this, [this] { tmrUpdateFilterTimer(); });
  Page()->installEventFilter(new TPageResize(this, this));
  if (splGroups) connect(splGroups, &QSplitter::splitterMoved, this, [this] { RememberGroupPanelSize(); });

  SetGroupSearchAutomatic(true);
  SetGroupTreeCascading(true);

  // The group commands of the window that work on the active group tree.
  TActionList& list = fWindow.ActionList();
  const auto onTree = [this](auto Work) {
    return [this, Work] {
      TdmML* db = Database();
      TXjvCheckTreeView* tree = fWindow.GetActiveGroupTree();
      if (db && tree) Work(*db, *tree);
    };
  };
  list.SetHandler(QStringLiteral("actDeleteGroup"), onTree([this](TdmML& DB, TXjvCheckTreeView& Tree) {
                    DeleteGroupsFromTree(DB, &fWindow, Tree, false);
                  }));
  list.SetHandler(QStringLiteral("actMergeGroups"), onTree([this](TdmML& DB, TXjvCheckTreeView& Tree) {
                    MergeGroupsFromTree(DB, &fWindow, Tree);
                  }));
  list.SetHandler(QStringLiteral("actGroupsSelectAll"),
                  onTree([](TdmML&, TXjvCheckTreeView& Tree) { Tree.CheckAll(false); }));
  list.SetHandler(QStringLiteral("actGroupsDeselectAll"),
                  onTree([](TdmML&, TXjvCheckTreeView& Tree) { Tree.UncheckAll(); }));
  list.SetHandler(QStringLiteral("actBulkAddGroups"), [this] {
    if (TdmML* db = Database()) BulkAddGroups(*db);
  });
}

TGroupPanel::~TGroupPanel() { GroupTreeServices() = {}; }

void TGroupPanel::ApplySettings(const TSettingsRecords& Records) {
  fSavedHeight = Records.UserDefaults.GroupSearchPanelHeight;
  fSavedWidth = Records.UserDefaults.GroupSearchPanelWidth;
  ExplicitGroupSorting() = Records.Debug.ExplicitGroupSorting;
  SetGroupTreeCascading(Records.Window.CascadeGroupSelection);
  SetGroupSearchAutomatic(Records.Window.AutomaticSearching);
  SetGroupPanelPosition(Records.Window.GroupSearchPanelOnLeft);
}

void TGroupPanel::CollectSettings(TSettingsRecords& Records) const {
  Records.Window.AutomaticSearching = IsGroupSearchAutomatic();
  Records.Window.CascadeGroupSelection = IsGroupTreeCascading();
  Records.Window.GroupSearchPanelOnLeft = fOnLeft;
  Records.UserDefaults.GroupSearchPanelHeight = fSavedHeight;
  Records.UserDefaults.GroupSearchPanelWidth = fSavedWidth;
}

TdmML* TGroupPanel::Database() const { return OpenMemberDatabase(); }

void TGroupPanel::Reload() {
  TdmML* db = Database();
  if (!db) return Clear();
  ReloadGroupsTreeViewKeepChecks(*db, *trvShowGroups);
}

void TGroupPanel::Clear() { trvShowGroups->clear(); }

bool TGroupPanel::IsGroupSearchAutomatic() const { return btnShowGroups->isHidden(); }

void TGroupPanel::SetGroupSearchAutomatic(bool On) {
  btnShowGroups->setVisible(!On);
  SetGroupPanelPosition(fOnLeft);
}

bool TGroupPanel::IsGroupTreeCascading() const { return trvShowGroups->CheckBoxOptions().CascadeLevels == -1; }

void TGroupPanel::SetGroupTreeCascading(bool On) { trvShowGroups->CheckBoxOptions().CascadeLevels = On ? -1 : 0; }

QWidget* TGroupPanel::Page() const { return splGroups ? splGroups->parentWidget() : pnlGroups->parentWidget(); }

void TGroupPanel::SetGroupPanelPosition(bool OnLeft) {
  fOnLeft = OnLeft;
  const QWidget* page = Page();
  const int pageExtent = OnLeft ? page->width() : page->height();
  const int extent = GroupPanelExtent(OnLeft, OnLeft ? fSavedWidth : fSavedHeight, pageExtent);
  if (!splGroups) {
    pnlGroups->setFixedHeight(std::max(extent, 80));
    return;
  }
  const QSignalBlocker block(splGroups);
  splGroups->setOrientation(OnLeft ? Qt::Horizontal : Qt::Vertical);
  const int total = OnLeft ? splGroups->width() : splGroups->height();
  splGroups->setSizes({extent, std::max(total - extent, 1)});
}

void TGroupPanel::RememberGroupPanelSize() {
  // A hidden panel keeps no size of its own.
  if (!pnlGroups->isVisible()) return;
  const QWidget* page = Page();
  const TGroupPanelSize fallback = GetDefaultGroupPanelSize(page->width(), page->height());
  if (fOnLeft) fSavedWidth = RememberedGroupPanelExtent(pnlGroups->width(), fallback.Width);
  else fSavedHeight = RememberedGroupPanelExtent(pnlGroups->height(), fallback.Height);
}

int TGroupPanel::GetCheckedGroups(QString& Text) const {
  QStringList names;
  for (TXjvTreeNode* node : trvShowGroups->AllNodes())
    if (trvShowGroups->IsNodeChecked(node)) names << node->Text();
  Text = names.join(u',');
  return int(names.size());
}

QString TGroupPanel::GetCheckedGroupIDs() const { return GetCheckedGroupsText(*trvShowGroups, false, true); }

QString TGroupPanel::GetCurrentGroups() const {
  QString checked;
  if (fWindow.GetCurrentMode() == 4 && GetCheckedGroups(checked) == 1) return checked;
  if (!LastAddGroups.isEmpty()) return LastAddGroups;
  return GetDatabaseDefaultGroup(fWindow.Settings().Records().Database);
}

QString TGroupPanel::GetCurrentRemovalGroups() const {
  QString checked;
  if (fWindow.GetCurrentMode() == 4 && GetCheckedGroups(checked) == 1) return checked;
  if (!LastRemovalGroups.isEmpty()) return LastRemovalGroups;
  return QStringLiteral("ALL GROUPS");
}

void TGroupPanel::ShowGroupsAndFilter(const QString& GroupText, bool Hide) {
  fWindow.SelectMode(4, QString(), false);
  if (TdmML* db = Database()) LoadGroupsTreeView(*db, *trvShowGroups, GroupText);
  fWindow.SetShowMembersOfGroups(!Hide);
  fWindow.UpdateDisplay(true, false);
}

void TGroupPanel::ConfirmShowPendingGroups() {
  if (fWindow.GetCurrentMode() == 4) {
    const bool buttonPending = btnShowGroups->isVisible() && btnShowGroups->isEnabled();
    const bool selectedOnly = btnShowGroups->isHidden() && !trvShowGroups->HasChecked(false) &&
                              trvShowGroups->SelectedNode() != nullptr;
    if ((buttonPending || selectedOnly) &&
        ShowUserMessage(TMessageKind::Information,
                        QStringLiteral("You have not yet displayed the selected groups. Do you want to do this now?"),
                        TMessageButtons::YesNo, &fWindow) == TMessageAnswer::Yes)
      btnShowGroupsClick(false);
  }
  if (tmrUpdateFilter->isActive()) {
    fDueTick = 0;
    tmrUpdateFilterTimer();
  }
}

void TGroupPanel::trvShowGroupsClick() {
  fWindow.SetLastUsageTime(QStringLiteral("SG"));
  if (trvShowGroups->HasChecked(true)) btnShowGroups->setEnabled(true);
  fWindow.ActionListUpdate();
}

void TGroupPanel::trvShowGroupsNodeCheckedChange() {
  trvShowGroupsClick();
  if (btnShowGroups->isVisible() && btnShowGroups->isEnabled()) return;
  CheckChangedRefresh();
}

void TGroupPanel::CheckChangedRefresh() {
  SetQueryAbort(true);
  fDueTick = GetTickCount() + std::uint64_t(tmrUpdateFilter->interval());
  fPending = true;
  tmrUpdateFilter->start();
  AddToDebugLog(QStringLiteral("cbxShowGroupsClick"), QStringLiteral("Start Update Timer"));
}

void TGroupPanel::tmrUpdateFilterTimer() {
  const std::uint64_t now = GetTickCount();
  if (fPending && now < fDueTick) {
    tmrUpdateFilter->start(int(std::min<std::uint64_t>(fDueTick - now, std::uint64_t(tmrUpdateFilter->interval()))));
    return;
  }
  tmrUpdateFilter->stop();
  fPending = false;
  fWindow.RequestFilterChanged();
}

void TGroupPanel::btnShowGroupsClick(bool Shift) {
  const QString tag = QStringLiteral("btnShowGroupsClick");
  AddToDebugLog(tag, QStringLiteral("Start"));
  SetQueryAbort(true);
  fWindow.SetLastUsageTime(QStringLiteral("SG"));
  if (Shift) {
    GroupSelectionCache().Clear();
    GroupSelectionCacheChecksum().clear();
  }
  fWindow.UpdateDisplay(true, true);
  AddToDebugLog(tag, QStringLiteral("End"));
}

void TGroupPanel::cbxShowGroupsDblClick() {
  TXjvTreeNode* node = trvShowGroups->SelectedNode();
  if (node && node->ChildCount() == 0) {
    trvShowGroups->SetNodeChecked(node, true, true);
    if (IsGroupSearchAutomatic()) CheckChangedRefresh();
    else btnShowGroupsClick(false);
  }
  GroupTreeDrag().Reset(true, GroupTreeTickClock()());
}

void TGroupPanel::cmbGroupSearchChange() {
  if (btnShowGroups->isVisible()) btnShowGroups->setEnabled(true);
  else fWindow.UpdateDisplay(true, false);
}

void TGroupPanel::lnkGroupsSelectAllClick() {
  trvShowGroups->CheckAll(false);
  trvShowGroupsNodeCheckedChange();
}

void TGroupPanel::lnkGroupsDeselectAllClick() {
  trvShowGroups->UncheckAll();
  trvShowGroupsNodeCheckedChange();
}
