#pragma once

#include <QSet>
#include <QString>

class QComboBox;
class TdmML;

// Refills Combo with the field list of FillFieldList. When the list is not
// empty and an entry after the first was selected, that entry's text is
// selected again, or, when it is gone, the entry at its old position (the
// last one at most).
void FillComboWithFieldList(TdmML& DM, QComboBox& Combo, unsigned Options, const QString& Category,
                            const QSet<int>& Excluded, bool TitleIsCommon = false);
