#pragma once

#include <functional>

class TdlgLetterEditor;

// The mail-merge printing of the letter and label editor, installed by
// the subsystem that merges and prints.
enum class TLetterMergeCommand { Print, Preview };

using TLetterMergeHook = std::function<bool(TdlgLetterEditor& Editor, TLetterMergeCommand Command)>;
void SetLetterMergeHook(TLetterMergeHook Hook);
bool LetterMergeAvailable();

// Runs Command for Editor; true when it ran. Without the service the
// missing service is logged once, the user is told that printing is not
// available, nothing is printed or recorded, and the answer is false.
bool RunLetterMerge(TdlgLetterEditor& Editor, TLetterMergeCommand Command);
