#include "gui/outlook/FolderTreeItems.h"

#include <QIcon>
#include <QTreeWidgetItem>

#include "gui/controls/ImageList.h"
#include "gui/outlook/OutlookFolderImages.h"

TFolderTreeNode* FolderNodeOfItem(const QTreeWidgetItem* Item) {
  return Item ? reinterpret_cast<TFolderTreeNode*>(Item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* MakeFolderTreeItem(TFolderTreeNode* Node) {
  auto* item = new QTreeWidgetItem(QStringList{Node->Text});
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Node)));
  item->setIcon(0, QIcon(OutlookFolderImages().Image(Node->ImageIndex)));
  item->setChildIndicatorPolicy(Node->HasChildren ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return item;
}

void ShowFolderTreeChildren(QTreeWidgetItem* Item, TFolderTreeNode* Node) {
  for (QTreeWidgetItem* old : Item->takeChildren()) delete old;
  for (auto& child : Node->Children) {
    QTreeWidgetItem* item = MakeFolderTreeItem(child.get());
    Item->addChild(item);
    ShowFolderTreeChildren(item, child.get());
    if (!child->Children.empty()) item->setExpanded(true);
  }
  Item->setChildIndicatorPolicy(Node->HasChildren ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  Item->setIcon(0, QIcon(OutlookFolderImages().Image(Node->ImageIndex)));
}
