#pragma once

#include <QString>

#include "sending/sms/SmsAddress.h"

class QWidget;

// Asks for a number ("Specify Phone Number", with Prompt, the current
// address as the text); True with A filled from a non-empty answer, else A
// is left unchanged and the result is False.
bool PromptSmsAddress(const QString& Prompt, TSmsAddress& A, QWidget* Parent = nullptr);
