#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class QComboBox;

// The pictures and owner-drawn items of the group editor.

// A 16-pixel picture for an image number of the group history: the rising
// (123) and falling (124) trend arrows, and for any other number 0 or more
// a dot in that number's chart colour, so numbers shared by history codes
// share a picture. Null for a negative number.
QPixmap GroupHistoryImage(int ImageIndex);

// The items of a sending-profile combo (AddSendingProfilesToCombo): the
// profile's method as a lettered tile, then its name and sender. The extra
// items ("< None >", "New Sending Profile...") are drawn as plain text.
class TSendingProfileItemDelegate : public QStyledItemDelegate {
public:
  // Set it with Combo->setItemDelegate; Combo owns it.
  explicit TSendingProfileItemDelegate(QComboBox* Combo);
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

private:
  // The sender text of the profile (read once per profile and delegate).
  QString SenderText(int ProfileID) const;
  QComboBox* fCombo;
  mutable QHash<int, QString> fSenders;
};
