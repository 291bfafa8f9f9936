#pragma once

#include <QMap>
#include <QStringList>

#include <stdexcept>

#include "addin/AddInHost.h"
#include "platform/MailClient.h"

// A mail client as the tests set it up: a main window (or none) with its
// selection and folder, an item window (or none), and bars that remember
// what they were set to.
class FakeAddInHost : public IAddInHost {
public:
  QString Version() const override {
    if (!hasExplorer) throw std::runtime_error("No active explorer");
    return version;
  }
  QList<TAddInItem> ExplorerSelection() const override {
    if (!hasExplorer) throw std::runtime_error("No active explorer");
    return selection;
  }
  int CurrentFolderItemType() const override {
    if (folderItemType < 0) throw std::runtime_error("No current folder");
    return folderItemType;
  }
  bool InspectorItem(TAddInItem& Item) const override {
    if (!hasInspector) return false;
    Item = inspectorItem;
    return true;
  }
  bool BarVisible(TAddInBar Bar) const override { return bars.value(Bar, false); }
  void SetBarVisible(TAddInBar Bar, bool Visible) override { bars.insert(Bar, Visible); }
  void SetUseForRibbon(bool Value) override { useForRibbon = Value; }

  static TAddInItem Item(const QString& EntryID, int Class = olMail) {
    TAddInItem i;
    i.EntryID = EntryID;
    i.Class = Class;
    return i;
  }

  bool hasExplorer = true;
  QString version = QStringLiteral("16.0.0.10000");
  QList<TAddInItem> selection;
  int folderItemType = olMailItem;  // -1: reading it fails
  bool hasInspector = false;
  TAddInItem inspectorItem;
  QMap<TAddInBar, bool> bars;
  int useForRibbon = -1;  // -1 never set
};
