#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "tasks/forward/MemberSendingOptions.h"

// The values the pages of the Options window edit, one record a page. A
// page widget reads and writes its record; the model loads the records from
// the settings and stores them back on OK.

// "Groups".
struct TGroupsPageValues {
  bool AllowSubGroups = false;  // applied at once
  QString DefaultGroup;         // the default-group combo's text
  int SubscribeInvalidGroup = 2;
  int SubscribeNoGroup = 0;
  int UnsubscribeInvalidGroup = 2;
  int UnsubscribeNoGroup = 4;
};

// "Email Processing". The retrieval accounts are edited in place.
struct TEmailProcessingPageValues {
  bool AutoChecking = false;       // "Check for new messages every"
  int AutoCheckingFrequency = 60;  // minutes, 1 .. 1000
  bool IgnoreHours = false;        // "Except between"
  TDateTime IgnoreHoursFrom = 0, IgnoreHoursTo = 0;
  TDateTime DailyTasksTime = 3.0 / 24;  // "Perform automated daily tasks at:"
  bool ShownRetrievalTasksWarning = false;
  bool ProcessWebForms = false;  // "Process web forms submitted from your web site ..."
  QString WebFormSchema;         // "Web Form Format:", '' for the default schema
};

// A day or month count shown as a box with a spin: the box checked when the
// count is on, the spin holding the count (or a fallback while off).
struct TCountOption {
  bool On = false;
  int Count = 0;
};

// "Double Opt-In".
struct TOptInPageValues {
  bool SubscribeDoubleOptIn = false;
  bool UnsubscribeDoubleOptOut = false;
  TCountOption Reminders{true, 10};  // "Send a reminder message after" .. "days", 1 .. 365
  TCountOption DeleteOld{true, 90};  // "Delete unconfirmed requests after" .. "days", 1 .. 1000
};

// The seven automatic-message switches of "Automatic Emails ".
enum class TAutoMessage { Welcome, Birthday, Reminder, SubscribeAck, UnsubscribeAck, ModifyAck, VacationAck };
constexpr int kAutoMessageCount = 7;

// "Automatic Emails ".
struct TAutoEmailsPageValues {
  bool Messages[kAutoMessageCount] = {};  // by TAutoMessage
  QString AckLanguage;                    // "Processing Summary Language:"
  bool CopyFailures = false;              // "Send a copy of failures to:"
  QString FailureAddress;
  bool ShownAutoResponderWarning = false;
  bool& Message(TAutoMessage M) { return Messages[int(M)]; }
  bool Message(TAutoMessage M) const { return Messages[int(M)]; }
};

// "Commands": the working word lists and the command switches.
struct TCommandsPageValues {
  QStringList SubscribeWords, UnsubscribeWords, ModifyWords, IgnoredWords;
  QString AddAddress;     // "Or any message sent to:" under subscribing
  QString RemoveAddress;  // and under removing
  bool AllowSubInfo = true;
  bool AllowGroupInfo = false;
};

// "Blocking". The blocked-address table changes at once and is not here.
struct TBlockingPageValues {
  QStringList BlockedCountries;
  QStringList BlockedTexts;  // "Block addresses containing the following text:"
  int UnsubscriberBlocking = 0;
  bool BlockInvalidTlds = false;
  bool BlockUndeliverables = false;
  bool AutoImport = false;  // "Automatically import from Global Blocking List"
  QString AutoImportFile;
  int BlockedAckMode = 0;  // "Send Subscribe Acknowledgements when blocked:"
};

// "Delivery Failure".
struct TDeliveryFailurePageValues {
  bool ProcessUndeliverables = true;
  QStringList UndeliverableSubjects;
  TCountOption RemoveAtCount{false, 5};      // "Remove addresses when undeliverable count reaches:", 1 .. 999
  TCountOption ResetAfterMonths{false, 12};  // "Reset undeliverable count if there are no failures in", 1 .. 1200
  int HardBounceRatio = 3;                   // 1 .. 999
  bool DeleteOutOfOffice = false;
  QStringList OutOfOfficeSubjects;
};

// "Sending Email".
struct TSendingPageValues {
  int RecipientsPerMessage = 49;  // 1: a separate message to each contact
  TSmtpAddress ToAddress;         // "Displayed To address:"
  bool ToAddressEnabled = true;   // its combo is enabled
  bool DontShowToAddressWarning = false;
  int AutoIndividualizeMaxRecipientCount = 30;
  int DisplaySendingSummary = 2;
  QString EmailSendingSummary;
  int EmailSendingSummaryAttachments = 1;
  // The role profiles chosen; the page fills them from the sending
  // profiles. -1: the administrator's combo chose none.
  bool ProfilesShown = false;
  int AdminProfileID = -1;
  int AutomatedProfileID = 0;  // 0 when the automated box is clear
};

// "ISP Limits".
struct TISPLimitsPageValues {
  bool CountRestrictionEnabled = false;  // "Don't send to more than "
  int CountRestrictionMaxRecipients = 250;
  int CountRestrictionPerMinutes = 60;
  bool CountRestrictionStrictLimiting = false;
  int StaggerDelay = 0;                 // seconds, 0 off
  bool TimeRestrictionEnabled = false;  // "Don't send between"
  TDateTime TimeRestrictionStartTime = 6.0 / 24;
  TDateTime TimeRestrictionEndTime = 18.0 / 24;
  QString TimeRestrictionDays = QStringLiteral("1111111");
  bool TimeRestrictionAllowAutomated = false;
  bool SmtpServerBoundByISPLimits = false;
  // Not stored: a chosen profile sends through the internal SMTP server.
  bool InternalServerChosen = false;
};

// "Member Sending" (what OK checks of it).
struct TMemberSendingPageValues {
  bool AllowMemberSending = false;
  bool OwnAccount = false;  // the member-sending account reads its own source
  int ForwardingRights = 2;
  QString ForwardingAddresses;
  QString PermittedGroup;
  int MemberMessageDetermination = 1;  // 0 "All messages in folder"
  bool DefaultNoMemberSending = true;  // "Don't allow members to send until accepted"
  int Moderation = 0;
  QString DefaultGroup;
  bool DefaultGroupEnabled = false;  // its combo is enabled
  int ForwardingGroup = 0;           // "How is the destination group determined?"
  bool AlsoSendToSubGroups = false;
  // The advanced options' fields (sender, attachments, subject, warning,
  // header and footer), stored with the page.
  TMemberSendingOptions Advanced;
};

// "Database".
struct TDatabasePageValues {
  int DBUsageProfile = 0;
  bool AutoSearch = true;
  bool EachDBHasOwnSettings = false;
  bool OptimizeAuto = false;
  int OptimizeFrequency = 7;  // 1 .. 365
  bool FixEmailErrors = false;
  bool GuessCountry = true;
  bool AllowEntriesWithoutEmail = false;  // [Settings] OnlyInsertEmailEntries inverted
  bool AllowDuplicates = false;
  bool OnlySendOnceToDuplicates = true;  // [Database] SendToDuplicateEmailAddresses inverted
  int AutoBackUp = 0;
  bool BackUpToFolder = true;
  QString BackUpFolder;
  bool BackUpToEmail = false;
  QString BackUpEmail;
};

// The read-receipt box: its three states.
enum class TReadReceiptState { Unchecked, Checked, Grayed };

// "Other".
struct TOtherPageValues {
  int EmailSoftware = 6;  // applied at once; -1: none selected
  int UIStyle = 0;
  bool CloseToTray = false;
  bool ConfirmSingleUserDeletion = true;
  bool ShowGlyphs = false;  // [Settings] DisableAllButtonGlyphs inverted; applied at once
  bool AlwaysStartInHome = true;
  TReadReceiptState ReadReceipts = TReadReceiptState::Unchecked;
  int ResponseMethod = 1;
  QString ResponseGroups;
  bool SMSSending = false;
};

struct TOptionsValues {
  TGroupsPageValues Groups;
  TEmailProcessingPageValues EmailProcessing;
  TOptInPageValues OptIn;
  TAutoEmailsPageValues AutoEmails;
  TCommandsPageValues Commands;
  TBlockingPageValues Blocking;
  TDeliveryFailurePageValues DeliveryFailure;
  TSendingPageValues Sending;
  TISPLimitsPageValues ISPLimits;
  TMemberSendingPageValues MemberSending;
  TDatabasePageValues Database;
  TOtherPageValues Other;
};
