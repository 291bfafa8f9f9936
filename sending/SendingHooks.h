#pragma once

#include <QString>

#include <functional>

struct TSmtpAddress;
struct TSendingProfile;

// Services the profiles, signatures and limits need of the main window and
// the dialogs. The owning subsystem installs each hook; an empty hook gives
// the harmless default named with it.

// [Settings] EmailSoftware (0 none, 1 Outlook, 2-5 other clients, 6 not yet
// chosen). Default: 0, so stored methods stand as they are.
void SetEmailSoftwareHook(std::function<int()> Hook);
int GetEmailSoftware();

// [Servers] AlwaysUseMultiThreadSMTPEngine. Default: false.
void SetAlwaysUseMultiThreadSmtpHook(std::function<bool()> Hook);
bool AlwaysUseMultiThreadSmtp();

// Outlook is driven through Extended MAPI. Default: false.
void SetUseExtendedMapiHook(std::function<bool()> Hook);
bool UsesExtendedMapi();

// The program's check of a sender address. Default: the address syntax check.
void SetCheckSenderAddressHook(std::function<bool(const TSmtpAddress&)> Hook);
bool CheckSenderAddress(const TSmtpAddress& Address);

// Asks the user for an address (prompt shown); True with Address set when
// one was given. Default: none given.
void SetAskEmailAddressHook(std::function<bool(const QString& Prompt, QString& Address)> Hook);
bool AskEmailAddressForProfile(const QString& Prompt, QString& Address);

// Opens the profile editor on Profile, as a wizard for a new profile and
// as a dialog for an Existing one; True when the user saved it. Default:
// not saved.
void SetEditSendingProfileHook(std::function<bool(TSendingProfile& Profile, bool Existing)> Hook);
bool EditSendingProfileDialog(TSendingProfile& Profile, bool Existing);

// Opens the signature editor on a signature ID (0 or -1 for a new one) and
// gives the saved signature's ID, below 1 when cancelled. Default: cancelled.
void SetEditSendingSignatureHook(std::function<int(int SignatureID)> Hook);
int EditSendingSignature(int SignatureID);

// The measured seconds a recipient of a sending method. Default: 0 (unknown).
void SetAverageDeliveryTimeHook(std::function<double(int Method)> Hook);
double GetMeasuredDeliveryTime(int Method);
// Stores the measured seconds a recipient of a sending method, which
// GetMeasuredDeliveryTime gives from then on. Default: not stored (logged).
void SetStoreDeliveryTimeHook(std::function<void(int Method, double Seconds)> Hook);
void StoreMeasuredDeliveryTime(int Method, double Seconds);
