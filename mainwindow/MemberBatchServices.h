#pragma once

#include <QString>

class TdmML;
class Tfrmmain;

// The batch member operation of the member commands: the batch engine over the open database, with the window's settings,
// its grid frozen during runs over several members.
void InstallMemberBatchServices(Tfrmmain& Window);

// The blocked-address list's adding of one item (an address or "*@domain")
// as a new entry, quietly, for the batch's block actions; false when it was
// not added.
bool AddToBlockedListForBatch(TdmML& DM, const QString& Item);
