#pragma once

#include <QString>

class QWidget;
class TAddressValidation;

// The address typed into a line edit or a combo box checked by Rules
// (TAddressValidation::CheckEmailAddressText); raises "Invalid Control" for
// any other widget.
bool CheckEmailAddressInControl(const TAddressValidation& Rules, QWidget* Control, bool CheckRestrictions,
                                const QString& Groups, const QString& Country);
