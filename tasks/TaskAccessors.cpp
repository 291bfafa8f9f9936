/*
 * Reads and writes the current row of tblSendTasks by field name, adding the fallbacks that raw
 * fields lack. Sender, profile and speed each have a substitute when the task itself sets none.
 * The profile rules all rest on GetTaskSendingProfileID, so a change there also reaches the SMS
 * test, the sender address and the profile lookup. IsDisplayTaskDeferred reads the separate
 * tblSendTasks_Display instead.
 */
#include "tasks/TaskAccessors.h"

#include "foundation/DateRoutines.h"
#include "foundation/DebugLogHook.h"
#include "foundation/TextRoutines.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/SendingSpeedText.h"
#include "memberdb/dmML.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TField* TaskField(TdmML& DM, const char* Name) { return DM.tblSendTasks->FieldByName(Name); }

QString TaskText(TdmML& DM, const char* Name) { return TaskField(DM, Name)->AsString(); }

// The role pseudo-ID of a message type.
int RoleProfileIDOfType(int MessageType) {
  // Administrator messages, administrator forwards and unknown type values all fall to the
  // administrator role.
  switch (MessageType) {
    case tmtMemberForward: return kForwardingRoleProfileID;
    case tmtAutomatedMessage: return kAutomatedRoleProfileID;
    default: return kAdminRoleProfileID;
  }
}

}  // namespace

TSmtpAddress GetCurrentTaskSender(TdmML& DM) { return MakeSmtpAddressFromEmail(TaskText(DM, "MessageSender"), false); }

TSmtpAddress GetCurrentTaskSenderAddress(TdmML& DM) {
  const TSmtpAddress Sender = GetCurrentTaskSender(DM);
  // The profile is looked up only when the override is unassigned.
  if (IsSmtpAddressAssigned(Sender)) return Sender;
  TSendingProfile Profile;
  GetTaskSendingProfile(DM, Profile);
  return Profile.GetSenderAddress();
}

void SetTaskSenderOverride(TdmML& DM, const TSmtpAddress& Sender) {
  SetTextField(*DM.tblSendTasks, "MessageSender", GetSmtpAddressText(Sender));
}

int GetTaskSendingProfileID(TdmML& DM, bool ResolveByType) {
  const int Method = TaskField(DM, "SendMethod")->AsInteger();
  // This test must come first: the SMS ID, 2, lies inside the old range 0 to 5 and would otherwise
  // be turned into a role ID. ResolveByType does not affect SMS either.
  if (Method == kSmsProfileID) return Method;
  // 0 to 5 are sending methods of older databases, not profile IDs.
  if (ResolveByType || (Method >= 0 && Method <= 5))
    return RoleProfileIDOfType(TaskField(DM, "MessageType")->AsInteger());
  return Method;
}

int GetTaskSendMethod(TdmML& DM) { return GetTaskSendingProfileID(DM, false); }

bool IsCurrentTaskSMS(TdmML& DM) { return GetTaskSendMethod(DM) == kSmsProfileID; }

void GetTaskSendingProfile(TdmML& DM, TSendingProfile& Profile) {
  // The first ID is the wanted profile, the second the role to fall back on. SendMethod 75 with an
  // administrator message passes 75 and 30; an old value 3 on a member forward passes 50 twice;
  // SMS passes 2 twice.
  SendingProfiles().ProfileByID(GetTaskSendMethod(DM), GetTaskSendingProfileID(DM, true), Profile);
}

void SetTaskSendingProfileID(TdmML& DM, int ProfileID) { TaskField(DM, "SendMethod")->SetAsInteger(ProfileID); }

double GetCurrentTaskSendingSpeed(TdmML& DM) {
  const double Speed = TaskField(DM, "SendingSpeed")->AsFloat();
  // Exactly 0 means no speed is stored. The substitute is taken from the administrator role
  // whatever the task's message type.
  if (Speed != 0) return Speed;
  return GetMeasuredDeliveryTime(SendingProfiles().GetSendingMethod(kAdminRole));
}

void SetCurrentTaskSendingSpeed(TdmML& DM, double Value) { TaskField(DM, "SendingSpeed")->SetAsFloat(Value); }

QString GetCurrentTaskSendingSpeedText(TdmML& DM) {
  // Formats the stored field itself, without the measured substitute of
  // GetCurrentTaskSendingSpeed, so the text and that number can differ for a task with speed 0.
  return FormatSendingSpeed(true, TaskField(DM, "SendingSpeed")->AsFloat());
}

QStringList GetCurrentTaskList(TdmML& DM, const char* Name) {
  QStringList items;
  for (const QString& line : TaskText(DM, Name).split(QLatin1Char('\n'))) {
    // Trimming also removes the "\r" that splitting at "\n" leaves on lines ending in "\r\n".
    const QString item = line.trimmed();
    if (!item.isEmpty()) items << item;
  }
  return items;
}

QString GetCurrentTaskDisplayName(TdmML& DM, int MaxLen) {
  QString Name = TaskText(DM, "TaskName");
  if (Name.isEmpty()) Name = TaskText(DM, "Subject");
  // A MaxLen of 0 or less returns the whole name.
  return MaxLen > 0 ? TruncateText(Name, MaxLen, true) : Name;
}

TXMessage GetCurrentTaskMessage(TdmML& DM) {
  return MakeXMessage(TaskText(DM, "Subject"), TaskText(DM, "Body"), TaskText(DM, "PlainTextBody"),
                      TaskField(DM, "HTMLFormat")->AsBoolean(), TaskText(DM, "CharSet"),
                      TaskField(DM, "Urgent")->AsBoolean());
}

void SettblSendTasksXMessage(TdmML& DM, const TXMessage& Message) {
  // Nothing here calls Edit or Post: the record must already be in an editable state, and the
  // caller saves it.
  TLORNEXTable& Tasks = *DM.tblSendTasks;
  SetTextField(Tasks, "Subject", Message.Subject);
  SetTextField(Tasks, "Body", Message.Body);
  SetTextField(Tasks, "PlainTextBody", Message.PlainTextBody);
  Tasks.FieldByName("HTMLFormat")->SetAsBoolean(Message.IsHTML);
  SetTextField(Tasks, "CharSet", Message.CharSet);
  Tasks.FieldByName("Urgent")->SetAsBoolean(Message.Urgent);
  AddToDebugLog(QStringLiteral("SettblSendTasksXMessage"), "Message Body:\r\n" + Message.Body);
  AddToDebugLog(QStringLiteral("SettblSendTasksXMessage"), "CharSet: " + Message.CharSet);
}

bool IsDisplayTaskDeferred(TdmML& DM) {
  TLORNEXTable& Display = *DM.tblSendTasks_Display;
  if (Display.FieldByName("MessageType")->AsInteger() != tmtAdminMessage) return false;
  const bool BeforeNextSend = CurrentDateTime() < DateTimeField(Display, "NextSend");
  if (Display.FieldByName("SendMethod")->AsInteger() == kSmsProfileID) return BeforeNextSend;
  // A batch task stays deferred even after NextSend has passed: a SendCountPerBatch of 20 is
  // enough on its own.
  return BeforeNextSend || Display.FieldByName("SendCountPerBatch")->AsInteger() > 0;
}
