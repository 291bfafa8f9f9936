#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class TdmML;
class TXjvCheckTreeView;

// Group deletion and merging through their dialogs, for the group trees
// and the main window.

// Asks with the deletion dialog (again while the target is one of Names)
// and deletes the groups in order, moving their members to the chosen
// target, stopping at the first failure. False when cancelled or failed.
bool DeleteGroupsWithDialog(TdmML& DM, QWidget* Owner, const QStringList& Names);
bool DeleteGroupWithDialog(TdmML& DM, QWidget* Owner, const QString& Name);
// Asks for the merged group's name (created when new) and deletes the other
// groups into it. True once the chosen group exists.
bool MergeGroups(TdmML& DM, QWidget* Owner, const QStringList& Names);

// The Delete and Merge commands of a group tree. A tree other than the main
// one is reloaded (or loses the deleted leaf in SelectedOnly mode).
bool DeleteGroupsFromTree(TdmML& DM, QWidget* Owner, TXjvCheckTreeView& Tree, bool SelectedOnly);
void MergeGroupsFromTree(TdmML& DM, QWidget* Owner, TXjvCheckTreeView& Tree);
