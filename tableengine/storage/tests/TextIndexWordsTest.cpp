#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tableengine/storage/DataEngine.h"

namespace {

// A word list that keeps its entries in order: with Distinct one entry a
// word (Add returns the existing entry), else every word added.
class TWords {
public:
  explicit TWords(bool distinct = false) : fDistinct(distinct) {}
  void Clear() { Items.clear(); }
  int Add(const std::string& text, std::int32_t data = 0) {
    if (fDistinct) {
      auto at = std::find_if(Items.begin(), Items.end(), [&](const auto& item) { return item.first == text; });
      if (at != Items.end()) return int(at - Items.begin());
    }
    Items.emplace_back(text, data);
    return int(Items.size()) - 1;
  }
  std::int32_t Data(int index) const { return Items[std::size_t(index)].second; }
  void SetData(int index, std::int32_t data) { Items[std::size_t(index)].second = data; }

  std::vector<std::pair<std::string, std::int32_t>> Items;

private:
  bool fDistinct;
};

using TItems = std::vector<std::pair<std::string, std::int32_t>>;

class TextIndexWords : public ::testing::Test {
protected:
  TextIndexWords() { engine.GetDefaultTextIndexParams(stopWords, spaceChars, includeChars); }

  TItems Extract(const std::string& text, bool wildcards = false, bool counting = false) {
    TWords words(counting);
    words.Add("left over");
    engine.ExtractTextWords("members", "Notes", wildcards, counting, includeChars, spaceChars, words,
                            text.size(), text.data());
    return words.Items;
  }

  TDataEngine engine;
  TWords stopWords;
  TTextIndexCharSet spaceChars, includeChars;
};

}  // namespace

TEST_F(TextIndexWords, DefaultParameters) {
  ASSERT_EQ(stopWords.Items.size(), 22u);
  EXPECT_EQ(stopWords.Items.front().first, "A");
  EXPECT_EQ(stopWords.Items.back().first, "WILL");
  for (unsigned char c : std::string("\x01\t\n *+,-./:;<=>\\`")) EXPECT_TRUE(spaceChars.test(c)) << int(c);
  for (unsigned char c : std::string("'\"!?@()[]\x7f\xff")) {
    EXPECT_FALSE(spaceChars.test(c)) << int(c);
    EXPECT_FALSE(includeChars.test(c)) << int(c);
  }
  for (unsigned char c : std::string("09AZaz_\x80\xfe")) EXPECT_TRUE(includeChars.test(c)) << int(c);
  EXPECT_FALSE(spaceChars.test(0));
}

TEST_F(TextIndexWords, WordsWithPositions) {
  EXPECT_EQ(Extract("Mary's e-mail: A&B"), (TItems{{"Marys", 0}, {"e", 7}, {"mail", 9}, {"AB", 15}}));
  EXPECT_EQ(Extract(""), TItems{});
  EXPECT_EQ(Extract("  ,,  "), TItems{});
  const std::string longWord(70, 'x');
  EXPECT_EQ(Extract(longWord + " y"), (TItems{{std::string(61, 'x'), 0}, {"y", 71}}));
}

TEST_F(TextIndexWords, WildcardsAndCounting) {
  EXPECT_EQ(Extract("data* x", true), (TItems{{"data*", 0}, {"x", 6}}));
  EXPECT_EQ(Extract("data* x", false), (TItems{{"data", 0}, {"x", 6}}));
  EXPECT_EQ(Extract("to be or not to be", false, true), (TItems{{"to", 2}, {"be", 2}, {"or", 1}, {"not", 1}}));
}

TEST_F(TextIndexWords, TokenFilterDropsWordsAndSurvivesErrors) {
  std::vector<std::string> seen;
  engine.OnTextIndexTokenFilter = [&](const std::string& table, const std::string& field, const std::string& word,
                                      bool& include) {
    seen.push_back(table + "." + field + ":" + word);
    include = word != "skip";
  };
  EXPECT_EQ(Extract("keep skip this"), (TItems{{"keep", 0}, {"this", 10}}));
  EXPECT_EQ(seen, (std::vector<std::string>{"members.Notes:keep", "members.Notes:skip", "members.Notes:this"}));
  engine.OnTextIndexTokenFilter = [](const std::string&, const std::string&, const std::string&, bool& include) {
    include = false;
    throw std::runtime_error("filter failed");
  };
  EXPECT_EQ(Extract("one two"), (TItems{{"one", 0}, {"two", 4}}));
}

TEST_F(TextIndexWords, TextFilter) {
  const char text[] = "plain text";
  EXPECT_EQ(engine.DoTextIndexFilter("members", "Notes", text, 5), "plain");
  engine.OnTextIndexFilter = [](const std::string&, const std::string& field, std::string& textToIndex) {
    textToIndex = field + ": " + textToIndex;
  };
  EXPECT_EQ(engine.DoTextIndexFilter("members", "Notes", text, 5), "Notes: plain");
  engine.OnTextIndexFilter = [](const std::string&, const std::string&, std::string& textToIndex) {
    textToIndex = "changed";
    throw std::runtime_error("filter failed");
  };
  EXPECT_EQ(engine.DoTextIndexFilter("members", "Notes", text, 10), "plain text");
}
