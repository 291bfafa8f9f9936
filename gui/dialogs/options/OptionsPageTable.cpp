#include "gui/dialogs/options/OptionsPageTable.h"

#include "gui/dialogs/options/fraOptionsDatabase.h"
#include "gui/dialogs/options/fraOptionsEmailProcessing.h"
#include "gui/dialogs/options/fraOptionsGroups.h"
#include "gui/dialogs/options/fraOptionsISPLimits.h"
#include "gui/dialogs/options/fraOptionsMemberSending.h"
#include "gui/dialogs/options/fraOptionsSending.h"
#include "gui/dialogs/options/fraOptionsOther.h"

TOptionsPageWidget* CreateOptionsPage(TOptionsPage Page, TOptionsPageContext& Context, QWidget* Parent) {
  switch (Page) {
    case TOptionsPage::Groups: return new TfraOptionsGroups(Context, Parent);
    case TOptionsPage::EmailProcessing: return new TfraOptionsEmailProcessing(Context, Parent);
    case TOptionsPage::Sending: return new TfraOptionsSending(Context, Parent);
    case TOptionsPage::ISPLimits: return new TfraOptionsISPLimits(Context, Parent);
    case TOptionsPage::MemberSending: return new TfraOptionsMemberSending(Context, Parent);
    case TOptionsPage::Database: return new TfraOptionsDatabase(Context, Parent);
    case TOptionsPage::OtherOptions: return new TfraOptionsOther(Context, Parent);
    default: return nullptr;
  }
}
