#pragma once

#include <QString>
#include <QStringList>

#include "foundation/ServerSettings.h"
#include "foundation/SmtpAddress.h"
#include "sending/AmazonApiSettings.h"

class TCustomIniFile;

// Pseudo profile IDs accepted wherever a profile ID is passed.
constexpr int kSmsProfileID = 2;
constexpr int kAdminRoleProfileID = 30;
constexpr int kAutomatedRoleProfileID = 40;
constexpr int kForwardingRoleProfileID = 50;
constexpr int kNoFallbackProfileID = -1;

// A new random profile, signature or account ID: 10000 + R - Offset with
// 0 <= R < 2147473637.
int NewRandomID(int Offset);

// The name of a sending method 1-8; Fallback for any other value.
QString GetSendingMethodName(int Method, const QString& Fallback);

// How and as whom a message is sent. A value type, copied on assignment.
struct TSendingProfile {
  int ID = 0;  // 0: not yet numbered (GetID draws one)
  QString ProfileName;  // '' while it equals the default name
  int Signature = 0;    // signature ID; 0 none
  TSmtpAddress SenderAddress;
  bool Outlook_OverrideSenderAddress = false;
  QString Outlook_SendUsingAccount;
  TSmtpSettings SmtpSettings;  // Host, Username, Password may be comma lists
  TInternalSMTPServerSettings InternalServerSettings;
  TAmazonApiSettings AmazonApiSettings;
  int ServerIndex = 0;     // rotation position in a host list; not stored
  quint8 SendingMethod = 0;  // stored method 0-8

  // Cleared fields, a new random ID and DefaultSender as the sender;
  // ServerIndex is kept.
  void Clear(const TSmtpAddress& DefaultSender = TSmtpAddress());
  // The SMS profile: cleared, ID 2, method 2.
  void InitSmsProfile();
  // Outlook (3) when the e-mail software is Outlook, else the default
  // e-mail software (1).
  void InitDefaultMethod();

  // The ID, drawing a new one first while it is 0.
  int GetID();
  void NewID(int Offset);
  // The stored method adjusted to the configured e-mail software.
  int GetSendingMethod() const;
  QString GetName() const;
  // Stores Name, or '' when it equals the default name.
  void SetName(const QString& Name);
  bool IsDefaultName() const;
  QString GetDefaultName() const;

  TSmtpAddress GetSenderAddress() const { return SenderAddress; }
  void SetSenderAddress(const TSmtpAddress& A) { SenderAddress = A; }
  void GetOutlookSettings(bool& OverrideSender, QString& Account) const;
  void SetOutlookSettings(bool OverrideSender, const QString& Account);
  // A copy of the SMTP settings; with Rotate reduced to the host (and its
  // user name and password) at ServerIndex of a comma-separated host list.
  // ServerIndex wraps to 0 here when it has run past the list.
  TSmtpSettings GetSmtpSettings(bool Rotate);
  void SetSmtpSettings(const TSmtpSettings& S) { SmtpSettings = S; }
  TInternalSMTPServerSettings GetInternalServerSettings() const { return InternalServerSettings; }
  void SetInternalServerSettings(const TInternalSMTPServerSettings& S) { InternalServerSettings = S; }
  TAmazonApiSettings GetAmazonApiSettings() const { return AmazonApiSettings; }
  void SetAmazonApiSettings(const TAmazonApiSettings& S) { AmazonApiSettings = S; }
  // Moves on to the next server of a host list (wrapping at the next selection).
  void NextServer() { ++ServerIndex; }

  // Effective method 4 to 7 (they build their own MIME message).
  bool IsSmtpMethod() const;
  bool UsesMultiThreadSmtp() const;
  bool UsesSmtpConnection() const;
  bool CanSetCustomSender(bool Force) const;
  QString GetDeliveryDescription();

  // Checks that the profile can send; with Prompt the user may fix a
  // failure (Changed tells that the profile was altered). Failures are told
  // through message boxes.
  bool Validate(bool Prompt, bool& Changed);
  bool IsValid();

  // Reads the section; an empty sender takes DefaultSender. LegacyIniFile is
  // the main settings file for SMTP keys that older versions kept there.
  void LoadFromIni(TCustomIniFile& Ini, const QString& Section, const TSmtpAddress& DefaultSender,
                   const QString& LegacyIniFile);
  void SaveToIni(TCustomIniFile& Ini, const QString& Section);
  // A profile made from the sending keys of an older main settings file.
  void LoadFromLegacySettings(TCustomIniFile& SettingsIni, int Method, int SignatureID,
                              const TSmtpAddress& DefaultSender, const TSmtpAddress& ReplyAddress);
  // The combo item "ID~method~name" added at Position (-1 appends).
  void AddToStrings(QStringList& Strings, int Position);
};

// The section name "Sending_Profile_<n>".
QString SendingProfileSectionName(int Number);
