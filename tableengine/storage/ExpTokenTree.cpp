#include "tableengine/storage/ExpTokenTree.h"

#include <algorithm>
#include <utility>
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

size_t ExpTokenTreeDepth(const TExpToken* token, size_t limit) {
  if (!token) return 0;
  size_t deepest = 0;
  std::vector<std::pair<const TExpToken*, size_t>> pending{{token, 1}};
  while (!pending.empty()) {
    auto [t, level] = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, level);
    if (level > limit) return level;
    if (t->Left) pending.push_back({t->Left, level + 1});
    if (t->Right) pending.push_back({t->Right, level + 1});
    for (const TExpToken* argument : t->Arguments)
      if (argument) pending.push_back({argument, level + 1});
  }
  return deepest;
}

namespace {

// A lone copy of the token: operands and arguments not yet filled in.
TExpToken* CopyOneExpToken(const TExpToken& token) {
  auto* copy = new TExpToken;
  copy->Assign(token);
  copy->Line = token.Line;  // kept so that errors in a copy point into the text
  copy->Column = token.Column;
  copy->Left = nullptr;
  copy->Right = nullptr;
  for (TExpToken*& argument : copy->Arguments) argument = nullptr;
  return copy;
}

}  // namespace

// Iterative, like FreeExpTokenTree: the parser copies trees it has not yet
// measured.
TExpToken* CopyExpTokenTree(const TExpToken* token) {
  if (!token) return nullptr;
  TExpTokenTreePtr root(CopyOneExpToken(*token));
  std::vector<std::pair<const TExpToken*, TExpToken*>> pending{{token, root.get()}};
  while (!pending.empty()) {
    auto [source, copy] = pending.back();
    pending.pop_back();
    if (source->Left) pending.push_back({source->Left, copy->Left = CopyOneExpToken(*source->Left)});
    if (source->Right) pending.push_back({source->Right, copy->Right = CopyOneExpToken(*source->Right)});
    for (size_t i = 0; i < source->Arguments.size(); ++i)
      if (source->Arguments[i])
        pending.push_back({source->Arguments[i], copy->Arguments[i] = CopyOneExpToken(*source->Arguments[i])});
  }
  return root.release();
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
// token's operands are searched. Iterative: filters search their trees often.
template <typename Test, typename Enter>
bool AnyToken(const TExpToken* token, const Test& test, const Enter& enter) {
  std::vector<const TExpToken*> pending;
  if (token) pending.push_back(token);
  while (!pending.empty()) {
    const TExpToken* t = pending.back();
    pending.pop_back();
    if (test(*t)) return true;
    if (!enter(*t)) continue;
    switch (t->Kind) {
      case tkUnaryOperator:
        if (t->Left) pending.push_back(t->Left);
        break;
      case tkBinaryOperator:
      case tkCompareOperator:
        // Right first on the stack, so the left side is searched first.
        if (t->Right) pending.push_back(t->Right);
        if (t->Left) pending.push_back(t->Left);
        break;
      case tkExtendedOperator:
      case tkFunctionName:
        for (auto a = t->Arguments.rbegin(); a != t->Arguments.rend(); ++a)
          if (*a) pending.push_back(*a);
        break;
      default: break;
    }
  }
  return false;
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

void TypeNullConstantAsText(TExpToken& token) {
  if (token.Kind != tkConstantValue || !token.IsNull || token.DataType != 0) return;
  token.DataType = dtString;
  token.SubType = 0;
  token.SetStringValue(std::string());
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

namespace {

// Out of line, so that the walk's frame holds no string of its own.
[[gnu::noinline]] void AppendSqlTypeText(const TExpToken& t, std::string& out) { out += SqlTypeText(t); }

// Appends the text form of the tree to out; one small frame a level.
void AppendExpTokenText(const TExpToken* token, std::string& out) {
  if (!token) return;
  const TExpToken& t = *token;
  switch (t.Kind) {
    case tkUnaryOperator:
      out += t.Text;
      if (t.Code == opNot) {
        out += ' ';
        AppendExpTokenText(t.Left, out);
      }
      return;
    case tkBinaryOperator:
    case tkCompareOperator:
      AppendExpTokenText(t.Left, out);
      out += ' ';
      out += t.Text;
      out += ' ';
      AppendExpTokenText(t.Right, out);
      return;
    case tkExtendedOperator:
      AppendExpTokenText(t.GetArgument(0), out);
      out += ' ';
      out += t.Text;
      switch (t.Code) {
        case opIn:
        case opNotIn:
          out += " (";
          for (size_t i = 1; i < t.Arguments.size(); ++i) {
            if (i > 1) out += " , ";
            AppendExpTokenText(t.Arguments[i], out);
          }
          out += ')';
          return;
        case opBetween:
        case opNotBetween:
          out += ' ';
          AppendExpTokenText(t.GetArgument(1), out);
          out += " AND ";
          AppendExpTokenText(t.GetArgument(2), out);
          return;
        default:
          for (size_t i = 1; i < t.Arguments.size(); ++i) {
            out += ' ';
            AppendExpTokenText(t.Arguments[i], out);
          }
          return;
      }
    case tkFunctionName:
      out += t.Text;
      out += '(';
      if (t.Code == fnTrimLeading || t.Code == fnTrimTrailing || t.Code == fnTrimBoth) {
        out += t.Code == fnTrimLeading ? "LEADING " : t.Code == fnTrimTrailing ? "TRAILING " : "BOTH ";
        AppendExpTokenText(t.GetArgument(0), out);
        out += ',';
        AppendExpTokenText(t.GetArgument(1), out);
      } else if (t.Code == fnCast) {
        AppendExpTokenText(t.GetArgument(0), out);
        out += ',';
        AppendSqlTypeText(t, out);
      } else if (t.Code >= fnExtractYear && t.Code <= fnExtractMSecond) {
        static const char* const parts[] = {"YEAR", "MONTH", "WEEK", "DAY", "DAYOFWEEK",
                                            "DAYOFYEAR", "HOUR", "MINUTE", "SECOND", "MSECOND"};
        out += parts[t.Code - fnExtractYear];
        out += ',';
        AppendExpTokenText(t.GetArgument(0), out);
      } else {
        for (size_t i = 0; i < t.Arguments.size(); ++i) {
          if (i) out += ',';
          AppendExpTokenText(t.Arguments[i], out);
        }
      }
      out += ')';
      return;
    default: out += t.Text; return;
  }
}

}  // namespace

std::string ExpTokenToText(const TExpToken* token) {
  std::string text;
  AppendExpTokenText(token, text);
  return text;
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
