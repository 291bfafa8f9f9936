#pragma once

#include <QString>

#include <vector>

#include "foundation/DateRoutines.h"

// Campaign files: delayed-message task files with the extension ".xcamp"
// in the "Campaigns" folder, their message sections named "Task_%d".

inline const QString kCampaignExtension = QStringLiteral(".xcamp");
inline const QString kCampaignSubFolder = QStringLiteral("Campaigns");
inline const QString kCampaignSectionFormat = QStringLiteral("Task_%1");

// "Campaign_n.xcamp" in the "Campaigns" folder (made when missing), n the
// first free number from 1; '' when the folder cannot be made.
QString NewCampaignFileName();

// Whether MessageFile may be read for the campaign in CampaignFile: it
// lies in the "Campaigns" folder or beside the campaign file (real paths).
bool CampaignMessageFileAllowed(const QString& CampaignFile, const QString& MessageFile);
// "The message file %s is outside the campaign's folder"
QString CampaignMessageOutsideText(const QString& MessageFile);

// An entry of "Recent Campaigns".
struct TRecentCampaign {
  QString Name;       // the file's Name, else its base name
  TDateTime Date = 0;  // LastUsed; 0 when it is no date
  QString File;
};
// name|date|file, the date in the short date format.
QString RecentCampaignEntryText(const TRecentCampaign& Entry);
// Split at the first two "|"; a date that is not one reads 0.
TRecentCampaign ParseRecentCampaignEntry(const QString& Text);
// The name, then " (" + date + ")" when the date is positive.
QString RecentCampaignCaption(const TRecentCampaign& Entry);
// Every "*.xcamp" of Folder, newest first.
std::vector<TRecentCampaign> ListRecentCampaigns(const QString& Folder);

// Deletes the message files the campaign's sections name that lie in the
// "Campaigns" folder (a file named elsewhere is left), then the campaign
// file. Raises EError when a file cannot be deleted.
void DeleteCampaignFile(const QString& File);

// DatabaseFolder + "SendLogs/Mail_Sent_" + Now as "yyyy-MM-dd_hh-mm" + "_" +
// (Index + 1) + ".txt", with "_" and a number from 2 before ".txt" when that
// file exists (two campaigns started in one minute). The file is created
// empty to hold the name; '' when none can be made.
QString GetCampaignSendLogFileName(const QString& DatabaseFolder, int Index, TDateTime Now);
