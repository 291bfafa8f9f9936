#pragma once

class QPlainTextEdit;

// The "Load..." button of the text dialogs: asks for a text file ("Select a
// Text File") and replaces the box's text with it; false when cancelled or
// unreadable (the latter told to the user).
bool LoadTextFileInto(QPlainTextEdit& Box);
