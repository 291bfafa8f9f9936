#pragma once

#include <QString>
#include <QtGlobal>

// Whether a delivery failure is permanent (hard) or temporary (soft), by the
// status a report gives and the text of the server's answer. The rules are
// tried in this order; the first that holds decides.
enum class TBounceRule {
  NoText,                 // neither status nor text: soft
  QuotaAfterStart,        // "QUOTA" or "MAILBOX IS FULL" after the first character: soft
  PolicyRefusal,          // a policy, spam, reputation or sender refusal: soft
  HardPhrase,             // a listed code or phrase of a missing recipient: hard
  NoMailAccount,          // "THIS USER DOESN'T HAVE A" ... " ACCOUNT": hard
  PermanentButTemporary,  // class 5 saying full, quota, limit, size, greylisting, rate, try again, or X.7.X: soft
  Permanent,              // class 5: hard
  TemporaryButNoSuchRecipient,  // class 4 saying the user or the domain does not exist: hard
  Temporary,              // class 4: soft
  NoClass,                // a text without a status class: soft
};

struct TBounceVerdict {
  quint8 Kind = 0;  // bkSoft or bkHard
  TBounceRule Rule = TBounceRule::NoText;
};

// Status is a delivery-status "Status" value ("5.1.1", "4.4.7 (delayed)") or
// only its class digit; it may be empty, and the text's own codes serve.
TBounceVerdict ClassifyBounce(const QString& Status, const QString& Diagnostic);
// The class digit (2, 4 or 5) of Status, else of the first enhanced status
// code (RFC 3463) in Text, else of its first SMTP reply code; 0 when none.
int BounceStatusClass(const QString& Status, const QString& Text);
// Where the first three-digit SMTP reply code of Text begins; -1 when none.
qsizetype IndexOfSmtpReplyCode(const QString& Text);
