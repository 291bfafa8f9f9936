#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Field groups offered by an editor (one byte of flags).
enum TPersonalizationFieldGroup : quint8 {
  pfgCommon = 1,           // common fields
  pfgMember = 2,           // address, custom, sending and other member fields
  pfgGroup = 4,            // the group field
  pfgAcknowledgement = 8,  // processing summary and processing success
  pfgAvailable = 16,       // a list of available fields (placeholders) is given
  pfgFileColumns = 32,     // a list of file columns is given
};

// Tags of the field menu's command items.
constexpr int kPersonalizeOtherFieldsTag = 10;
constexpr int kPersonalizeConditionalTextTag = 11;
constexpr int kPersonalizeAttachFileTag = 14;

// One item of the field menu.
struct TPersonalizationMenuEntry {
  enum TKind { Field, Command, Separator, Submenu };
  TKind Kind = Field;
  QString Caption;
  QString Placeholder;  // fields: the hint
  int Tag = 0;          // commands
  int Image = -1;
  bool Enabled = true;
  std::vector<TPersonalizationMenuEntry> Items;  // submenus
};

// What the field menu is built from.
struct TPersonalizationMenuInput {
  quint8 Groups = 0;
  QStringList List;          // available fields (16) or file columns (32)
  QStringList CustomFields;  // the database's custom field names
  bool NonEnglish = false;   // the automated messages' language is not English
  bool WithAttachItem = false;
  bool WithConditionalItem = false;
};

// The items of the field menu, in order.
std::vector<TPersonalizationMenuEntry> PersonalizationMenuEntries(const TPersonalizationMenuInput& Input);

// The automated messages' language is not English (program settings).
bool PersonalizationLanguageIsNonEnglish();
