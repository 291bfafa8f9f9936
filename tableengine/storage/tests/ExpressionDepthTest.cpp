#include <pthread.h>

#include <exception>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tableengine/storage/tests/ExpEvalTestSupport.h"

namespace {

using namespace evaltest;
using exptest::CatchError;

// Runs action on a new thread whose stack holds stackBytes, and passes on
// what it raised.
void RunOnSmallStack(size_t stackBytes, const std::function<void()>& action) {
  struct TJob {
    const std::function<void()>* Action;
    std::exception_ptr Raised;
  } job{&action, nullptr};
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
  pthread_t thread;
  auto body = [](void* argument) -> void* {
    auto* j = static_cast<TJob*>(argument);
    try {
      (*j->Action)();
    } catch (...) {
      j->Raised = std::current_exception();
    }
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  if (job.Raised) std::rethrow_exception(job.Raised);
}

// The stack a walk at the depth limit is promised: a quarter of a megabyte
// (optimised, each walk needs about half of it); the sanitizer's frames are
// several times larger.
#ifdef __SANITIZE_ADDRESS__
constexpr size_t kSmallStack = 6 * 256 * 1024;
#else
constexpr size_t kSmallStack = 256 * 1024;
#endif

// term op term op ... with count terms.
std::string Chain(const std::string& term, const std::string& op, size_t count) {
  std::string text = term;
  for (size_t i = 1; i < count; ++i) text += " " + op + " " + term;
  return text;
}

TEST(ExpressionDepth, LongChainsAreRefusedWithTheInvalidExpressionError) {
  const std::string cases[] = {
      Chain("Age = 1", "OR", 100000),
      Chain("Active", "AND", 100000),
      "Age + " + Chain("1", "+", 100000) + " > 0",
      "Name || " + Chain("'x'", "||", 100000) + " = ''",
      "Age * " + Chain("2", "*", 100000) + " > 0",
      // Chains below the limit each, nested through parentheses beyond it.
      "(" + Chain("Age = 2", "OR", 800) + ") OR " + Chain("Age = 4", "OR", 800),
  };
  for (const std::string& text : cases) {
    exptest::TRaisedError error;
    RunOnSmallStack(kSmallStack, [&] { error = CatchError([&] { Verified(text); }); });
    EXPECT_TRUE(error.Raised) << text.substr(0, 40);
    EXPECT_EQ(error.Code, 10051);
    EXPECT_EQ(error.Message.rfind("Invalid expression", 0), 0u) << error.Message;
  }
}

TEST(ExpressionDepth, ChainAtTheLimitPassesEveryWalkOnASmallStack) {
  // A leaf below the root's chain of OR tokens, each comparison one level more.
  const std::string text = Chain("Age = 1", "OR", kMaxExpTokenTreeDepth - 1);
  RunOnSmallStack(kSmallStack, [&] {
    TExpTokenTreePtr tree = Verified(text);
    EXPECT_EQ(ExpTokenTreeDepth(tree.get()), kMaxExpTokenTreeDepth);
    TRow row;
    row.Int("Age", 1);
    EvaluateExpToken(*tree, ContextFor(row));
    EXPECT_EQ(ValueText(*tree), "TRUE");
    TExpTokenTreePtr folded(FoldConstantExpressions(tree.get(), ContextFor(row), false, false));
    row.Int("Age", 2);
    EvaluateExpToken(*folded, ContextFor(row));
    EXPECT_EQ(ValueText(*folded), "FALSE");
    TExpTokenTreePtr copy(CopyExpTokenTree(tree.get()));
    EXPECT_TRUE(SameExpTokenTree(tree.get(), copy.get()));
    EXPECT_EQ(ExpTokenToText(copy.get()).size(), ExpTokenToText(tree.get()).size());
    EXPECT_FALSE(ExpTokenContainsTextSearch(copy.get()));
  });
  const std::string sum = "Age + " + Chain("1", "+", kMaxExpTokenTreeDepth - 3) + " > 0";
  RunOnSmallStack(kSmallStack, [&] {
    TExpTokenTreePtr tree = Verified(sum);
    TRow row;
    row.Int("Age", 5);
    EvaluateExpToken(*tree, ContextFor(row));
    EXPECT_EQ(ValueText(*tree), "TRUE");
  });
}

TEST(ExpressionDepth, VerifierRefusesATreeBuiltDeeperThanTheLimit) {
  // Conditions joined by the caller, not by the parser.
  TExpToken* tree = nullptr;
  for (size_t i = 0; i <= kMaxExpTokenTreeDepth; ++i) AndExpTokens(tree, exptest::Parse("Active").release());
  TExpTokenTreePtr owned(tree);
  TExpressionVerifier verifier(nullptr);
  verifier.ErrorCode = 10051;
  verifier.Description = "filter expression";
  verifier.SetColumnCallback(nullptr, ResolveColumn);
  exptest::TRaisedError error;
  RunOnSmallStack(kSmallStack, [&] { error = CatchError([&] { verifier.Verify(tree, false, true); }); });
  EXPECT_TRUE(error.Raised);
  EXPECT_EQ(error.Code, 10051);
  EXPECT_EQ(error.Message.rfind("Invalid expression", 0), 0u) << error.Message;
}

TEST(ExpressionDepth, DeepTreesCopyMeasureAndFreeWithoutRecursion) {
  RunOnSmallStack(kSmallStack, [] {
    TExpToken* tree = nullptr;
    for (int i = 0; i < 100000; ++i) AndExpTokens(tree, exptest::Parse("Active").release());
    TExpTokenTreePtr owned(tree);
    EXPECT_EQ(ExpTokenTreeDepth(tree, 200000), 100000u);
    EXPECT_EQ(ExpTokenTreeDepth(tree), kMaxExpTokenTreeDepth + 1);  // counting stops past the limit
    TExpTokenTreePtr copy(CopyExpTokenTree(tree));
    EXPECT_EQ(ExpTokenTreeDepth(copy.get(), 200000), 100000u);
    EXPECT_TRUE(ExpTokenRefersToColumn(copy.get()));
    EXPECT_FALSE(ExpTokenContainsConstant(copy.get()));  // a search of the whole tree
  });
}

}  // namespace
