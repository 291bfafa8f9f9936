#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "foundation/DateRoutines.h"

class TdmML;
class TSendingModule;
struct TSendingProfile;

// The delivery of the due automated tasks (message types 1 to 3: forwards to
// a group and single automated messages), one run at a time: each task's
// stop conditions first, then the send over one SMTP connection per sending
// profile, then the task is removed, delayed, or reset for its resend days.
// Plain logic on the task table; the window supplies the confirmation and
// the progress.
class TAutomatedSender {
public:
  TAutomatedSender(TdmML& DM, TSendingModule& Module);
  ~TAutomatedSender();

  // Asked once per run (ConfirmAutomatedAction); default yes.
  std::function<bool(const QString& Text)> Confirm;
  // Progress of the run: the task's text, rows looked at, rows due; true
  // when the user cancelled.
  std::function<bool(const QString& Text, int Position, int Maximum)> Progress;
  // The sending profile of the current task (default: the task's own).
  std::function<void(TSendingProfile& Profile)> TaskProfile;
  // The task being delivered by the batch sender (0 none).
  int ActiveTaskID = 0;
  // The automated role's sending method, for the internet check.
  int AutomatedMethod = 4;
  bool TriggerSendReceiveAfterOLE = true;

  // Sends the due tasks; TimeSensitiveOnly (at closing) only those marked
  // time-sensitive. Errors are logged and shown as a warning.
  void SendAutomatedMessages(bool TimeSensitiveOnly);

  // What the last run did.
  int Sent() const { return fSent; }
  int Failed() const { return fFailed; }
  int Removed() const { return fRemoved; }

private:
  struct TPendingSend;  // a message of a group, its task and its outcome
  struct TRunState {
    bool TimeSensitiveOnly = false;
    bool Online = true;
    bool Refused = false;  // the user declined the run's confirmation
  };
  enum class TDueCheck { Send, Skip, Stop };
  // Locates the due task Index and runs its checks: stop conditions, pause
  // or delay; Send marks it as sending. REQUIRES: a unit of work is open.
  TDueCheck CheckDueTask(int Index, const TRunState& Run, int Position, int Count);
  // The message of the current task (message type 3) with its profile.
  TPendingSend PrepareAutomatedMessage(int Index);
  // Sends the group's messages, closing the connection after a failure.
  // When it raises, the outcomes of those sent are recorded, the tasks
  // after the one in hand are released and Group is emptied.
  void SendGroup(QList<TPendingSend>& Group);
  // The outcomes of the group in a unit of its own / in the open unit.
  void RecordGroup(const QList<TPendingSend>& Group);
  void RecordOutcomes(const QList<TPendingSend>& Group);
  // Tasks marked that never went out lose the mark, so they are due again.
  void ReleaseUnsent(const QList<TPendingSend>& Unsent);
  // The counts, history and statistics of the current task's message.
  void RecordAutomatedMessage(const TPendingSend& Sent);
  // The current task after its send: removed, reset for its resend days,
  // or (on failure) left as the failure set it.
  void FinishTask(bool Ok);
  bool ForwardMembersMessageToGroup();
  void SMTPConnect(TSendingProfile& Profile);
  void SMTPDisconnect();
  // The first stop condition that holds removes the task; true then.
  bool RemovedByStopConditions(const QString& Recipient);
  void RemoveTask(int MemberID, const QString& Recipient, int Code, const QString& Detail, int DetailID);
  void ProfileOfTask(TSendingProfile& Profile);

  TdmML& fDM;
  TSendingModule& fModule;
  int fConnectedProfile = 0;
  bool fConnected = false;
  bool fUsedOutlook = false;
  int fSent = 0, fFailed = 0, fRemoved = 0;
};

// The days after which a sent task goes out again: AutoResendDays, else
// Frequency (minutes) in whole days.
int AutomatedResendDays(int AutoResendDays, int FrequencyMinutes);
