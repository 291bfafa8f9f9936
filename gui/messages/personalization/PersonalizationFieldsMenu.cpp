#include "gui/messages/personalization/PersonalizationFieldsMenu.h"

#include <QMenu>

#include "gui/controls/MenuRoutines.h"
#include "messages/editor/personalization/PersonalizationServices.h"

namespace {

using TEntry = TPersonalizationMenuEntry;

void AddEntries(QMenu* Menu, const std::vector<TEntry>& Entries, const TPersonalizationMenuClick& OnField,
                const TPersonalizationMenuClick& OnCommand) {
  for (const TEntry& e : Entries) {
    switch (e.Kind) {
      case TEntry::Separator: AddMenuSeparator(Menu); break;
      case TEntry::Field: AddMenuItemSimple(Menu, e.Caption, e.Image, OnField, e.Placeholder); break;
      case TEntry::Command: AddMenuItemSimple(Menu, e.Caption, e.Image, OnCommand, QString(), e.Tag); break;
      case TEntry::Submenu: {
        QMenu* sub = Menu->addMenu(e.Caption);
        sub->setEnabled(e.Enabled);
        AddEntries(sub, e.Items, OnField, OnCommand);
        break;
      }
    }
  }
}

}  // namespace

void BuildPersonalizationFieldsMenu(QMenu* Menu, quint8 Groups, const QStringList& List, bool WithAttachItem,
                                    bool WithConditionalItem, TPersonalizationMenuClick OnField,
                                    TPersonalizationMenuClick OnCommand) {
  ClearMenuItems(Menu);
  for (QMenu* sub : Menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete sub;
  TPersonalizationMenuInput input;
  input.Groups = Groups;
  input.List = List;
  if (Groups & pfgMember) input.CustomFields = PersonalizationCustomFieldNames();
  input.NonEnglish = PersonalizationLanguageIsNonEnglish();
  input.WithAttachItem = WithAttachItem;
  input.WithConditionalItem = WithConditionalItem;
  AddEntries(Menu, PersonalizationMenuEntries(input), OnField, OnCommand);
}
