// The Columns and Sorting menus built for the grid of the current view.

#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

#include "foundation/Exceptions.h"
#include "foundation/UserMessages.h"
#include "gui/controls/DataGrid.h"
#include "gui/controls/MenuRoutines.h"
#include "mainwindow/GridViewMenus.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/MemberGrid.h"
#include "mainwindow/ModeTree.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "memberdb/CustomFields.h"
#include "memberdb/FieldVocabulary.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXGridDataSet.h"

namespace {

QHeaderView* HeaderOf(QAbstractItemView* Grid) {
  auto* tree = qobject_cast<QTreeView*>(Grid);
  return tree ? tree->header() : nullptr;
}

QString HeaderCaption(QHeaderView& Header, int Section) {
  return Header.model() ? Header.model()->headerData(Section, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

bool IsCustomFieldColumn(const TGridColumn& Column) {
  return Column.Name.startsWith(QLatin1String("dxgMainCustomField"));
}

}  // namespace

void Tfrmmain::popGridColumnsPopup(QMenu* Menu) {
  if (!Menu) return;
  ClearPopupMenu(Menu);
  const int mode = GetCurrentMode();
  if (IsSendingTaskMode(mode) || IsHistoryMode(mode) || IsStatisticsMode(mode)) {
    QAbstractItemView* grid = IsSendingTaskMode(mode) ? GetSendTasksGrid() : GetActiveGrid();
    if (QHeaderView* header = HeaderOf(grid))
      for (int section = 0; section < header->count(); ++section) {
        const QString caption = HeaderCaption(*header, section);
        if (caption.isEmpty()) continue;
        AddMenuItem(Menu, caption, QString(), true, !header->isSectionHidden(section), -1, section,
                    [this](QAction* Item) { ToggleOtherGridColumn(MenuItemTag(Item)); }, true);
      }
  } else {
    TXDataGrid* grid = MemberGridView();
    const bool attached = fMemberGrid->DataSourceAttached();
    AddMenuItem(Menu, GetMemberFieldDisplayName(QStringLiteral("Tagged")), QString(), true,
                fMemberGrid->IsTaggedColumnShown(), -1, 0, [this](QAction*) { tbiShowCheckedClick(); }, true);
    for (int i = 0; i < grid->ColumnCount(); ++i)
      if (grid->Column(i)->Name == QLatin1String("dxgGlyph"))
        AddMenuItem(Menu, QStringLiteral("User Icon"), QString(), true, grid->Column(i)->Visible(), -1, i,
                    [this](QAction* Item) { ToggleMemberColumn(MenuItemTag(Item)); }, true);
    // Category 0 here, the other two in their sub-menus.
    const auto addColumns = [&](QMenu* Target, int Category) {
      for (int i = 0; i < grid->ColumnCount(); ++i) {
        const TGridColumn& c = *grid->Column(i);
        if (c.Name == QLatin1String("dxgMainTagged") || c.Name == QLatin1String("dxgGlyph") ||
            IsCustomFieldColumn(c) || (!c.FieldName.isEmpty() && IsCustomFieldsFieldName(c.FieldName)))
          continue;
        const QString caption = attached ? c.Caption : GetMemberFieldDisplayName(c.Caption);
        if (caption.isEmpty() || GetGridColumnCategory(caption) != Category) continue;
        AddMenuItem(Target, caption, QString(), true, c.Visible(), -1, i,
                    [this](QAction* Item) { ToggleMemberColumn(MenuItemTag(Item)); }, true);
      }
    };
    addColumns(Menu, 0);
    QMenu* address = Menu->addMenu(QStringLiteral("Address Fields"));
    address->setObjectName(QStringLiteral("mnuColumnsAddressFields"));
    addColumns(address, 1);
    QStringList customNames;
    try {
      if (TdmML* db = dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr)
        customNames = LoadCustomFieldNames(*db);
    } catch (const std::exception&) {
      customNames.clear();
    }
    customNames.removeAll(QString());
    if (!customNames.isEmpty()) {
      QMenu* custom = Menu->addMenu(QStringLiteral("Custom Fields"));
      custom->setObjectName(QStringLiteral("mnuColumnsCustomFields"));
      for (const QString& name : customNames)
        AddMenuItem(custom, name, QString(), true, fMemberGrid->IsCustomFieldColumnShown(name), -1, 0,
                    [this, name](QAction*) { fMemberGrid->ToggleCustomFieldColumn(name); }, true);
    }
    QMenu* advanced = Menu->addMenu(QStringLiteral("Advanced Fields"));
    advanced->setObjectName(QStringLiteral("mnuColumnsAdvancedFields"));
    addColumns(advanced, 2);
  }
  if (MemberGridView()->OffersGrouping()) {
    AddMenuSeparator(Menu);
    AddMenuItem(Menu, QStringLiteral("Allow Column Grouping"), QString(), true, MemberGridView()->GroupPanelShown(),
                -1, 0, [this](QAction*) { mkShowGroupPanelClick(); }, true)
        ->setObjectName(QStringLiteral("mkShowGroupPanel"));
  }
}

void Tfrmmain::popGridSortingPopup(QMenu* Menu) {
  if (!Menu) return;
  const int mode = GetCurrentMode();
  const bool tasks = IsSendingTaskMode(mode);
  try {
    ClearPopupMenu(Menu);
    if (tasks || IsHistoryMode(mode) || IsStatisticsMode(mode)) {
      QAbstractItemView* grid = tasks ? GetSendTasksGrid() : GetActiveGrid();
      if (QHeaderView* header = HeaderOf(grid))
        for (int section = 0; section < header->count(); ++section) {
          const QString caption = HeaderCaption(*header, section);
          if (caption.isEmpty()) continue;
          const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == section;
          AddMenuItem(Menu, caption, QString(), true, sorted, -1, section,
                      [this](QAction* Item) { ClickSendingTasksColumnSorting(MenuItemTag(Item)); }, true);
        }
      return;
    }
    TXDataGrid* grid = MemberGridView();
    const bool attached = fMemberGrid->DataSourceAttached();
    QStringList indexFields;
    if (const TLORNEXGridDataSet* data = fMemberGrid->DataSet())
      for (const QString& name : data->IndexNames()) indexFields << data->IndexFields(name);
    for (int i = 0; i < grid->ColumnCount(); ++i) {
      const TGridColumn& c = *grid->Column(i);
      if (!IsMemberSortingField(c.FieldName, indexFields)) continue;
      QString caption;
      if (c.Name == QLatin1String("dxgMainTagged")) caption = GetMemberFieldDisplayName(QStringLiteral("Tagged"));
      else if (attached) caption = c.Caption.isEmpty() ? GetMemberFieldDisplayName(c.FieldName) : c.Caption;
      else caption = GetMemberFieldDisplayName(c.Caption);
      if (caption.isEmpty()) continue;
      AddMenuItem(Menu, caption, QString(), true, c.Sorted != csNone, -1, i,
                  [this](QAction* Item) { ClickColumnSorting(MenuItemTag(Item)); }, true);
    }
  } catch (const std::exception& E) {
    ShowUserMessage(TMessageKind::Error,
                    (tasks ? QStringLiteral("An error was encountered displaying Task Sorting:")
                           : QStringLiteral("An error was encountered displaying Member Sorting:")) +
                        ExceptionMessage(E),
                    TMessageButtons::OK, this);
  }
}
