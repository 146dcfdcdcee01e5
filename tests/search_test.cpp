#include "catalog/catalogue_search.h"
#include "catalog/search_words.h"

#include <gtest/gtest.h>

#include "disc/memory_disc.h"
#include "disc_fixture.h"

namespace {

using catalog::SearchWords;
using testing_disc::cp;

struct MatchCase {
  const char* name;
  const char* typed;  // UTF-8, as typed
  const char* text;   // UTF-8, stored as windows-1251 like the disc's
  bool held;
};

class SearchMatching : public testing::TestWithParam<MatchCase> {};

TEST_P(SearchMatching, TextHoldsTheTypedWords) {
  const MatchCase& c = GetParam();
  EXPECT_EQ(SearchWords(c.typed).heldBy(cp(c.text)), c.held) << c.typed << " in " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchMatching,
    testing::Values(
        MatchCase{"YoTypedFindsYe", "ёлка", "Новогодняя елка", true},
        MatchCase{"YeTypedFindsYo", "елка", "Тёмная ЁЛКА", true},
        MatchCase{"TwoLettersStandingOnlyApartFindNothing", "ет", "Тёмная", false},
        MatchCase{"CyrillicCaseIgnored", "ТЕТРИС", "Тетрис 3D", true},
        MatchCase{"LatinCaseIgnored", "pac", "Super PAC-Man", true},
        MatchCase{"PartOfAWord", "тет", "Тетрис", true},
        MatchCase{"WordsInAnyOrder", "3d тетрис", "Тетрис 3D", true},
        MatchCase{"EveryWordNeeded", "тетрис гонка", "Тетрис 3D", false},
        MatchCase{"QuotesIgnored", "\"петушок\"", "Будильник «Петушок»", true},
        MatchCase{"PunctuationBreaksWords", "кот-в-сапогах", "Кот в сапогах", true},
        MatchCase{"PunctuationInTheTextToo", "кот сапог", "Кот-в-сапогах!", true},
        MatchCase{"WordDoesNotSpanABreak", "котв", "Кот в сапогах", false},
        MatchCase{"Digits", "2005", "Календарь 2005 года", true},
        MatchCase{"DigitsDiffer", "2006", "Календарь 2005 года", false},
        MatchCase{"UkrainianLetterFolds", "їжак", "ЇЖАК", true},
        MatchCase{"LetterOutsideTheCodePageFindsNothing", "tetri\xE2\x84\xA6", "tetris", false},
        MatchCase{"NoWordFindsNothing", "", "Тетрис", false},
        MatchCase{"PunctuationOnlyFindsNothing", "\"-!?", "\"-!? Тетрис", false}),
    [](const testing::TestParamInfo<MatchCase>& info) { return info.param.name; });

TEST(SearchWordsTest, PunctuationOnlyIsEmpty) {
  EXPECT_TRUE(SearchWords("  «—» !?. ").empty());
  EXPECT_FALSE(SearchWords(" a ").empty());
}

// Texts are read sixteen bytes at a time with a last block that overlaps: a word is found at
// every place of texts of every length around the block's size, in either letter case.
TEST(SearchWordsTest, FindsAWordAtEveryPlace) {
  for (const char* word : {"ТЕ", "е", "ёж", "z9", "тетрис"}) {
    const std::string typed = word;
    const std::string folded = cp(word);
    for (size_t length = folded.size(); length <= 40; ++length) {
      for (size_t at = 0; at + folded.size() <= length; ++at) {
        std::string text(length, '.');
        text.replace(at, folded.size(), folded);
        EXPECT_TRUE(SearchWords(typed).heldBy(text)) << word << " at " << at << " of " << length;
        text[at + folded.size() - 1] = '.';
        EXPECT_FALSE(SearchWords(typed).heldBy(text)) << word << " cut at " << at << " of " << length;
      }
    }
  }
}

// Only words of one letter are decided by the letters a text holds: a word of two needs them side
// by side, in its order.
TEST(SearchWordsTest, LettersAloneDecideOnlyOneLetterWords) {
  EXPECT_TRUE(SearchWords("т е").lettersDecide());
  EXPECT_FALSE(SearchWords("те").lettersDecide());
  EXPECT_FALSE(SearchWords("те").heldBy(cp("ет")));
  EXPECT_FALSE(SearchWords("те").heldBy(cp("т.е")));
  EXPECT_TRUE(SearchWords("т е").heldBy(cp("ет")));
}

TEST(SearchWordsTest, NarrowingIsKnownFromTheWords) {
  EXPECT_TRUE(SearchWords("тетр").narrows(SearchWords("тет")));
  EXPECT_TRUE(SearchWords("игра тетрис").narrows(SearchWords("тетрис")));
  EXPECT_TRUE(SearchWords("Тёмный").narrows(SearchWords("ТЕМ")));
  EXPECT_FALSE(SearchWords("тет").narrows(SearchWords("тетр")));   // a word taken back
  EXPECT_FALSE(SearchWords("тетрис").narrows(SearchWords("игра тетрис")));
  EXPECT_FALSE(SearchWords("тетрис").narrows(SearchWords("!")));   // nothing to narrow
}

class CatalogueSearchTest : public testing::Test {
 protected:
  void load(const std::string& soft, const std::string& midi = {}) {
    disc::MemoryDisc disc({{"DB/dbsoft.mob", cp(soft)}, {"DB/dbMIDI.mob", cp(midi)}, {"DB/Menu.mob", "m\r\n"}});
    catalogue.LoadCatalogue(disc, "ru");
  }
  std::vector<std::string> titles(const catalog::SearchFinds& finds, const catalog::CatalogueSearch& search) {
    std::vector<std::string> out;
    for (const uint32_t place : finds.places) {
      const catalog::SearchHit hit = search.hit(place);
      out.push_back(std::to_string(hit.category) + ":" + std::string(catalogue.Title(hit.category, hit.item)));
    }
    return out;
  }
  catalog::Catalogue catalogue;
};

TEST_F(CatalogueSearchTest, TitleHitsFirstThenDescriptionHitsEachInCatalogueOrder) {
  // Category 1 ("1") and 2 ("2") in the program database, 4 ("4") among the melodies.
  load("1@Бета тетрис@f1@игра\r\n1@Альфа@f2@почти тетрис\r\n2@Тетрис@f3@x\r\n2@Гамма@f4@y\r\n",
       "4@Мелодия@m1@из тетриса\r\n4@Тетрис-марш@m2@z\r\n");
  const catalog::CatalogueSearch search(catalogue);
  EXPECT_EQ(search.itemCount(), 6u);
  const auto finds = search.find(SearchWords("ТЕТРИС"));
  ASSERT_TRUE(finds);
  EXPECT_EQ(finds->titleHits, 3u);
  EXPECT_EQ(titles(*finds, search),
            (std::vector<std::string>{"1:" + cp("Бета тетрис"), "2:" + cp("Тетрис"), "4:" + cp("Тетрис-марш"),
                                      "1:" + cp("Альфа"), "4:" + cp("Мелодия")}));
  const auto none = search.find(SearchWords("тетрис гамма"));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->places.empty());
  EXPECT_TRUE(search.find(SearchWords("..."))->places.empty());
}

// Among the title hits, those whose words begin words of the title come first: «ода» finds «Ода к
// радости» before «Погода», though the weather comes first in the catalogue.
TEST_F(CatalogueSearchTest, TitlesWhoseWordsBeginWithTheTypedOnesComeFirst) {
  load("1@Погода@f1@x\r\n1@Пароход@f2@ода\r\n", "4@Ода к радости@m1@y\r\n");
  const catalog::CatalogueSearch search(catalogue);
  const auto finds = search.find(SearchWords("ОДА"));
  ASSERT_TRUE(finds);
  EXPECT_EQ(finds->titleHits, 2u);
  EXPECT_EQ(titles(*finds, search),
            (std::vector<std::string>{"4:" + cp("Ода к радости"), "1:" + cp("Погода"), "1:" + cp("Пароход")}));
  EXPECT_TRUE(SearchWords("к рад").beginWordsOf(cp("Ода к радости")));
  EXPECT_FALSE(SearchWords("ода дости").beginWordsOf(cp("Ода к радости")));
}

TEST_F(CatalogueSearchTest, NarrowedSearchFindsWhatAFreshOneFinds) {
  std::string lines;
  for (int i = 0; i < 50000; ++i) {
    // Enough items for both threads; every title has a different number.
    lines += std::to_string(i % 3 + 1) + "@Игра " + std::to_string(i) + "@f" + std::to_string(i) + "@" +
             (i % 7 ? "описание " : "тёмная ночь ") + std::to_string(i) + "\r\n";
  }
  load(lines);
  const catalog::CatalogueSearch search(catalogue, 2);
  // Finds of "1" are looked among one by one; those of "игра", all the items, are not kept for it.
  int compared = 0;
  for (const char* wider : {"1", "игра"}) {
    const auto wide = search.find(SearchWords(wider));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->entries.empty(), std::string(wider) == "игра") << wider;
    for (const char* typed : {"12", "123", "ночь 1", "тем 12", "описание 1", "игра 1"}) {
      const SearchWords narrow(typed);
      if (!narrow.narrows(SearchWords(wider))) continue;
      const auto narrowed = search.find(narrow, &*wide);
      const auto fresh = search.find(narrow);
      ASSERT_TRUE(narrowed && fresh);
      EXPECT_EQ(narrowed->places, fresh->places) << typed << " after " << wider;
      EXPECT_EQ(narrowed->titleHits, fresh->titleHits) << typed << " after " << wider;
      EXPECT_FALSE(fresh->places.empty()) << typed;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 7) << "every narrowing was compared";  // six narrow "1", one narrows "игра"
}

TEST_F(CatalogueSearchTest, AStoppedSearchGivesNothing) {
  std::string lines;
  for (int i = 0; i < 30000; ++i) lines += "1@Игра " + std::to_string(i) + "@f@d\r\n";
  load(lines);
  const catalog::CatalogueSearch search(catalogue, 2);
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(search.find(SearchWords("игра"), nullptr, stop.get_token()));
  EXPECT_EQ(search.find(SearchWords("игра"))->places.size(), 30000u);
}

}  // namespace
