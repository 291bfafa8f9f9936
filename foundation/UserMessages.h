#pragma once

#include <QString>

#include <functional>

class QWidget;

// Message boxes raised by the general routines (a missing folder, a failed
// copy, an overwrite question). They go through one hook so that the dialog
// layer can show them its way and tests can answer them.

enum class TMessageKind { Information, Warning, Error, Question };
// YesNoAll: Yes, No and "All" (yes to this and every later such question).
enum class TMessageButtons { OK, OKCancel, YesNo, YesNoCancel, YesNoAll };
enum class TMessageAnswer { OK, Cancel, Yes, No, All };

using TUserMessageHook =
    std::function<TMessageAnswer(TMessageKind kind, const QString& text, TMessageButtons buttons, QWidget* parent)>;

// Shows text through the installed hook and returns the user's answer.
// Without a hook (the program installs the message boxes of
// gui/controls) the text is logged and the answer is the cautious
// one: OK, Cancel, No (Cancel for YesNoCancel, No for YesNoAll).
TMessageAnswer ShowUserMessage(TMessageKind kind, const QString& text,
                               TMessageButtons buttons = TMessageButtons::OK, QWidget* parent = nullptr);
// Installs a hook that shows (or answers) every message; an empty hook
// restores the cautious default.
void SetUserMessageHook(TUserMessageHook hook);
// The answer given when nobody can be asked: OK, Cancel or No.
TMessageAnswer CautiousAnswer(TMessageButtons buttons);
