#pragma once

#include <QString>

#include "foundation/SmtpAddress.h"

class TdmML;

// The group checks of the list commands and of the dialogs that take a
// group name: is the group there, and what the user says when it is not.
// Questions go through the user-message routine and the group chooser of
// memberdb/SubscribeServices.h.

// The kinds of CheckGroup.
constexpr int gkUnsubscribe = -1;
constexpr int gkSubscribe = 1;
constexpr int gkOwnEntry = 99;

// A group of that name exists and is not marked deleted.
bool SupportedGroup(TdmML& DM, const QString& Group);
// The chooser's question for an unknown (or missing) group of the kind.
QString CheckGroupQuestion(const QString& Group, int Kind);
// True at once for a supported group. Otherwise, without ConfirmOnly the
// group chooser is shown (the address with ShowAddress) and Group becomes
// the chosen name; with ConfirmOnly the user confirms the named group (no
// group: an information box and False). A positive answer outside an
// unsubscribe creates the group; a name the group rules refuse gives False.
bool CheckGroup(TdmML& DM, QString& Group, bool ConfirmOnly, int Kind, TSmtpAddress& Address, bool ShowAddress);
// Checks a group text (a dialog's group combo: gui/memberdb/GroupComboCheck.h):
// all groups only with AllowAllGroups, several names only with AllowSeveral;
// every name through CheckGroup (kind 99). The text is replaced only when
// all passed.
bool CheckGroupSupported_GroupsText(TdmML& DM, QString& Text, bool AllowAllGroups, bool AllowSeveral,
                                    bool ConfirmOnly);
