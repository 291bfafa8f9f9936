#include "tableengine/storage/ExpTokenTree.h"

#include <vector>

#include "tableengine/storage/EngineTypes.h"

// Iterative, so that long chains of operators free without deep recursion.
void FreeExpTokenTree(TExpToken*& tree) {
  if (!tree) return;
  std::vector<TExpToken*> pending{tree};
  tree = nullptr;
  while (!pending.empty()) {
    TExpToken* token = pending.back();
    pending.pop_back();
    if (token->Left) pending.push_back(token->Left);
    if (token->Right) pending.push_back(token->Right);
    for (TExpToken*& argument : token->Arguments)
      if (argument) pending.push_back(argument);
    token->Left = token->Right = nullptr;
    token->Arguments.clear();
    delete token;
  }
}

TExpToken* CopyExpTokenTree(const TExpToken* token) {
  if (!token) return nullptr;
  TExpTokenTreePtr copy(new TExpToken);
  copy->Assign(*token);
  copy->Line = token->Line;  // kept so that errors in a copy point into the text
  copy->Column = token->Column;
  copy->Left = nullptr;
  copy->Right = nullptr;
  for (TExpToken*& argument : copy->Arguments) argument = nullptr;
  copy->Left = CopyExpTokenTree(token->Left);
  copy->Right = CopyExpTokenTree(token->Right);
  for (size_t i = 0; i < token->Arguments.size(); ++i)
    copy->Arguments[i] = CopyExpTokenTree(token->Arguments[i]);
  return copy.release();
}

const TExpToken* LastPositionedToken(const TExpToken* token) {
  if (!token) return nullptr;
  switch (token->Kind) {
    case tkUnaryOperator:
      return token->Left ? LastPositionedToken(token->Left) : token;
    case tkBinaryOperator:
    case tkCompareOperator: {
      const TExpToken* left = LastPositionedToken(token->Left);
      const TExpToken* right = LastPositionedToken(token->Right);
      if (!left) return right ? right : token;
      if (!right) return left;
      if (left->Line > right->Line || (left->Line == right->Line && left->Column > right->Column))
        return left;
      return right;
    }
    default:
      return token;
  }
}

namespace {

// True when a token of the tree passes test; enter decides whether a
// token's operands are searched.
template <typename Test, typename Enter>
bool AnyToken(const TExpToken* token, const Test& test, const Enter& enter) {
  if (!token) return false;
  if (test(*token)) return true;
  if (!enter(*token)) return false;
  switch (token->Kind) {
    case tkUnaryOperator: return AnyToken(token->Left, test, enter);
    case tkBinaryOperator:
    case tkCompareOperator:
      return AnyToken(token->Left, test, enter) || AnyToken(token->Right, test, enter);
    case tkExtendedOperator:
    case tkFunctionName:
      for (const TExpToken* argument : token->Arguments)
        if (AnyToken(argument, test, enter)) return true;
      return false;
    default: return false;
  }
}

bool EnterAll(const TExpToken&) { return true; }
bool IsAggregate(const TExpToken& t) { return t.Kind == tkFunctionName && t.Code >= fnSum && t.Code <= fnStdDev; }

std::string SqlTypeText(const TExpToken& t) {
  const std::string n = std::to_string(t.DataSize > 0 ? t.DataSize - 1 : 0);
  switch (t.DataType) {
    case dtString:
      if (t.SubType == stFixedChar) return "CHAR(" + n + ")";
      if (t.SubType == stWideChar) return "WIDECHAR(" + n + ")";
      if (t.SubType == stGuid) return "GUID";
      return "VARCHAR(" + n + ")";
    case dtDate: return "DATE";
    case dtBlob: return t.SubType == stMemo ? "MEMO" : t.SubType == stGraphic ? "GRAPHIC" : "BLOB";
    case dtBoolean: return "BOOLEAN";
    case dtSmallInt: return "SMALLINT";
    case dtInteger: return t.SubType == stAutoInc ? "AUTOINC" : "INTEGER";
    case dtFloat: return t.SubType == stCurrency ? "MONEY" : "FLOAT";
    case dtBCD: return "DECIMAL(0," + std::to_string(t.Scale) + ")";
    case dtBytes: return "BYTES(" + std::to_string(t.DataSize) + ")";
    case dtTime: return "TIME";
    case dtTimestamp: return "TIMESTAMP";
    case dtWord: return "WORD";
    case dtVarBytes: return "VARBYTES(" + std::to_string(t.DataSize) + ")";
    case dtLargeInt: return "LARGEINT";
    default: return std::string();
  }
}

}  // namespace

bool ExpTokenRefersToColumn(const TExpToken* token) {
  return AnyToken(token, [](const TExpToken& t) { return t.Kind == tkColumnName; }, EnterAll);
}

bool ExpTokenRefersToColumnOutsideAggregate(const TExpToken* token) {
  return AnyToken(token, [](const TExpToken& t) { return t.Kind == tkColumnName; },
                  [](const TExpToken& t) { return !IsAggregate(t); });
}

bool ExpTokenContainsConstant(const TExpToken* token) {
  return AnyToken(token, [](const TExpToken& t) { return t.Kind == tkConstantValue; }, EnterAll);
}

bool ExpTokenContainsTextSearch(const TExpToken* token) {
  return AnyToken(token, [](const TExpToken& t) { return t.Kind == tkFunctionName && t.Code == fnTextSearch; },
                  EnterAll);
}

bool ExpTokenContainsAggregate(const TExpToken* token) {
  return AnyToken(token, IsAggregate, [](const TExpToken& t) { return t.Kind != tkCompareOperator; });
}

bool ExpTokenContainsNot(const TExpToken* token) {
  return AnyToken(token, [](const TExpToken& t) { return t.Kind == tkUnaryOperator && t.Code == opNot; },
                  [](const TExpToken& t) { return t.Kind != tkUnaryOperator; });
}

TExpToken* FindFirstColumnToken(TExpToken* token) {
  const TExpToken* found = nullptr;
  AnyToken(token,
           [&](const TExpToken& t) {
             if (t.Kind != tkColumnName) return false;
             found = &t;
             return true;
           },
           EnterAll);
  return const_cast<TExpToken*>(found);
}

void MirrorComparison(TExpToken& token) {
  switch (token.Code) {
    case opGreater: token.Code = opLess; break;
    case opLess: token.Code = opGreater; break;
    case opGreaterOrEqual: token.Code = opLessOrEqual; break;
    case opLessOrEqual: token.Code = opGreaterOrEqual; break;
    default: break;
  }
}

void SwapOperands(TExpToken& token) { std::swap(token.Left, token.Right); }

void ReverseComparison(TExpToken& token) {
  MirrorComparison(token);
  SwapOperands(token);
}

void ExchangeExpTokens(TExpToken* a, TExpToken* b) {
  if (!a || !b) return;
  TExpToken* parentOfB = b->Parent;
  auto replace = [](TExpToken* parent, TExpToken* from, TExpToken* to) {
    if (!parent) return;
    if (parent->Left == from)
      parent->Left = to;
    else if (parent->Right == from)
      parent->Right = to;
  };
  replace(a->Parent, a, b);
  replace(parentOfB, b, a);
}

void AndExpTokens(TExpToken*& tree, TExpToken* condition) {
  if (!tree) {
    tree = condition;
    return;
  }
  TExpToken* token = new TExpToken;
  token->Text = "AND";
  token->Kind = tkBinaryOperator;
  token->Code = opAnd;
  token->DataType = dtBoolean;
  token->SetDataSize(2);
  token->Left = tree;
  token->Right = condition;
  tree->Parent = token;
  if (condition) condition->Parent = token;
  tree = token;
}

bool SameExpTokenTree(const TExpToken* a, const TExpToken* b) {
  if (!a || !b) return !a && !b;
  if (!SameExpTokenTree(a->Left, b->Left) || !SameExpTokenTree(a->Right, b->Right)) return false;
  if (a->Arguments.size() != b->Arguments.size()) return false;
  for (size_t i = 0; i < a->Arguments.size(); ++i)
    if (!SameExpTokenTree(a->Arguments[i], b->Arguments[i])) return false;
  return SameExpToken(*a, *b);
}

std::string ExpTokenToText(const TExpToken* token) {
  if (!token) return std::string();
  const TExpToken& t = *token;
  switch (t.Kind) {
    case tkUnaryOperator:
      return t.Code == opNot ? t.Text + " " + ExpTokenToText(t.Left) : t.Text;
    case tkBinaryOperator:
    case tkCompareOperator:
      return ExpTokenToText(t.Left) + " " + t.Text + " " + ExpTokenToText(t.Right);
    case tkExtendedOperator: {
      std::string s = ExpTokenToText(t.GetArgument(0)) + " " + t.Text;
      switch (t.Code) {
        case opIn:
        case opNotIn:
          s += " (";
          for (size_t i = 1; i < t.Arguments.size(); ++i)
            s += (i > 1 ? " , " : "") + ExpTokenToText(t.Arguments[i]);
          return s + ")";
        case opBetween:
        case opNotBetween:
          return s + " " + ExpTokenToText(t.GetArgument(1)) + " AND " + ExpTokenToText(t.GetArgument(2));
        default:
          for (size_t i = 1; i < t.Arguments.size(); ++i) {
            s += ' ';
            s += ExpTokenToText(t.Arguments[i]);
          }
          return s;
      }
    }
    case tkFunctionName: {
      std::string s = t.Text + "(";
      if (t.Code == fnTrimLeading || t.Code == fnTrimTrailing || t.Code == fnTrimBoth) {
        s += t.Code == fnTrimLeading ? "LEADING" : t.Code == fnTrimTrailing ? "TRAILING" : "BOTH";
        s += " " + ExpTokenToText(t.GetArgument(0)) + "," + ExpTokenToText(t.GetArgument(1));
      } else if (t.Code == fnCast) {
        s += ExpTokenToText(t.GetArgument(0)) + "," + SqlTypeText(t);
      } else if (t.Code >= fnExtractYear && t.Code <= fnExtractMSecond) {
        static const char* const parts[] = {"YEAR", "MONTH", "WEEK", "DAY", "DAYOFWEEK",
                                            "DAYOFYEAR", "HOUR", "MINUTE", "SECOND", "MSECOND"};
        s += std::string(parts[t.Code - fnExtractYear]) + "," + ExpTokenToText(t.GetArgument(0));
      } else {
        for (size_t i = 0; i < t.Arguments.size(); ++i)
          s += (i ? "," : "") + ExpTokenToText(t.Arguments[i]);
      }
      return s + ")";
    }
    default: return t.Text;
  }
}

uint8_t AggregateCode(const std::string& name) {
  static const char* const names[] = {"SUM", "RUNSUM", "COUNT", "MIN", "MAX", "AVG", "STDDEV"};
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  for (uint8_t i = 0; i < 7; ++i)
    if (upper == names[i]) return static_cast<uint8_t>(fnSum + i);
  return 0;
}
