#include "dialogs/options/SendingPagesValues.h"

#include <algorithm>

#include "dialogs/options/MemberSendingPageRules.h"
#include "dialogs/options/OptionsModel.h"

namespace {

constexpr quint8 kModerationBits = 0x7F;  // the stored moderation without its top bit

}  // namespace

void LoadSendingPagesValues(const TSettingsRecords& R, TOptionsValues& V) {
  TSendingPageValues& s = V.Sending;
  s.AutoIndividualizeMaxRecipientCount =
      R.Delivery.AutoIndividualizeMaxRecipientCount > 0 ? R.Delivery.AutoIndividualizeMaxRecipientCount : 30;
  s.DisplaySendingSummary = std::clamp(int(R.Delivery.DisplaySendingSummary), 0, 3);
  s.EmailSendingSummary = R.Delivery.EmailSendingSummary;
  s.EmailSendingSummaryAttachments = std::clamp(int(R.Delivery.EmailSendingSummaryAttachments), 0, 2);

  TISPLimitsPageValues& l = V.ISPLimits;
  l.CountRestrictionEnabled = IsCountRestrictionActive(R.CountRestriction);
  l.CountRestrictionMaxRecipients = std::max(R.CountRestriction.CountRestrictionMaxRecipients, 1);
  l.CountRestrictionPerMinutes = std::max(R.CountRestriction.CountRestrictionPerMinutes, 1);
  l.CountRestrictionStrictLimiting = R.CountRestriction.CountRestrictionStrictLimiting;
  l.StaggerDelay = std::max(R.Delivery.StaggerDelay, 0);
  l.TimeRestrictionStartTime = R.TimeRestriction.TimeRestrictionStartTime;
  l.TimeRestrictionEndTime = R.TimeRestriction.TimeRestrictionEndTime;
  l.TimeRestrictionAllowAutomated = R.TimeRestriction.TimeRestrictionAllowAutomated;
  l.SmtpServerBoundByISPLimits = R.Flags.SmtpServerBoundByISPLimits;

  TMemberSendingPageValues& m = V.MemberSending;
  m.ForwardingGroup = std::clamp(R.MemberSending.ForwardingGroup, 0, 3);
  m.AlsoSendToSubGroups = R.MemberSending.AlsoSendToSubGroups;
  m.Moderation = R.MemberSending.MemberSendingModeration & kModerationBits;
  m.Advanced = R.MemberSending;
}

void StoreSendingPagesValues(const TOptionsValues& V, TOptionsStoreResult& Result) {
  TSettingsRecords& R = Result.Records;
  const TSendingPageValues& s = V.Sending;
  if (s.ProfilesShown) {
    Result.ProfileRolesChosen = true;
    Result.AdminProfileID = s.AdminProfileID;
    Result.AutomatedProfileID = s.AutomatedProfileID;
  }
  R.Delivery.AutoIndividualizeMaxRecipientCount = std::max(s.AutoIndividualizeMaxRecipientCount, 1);
  R.Delivery.EmailSendingSummary = s.EmailSendingSummary.trimmed();
  R.Delivery.EmailSendingSummaryAttachments = quint8(std::clamp(s.EmailSendingSummaryAttachments, 0, 2));
  R.Delivery.DisplaySendingSummary = quint8(std::clamp(s.DisplaySendingSummary, 0, 3));

  const TISPLimitsPageValues& l = V.ISPLimits;
  R.Delivery.StaggerDelay = std::max(l.StaggerDelay, 0);
  TSendingCountRestriction& c = R.CountRestriction;
  c.CountRestrictionEnabled = l.CountRestrictionEnabled;
  c.CountRestrictionMaxRecipients = std::max(l.CountRestrictionMaxRecipients, 1);
  c.CountRestrictionPerMinutes = std::max(l.CountRestrictionPerMinutes, 1);
  c.CountRestrictionStrictLimiting = l.CountRestrictionStrictLimiting;
  R.TimeRestriction.TimeRestrictionStartTime = l.TimeRestrictionStartTime;
  R.TimeRestriction.TimeRestrictionEndTime = l.TimeRestrictionEndTime;
  R.TimeRestriction.TimeRestrictionAllowAutomated = l.TimeRestrictionAllowAutomated;
  R.Flags.SmtpServerBoundByISPLimits = l.SmtpServerBoundByISPLimits;

  const TMemberSendingPageValues& m = V.MemberSending;
  R.MemberSending.ForwardingGroup = std::clamp(m.ForwardingGroup, 0, 3);
  R.MemberSending.AlsoSendToSubGroups = m.AlsoSendToSubGroups;
  // The advanced options.
  const TMemberSendingOptions& a = m.Advanced;
  TMemberSendingOptions& o = R.MemberSending;
  o.ForwardedMessageSenderEmailOption = a.ForwardedMessageSenderEmailOption;
  o.ForwardedMessageSenderNameOption = a.ForwardedMessageSenderNameOption;
  o.ForwardAttachments = a.ForwardAttachments;
  o.ForwardGroupInSubject = a.ForwardGroupInSubject;
  o.SendWarningMessage = a.SendWarningMessage;
  o.MemberSendingModeration = quint8(std::clamp(int(m.Moderation), 0, 2));
  o.HeaderText = a.HeaderText;
  o.HeaderHtml = a.HeaderHtml;
  o.AddMembersMessageHeader = StoredTextFlag(a.AddMembersMessageHeader, a.HeaderText.join(u'\n'), a.HeaderHtml.join(u'\n'));
  o.FooterText = a.FooterText;
  o.FooterHtml = a.FooterHtml;
  o.AddMembersMessageFooter = StoredTextFlag(a.AddMembersMessageFooter, a.FooterText.join(u'\n'), a.FooterHtml.join(u'\n'));
}
