#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TdmML;

// One field/value row of the member search: the member field by name and
// the text to look for.
struct TMemberFindPair {
  QString Field;
  QString Value;
};

// The first step of a member search, in the order it is chosen.
enum class TMemberFindStep {
  EmailPrefix,  // several fields: a prefix key lookup on Email with the first value
  Sql,          // a memo or custom field: the statement at once
  ExactKey,     // every field by key, whole values
  PrefixKey,    // every field by key, the last value as a prefix
};

// The conditions and the order of a member search over up to four rows.
// Pairs with an empty field or value are left out; a member ID row takes
// the number of a "UID" address or a bare number, -1 otherwise. Every value
// enters the statement as a literal of the one quoting routine; a value
// holding a control character raises EError. Tables are named as the
// database knows them, never by their file path.
class TMemberFindQuery {
public:
  TMemberFindQuery(TdmML& DM, const QList<TMemberFindPair>& Pairs, bool Exact, bool AnyField);

  bool Empty() const { return fFields.isEmpty(); }
  int Count() const { return fFields.size(); }
  // AnyField counts only with two rows or more.
  bool AnyField() const { return fAnyField; }
  bool HasMemoField() const { return fMemo; }
  bool HasCustomField() const { return fCustom; }
  // A memo or custom field makes a key lookup impossible.
  bool RequiresSql() const { return fMemo || fCustom; }
  TMemberFindStep FirstStep() const;

  // The key lookup's fields ("Email;FullName") and values.
  QString KeyFields() const { return fFields.join(QLatin1Char(';')); }
  QVariant KeyValues() const;
  const QStringList& Fields() const { return fFields; }
  const QList<QVariant>& Values() const { return fValues; }
  // The conditions joined with AND, or OR under AnyField; Exact chooses
  // whole values or OCCURS contains matches.
  QString Conditions(bool Exact) const;
  // The statement reading the Index of the matching members.
  QString SelectSql(bool Exact) const;
  // The value of the first Email row, '' without one.
  QString EmailValue() const;

private:
  struct TCondition {
    QString Exact, Partial;
  };
  TdmML& fDM;
  QStringList fFields;
  QList<QVariant> fValues;
  QList<TCondition> fConditions;
  bool fExactFirst;  // the key lookup matches whole values
  bool fAnyField = false;
  bool fMemo = false;
  bool fCustom = false;
};
