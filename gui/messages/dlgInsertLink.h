#pragma once

#include <QDialog>

#include <memory>

#include "messages/editor/LinkRules.h"

namespace Ui {
class TdlgInsertLink;
}

// "Insert Link": a web, secure web or e-mail link with its text and, for
// e-mail links, a subject. The rules are TLinkRules; the defaults are
// [Link_Defaults] of IniFileName, read when made and written on every close.
class TdlgInsertLink : public QDialog {
  Q_OBJECT
public:
  explicit TdlgInsertLink(QWidget* Parent = nullptr, const QString& IniFileName = QString());
  ~TdlgInsertLink() override;

  void UseSelectedText();
  void SetLinkTo(const QString& Href);
  // The link to make; Error gets the refusal's message ('' when none).
  QString GetHref(QString* Error = nullptr) const;
  QString GetDisplayText() const;
  QString GetAddress(QString* Error = nullptr) const;
  void SyncLinkType();
  // 0, 1 and 2 select that entry; another value selects nothing new.
  void SetLinkType(int Type);
  int GetLinkType() const;

  void btnokClick();
  // Sender: the list, when the user picked an entry; nullptr for the enabling alone.
  void cmbLinkTypeChange(QObject* Sender);
  void done(int Result) override;  // FormClose on every close

private:
  void FormCreate();
  void FormClose();
  // The rules over the boxes' texts and the list's entry.
  TLinkRules Rules() const;
  std::unique_ptr<Ui::TdlgInsertLink> ui;
  QString fIniFileName;
};
