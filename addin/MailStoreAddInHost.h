#pragma once

#include <QMap>
#include <QStringList>

#include "addin/AddInHost.h"
#include "platform/MailClient.h"

// The launcher's host: the folder-backed mail store, whose selection is the
// EntryIDs named on the command line, as items of the main window or, with
// FromInspector, the first of them as the open item. There are no windows:
// the bars are states the module sets and reads back.
class TMailStoreAddInHost : public IAddInHost {
public:
  TMailStoreAddInHost(PMailClient Client, QStringList EntryIDs, bool FromInspector);

  QString Version() const override;
  // Items the store does not hold keep their EntryID with class 0.
  QList<TAddInItem> ExplorerSelection() const override;
  // The folder of the last item named, else the inbox.
  int CurrentFolderItemType() const override;
  bool InspectorItem(TAddInItem& Item) const override;
  bool BarVisible(TAddInBar Bar) const override { return fBars.value(Bar, false); }
  void SetBarVisible(TAddInBar Bar, bool Visible) override { fBars.insert(Bar, Visible); }
  void SetUseForRibbon(bool Value) override { fUseForRibbon = Value; }

private:
  PMailSession Session() const;
  // The store's item, or null (logged) when it holds none of that EntryID.
  PMailItem FindItem(const QString& EntryID) const;

  PMailClient fClient;
  QStringList fEntryIDs;
  bool fFromInspector;
  mutable PMailSession fSession;
  QMap<TAddInBar, bool> fBars;
  bool fUseForRibbon = false;
};
