#pragma once

class TdmML;

// The member database's answers to the message code about the member on
// which tblMain stands: its field values by name for personalization and
// conditions, its groups, and finding a member by address.

// Installs DM as the member database of the recipient field values
// (RecipientMemberServices) and the message settings' postal block as the
// member database's (MemberRecordServices); Uninstall restores the defaults
// when DM's services are the installed ones.
void InstallMessageMemberServices(TdmML& DM);
void UninstallMessageMemberServices(TdmML& DM);
