#pragma once

#include "outlook/OutlookFolderTree.h"

class QTreeWidgetItem;

// The widget items of the mail client's folder tree: each item keeps its
// node and shows the node's text and kind image.
TFolderTreeNode* FolderNodeOfItem(const QTreeWidgetItem* Item);
QTreeWidgetItem* MakeFolderTreeItem(TFolderTreeNode* Node);
// Replaces the item's children by those of the node, expanding the loaded ones.
void ShowFolderTreeChildren(QTreeWidgetItem* Item, TFolderTreeNode* Node);
