/*
 * Fills a menu with items the menu owns and hands callers plain pointers to them. The helpers
 * build on each other: the list filler filters file names and calls the single-file helper, which
 * works out the texts and passes them to the general one that appends the item. A returned pointer
 * holds until the menu is cleared or destroyed.
 */
#include "gui/controls/AdvPreviewMenu.h"

#include <QFileInfo>

#include "foundation/FileNames.h"
#include "gui/controls/WindowTextFitting.h"

void TAdvPreviewSubMenuItem::Click() {
  if (!Separator && OnClick) OnClick(this);
}

TAdvPreviewSubMenuItem* TAdvPreviewMenu::AddSubMenuItem() {
  // Each item has its own allocation, so pointers handed out earlier still hold when the list
  // grows.
  fItems.append(std::make_shared<TAdvPreviewSubMenuItem>());
  return fItems.last().get();
}

TAdvPreviewSubMenuItem* AddPreviewMenuSubItem(TAdvPreviewMenu* Menu, const QString& Title, const QString& Notes,
                                              const QString& HintNotes, int ImageIndex, TPreviewMenuClick OnClick,
                                              int Tag) {
  TAdvPreviewSubMenuItem* item = Menu->AddSubMenuItem();
  item->Title = Title;
  item->Notes = Notes.split('\n');
  item->HintNotes = HintNotes.split('\n');
  item->ImageIndex = ImageIndex;
  item->OnClick = std::move(OnClick);
  item->Tag = Tag;
  return item;
}

TAdvPreviewSubMenuItem* AddPreviewFileSubItem(QWidget* Wnd, TAdvPreviewMenu* Menu, const QString& FileName,
                                              int ImageIndex, TPreviewMenuClick OnClick, int Tag) {
  const int width = Menu->SubMenuItemWidth() > 0 ? Menu->SubMenuItemWidth() - 10 : 240;
  return AddPreviewMenuSubItem(Menu, ExtractFileName(FileName), MinimizePathForWindow(Wnd, FileName, 0, QString(), width),
                               FileName, ImageIndex, std::move(OnClick), Tag);
}

void FillPreviewMenuWithFiles(QWidget* Wnd, TAdvPreviewMenu* Menu, const QStringList& List, int ImageIndex,
                              TPreviewMenuClick OnClick, bool ClearFirst, const QString& ExtMask, int Tag) {
  // The flag goes on an item already there and none is added, so that item's handler no longer
  // runs.
  if (ClearFirst)
    Menu->ClearSubMenuItems();
  else if (Menu->SubMenuItemCount() > 0)
    Menu->SubMenuItem(Menu->SubMenuItemCount() - 1)->Separator = true;
  for (const QString& name : List) {
    if (!QFileInfo(name).isFile()) continue;
    if (!ExtMask.isEmpty() && !FileExtInList(name, ExtMask)) continue;
    // OnClick is copied here, not moved, because the next file needs it too.
    AddPreviewFileSubItem(Wnd, Menu, name, ImageIndex, OnClick, Tag);
  }
}
