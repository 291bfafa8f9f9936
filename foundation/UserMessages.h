#pragma once

#include <QString>

#include <functional>

class QWidget;

// Message boxes raised by the general routines (a missing folder, a failed
// copy, an overwrite question). They go through one hook so that the dialog
// layer can show them its way and tests can answer them.

enum class TMessageKind { Information, Warning, Error, Question };
enum class TMessageButtons { OK, OKCancel, YesNo };
enum class TMessageAnswer { OK, Cancel, Yes, No };

using TUserMessageHook =
    std::function<TMessageAnswer(TMessageKind kind, const QString& text, TMessageButtons buttons, QWidget* parent)>;

// Shows text and returns the user's answer. Without a visible desktop (no
// QApplication, or the offscreen platform) the text is logged and the answer
// is the cautious one: OK, Cancel or No.
TMessageAnswer ShowUserMessage(TMessageKind kind, const QString& text,
                               TMessageButtons buttons = TMessageButtons::OK, QWidget* parent = nullptr);
// Installs a hook that shows (or answers) every message; an empty hook
// restores the built-in one.
void SetUserMessageHook(TUserMessageHook hook);
