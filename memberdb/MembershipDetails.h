#pragma once

#include <QString>

class TdmML;

// The plain-text membership report of tblMain's current member: the
// section of one group (by name), or of every live group with a heading;
// with Full (and no group) the member's record summary and vacation state.
QString GetMembershipDetails(TdmML& DM, const QString& GroupName, bool Full);
