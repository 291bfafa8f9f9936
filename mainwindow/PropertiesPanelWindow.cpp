// The main window's side of its properties panel (PropertiesPanel.h): the
// panel flags, the rebuild, the pending member edits and their commands.

#include "mainwindow/ActionList.h"
#include "mainwindow/MainWindowHooks.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/PropertiesPanel.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"

void Tfrmmain::BindPropertiesCommands() {
  TActionList& list = *fActionList;
  list.SetHandler(QStringLiteral("actShowMemberProperties"), [this] {
    SetLastUsageTime(QStringLiteral("PP"));
    SetShowMemberProperties(!fSettings->Records().Window.MemberPropertiesPanelVisible);
  });
  list.SetHandler(QStringLiteral("actShowTaskProperties"), [this] {
    SetLastUsageTime(QStringLiteral("PP"));
    SetShowTaskProperties(!fSettings->Records().Window.SendTaskPropertiesPanelVisible);
  });
  list.SetHandler(QStringLiteral("actShowGroupProperties"), [this] {
    SetLastUsageTime(QStringLiteral("PP"));
    SetShowGroupProperties(!fSettings->Records().Window.GroupPropertiesPanelVisible);
  });
}

namespace {
// Stores a panel flag; true when it changed.
bool StoreFlag(bool& Flag, bool Value) {
  if (Flag == Value) return false;
  Flag = Value;
  return true;
}
}  // namespace

void Tfrmmain::SetShowMemberProperties(bool Show) {
  if (!StoreFlag(fSettings->Records().Window.MemberPropertiesPanelVisible, Show)) return;
  UpdatePropertiesPanel();
  ActionListUpdate();
}

void Tfrmmain::SetShowTaskProperties(bool Show) {
  if (!StoreFlag(fSettings->Records().Window.SendTaskPropertiesPanelVisible, Show)) return;
  UpdatePropertiesPanel();
  ActionListUpdate();
}

void Tfrmmain::SetShowGroupProperties(bool Show) {
  if (!StoreFlag(fSettings->Records().Window.GroupPropertiesPanelVisible, Show)) return;
  UpdatePropertiesPanel();
  ActionListUpdate();
}

void Tfrmmain::UpdatePropertiesPanel() {
  if (fPropertiesPanel) fPropertiesPanel->UpdatePropertiesPanel();
}

void Tfrmmain::RefreshMemberProperties() {
  if (IsMemberMode(GetCurrentMode())) fPropertiesPanel->RefreshProperties();
}

void Tfrmmain::RefreshTaskProperties() {
  if (IsSendingTaskMode(GetCurrentMode())) fPropertiesPanel->RefreshProperties();
}

bool Tfrmmain::IsEditingMemberProperties() const {
  return fPropertiesPanel && fPropertiesPanel->IsEditingMemberProperties();
}

void Tfrmmain::ConfirmPendingMemberChanges(bool Ask) {
  if (fPropertiesPanel) fPropertiesPanel->ConfirmPendingMemberChanges(Ask);
}

void Tfrmmain::WMMemberEditClosed() {
  SetLastUsageTime(QStringLiteral("GS"));
  UpdateStatusBar();
  UpdateToolbarButtons();
}

namespace {
// The window whose panel answers the hook; cleared when its panel goes.
Tfrmmain* gPanelWindow = nullptr;
}  // namespace

void InstallPropertiesPanelServices(Tfrmmain& Window) {
  gPanelWindow = &Window;
  MainWindowHooks().ConfirmPendingMemberChanges = [] {
    if (gPanelWindow) gPanelWindow->ConfirmPendingMemberChanges(true);
  };
}

void ForgetPropertiesPanelWindow(const Tfrmmain& Window) {
  if (gPanelWindow == &Window) gPanelWindow = nullptr;
}
