/*
 * Checks the storage of a single expression token, the helpers that copy, compare and free whole
 * token trees, and the buffer routines on their own. Bare tokens are filled by hand, while trees
 * come from exptest::Parse, so those tests also lean on the parser. A token can point at nodes
 * that belong to a tree or to a local variable, and the tests detach such pointers before the
 * scope ends.
 */
#include "tableengine/storage/ExpToken.h"

#include <gtest/gtest.h>

#include "tableengine/storage/BufferRoutines.h"
#include "tableengine/storage/EngineTypes.h"
#include "tableengine/storage/ExpTokenTree.h"
#include "tableengine/storage/tests/ExpressionTestSupport.h"

namespace {

TEST(ExpToken, ValueBufferStaysAt1024UnlessLarger) {
  TExpToken token;
  EXPECT_EQ(token.ValueCapacity, 1024u);
  token.SetDataSize(2000);
  EXPECT_EQ(token.ValueCapacity, 2000u);
  EXPECT_EQ(token.DataSize, 2000);
  token.Value[1999] = 7;
  // Going from 2000 bytes to 8 brings the buffer back to 1024, so SetDataSize can shrink it;
  // ReserveValueBuffer(1200) below leaves 1500 in place.
  token.SetDataSize(8);
  EXPECT_EQ(token.ValueCapacity, 1024u);
  token.ReserveValueBuffer(1500);
  token.ReserveValueBuffer(1200);  // growing never shrinks
  EXPECT_EQ(token.ValueCapacity, 1500u);
  EXPECT_EQ(token.Value[1499], 0);  // new bytes are zero
  token.ReserveValueBuffer(0);
  EXPECT_EQ(token.ValueCapacity, 0u);
  EXPECT_EQ(token.Value, nullptr);
}

TEST(ExpToken, ArgumentList) {
  TExpToken token;
  EXPECT_EQ(token.GetArgument(0), nullptr);
  TExpToken argument;
  // Setting slot 3 of an empty list makes it four long, with null in slots 0 to 2.
  token.SetArgument(3, &argument);
  ASSERT_EQ(token.Arguments.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(token.GetArgument(i), nullptr);
  EXPECT_EQ(token.GetArgument(3), &argument);
  EXPECT_EQ(token.GetArgument(4), nullptr);
  // argument is destroyed before token, so the list must not keep its address.
  token.Arguments.clear();
}

TEST(ExpToken, LongStringsAreEvaluatedAsMemos) {
  TExpToken token;
  token.DataType = dtString;
  // 513 characters and a terminator make 514 bytes, too long for a string value, so the token
  // evaluates as a memo whose Length leaves the terminator out.
  token.SetStringValue(std::string(513, 'x'));
  EXPECT_EQ(token.DataSize, 514);
  EXPECT_EQ(token.GetEvalDataType(), dtBlob);
  EXPECT_EQ(token.GetEvalSubType(), stMemo);
  EXPECT_EQ(token.GetEvalDataSize(), 8);
  EXPECT_EQ(token.GetEvalValue().Length, 513u);
  EXPECT_EQ(token.GetEvalValue().Data, token.Value);

  // One character fewer stays a string. Length is 513 again, but here it counts 512 characters
  // plus the terminator.
  token.SetStringValue(std::string(512, 'x'));
  EXPECT_EQ(token.GetEvalDataType(), dtString);
  EXPECT_EQ(token.GetEvalDataSize(), 513);
  EXPECT_EQ(token.GetEvalValue().Length, 513u);
}

TEST(ExpToken, AssignIsShallowAndSkipsPosition) {
  TExpTokenTreePtr tree = exptest::Parse("UPPER(Name) = 'A'");
  TExpToken copy;
  copy.Assign(*tree);
  EXPECT_EQ(copy.Left, tree->Left);
  EXPECT_EQ(copy.Code, opEqual);
  EXPECT_EQ(copy.Line, 0);
  EXPECT_EQ(copy.Column, 0);
  EXPECT_TRUE(SameExpToken(copy, *tree));
  // The children still belong to tree, so copy lets go of them without freeing.
  copy.Left = copy.Right = nullptr;

  TExpToken value;
  value.AssignValue(*tree->Right);
  EXPECT_EQ(value.StringValue(), "A");
  EXPECT_EQ(value.DataType, dtString);
  EXPECT_EQ(value.Kind, 0);
}

TEST(ExpToken, SameTokenComparesConstantsByValue) {
  TExpTokenTreePtr a = exptest::Parse("Name = 'x'");
  TExpTokenTreePtr b = exptest::Parse("NAME = 'x'");
  TExpTokenTreePtr c = exptest::Parse("Name = 'y'");
  EXPECT_TRUE(SameExpToken(*a->Left, *b->Left));  // column names ignore case
  EXPECT_TRUE(SameExpToken(*a->Right, *b->Right));
  EXPECT_FALSE(SameExpToken(*a->Right, *c->Right));
  EXPECT_FALSE(SameExpToken(*a, *a->Left));
}

TEST(ExpTokenTree, CopyIsDeepAndFreeClears) {
  TExpTokenTreePtr tree = exptest::Parse("IF(a > 1 THEN 'x' ELSE b)");
  TExpToken* copy = CopyExpTokenTree(tree.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(exptest::Shape(copy), exptest::Shape(tree.get()));
  EXPECT_NE(copy->Arguments[0], tree->Arguments[0]);
  EXPECT_NE(copy->Arguments[0]->Left, tree->Arguments[0]->Left);
  FreeExpTokenTree(copy);
  EXPECT_EQ(copy, nullptr);
}

TEST(ExpTokenTree, LastPositionedToken) {
  TExpTokenTreePtr tree = exptest::Parse("a +\n b * -c");
  const TExpToken* last = LastPositionedToken(tree.get());
  EXPECT_EQ(last->ColumnName, "c");
  EXPECT_EQ(last->Line, 2);
}

TEST(BufferRoutines, ResizeAndRound) {
  uint8_t* block = nullptr;
  uint32_t capacity = 0;
  ResizeBuffer(16, block, capacity, false);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(capacity, 16u);
  block[15] = 9;
  ResizeBuffer(32, block, capacity, false);
  EXPECT_EQ(block[15], 9);
  EXPECT_EQ(block[31], 0);
  // With the last argument false a smaller request keeps the 32 bytes; the same request with true
  // cuts the block to 8.
  ResizeBuffer(8, block, capacity, false);
  EXPECT_EQ(capacity, 32u);
  ResizeBuffer(8, block, capacity, true);
  EXPECT_EQ(capacity, 8u);
  ResizeBuffer(0, block, capacity, false);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(capacity, 0u);

  EXPECT_EQ(RoundUpToMultiple(1024, 512), 1024);
  EXPECT_EQ(RoundUpToMultiple(1025, 512), 1536);
  EXPECT_EQ(RoundUpToMultiple(1, 8), 8);
}

}  // namespace
