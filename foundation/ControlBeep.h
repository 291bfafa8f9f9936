#pragma once

#include <functional>

// The beep with which controls refuse a key or an action. It goes through
// one hook so that tests can count it.
void ControlBeep();
// Installs the receiver of beeps (the program installs the desktop's beep,
// InstallControlServices); without one a control stays silent.
void SetControlBeepHook(std::function<void()> Hook);
