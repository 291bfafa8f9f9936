#pragma once

#include <QString>

// The decisions of the editor's paste commands, from what the clipboard
// holds.

// The clipboard text is an HTML body: "<HTML" (any case) within its first
// 300 characters.
bool IsHtmlBodyText(const QString& Text);

enum class TPastedImageKind { None, Link, File };
// What a clipboard text names: a link (it begins with "http", any case), an
// existing file (at most 254 characters, blanks and double quotes trimmed
// from both ends; FileName gets it) or neither. Link and File count only
// when the name matches Masks ("*.jpg;*.png;" form).
TPastedImageKind PastedImageKind(const QString& Text, const QString& Masks, QString& FileName);

// A bitmap pastes as a picture: HTML body, a bitmap and no text.
bool IsBitmapPaste(bool HTMLMode, bool HasImage, bool HasText);
