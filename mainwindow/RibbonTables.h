#pragma once

#include <QList>
#include <QString>

// The layout of the main window's ribbon, File menu, popup menus and
// quick-access toolbar as plain tables: which action (or own item) each
// control shows, in order. The widgets (Ribbon.h) are built from them.

// A ribbon button: an action (or the separator "sepMemberPanel", or the
// quick-find box "edtQuickFind"), an optional caption of its own and an
// optional drop-down menu.
struct TRibbonButton {
  const char* Item;
  const char* Caption = nullptr;  // null: the action's
  const char* Menu = nullptr;     // null: none
};

struct TRibbonToolbar {
  const char* Page;
  const char* Caption;
  const char* Name;
  bool OptionButton;
  QList<TRibbonButton> Buttons;
};

// The ribbon's toolbars, page by page, in order.
const QList<TRibbonToolbar>& RibbonToolbars();
// The page captions in order.
QList<QString> RibbonPages();

// An entry of a popup menu: an action name ("act..."), "-" for a separator,
// or a caption of the form's own item; sub-entries make a sub-menu. Tag is
// the item's tag (-1 none).
struct TMenuEntry {
  QString Item;
  QList<TMenuEntry> Sub = {};
  int Tag = -1;
  bool IsAction() const { return Item.startsWith(QLatin1String("act")); }
  bool IsSeparator() const { return Item == QLatin1String("-"); }
};

struct TPopupMenuDefinition {
  const char* Name;
  QList<TMenuEntry> Entries;
};

// The form's popup menus with fixed items (the menus built when opened are
// listed with no entries).
const QList<TPopupMenuDefinition>& PopupMenuDefinitions();
const TPopupMenuDefinition* FindPopupMenu(const QString& Name);

// An entry of the File menu: its action, key hint and sub-entries; a
// sub-entry's note is shown under its caption.
struct TFileMenuEntry {
  const char* Action;
  const char* KeyHint;  // '' none
  QList<const char*> Sub = {};
};
const QList<TFileMenuEntry>& FileMenuEntries();
// The note line of a File menu sub-entry ('' none).
QString FileMenuNote(const QString& Action);

// The quick-access table (its Visible flags are TQuickButtonFlags): one row
// per button, the row number being the menu tag and the flag position.
struct TQuickButton {
  const char* Caption;
  const char* Button;
  const char* Action;  // null: the button opens Menu
  const char* Menu;
  bool ShownAtFirst;
};
inline constexpr int kQuickButtonCount = 21;
const QList<TQuickButton>& QuickButtonRows();
