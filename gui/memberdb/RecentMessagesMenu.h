#pragma once

#include <QStringList>

#include "gui/controls/MenuRoutines.h"

class QMenu;
class TdmML;

// Fills Menu (emptied first) with the ten newest administrator messages of
// TaskType in the history, a subject repeated by the row before it left
// out, and the existing DraftFiles among them by date: a draft newer than a
// row comes before it. A history item's caption is its subject cut to 30
// characters, its hint the subject fitted to the menu width less 10 pixels
// (the menu's minimum width; 240 without one), its tag the row's record
// number, its image 2 for SMS, 4 for letters, else 1. A draft item's caption
// is "Draft " and the file's date, its hint the draft's subject, its status
// tip and data the file, its tag -1 and its image 3. Every item runs
// OnClick. tblSendLog is left unfiltered in its natural order on the record
// number it had.
void FillRecentMessagesMenu(TdmML& DM, QMenu* Menu, const QStringList& DraftFiles, const TMenuClick& OnClick,
                            int TaskType);
