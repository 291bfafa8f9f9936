#include "dialogs/options/MemberRecordSettings.h"

#include "dialogs/options/SettingsRecords.h"
#include "memberdb/MemberRecordServices.h"

void LoadMemberRecordSettingsFrom(const TSettingsRecords& R) {
  TMemberRecordServices& s = MemberRecordServices();
  s.AllowDuplicateEmailAddresses = R.Database.AllowDuplicateEmailAddresses;
  s.GuessFirstLastName = R.Database.GuessFirstLastName;
  s.StarStatusCriteria = R.Display.StarStatusCriteria;
  s.StarStatus1Star = R.Display.StarStatus1Star;
  s.StarStatus2Star = R.Display.StarStatus2Star;
  s.StarStatus3Star = R.Display.StarStatus3Star;
}
