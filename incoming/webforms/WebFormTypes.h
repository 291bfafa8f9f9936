#pragma once

#include <QString>

// The seven kinds of form the wizard writes, in the order of its type list.
enum class TWebFormType {
  QuickSubscribe = 0, FullSubscribe, Unsubscribe, UpdateEmail, UpdateDetails, UpdateGroups, SubscriptionInfo
};
constexpr int kWebFormTypeCount = 7;

// What the form asks for a group ([Settings] InsertGroupField).
enum class TWebFormGroupBox { None = 0, Single = 1, Multiple = 2 };
// What the form asks for a name ([Settings] InsertNameField).
enum class TWebFormNameBoxes { None = 0, FirstAndLast = 1, FullName = 2 };

struct TWebFormTypeInfo {
  const char* Name;
  const char* Description;
  const char* Heading;  // the default heading
};

// The row of Type.
const TWebFormTypeInfo& WebFormTypeInfo(TWebFormType Type);
// Type of a stored number, QuickSubscribe for one out of range.
TWebFormType WebFormTypeOf(int Value);
// The hidden action value the form sends; GroupBoxOffered decides type 4's.
QString WebFormActionValue(TWebFormType Type, bool GroupBoxOffered);
// Types 0, 2 and 6: a table with a third column for the submit button.
bool IsShortWebForm(TWebFormType Type);
// Types 1 and 4 take the optional fields of the field list.
bool TakesOtherFields(TWebFormType Type);
// Types 3 and 6 ask no key fields (no group, no name).
bool TakesKeyFields(TWebFormType Type);
// The group box the form really offers (none for the types without key fields).
TWebFormGroupBox EffectiveGroupBox(TWebFormType Type, TWebFormGroupBox Box);
