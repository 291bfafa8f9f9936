#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "foundation/DateRoutines.h"
#include "sending/batch/BatchServices.h"

class TdmML;
class TdmMailSend;
class TBatchDelivery;
struct TSendingProfile;

// Running a sending task: one call sends at most one batch of the task to
// its remaining recipients through the sending module, records the counts
// and decides the task's next state and due time (BatchRunDecision.h). One
// task is sent at a time: the main window's active sending task is the
// guard, set for the run and cleared on every way out together with the
// send-cancel flag. Main thread only.
class TSendTaskRun {
public:
  TSendTaskRun(TdmML& DM, TdmMailSend& MailSend, TBatchServices Services);

  // One batch of the task with that Index; ShowMessages puts errors on the
  // screen. True when the run completed the task, or when a list built at
  // start was empty.
  bool SendBatchMessageTask(int TaskIndex, bool ShowMessages);
  // The run itself, on the task's loaded send list; true only when the task
  // completed with deliveries.
  bool DoSendBatchMessageTask(int TaskIndex, bool ShowMessages);
  // Builds the send list of the current task whose SendTableFile holds a
  // "CREATE-FROM:" group list (Which must be 1, the sending copy): the
  // number of recipients, 0 for none, -1 on error.
  int BuildRecipientListForCurrentSendingTask(int Which, bool ShowMessages);
  // Sets the current task to send again at NextSend (one more attempt when
  // CountAttempt; ProfileID 0 or above becomes its SendMethod).
  void DoSetToSendAgain(bool CountAttempt, int ProfileID, TDateTime NextSend);

  // The task's profile; by default its SendMethod's profile of the program.
  std::function<void(TSendingProfile& Profile)> TaskProfile;
  // Called with the batch just before it is delivered (the benchmark and
  // tests read its state afterwards through the counts on the task row).
  std::function<void(TBatchDelivery& Batch)> BeforeDelivery;

private:
  void Log(const QString& Text) const;
  void ProfileOfTask(TSendingProfile& Profile);
  void CheckSendList(bool Stops, const QString& Path);
  // Rows an earlier run left attempted become unknown (committed); their addresses.
  QStringList ResolveAttemptedRecipients();

  TdmML& fDM;
  TdmMailSend& fMail;
  TBatchServices fServices;
  QString fSendListPath;
  QString fTaskCaption, fTaskName;
};
