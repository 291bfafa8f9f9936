#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QObject;
class QWidget;
class TImageList;

// Building popup menus at run time. A parent is a popup menu (exactly a
// QMenu) or a menu item (exactly a QAction, whose sub-items live in its
// sub-menu); any other parent is answered with "control is not supported"
// and nothing is added or cleared. Items are owned by the parent's owner
// (its QObject parent), so a menu can be emptied without destroying them.

// The click handler of a menu item; Sender is the item clicked.
using TMenuClick = std::function<void(QAction* Sender)>;

// The image index and tag of an item (-1 and 0 for items made elsewhere).
int MenuItemImageIndex(const QAction* Item);
int MenuItemTag(const QAction* Item);
// The image list whose pictures the items of Menu show (not owned).
void SetMenuImages(QMenu* Menu, const TImageList* Images);

// A new item with Caption ("-" makes a separator); its hint is Hint, or
// Caption when Hint is empty; ImageIndex is set only when it is >= 0. Null
// for an unsupported parent.
QAction* AddMenuItem(QObject* Parent, const QString& Caption, const QString& Hint, bool Enabled, bool Checked,
                     int ImageIndex, int Tag, TMenuClick OnClick, bool Visible);
// AddMenuItem enabled, unchecked and visible.
QAction* AddMenuItemSimple(QObject* Parent, const QString& Caption, int ImageIndex, TMenuClick OnClick,
                           const QString& Hint = QString(), int Tag = 0);
// Appends Action itself: caption, hint, image, state and handler are the action's.
QAction* AddActionMenuItem(QMenu* Parent, QAction* Action);
// A separator item.
QAction* AddMenuSeparator(QObject* Parent);
// Takes every top-level item out of Menu, front to back; the items stay
// alive with their owner.
void ClearPopupMenu(QMenu* Menu);
// Takes out and destroys every item under Parent.
void ClearMenuItems(QObject* Parent);
// One item per string of List (caption and hint the string, tag -1), after
// ClearPopupMenu when ClearFirst.
void FillPopupMenuFromList(QMenu* Menu, const QStringList& List, int ImageIndex, TMenuClick OnClick, bool ClearFirst);
// Pops Menu up under Control's left edge and makes Control its popup component.
void PopupMenuBelowControl(QMenu* Menu, QWidget* Control);
// The control the menu was last popped up for (null when none).
QWidget* PopupComponent(const QMenu* Menu);
// Where PopupMenuBelowControl places the menu: Control's client origin on
// the screen, moved down by its height.
QPoint PointBelowControl(const QWidget* Control);
