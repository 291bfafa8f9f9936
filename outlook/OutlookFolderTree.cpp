/*
 * Turns the client's stores and folders into a tree of nodes and turns a picked node back into a
 * folder. A fill opens the session, reads the default folders and the path to the folder to
 * select, then walks down from each store; with entry IDs in use it stops below folders off that
 * path and marks them for a later expansion. Fill and expansion share one recursive step and a
 * context that lives for a single call. The tree owns its nodes, while Selected, Parent and the
 * remembered node are plain pointers into it. Nodes refer to their entry IDs by position, so that
 * list only grows between two fills.
 */
#include "outlook/OutlookFolderTree.h"

#include <QRegularExpression>

#include <algorithm>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/Hourglass.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserMessages.h"
#include "outlook/OutlookRoutines.h"
#include "outlook/OutlookServices.h"

namespace {

const QString kTreeTag = QStringLiteral("OutlookFolderTree");

// Entry-ID navigation is the default when no debug settings are installed.
bool NavigateByEntryID() {
  const TDebugSettings* d = OutlookProgramSettings().Debug;
  return !d || d->NavigateOutlookByEntryID;
}

// What one fill or expansion works with.
struct TFillContext {
  TOutlookFolderTree& Tree;
  QStringList Path;  // the names still to match on the way to FolderToSelect, store first
  bool Lazy = true;
  bool Expanding = false;
  // An empty name means that the default folder could not be read; FolderKind then leaves out the
  // comparison, so a nameless folder is not taken for it.
  QString InboxName, DeletedName, OutboxName, SentName;
  // The node found for the folder to select. Once it is set, FolderKind stops looking for a
  // default folder to select.
  TFolderTreeNode* Remembered = nullptr;
};

// Swallows its errors so that one missing default folder does not end the fill. The entry ID is
// stored before the name is read and may be set even when the result is empty.
QString DefaultName(IMailSession& NameSpace, int Kind, QString* EntryID = nullptr) {
  try {
    const PMailFolder f = NameSpace.GetDefaultFolder(Kind);
    if (EntryID) *EntryID = f->EntryID();
    return f->Name();
  } catch (const std::exception& E) {
    AddToDebugLog(kTreeTag, QStringLiteral("Default folder %1: %2").arg(Kind).arg(ExceptionMessage(E)));
    return QString();
  }
}

// Needs Tree.FolderToSelect to be set already. The cached IDs are cleared first, so a failed read
// leaves them empty instead of keeping those of an earlier fill.
void ReadDefaults(IMailSession& NameSpace, TFillContext& C) {
  TOutlookFolderTree& t = C.Tree;
  GetItemPathFromEntryID(NameSpace, t.FolderToSelect.EntryID, C.Path, false);
  t.DefaultInboxID.clear();
  t.DefaultContactsID.clear();
  C.InboxName = DefaultName(NameSpace, olFolderInbox, &t.DefaultInboxID);
  DefaultName(NameSpace, olFolderContacts, &t.DefaultContactsID);
  C.DeletedName = DefaultName(NameSpace, olFolderDeletedItems);
  C.OutboxName = DefaultName(NameSpace, olFolderOutbox);
  C.SentName = DefaultName(NameSpace, olFolderSentMail);
}

// The session, with the default folders and the path to select read.
PMailSession OpenSession(TFillContext& C) {
  PMailClient app;
  PMailSession ns;
  GetOutlookAppAndNameSpace(app, ns);
  ReadDefaults(*ns, C);
  return ns;
}

// Lies below the kind images, which start at 0 with fkStoreWithInbox, so it cannot be mistaken for
// one.
constexpr int kSkipped = -1;

// The kind image of a folder below a store; kSkipped for a folder the tree
// leaves out with its subfolders. OnPath is set for a default folder that
// stands for FolderToSelect.
int FolderKind(TFillContext& C, const IMailFolder& F, TFolderTreeNode* ParentNode, bool& OnPath) {
  const QString name = F.Name();
  const QString upper = name.toUpper();
  const TOutlookFolder& select = C.Tree.FolderToSelect;
  const int type = F.DefaultItemType();
  if (type == 1 || type == 3 || type == 4 || type == 5) return kSkipped;  // calendar, task, journal, note folders
  if (type == olContactItem) {
    // Contacts folders whose name begins with a brace stay out of the tree.
    if (name.startsWith(u'{')) return kSkipped;
    // The first contacts folder met stands for the "Outlook Contacts" selection; later ones find
    // Remembered set and are left alone.
    if (!C.Remembered && select.IsOutlookContacts()) OnPath = true;
    return fkContacts;
  }
  // During an expansion the Inbox directly below a store is recognized by its entry ID, and the
  // store's image changes with it. A first fill does not come this way, so its stores keep
  // fkStore.
  if (C.Expanding && F.EntryID() == C.Tree.DefaultInboxID && ParentNode && ParentNode->IsTopLevel()) {
    ParentNode->ImageIndex = fkStoreWithInbox;
    return fkInbox;
  }
  // The names come from the client itself, so these four comparisons also work where the default
  // folders have translated names. Drafts, junk and the hidden folders below are matched by fixed
  // English texts.
  if (!C.InboxName.isEmpty() && name == C.InboxName) {
    if (!C.Remembered && select.IsInbox()) OnPath = true;
    return fkInbox;
  }
  if (!C.DeletedName.isEmpty() && name == C.DeletedName) return fkDeletedItems;
  if (!C.OutboxName.isEmpty() && name == C.OutboxName) return fkOutbox;
  if (!C.SentName.isEmpty() && name == C.SentName) return fkSentItems;
  if (upper == u"DRAFTS") return fkDrafts;
  if (upper.startsWith(u"JUNK")) return fkJunk;
  for (const char* hidden : {"Conversation Action Settings", "News Feed", "Quick Step Settings", "RSS Feeds"})
    if (name.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0) return kSkipped;
  return fkMailFolder;
}

// One folder, its node and its subfolders. Existing: the node of an
// expansion, which is not made again. Errors propagate to the store.
void FolderStep(TFillContext& C, const PMailFolder& F, TFolderTreeNode* ParentNode, TFolderTreeNode* Existing,
                bool IsStore) {
  TOutlookFolderTree& t = C.Tree;
  const QString name = F->Name();
  bool onPath = false;
  // Each matching level takes one name off the path. For the path "Personal Folders", "Inbox",
  // "Work" the store removes the first name, its Inbox the second, and Work leaves the path empty.
  if (!C.Path.isEmpty() && C.Path.first().compare(name, Qt::CaseInsensitive) == 0) {
    C.Path.removeFirst();
    onPath = true;
  }
  TFolderTreeNode* node = Existing;
  if (!node) {
    // A store does not pass through FolderKind, so its item type or name cannot hide it.
    const int kind = IsStore ? fkStore : FolderKind(C, *F, ParentNode, onPath);
    if (kind == kSkipped) return;
    auto made = std::make_unique<TFolderTreeNode>();
    made->Text = name;
    made->ImageIndex = kind;
    made->Parent = ParentNode;
    const QString id = t.UseEntryIDs ? F->EntryID() : QString();
    if (!id.isEmpty()) {
      t.EntryIDs.append(id);
      // The size after the append is the 1-based index: the first ID gets 1, and 0 remains free
      // for a node without an ID.
      made->Data = int(t.EntryIDs.size());
    }
    // Taken before the move below; the node stays at the same address when its owner goes into the
    // vector.
    node = made.get();
    (ParentNode ? ParentNode->Children : t.Roots).push_back(std::move(made));
  }
  // Deeper matches overwrite shallower ones, so the deepest folder reached on the path ends up
  // selected.
  if (onPath) C.Remembered = node;
  const TOutlookFolder& select = t.FolderToSelect;
  // Whether this folder must be opened now to reach the selection. For the Inbox every folder is
  // opened until it is found; for "Outlook Contacts" that holds for the stores only. Otherwise
  // just folders on the path are opened, and only while names remain on it.
  bool descend;
  if (select.IsInbox())
    descend = !C.Remembered;
  else if (!select.IsOutlookContacts() || ParentNode)
    descend = onPath && !C.Path.isEmpty();
  else
    descend = !C.Remembered;
  const QList<PMailFolder> subfolders = F->Folders();
  // Off the path a lazy fill records just whether there are subfolders. Without entry IDs, in an
  // eager expansion, or for the node being expanded, the walk goes on whatever descend says.
  if (!descend && t.UseEntryIDs && C.Lazy && !Existing) {
    node->HasChildren = !subfolders.isEmpty();
    return;
  }
  node->HasChildren = false;
  for (const PMailFolder& sub : subfolders) FolderStep(C, sub, node, nullptr, false);
}

// Sorting moves the owners and not the nodes, so Parent, Selected and other node pointers stay
// valid. Names that compare equal keep the client's order.
void SortChildren(std::vector<std::unique_ptr<TFolderTreeNode>>& Nodes) {
  std::stable_sort(Nodes.begin(), Nodes.end(), [](const auto& A, const auto& B) {
    return QString::localeAwareCompare(A->Text.toLower(), B->Text.toLower()) < 0;
  });
  for (auto& n : Nodes) SortChildren(n->Children);
}

void SortTree(TOutlookFolderTree& Tree) {
  for (auto& root : Tree.Roots) SortChildren(root->Children);  // the stores keep their order
}

void ShowStoreError(const QString& Text) {
  if (Text.contains(QStringLiteral("NOT FOUND"), Qt::CaseInsensitive)) return;
  ShowUserMessage(TMessageKind::Warning,
                  QStringLiteral("An error was encountered while accessing an Outlook folder: \r\n\r\n") + Text);
}

}  // namespace

QStringList TFolderTreeNode::PathTexts() const {
  QStringList r;
  for (const TFolderTreeNode* n = this; n; n = n->Parent) r.prepend(n->Text);
  return r;
}

// Selected points into Roots and Data into EntryIDs, so the three must be emptied together.
void TOutlookFolderTree::Clear() {
  Roots.clear();
  Selected = nullptr;
  EntryIDs.clear();
}

void AddFoldersToOutlookTreeView(TOutlookFolderTree& Tree, const TOutlookFolder& FolderToSelect) {
  const THourglass hourglass = ShowHourglass();
  Tree.Clear();
  // Must come before OpenSession, which works out the path to select from this copy.
  Tree.FolderToSelect = FolderToSelect;
  Tree.UseEntryIDs = NavigateByEntryID();
  TFillContext c{Tree};
  c.Lazy = Tree.UseEntryIDs;
  try {
    const PMailSession ns = OpenSession(c);
    const QList<PMailFolder> stores = ns->Folders();
    for (qsizetype i = 0; i < stores.size(); ++i) {
      AddToDebugLog(kTreeTag, QStringLiteral("Checking PST #%1").arg(i + 1));
      try {
        // Trial reads whose results are dropped: a store that cannot be opened throws here and is
        // passed over before a node is made for it.
        stores[i]->Name();
        if (Tree.UseEntryIDs) stores[i]->EntryID();
      } catch (const std::exception& E) {
        AddToDebugLog(kTreeTag, QStringLiteral("Store %1: %2").arg(i + 1).arg(ExceptionMessage(E)));
        // A box appears only when the last store is unreadable and no store has reached the tree;
        // otherwise the failure is just logged.
        if (i == stores.size() - 1 && Tree.Roots.empty()) ShowStoreError(ExceptionMessage(E));
        continue;
      }
      try {
        // Nodes join the tree before their subfolders are read, so a store that fails halfway
        // keeps what was loaded until then.
        FolderStep(c, stores[i], nullptr, nullptr, true);
      } catch (const std::exception& E) {
        AddToDebugLog(kTreeTag, QStringLiteral("ERROR in store %1: %2").arg(i + 1).arg(ExceptionMessage(E)));
      }
    }
  } catch (const std::exception& E) {
    AddToDebugLog(kTreeTag, ExceptionMessage(E));
    ShowStoreError(ExceptionMessage(E));
  }
  SortTree(Tree);
  Tree.Selected = c.Remembered;
}

void ExpandOutlookFolderNode(TOutlookFolderTree& Tree, TFolderTreeNode* Node, bool Eager) {
  // Makes repeated calls harmless: a node that is loaded, has no subfolders or was tried before is
  // left alone.
  if (!Node || !Node->HasChildren || !Node->Children.empty() || !Tree.UseEntryIDs) return;
  const THourglass hourglass = ShowHourglass();
  TFillContext c{Tree};
  c.Lazy = !Eager;
  c.Expanding = true;
  // Starting with the current selection keeps FolderKind from choosing a default folder again.
  // Tree.Selected itself is not changed by an expansion.
  c.Remembered = Tree.Selected;
  try {
    // Reads the default names and IDs anew, since FolderKind needs them and the context of the
    // fill is gone.
    const PMailSession ns = OpenSession(c);
    TOutlookFolder where;
    where.Init(Node->PathTexts().join(QStringLiteral("//")));
    if (Node->Data > 0 && Node->Data <= Tree.EntryIDs.size()) where.EntryID = Tree.EntryIDs[Node->Data - 1];
    PMailFolder folder;
    // Reset after the session is open: a failed session leaves the node expandable for another
    // try, while a folder that cannot be found does not.
    Node->HasChildren = false;
    if (!NavigateToOLFolder(*ns, where, folder, QString(), true, olFolderInbox)) return;  // the node stays empty
    // Passing the node as Existing makes the step reuse it and read its subfolders even in a lazy
    // expansion; their own subfolders are then only marked.
    FolderStep(c, folder, Node->Parent, Node, Node->IsTopLevel());
  } catch (const std::exception& E) {
    AddToDebugLog(kTreeTag, QStringLiteral("ERROR expanding %1: %2").arg(Node->Text, ExceptionMessage(E)));
  }
  SortTree(Tree);
}

void NodeToOutlookFolder(const TOutlookFolderTree& Tree, const TFolderTreeNode* Node, TOutlookFolder& Folder) {
  Folder.Clear();
  if (!Node) return;
  if (Node->Data > 0 && !Tree.EntryIDs.isEmpty() && Node->Data <= Tree.EntryIDs.size())
    Folder.EntryID = Tree.EntryIDs[Node->Data - 1];
  // Comparing entry IDs finds the default folders whatever their names are. The empty test keeps a
  // node without an ID from matching a default ID that could not be read.
  if (!Folder.EntryID.isEmpty() && Folder.EntryID == Tree.DefaultInboxID) {
    Folder.Path = QStringLiteral("Inbox");
  } else if (!Folder.EntryID.isEmpty() && Folder.EntryID == Tree.DefaultContactsID) {
    Folder.Path = QStringLiteral("Outlook Contacts");
  } else {
    Folder.Path = Node->PathTexts().join(QStringLiteral("//"));
    // "Personal Folders//Inbox//Work" becomes "Inbox//Work"; paths in other stores keep the store
    // name.
    const QString personal = QStringLiteral("Personal Folders//");
    if (Folder.Path.startsWith(personal)) Folder.Path = Folder.Path.mid(personal.size());
  }
  Folder.FolderType = Node->ImageIndex;
}

bool IsSelectableOutlookFolderNode(const TFolderTreeNode* Node, bool AllowContacts, bool AllowInbox, bool ShowMessage) {
  bool ok = Node && !Node->IsTopLevel();
  if (ok) {
    const QString upper = Node->Text.toUpper();
    ok = upper != u"CALENDAR" && upper != u"JOURNAL" && upper != u"NOTES" && upper != u"TASKS";
    if (ok && !AllowContacts) ok = !Node->Text.contains(u'*');
  }
  if (!ok) {
    if (ShowMessage)
      ShowUserMessage(TMessageKind::Information, AllowContacts ? QStringLiteral("Select a message or contacts folder.")
                                                               : QStringLiteral("Select a message folder."));
    return false;
  }
  if (!AllowInbox && Node->Text.toUpper() == u"INBOX") {
    if (ShowMessage)
      ShowUserMessage(TMessageKind::Information,
                      QStringLiteral("You cannot select the Inbox.  Choose a different folder."));
    return false;
  }
  return true;
}

bool TOutlookFolderPicker::CanAccept() const {
  // Also rejects a missing selection, which makes the access to Tree.Selected below valid. Texts
  // with "*" pass only for a contacts-only pick.
  if (!IsSelectableOutlookFolderNode(Tree.Selected, ContactsOnly, AllowInbox, true)) return false;
  if (ContactsOnly && Tree.Selected->ImageIndex != fkContacts) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not selected a Contacts folder."));
    return false;
  }
  return true;
}

bool TOutlookFolderPicker::CanCreateFolder() const {
  // Wider than CanAccept: a subfolder may also be made below the Inbox or a contacts folder,
  // whatever the picker accepts as a pick.
  return IsSelectableOutlookFolderNode(Tree.Selected, true, true, true);
}

bool TOutlookFolderPicker::CreateFolder(const QString& Name) {
  TFolderTreeNode* node = Tree.Selected;
  if (!node) return false;
  if (!IsPlainStoreName(Name)) {
    // The message shows control characters of the refused name as "?", so they cannot break up the
    // text.
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("\"%1\" cannot be the name of a folder: use a name that is not \".\" or \"..\", "
                                   "does not begin with \".\" and holds no \"/\", \"\\\" or control characters.")
                        .arg(QString(Name).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")), QStringLiteral("?"))));
    return false;
  }
  TOutlookFolder made;
  if (!CreateOutlookFolder(Result(), Name, false, made, true)) return false;
  // ExpandOutlookFolderNode ignores a node with children or without the mark, so both are reset
  // first. The selected node itself survives. Old IDs stay in the list and new ones are appended,
  // which keeps the Data of other nodes right.
  node->Children.clear();
  node->HasChildren = true;
  ExpandOutlookFolderNode(Tree, node, false);  // errors are only logged
  return true;
}

TOutlookFolder TOutlookFolderPicker::Result() const {
  TOutlookFolder f;
  NodeToOutlookFolder(Tree, Tree.Selected, f);
  return f;
}
