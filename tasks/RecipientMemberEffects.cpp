/*
 * Supplies the callbacks that carry a recipient's status change over to the member database, with
 * manual bounces going through a separately installed hook. The callbacks capture the settings by
 * value but the data module by reference, so DM must outlive the returned object.
 */
#include "tasks/RecipientMemberEffects.h"

#include "foundation/ServiceRegistry.h"
#include "memberdb/MemberEvents.h"

namespace {

TServiceHook<bool(quint8, const TSmtpAddress&, TDateTime)> gBounce{"SetRecipientBounceHook",
                                                                    "the manual bounce of a task recipient"};

}  // namespace

void SetRecipientBounceHook(std::function<bool(quint8 Kind, const TSmtpAddress& Address, TDateTime Date)> Hook) {
  gBounce.Set(std::move(Hook));
}

bool RecordRecipientBounce(quint8 Kind, const TSmtpAddress& Address, TDateTime Date) {
  // Without a provider the result is false and the hook is not called.
  return gBounce.Provided() && gBounce(Kind, Address, Date);
}

TRecipientMemberEffects MemberDatabaseEffects(TdmML& DM, TRecipientEffectSettings Settings) {
  TRecipientMemberEffects e;
  e.RecordBounce = [](quint8 Kind, const TSmtpAddress& Address) { return RecordRecipientBounce(Kind, Address, 0); };
  e.RecordResponse = [&DM, Settings](const TSmtpAddress& Address) {
    return RecordMemberResponse(DM, Address, Settings.Subject, 0);
  };
  e.RecordReadReceipt = [&DM, Settings](const TSmtpAddress& Address) {
    return RecordReadReceipt(DM, Address, Settings.Subject, 0, Settings.BounceDays);
  };
  e.RemoveFromAllGroups = [&DM, Settings](const TSmtpAddress& Address) {
    // The command object is built afresh for each removal, from the captured copy of the settings.
    TUnsubscribeCommand command(DM, Settings.Commands);
    return command.RemoveFromAllGroups(Address, TQVTAddress{}, QString(), false, 2);
  };
  return e;
}
