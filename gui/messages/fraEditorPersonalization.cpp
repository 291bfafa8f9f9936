// The message editor frame: personalization fields and conditional text.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "dialogs/DialogHost.h"
#include "foundation/SmtpAddress.h"
#include "foundation/UserMessages.h"
#include "gui/controls/MenuRoutines.h"
#include "messages/EditorSettings.h"
#include "messages/RecipientFieldValues.h"
#include "gui/messages/fraAttachment.h"
#include "gui/messages/fraEditor.h"
#include "gui/messages/personalization/PersonalizationFieldsMenu.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "gui/messages/personalization/dlgConditionalText.h"
#include "gui/messages/personalization/dlgPersonalizationFieldsSelect.h"
#include "gui/messages/personalization/dlgPersonalizationOptions.h"
#include "sending/SendingProfiles.h"

namespace {
const char* kNoPersonalization = "Personalization fields cannot be inserted.";
}  // namespace

void TfraEditor::CreatePersonalizationActions() {
  fPopPersonalize = new QMenu(this);
  fPopPersonalize->setObjectName(QStringLiteral("popPersonalize"));
  connect(fPopPersonalize, &QMenu::aboutToShow, this, &TfraEditor::popPersonalizePopup);
  connect(NewAction(this, "actPersonalize", tr("Personalize")), &QAction::triggered, this,
          [this] { RunPersonalizationCommand(kPersonalizeOtherFieldsTag); });
  connect(NewAction(this, "actConditionalText", tr("Custom Text")), &QAction::triggered, this,
          [this] { RunPersonalizationCommand(kPersonalizeConditionalTextTag); });
  connect(NewAction(this, "actPersonalizationOptions", tr("Options")), &QAction::triggered, this, [this] {
    // The options dialog is not handed the date texts, so the frame's values are stored in the
    // settings before it opens and read back when it returns. Skipping the first step would show
    // old values, skipping the last would lose the user's changes.
    TEditorSettings settings = EditorSettings();
    settings.PersonalizationCustomDateFormat = DateFormat;
    settings.PersonalizationCustomDateCurrentYearText = DateCurrentYear;
    StoreEditorSettings(settings);
    ShowPersonalizationSettings(window(), GetPersonalizationScanText(), fFieldGroups & pfgMember);
    const TEditorSettings after = EditorSettings();
    DateFormat = after.PersonalizationCustomDateFormat;
    DateCurrentYear = after.PersonalizationCustomDateCurrentYearText;
  });
  connect(NewAction(this, "actPersonalizationHelp", tr("Help")), &QAction::triggered, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index11.htm")); });
}

// Runs the command behind a menu tag or action. The listener supplies the current field groups and
// list first, since the dialogs are built from them.
void TfraEditor::RunPersonalizationCommand(int Command) {
  QStringList list;
  if (fEvents.OnGetFieldGroups) fEvents.OnGetFieldGroups(this, fFieldGroups, list);
  QString text;
  switch (Command) {
    case kPersonalizeOtherFieldsTag: PromptForPersonalizationField(window(), fFieldGroups, list, text); break;
    case kPersonalizeConditionalTextTag: PromptForConditionalText(window(), fFieldGroups, list, text); break;
    // Attaching a file yields no text to insert, so this case returns at once and skips the check
    // below.
    case kPersonalizeAttachFileTag: fAttachments->AddPersonalizedAttachment(); return;
    default: return;
  }
  // No text means nothing was chosen, and the message is not marked as personalized.
  if (text.isEmpty()) return;
  // Set before the check, because CheckPersonalization(false) does not scan the message and relies
  // on this flag.
  fPersonalized = true;
  if (CheckPersonalization(false)) InsertIntoActiveEditor(text);
}

void TfraEditor::InsertPersonalizationFieldClick(QAction* Item) {
  fPersonalized = true;
  // The text to insert is carried in the item's status tip, not in its visible caption.
  if (Item && CheckPersonalization(false)) InsertIntoActiveEditor(Item->statusTip());
}

void TfraEditor::OtherPersonalizationMenuItemClick(QAction* Item) {
  if (Item) RunPersonalizationCommand(MenuItemTag(Item));
}

// The menu is filled on its first opening and reused afterwards. To show changed field groups, its
// actions must be cleared first.
void TfraEditor::popPersonalizePopup() {
  if (!fPopPersonalize->actions().isEmpty()) return;
  QStringList list;
  if (fEvents.OnGetFieldGroups) fEvents.OnGetFieldGroups(this, fFieldGroups, list);
  BuildPersonalizationFieldsMenu(
      fPopPersonalize, fFieldGroups, list, true, false, [this](QAction* Item) { InsertPersonalizationFieldClick(Item); },
      [this](QAction* Item) { OtherPersonalizationMenuItemClick(Item); });
}

// Joins every place a field may stand, namely subject, body, attachment names and sender address,
// with line breaks between them so that the parts do not run together.
QString TfraEditor::GetPersonalizationScanText() {
  QString text;
  if (fSubjectEdit) text = fSubjectEdit->text() + QStringLiteral("\r\n");
  QString body;
  // The body cannot be read while the page is loading. The scan then goes on without it, so the
  // subject, attachments and sender are still covered.
  try {
    body = GetMessageBody(false, false);
  } catch (const std::exception&) {
  }
  text += body + QStringLiteral("\r\n") + fAttachments->GetAttachmentList().join(QStringLiteral("\r\n")) +
          QStringLiteral("\r\n");
  QString profile, sender;
  bool isDefault = false;
  if (fEvents.OnGetProfile) fEvents.OnGetProfile(this, profile, sender, isDefault);
  TSendingProfile chosen;
  // An empty or non-numeric profile text converts to 0 here.
  SendingProfiles().ProfileByID(profile.toInt(), kAdminRoleProfileID, chosen);
  TSmtpAddress address = chosen.SenderAddress;
  // A sender given by the listener takes the place of the profile's own address.
  if (!sender.isEmpty()) SetSmtpAddressText(address, sender);
  return text + GetSmtpAddressText(address);
}

// Refreshes UsedFields and FieldDefaults from the whole message and sets the flag to match, so
// removing the last field also clears fPersonalized.
bool TfraEditor::ScanPersonalizationFields() {
  const bool result =
      GetPersonalizationFieldsUsedInMessage(UsedFields, GetPersonalizationScanText(), true, &FieldDefaults, false);
  fPersonalized = !UsedFields.isEmpty();
  return result;
}

// Tells whether the message may go on as it is. Pass true to scan first; with false the current
// fPersonalized is used, which suits callers that have just set it.
bool TfraEditor::CheckPersonalization(bool Rescan) {
  bool result = true;
  if (Rescan) result = ScanPersonalizationFields();
  // Tests a single bit: features of 12 contain 8 and pass, features of 7 do not and bring up the
  // message. Read-only messages are exempt.
  if (fPersonalized && !(fFeatures & 8) && !fReadOnly) {
    ShowUserMessage(TMessageKind::Information, QLatin1String(kNoPersonalization), TMessageButtons::OK, this);
    result = false;
  }
  // Asked last, and only for a personalized message that has passed so far; the listener can still
  // turn the result to false.
  if (result && fPersonalized && fEvents.OnConfirmPersonalization) fEvents.OnConfirmPersonalization(this, result);
  return result;
}
