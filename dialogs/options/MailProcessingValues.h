#pragma once

#include <QString>

#include <functional>

#include "dialogs/options/OptionsPages.h"
#include "dialogs/options/OptionsValues.h"

struct TSettingsRecords;
struct TRetrievalAccount;

// The values of the six mail-processing pages over the settings records
// (the checking schedule, double opt-in, automatic messages, commands,
// blocking and delivery failures) and their display rules.

// Whether a message file of the settings folder exists (by file name).
using TMessageFileExists = std::function<bool(const QString& FileName)>;

// Fills the pages' values from the records. An automatic-message switch
// shows on only when its message file exists too.
void LoadMailProcessingValues(const TSettingsRecords& R, const TMessageFileExists& FileExists, TOptionsValues& V);
// Writes the pages' values into the records.
void StoreMailProcessingValues(const TOptionsValues& V, TSettingsRecords& R);

// The message file of an automatic message ("Default_Welcome.qvt", ...).
QString AutoMessageFile(TAutoMessage Message);
// The message files of the two double opt-in confirmations.
QString SubscribeOptInFile();
QString UnsubscribeOptInFile();

// A stored count shown as box and spin: on when Stored is above Off, the
// spin then holding Stored clamped to Min .. Max, else Fallback.
TCountOption CountShown(int Stored, int Off, int Fallback, int Min, int Max);
// The count stored: the spin's value while on, else Off.
inline int CountStored(const TCountOption& C, int Off) { return C.On ? C.Count : Off; }

// A date-time value that reads as a time of day.
bool IsTimeOfDay(TDateTime Value);

// The processing-summary language and the failure copy are offered while an
// acknowledgement is on or members' warning messages can be sent.
bool AckControlsEnabled(const TAutoEmailsPageValues& V, bool CanSendWarningMessage);
// Some automatic message is on.
bool AnyAutoMessageOn(const TAutoEmailsPageValues& V);

// The automatic-import controls: the box while blocked addresses exist, its
// file controls while the box is checked too.
struct TAutoImportEnabling {
  bool Box = false;
  bool File = false;
};
TAutoImportEnabling AutoImportEnablingOf(bool HasBlockedAddresses, bool Checked);

// The image a page's tab shows for the values (its "in use" or "idle"
// image); -1 for a page without one.
int OptionsPageImageIndex(TOptionsPage Page, const TOptionsValues& V);

// The account list's text of an account: its name, and the user it logs on
// as on a POP server. Never its password.
QString RetrievalAccountCaption(const TRetrievalAccount& Account);
