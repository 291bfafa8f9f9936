#pragma once

#include <functional>

class QWidget;

// Services the message editor reaches in the dialogs of later work.

// Shows the list of sending signatures (over Parent). Default: nothing is
// shown and the missing service is logged.
void SetShowSignatureListHook(std::function<void(QWidget* Parent)> Hook);
void ShowSignatureList(QWidget* Parent);

class TdmMailSend;
// The program's sending module, created when missing. Default: none (the
// test send is not available).
void SetEditorMailSendHook(std::function<TdmMailSend*()> Hook);
TdmMailSend* EditorMailSend();
