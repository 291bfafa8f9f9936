/*
 * Builds the field menu of a message editor as plain data, so that no widget is needed to decide
 * what it holds. Small helpers fill in one kind of entry each, and the main function appends them
 * in display order while it tests the bits of Groups. Submenus are filled as local entries first
 * and then moved into the result with their items. A separate helper reads the program settings
 * and tells whether the automated messages are in another language than English; its answer suits
 * the NonEnglish input.
 */
#include "messages/editor/personalization/PersonalizationMenu.h"

#include "memberdb/FieldVocabulary.h"
#include "messages/ConditionalText.h"
#include "messages/MessageSettings.h"
#include "messages/PersonalizationFields.h"

namespace {

using TEntry = TPersonalizationMenuEntry;

// The caption carries the placeholder too: Email and %Email% give "Email (%Email%)". Kind keeps
// its default, Field.
TEntry FieldEntry(const QString& Name, const QString& Placeholder) {
  TEntry e;
  e.Caption = Name + QStringLiteral(" (") + Placeholder + u')';
  e.Placeholder = Placeholder;
  return e;
}

// For member table fields: the caption's name and the placeholder both derive from the one field
// name.
TEntry MemberFieldEntry(const char* FieldName) {
  const QString name = QLatin1String(FieldName);
  return FieldEntry(GetMemberFieldDisplayName(name), FieldNameToPlaceholder(name));
}

TEntry Separator() {
  TEntry e;
  e.Kind = TEntry::Separator;
  return e;
}

TEntry Command(const QString& Caption, int Image, int Tag) {
  TEntry e;
  e.Kind = TEntry::Command;
  e.Caption = Caption;
  e.Image = Image;
  e.Tag = Tag;
  return e;
}

TEntry Submenu(const QString& Caption) {
  TEntry e;
  e.Kind = TEntry::Submenu;
  e.Caption = Caption;
  return e;
}

}  // namespace

std::vector<TPersonalizationMenuEntry> PersonalizationMenuEntries(const TPersonalizationMenuInput& In) {
  std::vector<TEntry> m;
  if (In.Groups & pfgAcknowledgement) {
    m.push_back(FieldEntry(QStringLiteral("Processing Summary"), QStringLiteral("%Result%")));
    if (In.NonEnglish)
      m.push_back(FieldEntry(QStringLiteral("English Processing Summary"), QStringLiteral("%ResultInEnglish%")));
  }
  if (In.Groups & pfgGroup) m.push_back(FieldEntry(QStringLiteral("Group"), QStringLiteral("%Group%")));
  m.push_back(Separator());
  // The fields every menu gets: Email, the names and, further down, Date are added without testing
  // a bit, pfgCommon included.
  m.push_back(FieldEntry(QStringLiteral("Email"), QStringLiteral("%Email%")));
  m.push_back(FieldEntry(QStringLiteral("First Name"), QStringLiteral("%FirstName%")));
  m.push_back(FieldEntry(QStringLiteral("Last Name"), QStringLiteral("%LastName%")));
  m.push_back(FieldEntry(QStringLiteral("Full Name"), QStringLiteral("%FullName%")));
  if (In.Groups & pfgMember) {
    m.push_back(MemberFieldEntry("Title"));
    m.push_back(FieldEntry(QStringLiteral("Company"), QStringLiteral("%Company%")));
  }
  m.push_back(FieldEntry(QStringLiteral("Date"), QStringLiteral("%Date%")));
  if (In.Groups & pfgMember) {
    TEntry address = Submenu(QStringLiteral("Address Fields"));
    address.Items.push_back(FieldEntry(QStringLiteral("Full Postal Address"), QStringLiteral("%PostalAddress%")));
    address.Items.push_back(Separator());
    for (const char* f : {"Address", "City", "State", "ZIP", "Country"}) address.Items.push_back(MemberFieldEntry(f));
    address.Items.push_back(Separator());
    for (const char* f : {"Phone", "Mobile", "Fax"}) address.Items.push_back(MemberFieldEntry(f));
    m.push_back(std::move(address));
    TEntry custom = Submenu(QStringLiteral("Custom Fields"));
    for (const QString& name : In.CustomFields) custom.Items.push_back(FieldEntry(name, FieldNameToPlaceholder(name)));
    // Without custom fields the submenu stays in the menu, but greyed.
    custom.Enabled = !In.CustomFields.isEmpty();
    m.push_back(std::move(custom));
  }
  // List holds file columns here and placeholders for pfgAvailable below, so its content has to
  // match the bit that is set.
  if ((In.Groups & pfgFileColumns) && !In.List.isEmpty()) {
    TEntry file = Submenu(QStringLiteral("File Fields"));
    // Spaces become underscores in the placeholder only: the column "Zip Code" shows its own name
    // and inserts %Column:Zip_Code%. The copy is needed because replace() changes the string in
    // place.
    for (const QString& column : In.List)
      file.Items.push_back(FieldEntry(column, QStringLiteral("%Column:") + QString(column).replace(u' ', u'_') + u'%'));
    m.push_back(std::move(file));
  }
  if (In.Groups & pfgAvailable) {
    TEntry other = Submenu(QStringLiteral("Other Available Fields"));
    // These entries are placeholders already, so the name is derived from them. Condition fields
    // are left out, and if nothing remains the submenu is dropped.
    for (const QString& entry : In.List)
      if (!IsConditionField(entry)) other.Items.push_back(FieldEntry(PlaceholderToFieldName(entry), entry));
    if (!other.Items.empty()) m.push_back(std::move(other));
  }
  m.push_back(Command(QStringLiteral("Other Fields..."), 53, kPersonalizeOtherFieldsTag));
  m.push_back(Separator());
  if (In.WithConditionalItem)
    m.push_back(Command(QStringLiteral("Insert Conditional Text..."), -1, kPersonalizeConditionalTextTag));
  if (In.WithAttachItem)
    m.push_back(Command(QStringLiteral("Attach Personalized File..."), -1, kPersonalizeAttachFileTag));
  return m;
}

bool PersonalizationLanguageIsNonEnglish() {
  const QString language = MessageSettings().AckLanguage.trimmed();
  // A blank setting counts as English, and so does " english ", since spaces around it and case
  // are ignored.
  return !language.isEmpty() && language.compare(QLatin1String("English"), Qt::CaseInsensitive) != 0;
}
