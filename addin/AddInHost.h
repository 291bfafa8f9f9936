#pragma once

#include <QList>
#include <QString>

// What the toolbar add-in reads of and changes in the mail client that hosts
// it: the main window (explorer) with its selection and current folder, the
// open item's window (inspector), and the add-in's bars. The launcher's host
// is the folder-backed mail store; tests use a host of their own.

// An item as the add-in sees it.
struct TAddInItem {
  QString EntryID;
  int Class = 0;     // olMail, olContact, olDistributionList, ...
  QString HTMLBody;  // '' for none
  QString Body;      // the plain text; '' for none
};

// The add-in's bars in the host's windows.
enum class TAddInBar {
  ExplorerCommandBar,     // the main windows' toolbar
  InspectorCommandBar,    // the item windows' toolbar
  ExplorerRibbonGroups,   // the groups of the main windows' ribbon tabs
  InspectorRibbonGroups,  // the groups of the item windows' ribbon tabs
};

class IAddInHost {
public:
  virtual ~IAddInHost() = default;

  // The host's version text; raises when there is no main window.
  virtual QString Version() const = 0;
  // The items selected in the main window, in order; raises when there is no
  // main window or an item cannot be read.
  virtual QList<TAddInItem> ExplorerSelection() const = 0;
  // The default item type of the main window's current folder (olMailItem,
  // olContactItem, ...); raises when there is none.
  virtual int CurrentFolderItemType() const = 0;
  // The item of the active item window; false when there is none.
  virtual bool InspectorItem(TAddInItem& Item) const = 0;

  virtual bool BarVisible(TAddInBar Bar) const = 0;
  virtual void SetBarVisible(TAddInBar Bar, bool Visible) = 0;
  // Whether the main windows' toolbar also serves the ribbon of older hosts.
  virtual void SetUseForRibbon(bool Value) = 0;
};
