#pragma once

#include <QString>

struct TOutlookSettings;

// The rules of "Outlook Integration Options", apart from its window.

// The Extended MAPI box is enabled only while the e-mail software is the
// mail client (code 1) and it is not the 64-bit build; the Exchange box
// only while that box is enabled and checked.
bool ExtendedMapiEnabled(int EmailSoftware, bool Outlook64Bit);
bool ExchangeEnabled(bool ExtendedMapiEnabled, bool ExtendedMapiChecked);

// The choices of the window.
struct TOutlookOptionsChoice {
  bool ExchangeEnabled = false, ExchangeChecked = false;
  bool UseExtendedMAPI = true;
  bool PermanentlyDelete = false;
  bool TriggerSendReceive = true, DelayWhenOutboxFull = false, DeleteAfterSend = false;
};
// OK in its order: Exchange becomes 1 when its box is enabled and checked,
// else a 1 becomes 0 and any other value ("not decided") stays; then
// Extended MAPI, permanent deletion and the three sending switches.
void ApplyOutlookOptions(TOutlookSettings& Settings, const TOutlookOptionsChoice& Choice);

// The toolbar combo's hint while the add-in's registration is not available.
QString OutlookToolbarUnavailableHint();
