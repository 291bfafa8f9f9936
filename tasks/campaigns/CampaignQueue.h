#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "foundation/SmtpAddress.h"
#include "foundation/StopDeliveryConditions.h"

class TdmML;

// Start Sending of a campaign: one sending task per checked message, all
// on one recipient list (or one "CREATE-FROM:" text when the list is built
// as sending starts), each due at now plus its delay.

// A checked message of the campaign, in list order.
struct TCampaignMessage {
  int Position = 0;  // its place in the list, from 0: the task is named Name + " " + (Position + 1)
  QString MessageFile;
  int DelayHours = 0;
  int ResendDays = 0;
  QString SendLogFile;
};

// What every task of the campaign shares.
struct TCampaignSending {
  QString Name;
  int CampaignID = 0;
  TStopDeliveryConditions StopConditions;
  int ProfileID = 0;
  int Method = 0;                // the profile's sending method
  TSmtpAddress SenderOverride;   // the tasks' sender ('' the profile's)
  TSmtpAddress Sender;           // who the sending log names as sender
  QStringList To, Cc, Bcc;       // the fixed addresses
  int RecipientsPerMessage = 1;
  int AmazonCap = 50;
  int AutoIndividualizeMax = 30;
  QString Caption;               // the recipients description
  QString GroupFilter;           // the recipients dialog's group filter text
  QString SelectedGroups;        // the addressed groups' names for the history
  bool Deferred = false;         // the list is built when sending starts (needs a group filter)
  QString DateFormat, CurrentYear;  // the personalization settings
  std::function<int()> Total;                        // the recipient count
  std::function<int(int SendLogIndex)> BuildList;    // fills the send list: its rows, or -1
  QString SendListFile;                              // the send list's file name
  std::function<void()> IncrementGroupSentCounts;
  std::function<void()> DiscardList;                 // empties the send list when nothing was queued
  std::function<void()> Beep;                        // after a large list was stored
};

// The outcome of QueueCampaignMessages.
struct TCampaignQueued {
  int Outcome = 0;        // 0 nothing queued, 1 tasks on a built list, 2 tasks whose list is built later
  int Total = 0;
  QList<int> TaskIDs;     // of the posted rows, in list order
  QStringList Tables;     // each task's SendTableFile
};

// Queues the messages. Not deferred: the sending-log row of the first
// message, the send list, then a task row per message, the second and later
// on their own copies of the list (made in the same folder, named with "_"
// and the position); the member records, group counters and history once
// the first task stands. A failure before the first task undoes the log row
// and the list; a later one keeps the tasks already queued and names the
// message that was not. Refusals and errors go to the user-message routine.
TCampaignQueued QueueCampaignMessages(TdmML& DM, const std::vector<TCampaignMessage>& Messages,
                                      const TCampaignSending& Sending);

// Runs before each task row is posted (the row in append mode) with the
// message's place in Messages; a throw makes that post fail. For tests of
// a failure part-way only.
void SetCampaignPostFaultForTests(std::function<void(int Index)> Hook);
