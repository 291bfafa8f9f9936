#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "incoming/OutlookFolder.h"
#include "platform/MailClient.h"

// The mail client's stores and their mail and contacts folders as a tree
// for the folder picker: which folders are shown with which kind image,
// which nodes are loaded at once (the path of the folder to select) and
// which later (lazy loading, [Toolbox] NavigateOutlookByEntryID), the node
// a pick becomes, and which nodes may be picked. The picker's widgets show
// this tree; the harvesting dialog fills its tree the same way.

// Kind images of the nodes.
constexpr int fkStoreWithInbox = 0;  // a store whose Inbox is the default one
constexpr int fkContacts = 2;
constexpr int fkDeletedItems = 3;
constexpr int fkDrafts = 4;
constexpr int fkInbox = 8;
constexpr int fkOutbox = 9;
constexpr int fkSentItems = 10;
constexpr int fkMailFolder = 11;
constexpr int fkStore = 12;
constexpr int fkJunk = 14;

struct TFolderTreeNode {
  QString Text;
  int ImageIndex = fkMailFolder;
  int Data = 0;              // 1-based index into the tree's entry IDs; 0 none
  bool HasChildren = false;  // has subfolders not loaded yet
  TFolderTreeNode* Parent = nullptr;
  std::vector<std::unique_ptr<TFolderTreeNode>> Children;

  bool IsTopLevel() const { return Parent == nullptr; }
  // The node texts from the top-level node down.
  QStringList PathTexts() const;
};

class TOutlookFolderTree {
public:
  std::vector<std::unique_ptr<TFolderTreeNode>> Roots;
  TFolderTreeNode* Selected = nullptr;  // the node to show selected
  QStringList EntryIDs;                 // the nodes' entry IDs (see Data)
  QString DefaultInboxID, DefaultContactsID;  // cached on each fill
  bool UseEntryIDs = true;  // entry IDs kept and subfolders loaded lazily ([Toolbox] NavigateOutlookByEntryID)
  TOutlookFolder FolderToSelect;  // of the last fill

  void Clear();
};

// Fills the whole tree (the entry IDs emptied first) and selects the node
// of FolderToSelect. Errors of a store are shown as a warning (except
// "not found" ones) and the next store is tried.
void AddFoldersToOutlookTreeView(TOutlookFolderTree& Tree, const TOutlookFolder& FolderToSelect);
// Loads the subfolders of a node marked as having children (only with
// entry-ID navigation on); Eager loads the whole subtree.
void ExpandOutlookFolderNode(TOutlookFolderTree& Tree, TFolderTreeNode* Node, bool Eager);
// The folder of a node: its entry ID, "Inbox" / "Outlook Contacts" for the
// default ones, else its path without a leading "Personal Folders//"; the
// kind is its image. Empty for no node.
void NodeToOutlookFolder(const TOutlookFolderTree& Tree, const TFolderTreeNode* Node, TOutlookFolder& Folder);
// Whether the node may be picked: no store, calendar, journal, notes or
// tasks; without AllowContacts no text with "*"; without AllowInbox not
// the Inbox. With ShowMessage a refusal is explained (information).
bool IsSelectableOutlookFolderNode(const TFolderTreeNode* Node, bool AllowContacts, bool AllowInbox, bool ShowMessage);

// The picker's rules apart from its widgets.
class TOutlookFolderPicker {
public:
  bool ContactsOnly = false;
  bool AllowInbox = true;
  TOutlookFolder FolderToSelect;
  TOutlookFolderTree Tree;

  // Fills the tree.
  void Fill() { AddFoldersToOutlookTreeView(Tree, FolderToSelect); }
  // OK: the selected node passes the selection rules and, for a
  // contacts-only pick, is a contacts folder ("You have not selected a
  // Contacts folder."); refusals are shown.
  bool CanAccept() const;
  // The checks before a new subfolder is asked for.
  bool CanCreateFolder() const;
  // Makes the subfolder Name of the selected node: a name that is no plain
  // store name is refused with a message; once made, the node's subfolders
  // are read anew (only with entry-ID navigation on). True when made.
  bool CreateFolder(const QString& Name);
  // The pick: the folder of the selected node (empty when none).
  TOutlookFolder Result() const;
};
