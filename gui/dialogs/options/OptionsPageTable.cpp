/*
 * Turns a page identifier into a new widget for that page, so that the window can build its tabs
 * without knowing the page classes. Each page gets the same shared context and the caller's parent
 * widget.
 */
#include "gui/dialogs/options/OptionsPageTable.h"

#include "gui/dialogs/options/fraOptionsAutoEmails.h"
#include "gui/dialogs/options/fraOptionsBlocking.h"
#include "gui/dialogs/options/fraOptionsCommands.h"
#include "gui/dialogs/options/fraOptionsDatabase.h"
#include "gui/dialogs/options/fraOptionsDeliveryFailure.h"
#include "gui/dialogs/options/fraOptionsEmailProcessing.h"
#include "gui/dialogs/options/fraOptionsGroups.h"
#include "gui/dialogs/options/fraOptionsISPLimits.h"
#include "gui/dialogs/options/fraOptionsMemberSending.h"
#include "gui/dialogs/options/fraOptionsSending.h"
#include "gui/dialogs/options/fraOptionsOptIn.h"
#include "gui/dialogs/options/fraOptionsOther.h"

// TOptionsPageWidget stores the context as a reference, so Context has to stay valid for as long
// as the page uses it.
TOptionsPageWidget* CreateOptionsPage(TOptionsPage Page, TOptionsPageContext& Context, QWidget* Parent) {
  switch (Page) {
    case TOptionsPage::Groups: return new TfraOptionsGroups(Context, Parent);
    case TOptionsPage::EmailProcessing: return new TfraOptionsEmailProcessing(Context, Parent);
    case TOptionsPage::Sending: return new TfraOptionsSending(Context, Parent);
    case TOptionsPage::ISPLimits: return new TfraOptionsISPLimits(Context, Parent);
    case TOptionsPage::MemberSending: return new TfraOptionsMemberSending(Context, Parent);
    case TOptionsPage::OptIn: return new TfraOptionsOptIn(Context, Parent);
    case TOptionsPage::AutoEmails: return new TfraOptionsAutoEmails(Context, Parent);
    // From here some identifiers and classes differ in name: Synonym is the commands page,
    // Exception the blocking page and Undeliverable the delivery failure page.
    case TOptionsPage::Synonym: return new TfraOptionsCommands(Context, Parent);
    case TOptionsPage::Exception: return new TfraOptionsBlocking(Context, Parent);
    case TOptionsPage::Undeliverable: return new TfraOptionsDeliveryFailure(Context, Parent);
    case TOptionsPage::Database: return new TfraOptionsDatabase(Context, Parent);
    case TOptionsPage::OtherOptions: return new TfraOptionsOther(Context, Parent);
    // Null is a normal answer: FormCreate puts a placeholder tab in its place and the window's
    // loops skip the entry. A new page left out of this switch therefore shows up only as that
    // placeholder.
    default: return nullptr;
  }
}
