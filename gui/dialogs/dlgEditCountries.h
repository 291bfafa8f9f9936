#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

namespace Ui {
class TdlgEditCountries;
}

// A check list of names under a heading, with "Select All" and "Deselect
// All"; the blocked-country picker and the folders dialog show it.
class TdlgEditCountries : public QDialog {
  Q_OBJECT
public:
  explicit TdlgEditCountries(QWidget* Parent = nullptr);
  ~TdlgEditCountries() override;

  void SetHeading(const QString& Heading);
  // The items in order, each checked by Checked (missing entries unchecked).
  void SetItems(const QStringList& Names, const QList<bool>& Checked);
  // The checked items in list order.
  QStringList CheckedItems() const;

private:
  void SetAllChecked(bool Checked);

  std::unique_ptr<Ui::TdlgEditCountries> ui;
};
