#pragma once

class TdmML;

// Membership consistency checks of the optimise run.

// Deletes the memberships of deleted groups, then recounts members whose
// cached group count is wrong and handles members without any group: five
// or fewer are removed, more ask whether to put them into
// "Orphaned_Members" instead. False when it failed or was cancelled (a
// cancelled delete stops the check before anything is counted).
bool CheckForOrphanedMembers(TdmML& DM);
// Deletes membership rows whose member no longer exists, each with a
// history row; more than ten ask first. False when it failed or was cancelled.
bool CheckTblLinksForOrphans(TdmML& DM);
