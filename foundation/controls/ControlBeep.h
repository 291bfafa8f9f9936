#pragma once

#include <functional>

// The beep with which controls refuse a key or an action. It goes through
// one hook so that tests can count it.
void ControlBeep();
// Installs the receiver of beeps; an empty hook restores the desktop's beep.
void SetControlBeepHook(std::function<void()> Hook);
