#pragma once

#include <QList>

#include "importexport/letters/LetterRecipients.h"

namespace qvt::test {

// The recipients of a run as a fixed list walked in order, each a member.
class TLetterRecipientList final : public ILetterRecipients {
 public:
  explicit TLetterRecipientList(QList<TLetterRecipient> List) : fList(std::move(List)) {}
  int Count() override { return fList.size(); }
  bool First() override {
    fPos = 0;
    return !fList.isEmpty();
  }
  bool Next() override {
    if (fPos + 1 >= fList.size()) return false;
    ++fPos;
    return true;
  }
  int Position() const override { return fPos; }
  bool Current(const QStringList&, TLetterRecipient& R) override {
    R = fList.value(fPos);
    return fPos < fList.size();
  }
  bool LocateMember(const TLetterRecipient&) override { return true; }

 private:
  QList<TLetterRecipient> fList;
  int fPos = 0;
};

}  // namespace qvt::test
