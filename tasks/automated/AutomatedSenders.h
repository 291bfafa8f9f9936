#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/QVTAddress.h"
#include "foundation/SmtpAddress.h"

// One sender per kind of automated message. Each chooses its template
// (AckTemplateFiles.h), queues it through the core sender with the kind's
// task name, history code, sender and copies, and gives True when it was
// queued or there was nothing to send (no template chosen), False when
// queueing failed. Failure acknowledgements and advisories go to one address
// at most kMaxNoticesPerDay times a day (EventCounts.h); beyond that nothing
// is sent (True, logged).

// The group's welcome message, then the group's delayed follow-ups (".skd").
bool SendWelcomeMessage(const TSmtpAddress& Recipient, const QString& GroupName, const TQVTAddress& Member,
                        TDateTime Date, const QStringList& ExtraFields, const QString& Language);
// Copied to [Settings] AcknowledgementFailureEmail when Success is off.
bool SendSubscribeAcknowledgement(const TSmtpAddress& Recipient, bool Success, const QString& Result,
                                  const QString& ResultInEnglish, TDateTime Date, const QString& GroupName,
                                  const QStringList& ExtraFields, const QString& Language, const TQVTAddress& Member);
bool SendUnsubscribeAcknowledgement(const TSmtpAddress& Recipient, bool Success, const QString& Result,
                                    const QString& ResultInEnglish, TDateTime Date, const QString& GroupName,
                                    const QStringList& ExtraFields, const QString& Language,
                                    const TQVTAddress& Member);
// "Modify.qvt" while [Settings] ModifyAcknowledgement is on; copied to the
// other address of the change too.
bool SendEmailUpdateAcknowledgement(const TSmtpAddress& Recipient, const TSmtpAddress& OtherAddress, bool Success,
                                    TDateTime Date, const QStringList& ExtraFields, const QString& Language,
                                    const TQVTAddress& Member, const QString& ResultInEnglish, const QString& Result);
// "VacationMode.qvt" (the caller checks [AutoProcessing] VacationAcknowledgement);
// Success tells whether vacation mode was switched on.
bool SendVacationAcknowledgement(const TSmtpAddress& Recipient, bool Success, const QString& Result,
                                 const QString& ResultInEnglish, TDateTime Date, const QStringList& ExtraFields,
                                 const QString& Language, const TQVTAddress& Member);
// "Unforwardable.qvt", always copied to AcknowledgementFailureEmail.
bool SendSendingFailureAdvisory(const TSmtpAddress& Recipient, const QString& Result, const QString& ResultInEnglish);
// The confirmation requests of double opt-in: FileName is the caller's
// choice; the subject carries "(QVT-ID:" + RequestTag + ")" (the request
// number and its token), "REMINDER: " in front of a reminder.
bool SendSubscribeDoubleOptInRequest(const QString& FileName, const TSmtpAddress& Recipient, const TQVTAddress& Member,
                                     bool Interactive, bool Reminder, const QString& RequestTag, TDateTime Date,
                                     const QString& GroupName, const QStringList& ExtraFields,
                                     const QString& Language);
bool SendUnsubscribeDoubleOptInRequest(const QString& FileName, const TSmtpAddress& Recipient,
                                       const TQVTAddress& Member, bool Interactive, bool Reminder, const QString& RequestTag,
                                       TDateTime Date, const QString& GroupName, const QStringList& ExtraFields,
                                       const QString& Language);
// The reminder of the member for the group (GroupID -1: the default
// reminder, while [MessageChecking] SendReminderForUnassignedGroups is on),
// logged in "Reminders.txt" and "Reminders.csv" of the database folder with
// [Sending] ReminderLogging, then the member's last reminder set. Raises
// EError "MemberID lookup failure" for an unknown member, and when the last
// reminder cannot be set.
void SendReminderMessage(int MemberID, int GroupID);
// "Birthday.qvt", time-sensitive.
bool SendBirthdayGreeting(const TSmtpAddress& Recipient, const TQVTAddress& Member, const QString& Language,
                          TDateTime Date, const QStringList& ExtraFields);
// The answers to information requests, plain text with the body "%Result%".
bool SendGroupInformation(const TSmtpAddress& Recipient, const QString& Groups);
bool SendSubscriptionInformation(const TSmtpAddress& Recipient, const QString& Groups);
