/*
 * Carries out group deletion and merging, from the question to the user to the refresh of the
 * trees. The tree commands collect the checked names and pass them to DeleteGroupsWithDialog or
 * MergeGroups, which both delete group by group into a target and then announce the change through
 * GroupsChanged. Afterwards a tree other than the main one is updated by the tree command itself.
 */
#include "gui/memberdb/GroupDialogRoutines.h"

#include <QLabel>

#include "foundation/Hourglass.h"
#include "foundation/NumberRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/XjvCheckTreeView.h"
#include "gui/memberdb/GroupTree.h"
#include "gui/memberdb/dlgGroupDelete.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

bool IsMainTree(const TXjvCheckTreeView& Tree) {
  // Compares by address; without a registered provider no tree counts as the main one.
  return GroupTreeServices().MainGroupTree && GroupTreeServices().MainGroupTree() == &Tree;
}

}  // namespace

bool DeleteGroupsWithDialog(TdmML& DM, QWidget* Owner, const QStringList& Names) {
  if (Names.isEmpty()) return false;
  QString target;
  for (;;) {
    TdlgGroupDelete dlg(DM, Owner);
    dlg.lblHeading->setText(Names.size() == 1
                                ? QStringLiteral("Are you sure you want to delete the group, %1?").arg(Names.first())
                                : QStringLiteral("Are you sure you want to delete the %1 selected groups?")
                                      .arg(IntToStrSep(Names.size())));
    if (dlg.exec() != QDialog::Accepted) return false;
    target = dlg.TargetGroup();
    // A target among the groups to delete would vanish with them, so the question is repeated with
    // a new dialog. Case is ignored: "news" is refused while "News" is being deleted. An empty
    // target also ends the loop and is passed on as it is.
    if (!Names.contains(target, Qt::CaseInsensitive) || target.isEmpty()) break;
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("The group you are deleting and the group you are moving to are identical."),
                    TMessageButtons::OK, Owner);
  }
  bool ok = true;
  {
    const THourglass hourglass = ShowHourglass();
    for (const QString& name : Names) {
      if (!DeleteGroupByName(DM, name, target, false)) {
        ok = false;
        break;
      }
    }
  }
  // Announced after a failure too, because groups earlier in the list may already be gone.
  GroupsChanged(DM, true);
  return ok;
}

bool DeleteGroupWithDialog(TdmML& DM, QWidget* Owner, const QString& Name) {
  return !Name.isEmpty() && DeleteGroupsWithDialog(DM, Owner, {Name});
}

bool MergeGroups(TdmML& DM, QWidget* Owner, const QStringList& Names) {
  if (Names.size() < 2) return false;
  QString chosen;
  SelectGroup(DM, Owner, QStringLiteral("Merge Groups"),
              QStringLiteral("Specify a new group name for these %1 merged groups:").arg(Names.size()), QString(),
              false, false, false, chosen);
  // The result of SelectGroup is not used; an empty name is what marks a cancelled choice.
  if (chosen.isEmpty()) return false;
  if (CreateGroup(DM, true, chosen, TGroupProperties{}) == -1) return false;
  QStringList rest = Names;
  // The chosen group may be one of those being merged and must then survive. Merging A, B and C
  // into "b" leaves A and C to delete.
  rest.removeIf([&](const QString& N) { return N.compare(chosen, Qt::CaseInsensitive) == 0; });
  // Looks the name up again through its ID, so the deletions get the group's stored name and not
  // the spelling the user typed.
  const QString target = GetGroupName(*DM.tblGroups, GetGroupID(*DM.tblGroups, chosen, false, false, false), false);
  {
    const THourglass hourglass = ShowHourglass();
    for (const QString& name : rest)
      if (!DeleteGroupByName(DM, name, target, false)) break;
  }
  GroupsChanged(DM, true);
  return true;
}

bool DeleteGroupsFromTree(TdmML& DM, QWidget* Owner, TXjvCheckTreeView& Tree, bool SelectedOnly) {
  const QStringList names = GetCheckedGroupNames(Tree, SelectedOnly);
  if (names.isEmpty()) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Select a group to delete."), TMessageButtons::OK, Owner);
    return false;
  }
  TXjvTreeNode* selected = Tree.SelectedNode();
  if (!DeleteGroupsWithDialog(DM, Owner, names)) return false;
  // Returns before the node is used again, so the selected pointer taken before the deletion is
  // not touched for the main tree.
  if (IsMainTree(Tree)) return true;
  // A leaf can be removed on its own, while a node with children or a set of checked groups needs
  // the whole tree rebuilt.
  if (SelectedOnly && selected && selected->ChildCount() == 0) delete selected;
  else ReloadGroupsTreeViewKeepChecks(DM, Tree);
  return true;
}

void MergeGroupsFromTree(TdmML& DM, QWidget* Owner, TXjvCheckTreeView& Tree) {
  const QStringList names = GetCheckedGroupNames(Tree, false);
  if (names.size() < 2) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("You must selected two or more groups to merge."),
                    TMessageButtons::OK, Owner);
    return;
  }
  MergeGroups(DM, Owner, names);
  // Runs after a cancelled merge as well, since the result of MergeGroups is not looked at.
  if (!IsMainTree(Tree)) ReloadGroupsTreeViewKeepChecks(DM, Tree);
}
