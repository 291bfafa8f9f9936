/*
 * Builds and empties popup menus, treating a menu and a menu item with a sub-menu alike as
 * parents. Data that Qt's classes have no field for (image index, tag, image list, popup control)
 * is kept in dynamic properties on the menu or action, written and read here under shared names.
 * New items all pass through one function that checks the parent, sets the item up and appends it.
 * Images must be assigned to a menu before its items are added, because the icon is looked up
 * once, at creation.
 */
#include "gui/controls/MenuRoutines.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>

#include <typeinfo>

#include "foundation/MiscRoutines.h"
#include "foundation/UserMessages.h"
#include "gui/controls/ImageList.h"

namespace {

const char* const kImageIndex = "qvtImageIndex";
const char* const kTag = "qvtTag";
const char* const kImages = "qvtImages";
const char* const kPopupComponent = "qvtPopupComponent";

// Exactly the class: a descendant without a meta-object of its own is told
// apart by its C++ type.
bool IsMenu(const QObject* Parent) {
  // The exact match is what lets ItemsOf use static_cast on the parent.
  return SafeClassType(Parent) == &QMenu::staticMetaObject && typeid(*Parent) == typeid(QMenu);
}
bool IsMenuItem(const QObject* Parent) {
  return SafeClassType(Parent) == &QAction::staticMetaObject && typeid(*Parent) == typeid(QAction);
}

bool Supported(const QObject* Parent) {
  if (IsMenu(Parent) || IsMenuItem(Parent)) return true;
  ShowUserMessage(TMessageKind::Information, QStringLiteral("control is not supported"));
  return false;
}

// The menu that holds Parent's items; a menu item gets a sub-menu on demand.
QMenu* ItemsOf(QObject* Parent, bool Create) {
  if (IsMenu(Parent)) return static_cast<QMenu*>(Parent);
  auto* item = static_cast<QAction*>(Parent);
  QMenu* sub = item->menu<QMenu*>();
  if (!sub && Create) {
    sub = new QMenu(item->text(), qobject_cast<QWidget*>(item->parent()));
    item->setMenu(sub);
    // setMenu does not take ownership, so a sub-menu without a parent widget is tied to its item's
    // destruction instead.
    if (!sub->parent()) QObject::connect(item, &QObject::destroyed, sub, &QObject::deleteLater);
  }
  return sub;
}

// A menu without an owner owns its items itself.
QObject* GetMenuItemOwner(QObject* Parent) { return Parent->parent() ? Parent->parent() : Parent; }

void AddItemToMenu(QObject* Parent, QAction* Item) { ItemsOf(Parent, true)->addAction(Item); }

const TImageList* ImagesOf(QObject* Parent) {
  // Climbs the QObject parents, so the nearest image list wins.
  for (QObject* o = Parent; o; o = o->parent())
    if (const QVariant v = o->property(kImages); v.isValid())
      return reinterpret_cast<const TImageList*>(v.value<quintptr>());
  return nullptr;
}

}  // namespace

int MenuItemImageIndex(const QAction* Item) {
  const QVariant v = Item ? Item->property(kImageIndex) : QVariant();
  // A missing property must give -1, because toInt would turn it into 0, a valid image index.
  return v.isValid() ? v.toInt() : -1;
}

int MenuItemTag(const QAction* Item) { return Item ? Item->property(kTag).toInt() : 0; }

void SetMenuImages(QMenu* Menu, const TImageList* Images) {
  // Stored as a plain integer, which does not keep the list alive: it must exist whenever items
  // are added under Menu.
  Menu->setProperty(kImages, QVariant::fromValue(reinterpret_cast<quintptr>(Images)));
}

QAction* AddMenuItem(QObject* Parent, const QString& Caption, const QString& Hint, bool Enabled, bool Checked,
                     int ImageIndex, int Tag, TMenuClick OnClick, bool Visible) {
  if (!Supported(Parent)) return nullptr;
  auto* item = new QAction(Caption, GetMenuItemOwner(Parent));
  if (Caption == QLatin1String("-")) item->setSeparator(true);
  const QString hint = Hint.isEmpty() ? Caption : Hint;
  item->setStatusTip(hint);
  item->setToolTip(hint);
  if (ImageIndex >= 0) {
    // The index is recorded even when no list is found or it lies past the list's end; the item
    // then just has no icon.
    item->setProperty(kImageIndex, ImageIndex);
    if (const TImageList* images = ImagesOf(Parent); images && ImageIndex < images->Count())
      item->setIcon(images->Image(ImageIndex));
  }
  item->setEnabled(Enabled);
  // Items added unchecked stay non-checkable, so clicking them does not toggle a mark.
  if (Checked) {
    item->setCheckable(true);
    item->setChecked(true);
  }
  item->setProperty(kTag, Tag);
  // With the item as context object, the connection ends when the item is destroyed, so the
  // captured pointer cannot outlive it.
  if (OnClick) QObject::connect(item, &QAction::triggered, item, [item, OnClick] { OnClick(item); });
  item->setVisible(Visible);
  AddItemToMenu(Parent, item);
  return item;
}

QAction* AddMenuItemSimple(QObject* Parent, const QString& Caption, int ImageIndex, TMenuClick OnClick,
                           const QString& Hint, int Tag) {
  return AddMenuItem(Parent, Caption, Hint, true, false, ImageIndex, Tag, std::move(OnClick), true);
}

QAction* AddActionMenuItem(QMenu* Parent, QAction* Action) {
  if (!Supported(Parent) || !Action) return nullptr;
  // addAction leaves ownership with the action's present owner, so one action can sit in several
  // menus.
  Parent->addAction(Action);
  return Action;
}

QAction* AddMenuSeparator(QObject* Parent) {
  return AddMenuItem(Parent, QStringLiteral("-"), QString(), true, false, -1, 0, nullptr, true);
}

void ClearPopupMenu(QMenu* Menu) {
  if (!Menu) return;
  // actions() returns a list by value, so removing entries while looping does not disturb the
  // iteration.
  for (QAction* item : Menu->actions()) Menu->removeAction(item);
}

void ClearMenuItems(QObject* Parent) {
  if (!Supported(Parent)) return;
  // Passing false avoids creating a sub-menu just to empty it.
  QMenu* menu = ItemsOf(Parent, false);
  if (!menu) return;
  for (QAction* item : menu->actions()) {
    menu->removeAction(item);
    // Deletes whatever the menu holds, including shared actions put in by AddActionMenuItem, which
    // then vanish from their other places too.
    delete item;
  }
}

void FillPopupMenuFromList(QMenu* Menu, const QStringList& List, int ImageIndex, TMenuClick OnClick, bool ClearFirst) {
  if (ClearFirst) ClearPopupMenu(Menu);
  // All items share the handler and the tag -1, so a handler tells them apart by the sender's
  // text.
  for (const QString& s : List) AddMenuItem(Menu, s, s, true, false, ImageIndex, -1, OnClick, true);
}

QPoint PointBelowControl(const QWidget* Control) { return Control->mapToGlobal(QPoint(0, Control->height())); }

void PopupMenuBelowControl(QMenu* Menu, QWidget* Control) {
  if (!Menu || !Control) return;
  // Set before popup so that code reacting to the menu's showing can already read it. The QPointer
  // turns null if the control is destroyed.
  Menu->setProperty(kPopupComponent, QVariant::fromValue(QPointer<QObject>(Control)));
  Menu->popup(PointBelowControl(Control));
}

QWidget* PopupComponent(const QMenu* Menu) {
  // A menu never popped up this way has no such property, which yields an empty QPointer and so
  // null. Menu itself must not be null.
  return qobject_cast<QWidget*>(Menu->property(kPopupComponent).value<QPointer<QObject>>().data());
}
