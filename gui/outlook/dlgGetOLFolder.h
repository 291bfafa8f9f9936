#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "incoming/OutlookFolder.h"
#include "outlook/OutlookFolderTree.h"

class QTreeWidgetItem;

namespace Ui {
class TdlgGetOLFolder;
}

// "Select Outlook Folder": the mail client's stores and folders as a tree,
// filled once the dialog shows; a pick may be limited to contacts folders
// or exclude the Inbox, and a subfolder of the selected folder can be made.
class TdlgGetOLFolder : public QDialog {
  Q_OBJECT
public:
  explicit TdlgGetOLFolder(QWidget* Parent = nullptr);
  ~TdlgGetOLFolder() override;

  void SetHeading(const QString& Heading);
  // The rules of the pick; set before the dialog shows.
  TOutlookFolderPicker& Picker() { return fPicker; }
  // Asks for a new folder's name (an input box; tests set their own).
  std::function<bool(QString& Name)> AskFolderName;
  // Whether the tree has been filled.
  bool Filled() const { return fFilled; }

public slots:
  void accept() override;
  void btnNewFolderClick();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void FillTree();
  void ShowChildren(QTreeWidgetItem* Item, TFolderTreeNode* Node);
  QTreeWidgetItem* ItemOf(TFolderTreeNode* Node);
  void SyncSelection();
  void trvOutlookFoldersExpanded(QTreeWidgetItem* Item);

  std::unique_ptr<Ui::TdlgGetOLFolder> ui;
  TOutlookFolderPicker fPicker;
  bool fFilled = false;
};

// Shows the picker over Owner; on OK Folder becomes the pick (an empty
// folder when nothing is selected) and the result is True.
bool SelectOutlookFolderEx(QWidget* Owner, const QString& Heading, TOutlookFolder& Folder, bool AllowInbox,
                           bool ContactsOnly);
bool SelectOutlookFolder(QWidget* Owner, const QString& Heading, TOutlookFolder& Folder);
