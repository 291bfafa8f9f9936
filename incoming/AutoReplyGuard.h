#pragma once

#include <QString>

struct TMimeMessage;

// The guard against mail loops (RFC 3834): every message the program sends
// by itself is marked automatic, and a received message is answered
// automatically only when nothing marks it as automatic or list mail.

// The header line of an automated message: "Auto-Submitted: auto-replied"
// for an answer to a received message, else "Auto-Submitted: auto-generated".
QString AutoSubmittedHeaderLine(bool ReplyToReceivedMessage);

// The automated task of that name answers a request (acknowledgements,
// confirmation requests, advisories, information replies), by the task names
// the senders give.
bool IsAutomatedReplyTask(const QString& TaskName);

// Why a received message must not be answered automatically; '' when it may
// be: an Auto-Submitted header other than "no", Precedence bulk, list or junk,
// a List-Id, List-Unsubscribe, List-Post or X-Loop header, an X-Autoreply
// other than "no", an X-Auto-Response-Suppress other than "None", an empty
// or null Return-Path, or a sender (From or Return-Path) that is a mailer
// daemon or postmaster. Every instance of each header is read.
QString AutomaticReplyRefusal(const TMimeMessage& Message);
// AutomaticReplyRefusal gives ''.
bool MayAnswerAutomatically(const TMimeMessage& Message);
