/*
 * Describes the kinds of form through a table of texts and a few predicates on the type. The
 * predicates decide which fields, pages and table layout a type gets, and EffectiveGroupBox builds
 * on TakesKeyFields so that the two agree.
 */
#include "incoming/webforms/WebFormTypes.h"

#include <array>

namespace {
// Rows are found by the enum's number, so they must keep the order of TWebFormType. That number is
// also stored in the settings file, so moving a type would change the meaning of saved settings.
const std::array<TWebFormTypeInfo, kWebFormTypeCount> kTypes = {{
    {"Quick Subscribe",
     "A short subscription form that only requests an email address (and optionally full name and group)",
     "Sign Up to Mailing List"},
    {"Full Subscribe (All address details)",
     "A complete subscription form that allows specification of a full address and other details",
     "Sign Up to Mailing List"},
    {"Unsubscribe", "A form allowing a member to remove themselves from your mailing list",
     "Unsubscribe from Mailing List"},
    {"Update Email Address", "A form allowing a member to replace an outdated email address with their new one",
     "Update Email Address"},
    {"Update Details (Optionally including groups)",
     "A form for members to update their address and other contact fields (including custom fields and "
     "optionally groups)",
     "Update Your Details"},
    {"Update Group Membership", "A form for members to change the groups that they are subscribed to",
     "Update Your Membership"},
    {"Request Subscription Information",
     "A form for members to request the date and other details of their sign-up to your mailing list",
     "Request your Subscription Information"},
}};
}  // namespace

const TWebFormTypeInfo& WebFormTypeInfo(TWebFormType Type) { return kTypes.at(static_cast<std::size_t>(Type)); }

TWebFormType WebFormTypeOf(int Value) {
  // The range is tested before the cast because WebFormTypeInfo throws for a value without a row:
  // 6 gives SubscriptionInfo, 7 and -1 give QuickSubscribe.
  return Value >= 0 && Value < kWebFormTypeCount ? static_cast<TWebFormType>(Value) : TWebFormType::QuickSubscribe;
}

// GroupBoxOffered should come from EffectiveGroupBox, as the form writer does it, so that the
// action mentions groups only when the form shows them.
QString WebFormActionValue(TWebFormType Type, bool GroupBoxOffered) {
  switch (Type) {
    case TWebFormType::QuickSubscribe:
    case TWebFormType::FullSubscribe: return QStringLiteral("SUBSCRIBE");
    case TWebFormType::Unsubscribe: return QStringLiteral("UNSUBSCRIBE");
    case TWebFormType::UpdateEmail: return QStringLiteral("MODIFY");
    case TWebFormType::UpdateDetails:
      return GroupBoxOffered ? QStringLiteral("UpdateUserDetailsAndGroups") : QStringLiteral("UpdateUserDetails");
    case TWebFormType::UpdateGroups: return QStringLiteral("UpdateUserGroups");
    case TWebFormType::SubscriptionInfo: return QStringLiteral("SubscribeInfo");
  }
  // Reached only by a value outside the enum, since the switch covers its members.
  return QString();
}

bool IsShortWebForm(TWebFormType Type) {
  return Type == TWebFormType::QuickSubscribe || Type == TWebFormType::Unsubscribe ||
         Type == TWebFormType::SubscriptionInfo;
}

bool TakesOtherFields(TWebFormType Type) {
  return Type == TWebFormType::FullSubscribe || Type == TWebFormType::UpdateDetails;
}

bool TakesKeyFields(TWebFormType Type) {
  return Type != TWebFormType::UpdateEmail && Type != TWebFormType::SubscriptionInfo;
}

// Overrides the choice without changing it: a stored Multiple gives None for UpdateEmail and
// counts again once the user returns to QuickSubscribe.
TWebFormGroupBox EffectiveGroupBox(TWebFormType Type, TWebFormGroupBox Box) {
  return TakesKeyFields(Type) ? Box : TWebFormGroupBox::None;
}
