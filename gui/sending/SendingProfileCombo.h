#pragma once

#include <QString>

class QComboBox;
class TSendingProfiles;

// Profile combo boxes: each profile item shows the profile's name and holds
// its item text "ID~method~name" as Qt::UserRole data; "< None >" and
// "New Sending Profile..." are the two extra items.

// Refills Combo from the profiles file, leaving out profiles of method
// LeaveOut, with "< None >" when there is no profile and "New Sending
// Profile..." with OfferNew; the selected profile stays selected.
void AddSendingProfilesToCombo(TSendingProfiles& Profiles, QComboBox* Combo, bool OfferNew, int LeaveOut);
// Selects the profile with ID (30, 40 and 50 stand for the roles' profiles);
// the selection stays when there is none.
void SetSelectedSendingProfileIDInCombo(QComboBox* Combo, int ID);
// The selected profile's ID; -1 for "< None >" and "New Sending Profile...".
int GetSelectedSendingProfileIDInCombo(const QComboBox* Combo);
// As GetSelectedSendingProfileIDInCombo, but 0 for the two extra items.
int GetSendingProfileIDInComboOrZero(const QComboBox* Combo);
// Splits an item text "ID~method~name"; False for text of another form.
bool ParseSendingProfileComboItem(const QString& Item, int& ID, int& Method, QString& Name);
// The text an item is drawn with: the name, with ", Sender: " and
// SenderText after it when one is given.
QString SendingProfileComboItemText(const QComboBox* Combo, int Index, const QString& SenderText);
// When "New Sending Profile..." is selected: opens the profile editor on a
// new profile; a saved one is added after the other profiles and selected
// (True), a cancelled one selects the first item (False).
bool CheckNewSendingProfileInCombo(QComboBox* Combo);

extern const char* const kNoneItem;
extern const char* const kNewSendingProfileItem;
