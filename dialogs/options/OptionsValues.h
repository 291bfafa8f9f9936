#pragma once

#include <QString>

#include "foundation/DateRoutines.h"
#include "foundation/SmtpAddress.h"
#include "sending/forward/MemberSendingOptions.h"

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

// "Email Processing" (what OK checks of it).
struct TEmailProcessingPageValues {
  bool AutoChecking = false;  // "Check for new messages every"
  bool ProcessWebForms = false;   // "Process web forms submitted from your web site ..."
  QString WebFormSchema;          // "Web Form Format:", '' for the default schema
};

// "Automatic Emails " (what OK checks of it).
struct TAutoEmailsPageValues {
  bool CopyFailures = false;  // "Send a copy of failures to:"
  QString FailureAddress;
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
  TAutoEmailsPageValues AutoEmails;
  TSendingPageValues Sending;
  TISPLimitsPageValues ISPLimits;
  TMemberSendingPageValues MemberSending;
  TDatabasePageValues Database;
  TOtherPageValues Other;
};
