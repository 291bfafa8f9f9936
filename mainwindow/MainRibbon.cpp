#include "mainwindow/MainRibbon.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "foundation/DebugLogHook.h"
#include "gui/controls/MenuRoutines.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/RibbonAppearance.h"
#include "mainwindow/RibbonTables.h"
#include "mainwindow/TileIcons.h"
#include "mainwindow/UIStyles.h"
#include "mainwindow/WindowPaintLock.h"
#include "memberdb/DatabaseInformation.h"

namespace {

const char* const kStylerStyle = "qvtStylerStyle";
const char* const kNotAvailable = " (not available yet)";
constexpr int kTaskImage = 115;
constexpr int kLargeButtonsAtMost = 4;

// A picture for an action's image number: a tinted tile with the caption's
// first letter, until the program has its own image list.
QIcon ActionIcon(int Image, const QString& Caption) {
  QString letter;
  for (const QChar c : Caption)
    if (c.isLetterOrNumber()) {
      letter = c.toUpper();
      break;
    }
  return QIcon(LetterTile(QColor::fromHsv((Image * 47) % 360, 150, 190), letter, 3, 5, 16));
}

// Item shows Source's hint and state (and its caption WithText) from now on.
void FollowSource(QAction* Item, QAction* Source, bool WithText) {
  auto follow = [Item, Source, WithText] {
    if (WithText) Item->setText(Source->text());
    Item->setIcon(Source->icon());
    Item->setToolTip(Source->toolTip());
    Item->setStatusTip(Source->statusTip());
    Item->setEnabled(Source->isEnabled());
    Item->setVisible(Source->isVisible());
  };
  follow();
  QObject::connect(Source, &QAction::changed, Item, follow);
}

// An item that shows Source under a caption of its own: its hint, image and
// state follow Source, and triggering it triggers Source.
QAction* CaptionedItem(QAction* Source, const QString& Caption, QObject* Parent) {
  auto* item = new QAction(Caption, Parent);
  item->setObjectName(Source->objectName() + QStringLiteral("_item"));
  FollowSource(item, Source, false);
  auto check = [item, Source] {
    item->setCheckable(Source->isCheckable());
    item->setChecked(Source->isChecked());
  };
  check();
  QObject::connect(Source, &QAction::changed, item, check);
  QObject::connect(item, &QAction::triggered, Source, [Source] { Source->trigger(); });
  return item;
}

// An entry of a File menu sub-menu: the action's caption with its note line
// under it.
class TNotedMenuEntry : public QWidget {
public:
  TNotedMenuEntry(QAction* Source, const QString& Note, QWidget* Parent) : QWidget(Parent), fSource(Source) {
    setObjectName(Source->objectName() + QStringLiteral("_entry"));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setSpacing(0);
    fCaption = new QLabel(this);
    QFont bold = fCaption->font();
    bold.setBold(true);
    fCaption->setFont(bold);
    auto* note = new QLabel(Note, this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    note->setMaximumWidth(320);
    layout->addWidget(fCaption);
    layout->addWidget(note);
    Follow();
    connect(Source, &QAction::changed, this, [this] { Follow(); });
  }

protected:
  void mouseReleaseEvent(QMouseEvent*) override {
    if (!fSource->isEnabled()) return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
      if (auto* menu = qobject_cast<QMenu*>(w)) menu->close();
    fSource->trigger();
  }
  void paintEvent(QPaintEvent*) override {
    if (!underMouse() || !isEnabled()) return;
    QPainter p(this);
    p.fillRect(rect(), QColor(0xd4, 0x8a, 0x2a, 60));
  }

private:
  void Follow() {
    fCaption->setText(fSource->text());
    setEnabled(fSource->isEnabled());
    setToolTip(fSource->toolTip());
  }
  QAction* fSource;
  QLabel* fCaption;
};

// The File menu: its key hints choose an entry.
class TFileMenu : public QMenu {
public:
  explicit TFileMenu(QWidget* Parent) : QMenu(Parent) {}
  void SetKeyHint(const QString& Key, QAction* Entry) { fKeys.insert(Key.toUpper(), Entry); }
  QAction* EntryOfKey(const QString& Key) const { return fKeys.value(Key.toUpper()); }

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    QAction* entry = Event->modifiers() == Qt::NoModifier ? EntryOfKey(Event->text()) : nullptr;
    if (entry && entry->isVisible() && entry->isEnabled()) {
      if (entry->menu()) {
        setActiveAction(entry);
        return;
      }
      close();
      entry->trigger();
      return;
    }
    QMenu::keyPressEvent(Event);
  }

private:
  QHash<QString, QAction*> fKeys;
};

}  // namespace

TMainRibbon::TMainRibbon(QMainWindow& Window, TActionList& Actions, TQuickButtonFlags& Flags, QMenu* TrayMenu,
                         THost Host)
    : QObject(&Window), fWindow(Window), fActions(Actions), fFlags(Flags), fHostCalls(std::move(Host)) {
  setObjectName(QStringLiteral("MainRibbon"));
  for (QAction* action : fActions.Actions())
    if (action->icon().isNull()) action->setIcon(ActionIcon(action->property("qvtImage").toInt(), action->text()));
  BuildPopupMenus(TrayMenu);
  fHost = new QWidget(&Window);
  fHost->setObjectName(QStringLiteral("pnlRibbon"));
  auto* layout = new QVBoxLayout(fHost);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(2, 0, 2, 0);
  tmsQuickToolBar = new QToolBar(fHost);
  tmsQuickToolBar->setObjectName(QStringLiteral("tmsQuickToolBar"));
  top->addWidget(tmsQuickToolBar);
  top->addStretch(1);
  auto* title = new QLabel(QStringLiteral("Quorvant"), fHost);
  title->setObjectName(QStringLiteral("lblToolbarCaption"));
  top->addWidget(title);
  top->addStretch(1);
  auto* help = new QToolButton(fHost);
  help->setObjectName(QStringLiteral("btnToolbarHelp"));
  help->setText(QStringLiteral("?"));
  help->setToolTip(QStringLiteral("Help"));
  help->setAutoRaise(true);
  connect(help, &QToolButton::clicked, this, [this] {
    if (fHostCalls.HelpClicked) fHostCalls.HelpClicked();
  });
  top->addWidget(help);
  layout->addLayout(top);
  tmsToolbar = new QTabWidget(fHost);
  tmsToolbar->setObjectName(QStringLiteral("tmsToolbar"));
  layout->addWidget(tmsToolbar);
  BuildFileMenu();
  BuildRibbon();
  BuildQuickToolBar();
  Window.setMenuWidget(fHost);
  ApplyStyle(0);
  SetupRibbonAppearance(tmsToolbar, btnFileMenu, {}, false);
}

TMainRibbon::~TMainRibbon() = default;

// ---------------------------------------------------------------- menus

QMenu* TMainRibbon::NewMenu(const QString& Name) {
  auto* menu = new QMenu(&fWindow);
  menu->setObjectName(Name);
  menu->setToolTipsVisible(true);
  fMenus.insert(Name, menu);
  connect(menu, &QMenu::aboutToShow, this, [this, Name] {
    if (fHostCalls.MenuShowing) fHostCalls.MenuShowing(Name);
  });
  return menu;
}

QMenu* TMainRibbon::ActionSubMenu(QMenu* Parent, QAction* Source) {
  QMenu* sub = Parent->addMenu(Source->icon(), Source->text());
  sub->setObjectName(Source->objectName() + QStringLiteral("_menu"));
  sub->setToolTipsVisible(true);
  FollowSource(sub->menuAction(), Source, true);
  return sub;
}

QAction* TMainRibbon::OwnItem(QMenu* Menu, const TMenuEntry& Entry) {
  QAction* item = nullptr;
  const bool filled = Entry.Item == QLatin1String("UI Style") || Entry.Item == QLatin1String("Start Sending Task");
  if (!Entry.Sub.isEmpty() || filled) {
    QMenu* sub = Menu->addMenu(Entry.Item);
    sub->setObjectName(Menu->objectName() + QStringLiteral("_") + QString(Entry.Item).remove(u' ').remove(u'.'));
    sub->setToolTipsVisible(true);
    AddEntries(sub, Entry.Sub);
    if (Entry.Item == QLatin1String("Start Sending Task"))
      connect(Menu, &QMenu::aboutToShow, this, [this, sub] { FillStartTaskMenu(sub, false); });
    else if (Entry.Item == QLatin1String("UI Style"))
      connect(Menu, &QMenu::aboutToShow, this, [this] { FillUIStyleMenu(); });
    item = sub->menuAction();
  } else {
    item = Menu->addAction(Entry.Item);
    item->setData(Entry.Tag);
    const QString caption = Entry.Item;
    connect(item, &QAction::triggered, this, [this, caption] {
      const auto handler = fItemHandlers.constFind(caption);
      if (handler != fItemHandlers.constEnd()) (*handler)();
    });
    const bool handled = fItemHandlers.contains(caption);
    item->setEnabled(handled);
    item->setToolTip(handled ? QString() : caption + QLatin1String(kNotAvailable));
    item->setStatusTip(item->toolTip());
  }
  fOwnItems.insert(Entry.Item, item);
  return item;
}

void TMainRibbon::AddEntries(QMenu* Menu, const QList<TMenuEntry>& Entries) {
  for (const TMenuEntry& entry : Entries) {
    if (entry.IsSeparator()) {
      Menu->addSeparator();
    } else if (!entry.IsAction()) {
      OwnItem(Menu, entry);
    } else if (QAction* action = fActions.Action(entry.Item)) {
      if (entry.Sub.isEmpty()) Menu->addAction(action);
      else AddEntries(ActionSubMenu(Menu, action), entry.Sub);
    } else {
      AddToDebugLog(QStringLiteral("TMainRibbon"), QStringLiteral("No action ") + entry.Item, false);
    }
  }
}

void TMainRibbon::BuildPopupMenus(QMenu* TrayMenu) {
  for (const TPopupMenuDefinition& def : PopupMenuDefinitions()) {
    const QString name = QString::fromLatin1(def.Name);
    if (name == QLatin1String("popTray")) {
      if (!TrayMenu) continue;
      fMenus.insert(name, TrayMenu);
      connect(TrayMenu, &QMenu::aboutToShow, this, [this] {
        if (fHostCalls.MenuShowing) fHostCalls.MenuShowing(QStringLiteral("popTray"));
      });
      // The window's own "Open Quorvant" is there already.
      QList<TMenuEntry> rest = def.Entries;
      if (!TrayMenu->actions().isEmpty() && !rest.isEmpty()) rest.removeFirst();
      for (const TMenuEntry& entry : rest) {
        if (entry.Item == QLatin1String("actClose"))
          TrayMenu->addAction(CaptionedItem(fActions.Action(entry.Item), QStringLiteral("Close Quorvant"), TrayMenu));
        else if (entry.Item == QLatin1String("actNewEmail"))
          TrayMenu->addAction(CaptionedItem(fActions.Action(entry.Item), QStringLiteral("New Email..."), TrayMenu));
        else
          AddEntries(TrayMenu, {entry});
      }
      continue;
    }
    AddEntries(NewMenu(name), def.Entries);
  }
  QMenu* start = fMenus.value(QStringLiteral("popStartSendingTask"));
  connect(start, &QMenu::aboutToShow, this, [this, start] { FillStartTaskMenu(start, true); });
  QMenu* recent = fMenus.value(QStringLiteral("popRecentDatabase"));
  connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentDatabaseMenu(recent); });
  QMenu* quick = fMenus.value(QStringLiteral("popQuickToolbar"));
  connect(quick, &QMenu::aboutToShow, this, [this] { FillQuickToolbarMenu(); });
  SetItemHandler(QStringLiteral("Minimize Ribbon"), [this] { SetRibbonMinimized(!fMinimized); });
}

void TMainRibbon::SetItemHandler(const QString& Caption, std::function<void()> Handler) {
  const bool handled = bool(Handler);
  if (handled) fItemHandlers.insert(Caption, std::move(Handler));
  else fItemHandlers.remove(Caption);
  for (QAction* item : fOwnItems.values(Caption)) {
    if (item->menu()) continue;
    item->setEnabled(handled);
    item->setToolTip(handled ? QString() : Caption + QLatin1String(kNotAvailable));
    item->setStatusTip(item->toolTip());
  }
}

void TMainRibbon::ApplyMenuItemStates(const TMenuItemStates& States) {
  for (const auto& [caption, state] : States)
    for (QAction* item : fOwnItems.values(caption)) {
      item->setVisible(state.Visible);
      const bool works = item->menu() || fItemHandlers.contains(caption);
      item->setEnabled(state.Enabled && works);
      if (state.Checked != item->isChecked()) {
        item->setCheckable(true);
        item->setChecked(state.Checked);
      }
    }
}

// ---------------------------------------------------------------- File menu

void TMainRibbon::BuildFileMenu() {
  auto* menu = new TFileMenu(&fWindow);
  menu->setObjectName(QStringLiteral("tmsFileMenu"));
  menu->setToolTipsVisible(true);
  tmsFileMenu = menu;
  for (const TFileMenuEntry& entry : FileMenuEntries()) {
    QAction* action = fActions.Action(QLatin1String(entry.Action));
    if (!action) continue;
    QAction* shown = action;
    if (entry.Sub.isEmpty()) {
      menu->addAction(action);
    } else {
      QMenu* sub = ActionSubMenu(menu, action);
      shown = sub->menuAction();
      for (const char* name : entry.Sub) {
        QAction* subAction = fActions.Action(QLatin1String(name));
        if (!subAction) continue;
        auto* item = new QWidgetAction(sub);
        item->setObjectName(QLatin1String(name) + QStringLiteral("_entry"));
        item->setDefaultWidget(new TNotedMenuEntry(subAction, FileMenuNote(QLatin1String(name)), sub));
        item->setVisible(subAction->isVisible());
        connect(subAction, &QAction::changed, item, [item, subAction] { item->setVisible(subAction->isVisible()); });
        sub->addAction(item);
      }
    }
    if (*entry.KeyHint) menu->SetKeyHint(QLatin1String(entry.KeyHint), shown);
    if (QLatin1String(entry.Action) == QLatin1String("actOpenDB")) {
      fRecentSubMenu = menu->addMenu(QStringLiteral("Recent Mailing Lists"));
      fRecentSubMenu->setObjectName(QStringLiteral("mnuRecentMailingLists"));
    }
    if (QLatin1String(entry.Action) == QLatin1String("actDBProperties") ||
        QLatin1String(entry.Action) == QLatin1String("actBackup") ||
        QLatin1String(entry.Action) == QLatin1String("actAboutQVTHeader"))
      menu->addSeparator();
  }
  connect(menu, &QMenu::aboutToShow, this, [this] {
    if (fHostCalls.FileMenuShowing) fHostCalls.FileMenuShowing();
    FillRecentDatabaseMenu(fRecentSubMenu);
  });
  btnFileMenu = new QToolButton(&fWindow);
  btnFileMenu->setObjectName(QStringLiteral("btnFileMenu"));
  btnFileMenu->setMenu(menu);
}

void TMainRibbon::FillRecentDatabaseMenu(QMenu* Menu) {
  if (!Menu) return;
  ClearMenuItems(Menu);
  const QStringList recent = fHostCalls.RecentFolders ? fHostCalls.RecentFolders() : QStringList();
  const QString open = fHostCalls.OpenFolder ? fHostCalls.OpenFolder() : QString();
  const QStringList folders = RecentDatabaseMenuFolders(recent, open);
  for (const QString& folder : folders) {
    // The list's name, else the folder's last part; the full path as its hint.
    QString title = ReadDatabaseName(folder).trimmed();
    if (title.isEmpty()) title = QDir(folder).dirName();
    QAction* item = AddMenuItemSimple(Menu, title, 1, [this, folder](QAction*) {
      if (fHostCalls.OpenRecent) fHostCalls.OpenRecent(folder);
    });
    if (item) {
      item->setToolTip(QDir::toNativeSeparators(folder));
      item->setStatusTip(item->toolTip());
    }
  }
  if (Menu == fRecentSubMenu) Menu->menuAction()->setEnabled(!folders.isEmpty());
}

// ---------------------------------------------------------------- ribbon

void TMainRibbon::BuildRibbon() {
  btnFileMenu->setParent(tmsToolbar);
  tmsToolbar->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tmsToolbar->tabBar(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& At) { fMenus.value(QStringLiteral("popToolbar"))->popup(tmsToolbar->tabBar()->mapToGlobal(At)); });
  QHash<QString, QHBoxLayout*> pages;
  for (const QString& caption : RibbonPages()) {
    auto* page = new QWidget(tmsToolbar);
    page->setObjectName(QStringLiteral("tab") + QString(caption).remove(u' '));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    row->addStretch(1);
    pages.insert(caption, row);
    tmsToolbar->addTab(page, caption);
  }
  for (const TRibbonToolbar& t : RibbonToolbars()) {
    QHBoxLayout* row = pages.value(QLatin1String(t.Page));
    auto* group = new QWidget(row->parentWidget());
    group->setObjectName(QLatin1String(t.Name) + QStringLiteral("_group"));
    auto* box = new QVBoxLayout(group);
    box->setContentsMargins(2, 0, 2, 0);
    box->setSpacing(0);
    auto* bar = new QToolBar(QLatin1String(t.Caption), group);
    bar->setObjectName(QLatin1String(t.Name));
    box->addWidget(bar);
    auto* foot = new QHBoxLayout;
    auto* caption = new QLabel(QLatin1String(t.Caption), group);
    caption->setAlignment(Qt::AlignCenter);
    foot->addWidget(caption, 1);
    if (t.OptionButton) {
      auto* option = new QToolButton(group);
      option->setObjectName(QLatin1String(t.Name) + QStringLiteral("Option"));
      option->setText(QStringLiteral("\u2198"));
      option->setAutoRaise(true);
      const bool sending = QLatin1String(t.Name) == QLatin1String("tpnSendingTask");
      connect(option, &QToolButton::clicked, this, [this, sending] {
        if (sending) {
          if (fHostCalls.SendingTaskOptionClicked) fHostCalls.SendingTaskOptionClicked();
        } else if (fHostCalls.GroupOptionClicked) {
          fHostCalls.GroupOptionClicked();
        }
      });
      foot->addWidget(option);
    }
    box->addLayout(foot);
    row->insertWidget(row->count() - 1, group);
    // A toolbar of few commands shows large buttons; a longer one small
    // buttons in rows of three, as ribbons do.
    const bool small = t.Buttons.size() > kLargeButtonsAtMost;
    QWidget* grid = small ? new QWidget(bar) : nullptr;
    auto* cells = small ? new QGridLayout(grid) : nullptr;
    if (cells) {
      cells->setContentsMargins(0, 0, 0, 0);
      cells->setSpacing(0);
    }
    int cell = 0;
    for (const TRibbonButton& b : t.Buttons) {
      const QString item = QLatin1String(b.Item);
      if (item == QLatin1String("sepMemberPanel")) {
        if (auto* sep = fWindow.findChild<QAction*>(item)) bar->addAction(sep);
        continue;
      }
      if (item == QLatin1String("edtQuickFind")) {
        auto* find = new QLineEdit(bar);
        find->setObjectName(item);
        find->setPlaceholderText(QStringLiteral("Quick Find"));
        find->setMinimumWidth(160);
        bar->addWidget(find);
        if (QAction* quick = fActions.Action(QStringLiteral("actQuickFind"))) {
          auto follow = [find, quick] {
            find->setEnabled(quick->isEnabled());
            find->setToolTip(quick->toolTip());
          };
          follow();
          connect(quick, &QAction::changed, find, follow);
        }
        continue;
      }
      QAction* action = fActions.Action(item);
      if (!action) continue;
      QAction* shown = b.Caption ? CaptionedItem(action, QLatin1String(b.Caption), bar) : action;
      QToolButton* button = nullptr;
      if (small) {
        button = new QToolButton(grid);
        button->setDefaultAction(shown);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setVisible(shown->isVisible());
        connect(shown, &QAction::changed, button, [button, shown] { button->setVisible(shown->isVisible()); });
        cells->addWidget(button, cell % 3, cell / 3);
        ++cell;
      } else {
        bar->addAction(shown);
        button = qobject_cast<QToolButton*>(bar->widgetForAction(shown));
      }
      if (button) button->setObjectName(QStringLiteral("btn") + item.mid(3));
      if (b.Menu && button) {
        button->setMenu(fMenus.value(QLatin1String(b.Menu)));
        button->setPopupMode(QToolButton::MenuButtonPopup);
      }
    }
    if (grid) bar->addWidget(grid);
  }
}

// ---------------------------------------------------------------- quick-access toolbar

void TMainRibbon::BuildQuickToolBar() {
  tmsQuickToolBar->setIconSize(QSize(16, 16));
  tmsQuickToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tmsQuickToolBar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tmsQuickToolBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
    fMenus.value(QStringLiteral("popQuickToolbar"))->popup(tmsQuickToolBar->mapToGlobal(At));
  });
  const QList<TQuickButton>& rows = QuickButtonRows();
  for (int row = 0; row < kQuickButtonCount; ++row) {
    const TQuickButton& r = rows[row];
    auto* button = new QToolButton(tmsQuickToolBar);
    button->setObjectName(QLatin1String(r.Button));
    button->setAutoRaise(true);
    if (r.Action) {
      QAction* action = fActions.Action(QLatin1String(r.Action));
      button->setDefaultAction(action);
      connect(action, &QAction::changed, this, [this] { UpdateQuickButtons(); });
    } else {
      const QString caption = row == 19 ? QStringLiteral("Open Mailing List...") : QString::fromUtf8(r.Caption);
      button->setText(caption);
      button->setToolTip(caption);
      button->setIcon(ActionIcon(row == 19 ? 1 : kTaskImage, caption));
      QMenu* menu = fMenus.value(QLatin1String(r.Menu));
      // qbtOpenRecentDBClick, qbtQuickStartTaskClick.
      connect(button, &QToolButton::clicked, this, [menu, button] { PopupMenuBelowControl(menu, button); });
    }
    fQuickSlots << tmsQuickToolBar->addWidget(button);
  }
  UpdateQuickButtons();
}

void TMainRibbon::UpdateQuickButtons() {
  const QList<TQuickButton>& rows = QuickButtonRows();
  for (int row = 0; row < fQuickSlots.size(); ++row) {
    QAction* action = rows[row].Action ? fActions.Action(QLatin1String(rows[row].Action)) : nullptr;
    const bool shown = QuickButtonShown(row, fFlags, action && action->isVisible());
    if (fQuickSlots[row]->isVisible() != shown) fQuickSlots[row]->setVisible(shown);
  }
}

QToolButton* TMainRibbon::QuickButton(int Row) const {
  return Row >= 0 && Row < fQuickSlots.size() ? qobject_cast<QToolButton*>(tmsQuickToolBar->widgetForAction(fQuickSlots[Row]))
                                              : nullptr;
}

bool TMainRibbon::QuickButtonVisible(int Row) const {
  return Row >= 0 && Row < fQuickSlots.size() && fQuickSlots[Row]->isVisible();
}

void TMainRibbon::FillQuickToolbarMenu() {
  QMenu* menu = fMenus.value(QStringLiteral("popQuickToolbar"));
  ClearMenuItems(menu);
  QStringList hidden;
  for (const char* name : {"actNewSMS", "actAddFromOutlook", "actSyncWithOutlook", "actCloseToTray"})
    if (QAction* action = fActions.Action(QLatin1String(name)); action && !action->isVisible()) hidden << QLatin1String(name);
  for (const TQuickMenuItem& item : QuickToolbarMenuItems(fFlags, hidden))
    AddMenuItem(menu, item.Caption, QString(), true, item.Checked, -1, item.Row,
                [this](QAction* Sender) {
                  const int row = MenuItemTag(Sender);
                  if (row < 0 || row >= kQuickButtonCount) return;
                  fFlags[row] = !fFlags[row];
                  UpdateQuickButtons();
                },
                true);
}

// ---------------------------------------------------------------- start-task menus

void TMainRibbon::FillStartTaskMenu(QMenu* Menu, bool PauseItem) {
  ClearMenuItems(Menu);
  const QList<TStartableTask> tasks =
      StartTaskMenuItems(fHostCalls.StartableTasks ? fHostCalls.StartableTasks() : QList<TStartableTask>());
  for (const TStartableTask& task : tasks)
    AddMenuItem(Menu, task.Name, task.Hint, true, false, kTaskImage, task.TaskID,
                [this](QAction* Sender) {
                  if (fHostCalls.StartTask) fHostCalls.StartTask(MenuItemTag(Sender));
                },
                true);
  if (PauseItem) {
    if (!tasks.isEmpty()) AddMenuSeparator(Menu);
    if (QAction* pause = fActions.Action(QStringLiteral("actPauseAllTasksUntil"))) Menu->addAction(pause);
  } else {
    Menu->menuAction()->setVisible(!tasks.isEmpty());
  }
}

// ---------------------------------------------------------------- styles

void TMainRibbon::FillUIStyleMenu() {
  QList<QAction*> items = fOwnItems.values(QStringLiteral("UI Style"));
  for (QAction* item : items) {
    QMenu* menu = item->menu();
    if (!menu) continue;
    ClearMenuItems(menu);
    const int current = GetUIStyle();
    for (int style = 0; style < kUIStyleCount; ++style)
      AddMenuItem(menu, GetUIStyleName(style), QString(), true, style == current, -1, style,
                  [this](QAction* Sender) { SetUIStyle(MenuItemTag(Sender)); }, true);
  }
  for (QAction* item : fOwnItems.values(QStringLiteral("Minimize Ribbon")))
    item->setText(fMinimized ? QStringLiteral("Restore Ribbon") : QStringLiteral("Minimize Ribbon"));
}

int TMainRibbon::GetUIStyle() const { return UIStyleOfStylerStyle(tmsToolbar->property(kStylerStyle).toInt()); }

void TMainRibbon::ApplyStyle(int Style) {
  if (Style < 0 || Style >= kUIStyleCount) Style = 1;
  tmsToolbar->setProperty(kStylerStyle, StylerStyleOfUIStyle(Style));
  SetMainWindowUIStyle(Style);
  const TUIStyleColors colors = UIStyleColors(Style);
  fHost->setStyleSheet(QStringLiteral("QWidget#pnlRibbon { background: %1; } QLabel#lblToolbarCaption { color: %2; }")
                           .arg(colors.Pager.name(), colors.Text.name()) +
                       RibbonStyleSheet(Style));
  for (QMenu* menu : fMenus) menu->setStyleSheet(RibbonStyleSheet(Style));
  if (QStatusBar* bar = fWindow.statusBar())
    bar->setStyleSheet(QStringLiteral("QStatusBar { background: %1; } QStatusBar QLabel { color: %2; }")
                           .arg(colors.StatusBar.name(), Style == 4 ? colors.Text.name() : QStringLiteral("#202020")));
  QPalette tips = QToolTip::palette();
  tips.setColor(QPalette::ToolTipBase, colors.PopupBack);
  tips.setColor(QPalette::ToolTipText, Style == 4 ? QColor(Qt::white) : QColor(0x20, 0x20, 0x20));
  QToolTip::setPalette(tips);
}

void TMainRibbon::SetUIStyle(int Style) {
  if (Style == GetUIStyle()) return;
  SetWindowPaintLock(&fWindow, true);
  fHost->setUpdatesEnabled(false);
  try {
    ApplyStyle(Style);
    QList<QWidget*> glow;
    for (QMenu* menu : fMenus) glow << menu;
    SetupRibbonAppearance(tmsToolbar, btnFileMenu, glow, true);
  } catch (const std::exception& E) {
    AddToDebugLog(QStringLiteral("SetUIStyle"), QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
  }
  fHost->setUpdatesEnabled(true);
  SetWindowPaintLock(&fWindow, false);
  fWindow.update();
}

void TMainRibbon::SetRibbonMinimized(bool Minimized) {
  if (Minimized == fMinimized) return;
  fMinimized = Minimized;
  if (Minimized) {
    fExpandedHeight = tmsToolbar->height();
    tmsToolbar->setFixedHeight(tmsToolbar->tabBar()->sizeHint().height());
  } else {
    tmsToolbar->setMinimumHeight(0);
    tmsToolbar->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}
