#include "gui/dialogs/options/OptionsPageTable.h"

#include "gui/dialogs/options/fraOptionsGroups.h"

TOptionsPageWidget* CreateOptionsPage(TOptionsPage Page, TOptionsPageContext& Context, QWidget* Parent) {
  switch (Page) {
    case TOptionsPage::Groups: return new TfraOptionsGroups(Context, Parent);
    default: return nullptr;
  }
}
