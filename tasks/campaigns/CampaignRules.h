#pragma once

#include <QString>

// The last checks before a campaign is sent: '' when it may go, else the
// information to show (no name, no messages, none checked).
QString CampaignValidationProblem(const QString& Name, int MessageCount, int CheckedCount);

// "Campaign on %s" with the date in the short date format.
QString NewCampaignName(double Today);
