#pragma once

#include <functional>

class QWidget;

// Services the message editor reaches in the dialogs of later work.

// Shows the list of sending signatures (over Parent). Default: nothing is
// shown and the missing service is logged.
void SetShowSignatureListHook(std::function<void(QWidget* Parent)> Hook);
void ShowSignatureList(QWidget* Parent);
