#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

// The application menu of a ribbon window (its File menu): a list of
// sub-items, each with a title, notes shown under it and the notes of its
// hint; the window draws the menu from these entries.

class TAdvPreviewSubMenuItem {
public:
  QString Title;
  QStringList Notes;      // the notes text, one line an entry
  QStringList HintNotes;  // the notes of the item's hint
  int ImageIndex = -1;
  int Tag = 0;
  bool Separator = false;  // drawn as a dividing line, not clickable
  std::function<void(TAdvPreviewSubMenuItem* Sender)> OnClick;

  // Runs OnClick unless the item is a separator.
  void Click();
};

class TAdvPreviewMenu {
public:
  TAdvPreviewMenu() = default;
  TAdvPreviewMenu(const TAdvPreviewMenu&) = delete;
  TAdvPreviewMenu& operator=(const TAdvPreviewMenu&) = delete;

  // Width of the sub-menu in pixels; 0 when the menu has none yet.
  int SubMenuItemWidth() const { return fSubMenuItemWidth; }
  void SetSubMenuItemWidth(int Value) { fSubMenuItemWidth = Value; }

  int SubMenuItemCount() const { return int(fItems.size()); }
  TAdvPreviewSubMenuItem* SubMenuItem(int Index) const { return fItems.at(Index).get(); }
  // A new item appended to the sub-items.
  TAdvPreviewSubMenuItem* AddSubMenuItem();
  void ClearSubMenuItems() { fItems.clear(); }

private:
  int fSubMenuItemWidth = 0;
  QList<std::shared_ptr<TAdvPreviewSubMenuItem>> fItems;
};

using TPreviewMenuClick = std::function<void(TAdvPreviewSubMenuItem* Sender)>;

// A sub-item with these texts, image, handler and tag.
TAdvPreviewSubMenuItem* AddPreviewMenuSubItem(TAdvPreviewMenu* Menu, const QString& Title, const QString& Notes,
                                              const QString& HintNotes, int ImageIndex, TPreviewMenuClick OnClick,
                                              int Tag);
// A sub-item for a file: its name without folder as title, the full path
// shortened to the sub-menu's width less 10 pixels (240 pixels without a
// width) in Wnd's font as notes, the full path as hint notes.
TAdvPreviewSubMenuItem* AddPreviewFileSubItem(QWidget* Wnd, TAdvPreviewMenu* Menu, const QString& FileName,
                                              int ImageIndex, TPreviewMenuClick OnClick, int Tag);
// A file sub-item for each name of List that is an existing file and, with
// ExtMask (FileExtInList form), of an extension in the mask. ClearFirst
// empties the menu first; otherwise the menu's last item, if any, becomes
// the separator before the files.
void FillPreviewMenuWithFiles(QWidget* Wnd, TAdvPreviewMenu* Menu, const QStringList& List, int ImageIndex,
                              TPreviewMenuClick OnClick, bool ClearFirst, const QString& ExtMask, int Tag);
