#include "gui/outlook/dlgGetOLFolder.h"

#include <QInputDialog>
#include <QTimer>

#include "foundation/Hourglass.h"
#include "gui/controls/ImageList.h"
#include "gui/outlook/FolderTreeItems.h"
#include "gui/outlook/OutlookFolderImages.h"
#include "ui_dlgGetOLFolder.h"

namespace {

TFolderTreeNode* NodeOf(const QTreeWidgetItem* Item) { return FolderNodeOfItem(Item); }
QTreeWidgetItem* MakeItem(TFolderTreeNode* Node) { return MakeFolderTreeItem(Node); }

}  // namespace

TdlgGetOLFolder::TdlgGetOLFolder(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TdlgGetOLFolder>()) {
  ui->setupUi(this);
  ui->trvOutlookFolders->setIconSize(QSize(16, 16));
  AskFolderName = [this](QString& Name) {
    bool ok = false;
    Name = QInputDialog::getText(this, QStringLiteral("Create Outlook Folder"),
                                 QStringLiteral("Specify the name of your new Outlook folder"), QLineEdit::Normal,
                                 QString(), &ok);
    return ok;
  };
  connect(ui->btnOK, &QPushButton::clicked, this, &TdlgGetOLFolder::accept);
  connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui->btnNewFolder, &QPushButton::clicked, this, &TdlgGetOLFolder::btnNewFolderClick);
  connect(ui->trvOutlookFolders, &QTreeWidget::itemExpanded, this, &TdlgGetOLFolder::trvOutlookFoldersExpanded);
}

TdlgGetOLFolder::~TdlgGetOLFolder() = default;

void TdlgGetOLFolder::SetHeading(const QString& Heading) { ui->lblHeading->setText(Heading); }

void TdlgGetOLFolder::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (fFilled) return;
  // Filled once the dialog is on the screen, under the hourglass.
  QTimer::singleShot(0, this, [this] {
    if (!fFilled) FillTree();
  });
}

void TdlgGetOLFolder::FillTree() {
  const THourglass hourglass = ShowHourglass();
  fFilled = true;
  QTreeWidget* tree = ui->trvOutlookFolders;
  tree->clear();
  fPicker.Fill();
  for (auto& root : fPicker.Tree.Roots) {
    QTreeWidgetItem* item = MakeItem(root.get());
    tree->addTopLevelItem(item);
    ShowChildren(item, root.get());
  }
  if (tree->topLevelItemCount() > 0) tree->topLevelItem(0)->setExpanded(true);
  if (QTreeWidgetItem* selected = ItemOf(fPicker.Tree.Selected)) {
    tree->setCurrentItem(selected);
    tree->scrollToItem(selected);
  }
  tree->setFocus();
}

void TdlgGetOLFolder::ShowChildren(QTreeWidgetItem* Item, TFolderTreeNode* Node) {
  ShowFolderTreeChildren(Item, Node);
}

QTreeWidgetItem* TdlgGetOLFolder::ItemOf(TFolderTreeNode* Node) {
  if (!Node) return nullptr;
  for (QTreeWidgetItemIterator it(ui->trvOutlookFolders); *it; ++it)
    if (NodeOf(*it) == Node) return *it;
  return nullptr;
}

void TdlgGetOLFolder::SyncSelection() { fPicker.Tree.Selected = NodeOf(ui->trvOutlookFolders->currentItem()); }

void TdlgGetOLFolder::trvOutlookFoldersExpanded(QTreeWidgetItem* Item) {
  TFolderTreeNode* node = NodeOf(Item);
  if (!node || !node->HasChildren || !node->Children.empty()) return;
  ExpandOutlookFolderNode(fPicker.Tree, node, false);
  ShowChildren(Item, node);
  if (node->Parent == nullptr) {
    // The store's image may have changed with its default Inbox.
    Item->setIcon(0, QIcon(OutlookFolderImages().Image(node->ImageIndex)));
  }
}

void TdlgGetOLFolder::accept() {
  SyncSelection();
  if (fPicker.CanAccept()) QDialog::accept();
}

void TdlgGetOLFolder::btnNewFolderClick() {
  SyncSelection();
  if (!fPicker.CanCreateFolder()) return;
  QString name;
  if (!AskFolderName || !AskFolderName(name) || name.isEmpty()) return;
  QTreeWidgetItem* item = ui->trvOutlookFolders->currentItem();
  TFolderTreeNode* node = fPicker.Tree.Selected;
  if (!fPicker.CreateFolder(name)) return;
  ShowChildren(item, node);
  item->setExpanded(true);
}

bool SelectOutlookFolderEx(QWidget* Owner, const QString& Heading, TOutlookFolder& Folder, bool AllowInbox,
                           bool ContactsOnly) {
  TdlgGetOLFolder dialog(Owner);
  dialog.SetHeading(Heading);
  dialog.Picker().ContactsOnly = ContactsOnly;
  dialog.Picker().AllowInbox = AllowInbox;
  dialog.Picker().FolderToSelect = Folder;
  if (dialog.exec() != QDialog::Accepted) return false;
  Folder = dialog.Picker().Result();
  return true;
}

bool SelectOutlookFolder(QWidget* Owner, const QString& Heading, TOutlookFolder& Folder) {
  return SelectOutlookFolderEx(Owner, Heading, Folder, true, false);
}
