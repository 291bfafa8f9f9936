#pragma once

#include <QString>

#include <functional>

// The phone-number test of the SMS and dialing code, which the main window
// asks before it offers to phone a member. Without it no number counts as
// valid.
void SetValidPhoneNumberHook(std::function<bool(const QString&)> Hook);
bool ValidPhoneNumber(const QString& Number);
