#pragma once

#include <functional>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "memberdb/UnsubscribeCommand.h"
#include "tasks/RecipientStatus.h"

class TdmML;

// The side effects of recipient status changes on the member database:
// responses and read receipts in the member's history, the removal from all
// groups as the administrator, and manual bounces through the hook below.
struct TRecipientEffectSettings {
  TListCommandSettings Commands;  // of the removal from all groups
  int BounceDays = 7;             // read receipts within these days are repeats
  QString Subject;                // the task's subject, written with responses and receipts
};
TRecipientMemberEffects MemberDatabaseEffects(TdmML& DM, TRecipientEffectSettings Settings);

// The bounce policy's manual bounce of a kind (0 temporary, 1 permanent, 2
// remove) as an administrator action, installed by the program; without it
// the missing service is logged and nothing is recorded.
void SetRecipientBounceHook(std::function<bool(quint8 Kind, const TSmtpAddress& Address, TDateTime Date)> Hook);
bool RecordRecipientBounce(quint8 Kind, const TSmtpAddress& Address, TDateTime Date);
