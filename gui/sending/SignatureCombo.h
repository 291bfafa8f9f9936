#pragma once

#include <QString>

#include <functional>

class QComboBox;
class QMenu;

// Signature combo boxes: each signature item shows the signature's name and
// holds its item text "name~ID" as Qt::UserRole data; "< None >" and "New
// Signature..." are the two extra items.

// Fills Combo with the enabled signatures sorted by name, with "< None >"
// first and "New Signature..." last when OfferNoneAndNew, and selects ID;
// TextTarget (when given) gets the plain text of that signature.
void FillSignatureList(QComboBox* Combo, int ID, bool OfferNoneAndNew, QString* TextTarget);
// Selects the signature with that ID; the selection stays when there is none.
void SetSelectedSignatureIDInCombo(QComboBox* Combo, int ID);
// The selected signature's ID; -1 for "< None >" and "New Signature...".
int GetSelectedSignatureIDInCombo(const QComboBox* Combo);
// When "New Signature..." is chosen: opens the signature editor on a new
// signature; a saved one is listed and selected and its ID given in
// IndexOrID (True); a cancelled one selects the item at IndexOrID again
// (False).
bool CheckNewSignatureInCombo(QComboBox* Combo, int& IndexOrID);
// Empties Menu and adds one action per signature sorted by name (data the
// ID), then "New Signature..." (-1) and "Edit Signatures..." (-2) as asked;
// Clicked gets the chosen action's number.
void AddSignaturesToMenu(QMenu* Menu, bool OfferNew, bool OfferEdit, const std::function<void(int Tag)>& Clicked);

extern const char* const kNewSignatureItem;
