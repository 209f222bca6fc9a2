#include <gmock/gmock.h>

#include <random>

#include "headless/headless_host.h"
#include "pdf/textextract/view_search/searcher.h"
#include "pdf/viewer/text_selection.h"
#include "support/test_context.h"
#include "support/test_document.h"
#include "support/text_font.h"

namespace qv::pdf::viewer {
namespace {

using test::TextLine;
using testing::ElementsAre;
using testing::IsEmpty;
using textextract::Searcher;
using textextract::SearchOptions;
using textextract::TextPosition;
using textextract::TextRange;

/// Writes down what a search tells its host.
class SearchHost final : public headless::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;

  std::vector<std::string> log;
  bool wraps = false;

 private:
  void OnSearchPageError(int32_t page, const ErrorRecord& error) override {
    log.push_back("page " + std::to_string(page) + " error " + std::to_string(error.code));
  }
  void OnSearchError(const ErrorRecord& error) override {
    log.push_back("error " + std::to_string(error.code));
  }
  void OnSearchFinished(int32_t count) override { log.push_back("found " + std::to_string(count)); }
  bool AskWrapToStart() override { return Ask("to start?"); }
  bool AskWrapToEnd() override { return Ask("to end?"); }

  bool Ask(const char* question) {
    log.push_back(question);
    return wraps;
  }
};

class Search : public testing::Test {
 protected:
  void AddPage(const std::string& content, const std::string& resources = "") {
    pdf.AddPage(content, "/Font << /F " + font + " >> " + resources);
  }

  /// A page for each text.
  PageViewContext& ShowPages(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) AddPage(TextLine(700, "(" + text + ") Tj"));
    return Show();
  }

  PageViewContext& Show(ViewSize size = {60, 80}) {
    EXPECT_EQ(host.Open(test::MakeMemoryFile(ctx, pdf.Build())), std::nullopt);
    return host.ShowView(size);
  }

  /// The selection at each stop of a search that begins where a user's would.
  std::vector<TextRange> FindAll(std::u16string_view text, const SearchOptions& options = {}) {
    return FindAllFrom(SearchStart(host.View(), options), text, options);
  }

  std::vector<TextRange> FindAllFrom(const TextPosition& start, std::u16string_view text,
                                     const SearchOptions& options) {
    host.log.clear();
    std::vector<TextRange> matches;
    Searcher searcher(ctx, host.View(), start, text, options);
    while (FindNext(searcher)) matches.push_back(*host.Document().Selection());
    return matches;
  }

  bool FindNext(Searcher& searcher) {
    searcher.Start();
    host.Settle();
    return searcher.IsRunning();
  }

  /// Where each match starts, as "page.glyph".
  static std::string Starts(const std::vector<TextRange>& matches) {
    std::string text;
    for (const TextRange& match : matches) {
      text += (text.empty() ? "" : " ") + std::to_string(match.start.page) + "." +
              std::to_string(match.start.glyph);
    }
    return text;
  }

  test::TestContext ctx;
  test::PdfBuilder pdf;
  const test::PdfRef font = test::AddTextFont(pdf);
  SearchHost host{ctx};
};

/// Random pages, and their text as a reader sees it: the characters, with a space where a line or a page
/// ends without one.
class RandomText : public Search {
 protected:
  /// A position without its entry, which only the consumer can count.
  using Place = std::array<uint32_t, 4>;
  using Match = std::pair<Place, Place>;

  struct Letter {
    char value;
    Place place;
    bool follows_boundary;  ///< A page or marked content begins or ends just before it.
    /// A match passes over it: a dash that ends an entry.
    bool divides_word = false;
  };

  size_t Below(size_t limit) { return random() % limit; }

  void AddRandomPage(uint32_t page) {
    std::string content;
    std::string forms;
    boundary_ = true;
    for (int line = static_cast<int>(Below(6)); line > 0; --line) {
      const size_t kind = Below(5);
      const bool marked = kind == 0;
      boundary_ |= marked;
      new_line_ = true;
      const std::string text = TextLine(line * 100, RandomShow(page));
      boundary_ |= marked;
      if (kind == 1) {
        const std::string name = "/X" + std::to_string(line) + " ";
        forms += name + pdf.AddStream("/Subtype /Form /BBox [0 0 612 792]", text);
        content += name + "Do ";
      } else {
        content += marked ? "/P BMC " + text + "EMC " : text;
      }
    }
    AddPage(content, "/XObject << " + forms + " >>");
  }

  /// Each run of spaces is one, and none is at either end.
  static std::string Collapse(std::string_view pattern) {
    std::string collapsed;
    for (char c : pattern) {
      if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
  }

  std::vector<Match> NaiveMatches(std::string_view text, const SearchOptions& options) const {
    const std::string pattern = Collapse(text);
    const auto same = [&](char a, char b) {
      return options.match_case ? a == b : std::tolower(a) == std::tolower(b);
    };
    const auto is_word_edge = [&](size_t i) {
      return i == letters.size() || letters[i].follows_boundary || !std::isalpha(letters[i - 1].value) ||
             !std::isalpha(letters[i].value);
    };
    std::vector<Match> matches;
    for (size_t first = 0; first < letters.size(); ++first) {
      size_t end = first;
      size_t matched = 0;
      for (; end < letters.size() && matched < pattern.size(); ++end) {
        const char c = letters[end].value;
        if (same(c, pattern[matched])) {
          ++matched;
        } else if (end != first && c == ' ' && pattern[matched - 1] == ' ') {
          continue;
        } else if (end == first || !letters[end].divides_word) {
          break;
        }
      }
      if (matched == pattern.size() && (!options.whole_word || (is_word_edge(first) && is_word_edge(end)))) {
        matches.emplace_back(letters[first].place, letters[end - 1].place);
      }
    }
    if (options.backwards) std::ranges::reverse(matches);
    return matches;
  }

  static Place PlaceOf(const TextPosition& p) {
    return {static_cast<uint32_t>(p.page), p.string, p.glyph, p.character};
  }

  std::mt19937 random{1};
  std::vector<Letter> letters;

 private:
  std::string RandomShow(uint32_t page) {
    static const std::pair<std::string, std::string_view> kGlyphs[] = {
        {"a", "a"}, {"A", "A"}, {"f", "f"},        {"i", "i"},          {" ", " "},
        {"-", "-"}, {"-", "-"}, {test::kFi, "fi"}, {test::kFfi, "ffi"}, {test::kSoftHyphen, ""}};
    const size_t string_count = 1 + Below(2);
    std::string strings;
    std::string_view meaning;
    for (uint32_t string = 0; string < string_count; ++string) {
      strings += "(";
      for (uint32_t glyph = 0, count = 1 + Below(4); glyph < count; ++glyph) {
        const auto& chosen = kGlyphs[Below(std::size(kGlyphs))];
        strings += chosen.first;
        meaning = chosen.second;
        for (uint32_t i = 0; i < meaning.size(); ++i) Push(meaning[i], {page, string, glyph, i});
      }
      // Moving back a little, as kerning does, parts nothing.
      strings += string_count == 1 ? ")" : ") 30 ";
    }
    if (meaning == "-") letters.back().divides_word = true;
    return string_count == 1 ? strings + " Tj" : "[" + strings + "] TJ";
  }

  void Push(char value, const Place& place) {
    // The end of a line, or of a page, is a space unless one is there, or a dash that divides a word. It lies
    // before the next letter.
    if (std::exchange(new_line_, false) && !letters.empty() && letters.back().value != ' ' && value != ' ' &&
        !letters.back().divides_word) {
      letters.push_back({' ', place, false});
    }
    letters.push_back({value, place, std::exchange(boundary_, false)});
  }

  bool boundary_ = true;
  bool new_line_ = false;
};

TEST_F(RandomText, SearchAgreesWithANaiveMatcher) {
  constexpr int32_t kPages = 16;
  for (uint32_t page = 0; page < kPages; ++page) AddRandomPage(page);
  Show({8, 8});
  size_t across_pages = 0;
  size_t spaced = 0;
  for (int round = 0; round < 240; ++round) {
    const SearchOptions options = {Below(2) == 0, Below(2) == 0, Below(2) == 0};
    std::string pattern;
    for (size_t i = Below(letters.size()), length = 2 + Below(5);
         i < letters.size() && pattern.size() < length; ++i) {
      if (pattern.empty() || letters[i].value != '-' || Below(2) == 0) pattern += letters[i].value;
    }
    // A pattern of spaces alone matches the room after a letter, which a naive list does not show well.
    if (Collapse(pattern).empty()) continue;
    spaced += Collapse(pattern).find(' ') != std::string::npos;
    std::vector<Match> found;
    for (const TextRange& match : FindAllFrom({options.backwards ? kPages : 0},
                                              std::u16string(pattern.begin(), pattern.end()), options)) {
      found.emplace_back(PlaceOf(match.start), PlaceOf(match.end));
      across_pages += match.start.page != match.end.page;
    }
    ASSERT_EQ(found, NaiveMatches(pattern, options)) << "round " << round << ": '" << pattern << "'";
    ASSERT_THAT(host.log, ElementsAre("found " + std::to_string(found.size())));
  }
  EXPECT_GT(across_pages, 20u);
  EXPECT_GT(spaced, 40u);
}

TEST_F(Search, FindsPhrasesAsAReaderSeesThem) {
  // The glyphs of /F are 10 points wide and its space is too, so room of more than 5 points parts words; the
  // space of /N is 4 points wide, and 2 points part its words. /V and /J are composite, their glyphs an em of
  // 20 points wide and high; /V writes down the page.
  std::string widths = "200";
  for (char code = '!'; code <= 'z'; ++code) widths += " 500";
  const test::PdfRef narrow = pdf.Add(
      "<< /Subtype /Type1 /BaseFont /Narrow /Encoding /WinAnsiEncoding /FirstChar 32 /LastChar 122 /Widths "
      "[" +
      widths + "] /FontDescriptor << /Flags 32 /FontBBox [0 -200 500 800] /ItalicAngle 0 /StemV 80 >> >>");
  const auto composite = [&](const std::string& encoding) {
    return pdf.Add(
        "<< /Subtype /Type0 /Encoding /" + encoding +
        " /DescendantFonts [<< /Subtype /CIDFontType0 /BaseFont /None /FontDescriptor << /Flags 4 >> "
        "/CIDSystemInfo << /Registry (Test) /Ordering (Japan1) /Supplement 2 >> >>] >>");
  };
  const std::string fonts = "/Font << /F " + font + " /N " + narrow + " /V " + composite("UniJIS-UCS2-V") +
                            " /J " + composite("UniJIS-UCS2-H") + " >>";
  const auto in = [](const std::string& font, const std::string& shows) {
    return "BT /" + font + " 20 Tf 100 700 Td " + shows + " ET";
  };
  const struct {
    std::string content;
    std::u16string_view pattern;
    int count;
    SearchOptions options = {};
  } cases[] = {
      // Moved on by a TJ adjustment, a Td, to a new line, or by character spacing.
      {TextLine(700, "[(of) -400 (the)] TJ"), u"of the", 1},
      {TextLine(700, "[(of) -400 (the)] TJ"), u"ofthe", 0},
      {TextLine(700, "(of) Tj 28 0 Td (the) Tj"), u"of the", 1},
      {TextLine(700, "(of) Tj 0 -24 Td (the) Tj"), u"of the", 1},
      {TextLine(700, "24 TL (of) ' (the) '"), u"of the", 1},
      {TextLine(700, "(say of) Tj") + TextLine(600, "(the sea) Tj"), u" of  the\t", 1},
      {TextLine(700, "6 Tc (of) Tj 0 Tc 34 0 Td (the) Tj"), u"o f the", 1},
      // Spaces that the content shows, one or two, and before room as well.
      {TextLine(700, "(of the) Tj"), u"of the", 1},
      {TextLine(700, "(of  the) Tj"), u"of the", 1},
      {TextLine(700, "[(of ) -400 (the)] TJ"), u"of  the", 1},
      // A pattern of white space alone is one space, which finds the room between two words too.
      {TextLine(700, "[(of) -400 (the)] TJ"), u"\u00A0 ", 1},
      // Kerning, tracking and accents move the pen a little, or back: the word stays whole.
      {TextLine(700, "[(W) 120 (a) -200 (ter)] TJ"), u"water", 1},
      {TextLine(700, "1 Tc (water) Tj"), u"water", 1},
      {TextLine(700, "(re) Tj -8 0 Td (') Tj 12 0 Td (sume) Tj"), u"re'sume", 1},
      {TextLine(700, "[(of) -200 (the)] TJ"), u"ofthe", 1},
      // How much room parts words follows the width of the font's space.
      {in("F", "(of) Tj 23 0 Td (the) Tj"), u"ofthe", 1},
      {in("N", "(of) Tj 23 0 Td (the) Tj"), u"of the", 1},
      {in("N", "(of) Tj 21.5 0 Td (the) Tj"), u"ofthe", 1},
      // A rise of a superscript is not a new line.
      {TextLine(700, "(x) Tj 8 Ts (2) Tj"), u"x2", 1},
      // Room parts the words that it runs together without it, whole or not.
      {TextLine(700, "[(thin) -333 (variant)] TJ"), u"invariant", 0},
      {TextLine(700, "[(thin) -333 (variant)] TJ"), u"thin variant", 1},
      {TextLine(700, "[(thin) -333 (variant)] TJ"), u"variant", 1, {.whole_word = true}},
      // A hyphen that ends a line joins the word; one inside a line does not.
      {TextLine(700, "(exam-) Tj 0 -24 Td (ple) Tj"), u"example", 1},
      {TextLine(700, "(exam-) Tj 0 -24 Td (ple) Tj"), u"example", 1, {.whole_word = true}},
      {TextLine(700, "(exam- ple) Tj"), u"example", 0},
      {TextLine(700, "(exam-) Tj 0 -24 Td (ple) Tj"), u"exam ple", 0},
      // Text set from right to left by its matrix, and down the page by its font.
      {"BT /F 20 Tf -1 0 0 1 500 700 Tm [(of) -400 (the)] TJ ET", u"of the", 1},
      {"BT /F 20 Tf -1 0 0 1 500 700 Tm [(of) 100 (the)] TJ ET", u"ofthe", 1},
      {in("V", "<006F0066> Tj 0 -50 Td <007400680065> Tj"), u"of the", 1},
      {in("V", "<006F0066> Tj 0 -41 Td <007400680065> Tj"), u"ofthe", 1},
      {in("V", "<006F0066> Tj -30 0 Td <007400680065> Tj"), u"of the", 1},
      // Ideographs and kana part no words with room, so a word broken over two lines is found either way.
      {in("J", "<65E5672C> Tj 0 -30 Td <8A9E> Tj"), u"日本語", 1},
      {in("J", "<65E5672C> Tj 0 -30 Td <8A9E> Tj"), u"日本 語", 1},
  };
  for (const auto& c : cases) pdf.AddPage(c.content, fonts);
  Show();
  int32_t page = 0;
  for (const auto& c : cases) {
    const std::vector<TextRange> matches = FindAllFrom({page}, c.pattern, c.options);
    EXPECT_EQ(std::ranges::count(matches, page, [](const TextRange& m) { return m.start.page; }), c.count)
        << c.content << " / " << std::string(c.pattern.begin(), c.pattern.end());
    ++page;
  }
}

TEST_F(Search, HighlightsTheWordsOfAPhraseAndNotTheRoomBeforeThem) {
  AddPage(TextLine(700, "[(of) -400 (the)] TJ") + TextLine(600, "(say of) Tj") + TextLine(500, "(the) Tj"));
  Show();
  const auto boxes = [&](std::u16string_view pattern) {
    std::vector<std::vector<IntRect>> found;
    for (const TextRange& match : FindAllFrom({}, pattern, {})) {
      PathPoints quads(ctx, 16);
      textextract::HighlightRange(host.Document(), quads, 0, match);
      std::vector<IntRect>& runs = found.emplace_back();
      for (auto quad = quads.begin(); quad != quads.end(); quad += 5) {
        const FixedRect box = PackedPointBounds({quad, quad + 5});
        runs.push_back({box.x0.Round(), box.y0.Round(), box.x1.Round(), box.y1.Round()});
      }
    }
    return found;
  };
  // "of" is 20 points wide, the room after it 8.
  EXPECT_THAT(boxes(u" the"), ElementsAre(ElementsAre(IntRect{128, 692, 158, 717}),
                                          ElementsAre(IntRect{100, 492, 130, 517})));
  EXPECT_THAT(boxes(u"of the"),
              ElementsAre(ElementsAre(IntRect{100, 692, 158, 717}),
                          ElementsAre(IntRect{140, 592, 160, 617}, IntRect{100, 492, 130, 517})));
}

/// The font /F with other characters for some codes, and the boxes of a search's matches on the first page.
class SearchOtherCharacters : public Search {
 protected:
  void UseFont(const std::string& to_unicode) {
    other = test::AddTextFont(pdf, "1 beginbfrange <20> <7E> <0020> endbfrange " + to_unicode);
  }
  void AddPage(const std::string& content, const std::string& resources = "") {
    pdf.AddPage(content, "/Font << /F " + other + " >> " + resources);
  }

  std::vector<IntRect> Boxes(std::u16string_view pattern, const SearchOptions& options = {}) {
    std::vector<IntRect> found;
    for (const TextRange& match : FindAllFrom({}, pattern, options)) {
      PathPoints quads(ctx, 16);
      textextract::HighlightRange(host.Document(), quads, 0, match);
      for (auto quad = quads.begin(); quad != quads.end(); quad += 5) {
        const FixedRect box = PackedPointBounds({quad, quad + 5});
        found.push_back({box.x0.Round(), box.y0.Round(), box.x1.Round(), box.y1.Round()});
      }
    }
    return found;
  }

  test::PdfRef other;
};

TEST_F(SearchOtherCharacters, FindsCompatibilityFormsByWhatTheyPresent) {
  // The presentation forms of "مرحبا", the ligature of lam and alef, a full width A and b, the ligature ff.
  UseFont("8 beginbfchar <41> <FEE3> <42> <FEAE> <43> <FEA3> <44> <FE92> <45> <FE8E> <46> <FEFB> "
          "<47> <FF21FF42> <48> <FB00> endbfchar");
  // Each glyph is 10 points wide; the Arabic is drawn from right to left, in the order it is read.
  AddPage(TextLine(700, "[(A) 1000 (B) 1000 (C) 1000 (D) 1000 (E)] TJ") + TextLine(650, "(F) Tj") +
          TextLine(600, "(xGx Hx) Tj"));
  Show();
  const struct {
    std::u16string_view pattern;
    std::vector<IntRect> boxes;
  } cases[] = {
      {u"مرحبا", {{60, 692, 110, 717}}},
      {u"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E", {{60, 692, 110, 717}}},
      {u"لا", {{100, 642, 110, 667}}},
      // A glyph of two characters is shared between them.
      {u"ل", {{100, 642, 105, 667}}},
      {u"ab", {{110, 592, 120, 617}}},
      {u"xａ", {{100, 592, 115, 617}}},
      {u"ffx", {{140, 592, 160, 617}}},
      {u"f", {{140, 592, 145, 617}, {145, 592, 150, 617}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Boxes(c.pattern), c.boxes) << std::string(c.pattern.begin(), c.pattern.end());
    host.Document().ClearSelection();
  }
}

TEST_F(SearchOtherCharacters, FindsRightToLeftTextAsItIsTyped) {
  // A to E are the Hebrew letters from alef, each glyph 10 points wide.
  UseFont("1 beginbfrange <41> <45> <05D0> endbfrange");
  const struct {
    std::string content;
    std::u16string_view pattern;
    int count;
    std::vector<IntRect> boxes = {};
  } cases[] = {
      // Drawn from left to right, as browsers and word processors do, or in reading order from the right.
      {TextLine(700, "(DCBA) Tj"), u"אבגד", 1, {{100, 692, 140, 717}}},
      {TextLine(700, "(DCBA) Tj"), u"דגבא", 0},
      {TextLine(700, "[(A) 1000 (B) 1000 (C) 1000 (D)] TJ"), u"אבגד", 1, {{70, 692, 110, 717}}},
      {TextLine(700, "(DC) Tj 20 0 Td ( BA) Tj"), u"בא גד", 0},
      // Numbers and Latin words keep their order among right-to-left words.
      {TextLine(700, "(DC 1948 BA) Tj"), u"אב 1948 גד", 1},
      {TextLine(700, "(DC velmora BA) Tj"), u"אב velmora גד", 1},
      {TextLine(700, "(DC 1948 BA) Tj"), u"8491", 0},
      // A line that begins with a Latin word is read from the left; one that begins with a Hebrew letter from
      // the right, punctuation included.
      {TextLine(700, "(see CBA now) Tj"), u"see אבג now", 1},
      {TextLine(700, "(.BA) Tj"), u"אב.", 1},
      {TextLine(700, "(,BA) Tj 0 -24 Td (DC) Tj"), u"אב, גד", 1},
      // Each line is read for itself, in the direction of its first letter.
      {TextLine(700, "(BA) Tj 0 -24 Td (DC) Tj"), u"אב גד", 1},
      {TextLine(700, "(see BA) Tj 0 -24 Td (DC now) Tj"), u"see אב now גד", 1},
  };
  for (const auto& c : cases) AddPage(c.content);
  Show();
  int32_t page = 0;
  for (const auto& c : cases) {
    const std::vector<TextRange> matches = FindAllFrom({page}, c.pattern, {});
    EXPECT_EQ(std::ranges::count(matches, page, [](const TextRange& m) { return m.start.page; }), c.count)
        << c.content << " / " << page;
    if (!c.boxes.empty() && !matches.empty()) {
      PathPoints quads(ctx, 16);
      textextract::HighlightRange(host.Document(), quads, page, matches.front());
      std::vector<IntRect> boxes;
      for (auto quad = quads.begin(); quad != quads.end(); quad += 5) {
        const FixedRect box = PackedPointBounds({quad, quad + 5});
        boxes.push_back({box.x0.Round(), box.y0.Round(), box.x1.Round(), box.y1.Round()});
      }
      EXPECT_EQ(boxes, c.boxes) << c.content;
    }
    host.Document().ClearSelection();
    ++page;
  }
}

TEST_F(SearchOtherCharacters, FindsTheActualTextOfMarkedContent) {
  UseFont("");
  const std::string shy = "/Span << /ActualText <FEFF00AD> >> BDC ";
  const std::string properties = "/Properties << /P1 << /ActualText (fi) >> /P2 5 >>";
  const struct {
    std::string content;
    std::u16string_view pattern;
    int count;
    SearchOptions options = {};
  } cases[] = {
      // A browser's soft hyphens: a space glyph inside a line, a hyphen where the line breaks.
      {TextLine(700, "(extra) Tj " + shy + "( ) Tj EMC (ordinary) Tj"), u"extraordinary", 1},
      {TextLine(700, "(extra) Tj " + shy + "(-) Tj EMC 0 -24 Td (ordinary) Tj"), u"extraordinary", 1},
      {TextLine(700, "(extra) Tj " + shy + "(-) Tj EMC 0 -24 Td (ordinary) Tj"), u"extraordinary", 1,
       {.whole_word = true}},
      {TextLine(700, "(extra) Tj " + shy + "( ) Tj EMC (ordinary) Tj"), u"extra ordinary", 0},
      // A ligature, inline or named in the resources; a glyph whose font tells nothing; a formula of paths.
      {TextLine(700, "/Span << /ActualText (fi) >> BDC (X) Tj EMC (nd) Tj"), u"find", 1},
      {TextLine(700, "/Span << /ActualText (fi) >> BDC (X) Tj EMC (nd) Tj"), u"Xnd", 0},
      {TextLine(700, "/Span /P1 BDC (X) Tj EMC (nd) Tj"), u"find", 1},
      {TextLine(700, "/Span /P2 BDC (X) Tj EMC /Span /P3 BDC (nd) Tj EMC"), u"Xnd", 1},
      {TextLine(700, "/Span << /ActualText (fi) >> BDC /F2 20 Tf (X) Tj EMC /F 20 Tf (nd) Tj"), u"find", 1},
      {TextLine(700, "(is ) Tj") + "/Span << /ActualText (E=mc2) >> BDC 100 600 m 110 610 l S EMC",
       u"is E=mc2", 1},
      // Nested marked content takes the outermost ActualText, and the text string may be UTF-16.
      {TextLine(700, "/A << /ActualText (outer) >> BDC /B << /ActualText (inner) >> BDC (X) Tj EMC EMC"),
       u"outer", 1},
      {TextLine(700, "/A << /ActualText (outer) >> BDC /B << /ActualText (inner) >> BDC (X) Tj EMC EMC"),
       u"inner", 0},
      {TextLine(700, "/A << /ActualText <FEFF001B656E001BD835DC00> >> BDC (X) Tj EMC"), u"\U0001D400", 1},
  };
  // /F2 has no Unicode map, nor a name for any glyph.
  const std::string unreadable =
      " /F2 << /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 0 0] /CharProcs << >> "
      "/Encoding << /Differences [] >> /FirstChar 0 /LastChar 0 /Widths [500] >>";
  for (const auto& c : cases) {
    pdf.AddPage(c.content, "/Font << /F " + other + unreadable + " >> " + properties);
  }
  Show();
  int32_t page = 0;
  for (const auto& c : cases) {
    const std::vector<TextRange> matches = FindAllFrom({page}, c.pattern, c.options);
    EXPECT_EQ(std::ranges::count(matches, page, [](const TextRange& m) { return m.start.page; }), c.count)
        << c.content << " / " << std::string(c.pattern.begin(), c.pattern.end());
    ++page;
  }
}

TEST_F(Search, FindsEachWholeWordOnceAtTheEndsOfLinesAndPages) {
  AddPage(TextLine(700, "(cats concatenate \\(cat\\) wild-) Tj") + TextLine(600, "(cat, cat) Tj"));
  ShowPages({"cat", "c-", "at"});
  EXPECT_EQ(Starts(FindAll(u"cat", {.whole_word = true})), "0.18 0.0 0.5 1.0 2.0");
}

TEST_F(Search, FindsTheWholeWordsOfATypesetFontWithoutAUnicodeMap) {
  const test::PdfRef typeset =
      pdf.Add("<< " +
              test::TypesetFont(pdf, {"11 /ff", "12 /fi", "100 /d", "101 /e", "105 /i", "110 /n", "99 /c",
                                      "114 /r", "121 /y", "116 /t", "102 /f", "32 /space"}) +
              " >>");
  pdf.AddPage(TextLine(700, "(di\\013erence \\014fty) Tj (indi\\013erence) Tj"),
              "/Font << /F " + typeset + " >>");
  Show();
  EXPECT_EQ(Starts(FindAll(u"difference", {.whole_word = true})), "0.0");
  EXPECT_EQ(Starts(FindAll(u"fifty")), "0.10");
  host.Document().ClearSelection();
  EXPECT_EQ(Starts(FindAll(u"ff")), "0.2 0.4");
}

TEST_F(Search, FindsNoTextThatTheDocumentHides) {
  const test::PdfRef off = pdf.Add("<< /Type /OCG /Name (Answers) >>");
  pdf.AddToCatalog("/OCProperties << /OCGs [" + off + "] /D << /OFF [" + off + "] >> >>");
  const test::PdfRef form =
      pdf.AddStream("/Subtype /Form /BBox [0 0 612 792] /OC " + off, TextLine(600, "(hidden) Tj"));
  AddPage(TextLine(700, "(seen) Tj /OC /L BDC (hidden) Tj EMC (seen) Tj") + "/X Do",
          "/Properties << /L " + off + " >> /XObject << /X " + form + " >>");
  Show();
  EXPECT_THAT(FindAll(u"hidden"), IsEmpty());
  // The hidden word still moves the pen, and leaves the room of a word between the two.
  EXPECT_EQ(Starts(FindAll(u"seen seen")), "0.0");
}

TEST_F(Search, WrapsAroundOnceIfTheUserAgrees) {
  Navigator& navigator = ShowPages({"ab ab a-", "b ab", "ab"}).Navigation();
  const struct {
    bool backwards;
    int32_t page;
    bool wraps;
    std::string_view starts;
    std::vector<std::string> log;
  } cases[] = {
      {false, 0, true, "0.0 0.3 0.6 1.2 2.0", {"found 5"}},
      {false, 1, false, "1.2 2.0", {"to start?", "found 2"}},
      {false, 1, true, "1.2 2.0 0.0 0.3 0.6", {"to start?", "found 5"}},
      {true, 2, true, "2.0 1.2 0.6 0.3 0.0", {"found 5"}},
      {true, 0, false, "0.3 0.0", {"to end?", "found 2"}},
      {true, 0, true, "0.3 0.0 2.0 1.2 0.6", {"to end?", "found 5"}},
  };
  for (const auto& c : cases) {
    host.Document().ClearSelection();
    navigator.GoToPage(c.page);
    host.wraps = c.wraps;
    EXPECT_EQ(Starts(FindAll(u"ab", {.backwards = c.backwards})), c.starts);
    EXPECT_EQ(host.log, c.log);
  }
}

TEST_F(Search, GoesOnFromASelectionInViewAndComesBackToIt) {
  Navigator& navigator = ShowPages({"aaaa-", "aa"}).Navigation();
  const TextRange second = FindAll(u"aa").at(1);
  host.wraps = true;
  const auto find_from_second = [&](int32_t page, bool backwards) {
    host.Document().SetSelection(second);
    navigator.GoToPage(page);
    return Starts(FindAll(u"aa", {.backwards = backwards}));
  };
  EXPECT_EQ(find_from_second(0, false), "0.2 0.3 1.0 0.0 0.1");
  EXPECT_EQ(find_from_second(0, true), "0.0 1.0 0.3 0.2 0.1");
  EXPECT_EQ(find_from_second(1, false), "1.0 0.0 0.1 0.2 0.3");
}

TEST_F(Search, StartsOnThePageShownWhenItsNeighboursShowToo) {
  // At the width of the view a page is 78 pixels high. The view shows 30 of the first page, all of the
  // second and 50 of the third.
  for (const char* text : {"ab ab", "ab", "ab"}) AddPage(TextLine(700, "(" + std::string(text) + ") Tj"));
  PageViewContext& view = Show({60, 160});
  view.Navigation().SetPageLayout(LayoutMode::Continuous);
  view.Navigation().SetZoom(ZoomMode::FitWidth);
  const TextRange first = FindAllFrom({}, u"ab", {}).at(0);

  for (const bool selected : {false, true}) {
    for (const bool backwards : {false, true}) {
      view.Navigation().FirstPage();
      view.Navigation().GoToPage(1);
      view.Navigation().ScrollUp(30);
      host.Settle();
      ASSERT_EQ(view.Layout().CurrentPage(), 1);
      ASSERT_EQ(view.Layout().VisiblePages().first, 0);
      ASSERT_EQ(view.Layout().VisiblePages().end, 3);
      host.Document().ClearSelection();
      if (selected) host.Document().SetSelection(first);
      EXPECT_EQ(Starts(FindAll(u"ab", {.backwards = backwards})), backwards ? "1.0 0.3 0.0" : "1.0 2.0")
          << selected << backwards;
    }
  }
}

TEST_F(Search, ShowsEachMatchOnThePageThatTheViewCountsAsCurrent) {
  // At the width of the view a page is 110 pixels high, nearly twice the view. Least scrolling would leave a
  // match at the top of a page on the last line of the view, below most of the page before.
  const int top = 700, bottom = 60;
  AddPage(TextLine(top, "(ab) Tj"));
  AddPage(TextLine(top, "(ab) Tj") + TextLine(bottom, "(ab) Tj"));
  AddPage(TextLine(top, "(ab) Tj"));
  PageViewContext& view = Show({100, 60});
  view.Navigation().SetPageLayout(LayoutMode::Continuous);
  view.Navigation().SetZoom(ZoomMode::FitWidth);
  host.Settle();

  for (const bool backwards : {false, true}) {
    const SearchOptions options = {.backwards = backwards};
    Searcher searcher(ctx, view, backwards ? TextPosition{3} : TextPosition{0}, u"ab", options);
    for (const int line :
         backwards ? std::vector{top, bottom, top, top} : std::vector{top, top, bottom, top}) {
      const int32_t shown = view.Layout().CurrentPage();
      ASSERT_TRUE(FindNext(searcher));
      const int32_t page = host.Document().Selection()->start.page;
      const BigRect letters = view.Layout().PageRectToLayout(
          page, {102_fx, Fixed16_16::FromInt(line), 115_fx, Fixed16_16::FromInt(line + 10)});
      EXPECT_EQ(view.Layout().CurrentPage(), page) << backwards << " " << line;
      EXPECT_TRUE(view.Layout().ViewRect().Contains(letters)) << backwards << " " << line;
      // A match at the top of another page than the one shown brings the view to the top of that page.
      if (line == top && page != shown) {
        EXPECT_EQ(view.Layout().PageRect(page).rect.y0 - view.Layout().ViewRect().y0, GridAxis::kMargin)
            << backwards << " " << page;
      }
    }
  }
}

TEST_F(Search, GoesOnPastABrokenPageAndTellsWhichItWas) {
  // The middle page breaks after its first "ab": at a font that is no font, or at a stream that cannot be
  // read.
  for (const bool at_stream : {false, true}) {
    SCOPED_TRACE(at_stream ? "stream" : "font");
    host.Close();
    pdf = {};
    ASSERT_EQ(test::AddTextFont(pdf).number, font.number);
    AddPage(TextLine(700, "(ab) Tj"));
    const std::string resources = "/Resources << /Font << /F " + font + " /N 5 >> >>";
    if (at_stream) {
      pdf.AddBarePage(resources + " /Contents [" + pdf.AddStream("", TextLine(700, "(ab) Tj")) + " " +
                      pdf.AddStream("/Filter /Unknown", TextLine(600, "(ab) Tj")) + "]");
    } else {
      pdf.AddBarePage(resources + " /Contents " +
                      pdf.AddStream("", TextLine(700, "(ab) Tj /N 9 Tf (ab) Tj")));
    }
    ShowPages({"ab"});
    EXPECT_EQ(Starts(FindAll(u"ab")), "0.0 1.0 2.0");
    EXPECT_THAT(host.log, ElementsAre(testing::StartsWith("page 1 error"), "found 3"));
    EXPECT_EQ(Starts(FindAllFrom({3}, u"ab", {.backwards = true})), "2.0 1.0 0.0");
    EXPECT_THAT(host.log, ElementsAre(testing::StartsWith("page 1 error"), "found 3"));
  }
  // A text that folds to nothing fails once, and not at each page.
  EXPECT_THAT(FindAllFrom({2}, u"\u00AD", {}), IsEmpty());
  EXPECT_THAT(host.log, ElementsAre("error 2"));
}

TEST_F(Search, IsCancelledSilentlyAtAnyRound) {
  ShowPages({"x a", "b", "ab"});
  for (bool backwards : {false, true}) {
    for (int rounds = 0, at_rest = false; !at_rest; ++rounds) {
      host.Settle();
      ctx.PurgeCaches();
      Searcher searcher(ctx, host.View(), {backwards ? 3 : 0}, u"ab", {.backwards = backwards});
      searcher.Start();
      for (int i = 0; i < rounds; ++i) ctx.Scheduler().Pump({});
      at_rest = !ctx.Scheduler().HasWork();
    }
  }
  EXPECT_THAT(host.log, IsEmpty());
}

TEST_F(Search, ShowsAndMarksTheMatch) {
  AddPage("");
  AddPage("1 0 0 1 300 0 cm " + TextLine(100, "3 Tr (a needle) Tj"));
  PageViewContext& view = Show({200, 100});
  view.Navigation().SetZoom(ZoomMode::Explicit, 1_fx);
  FindAll(u"needle");

  // The text is invisible, so all that is not white is the highlight: 60 by 25 points, 5 pixels from the
  // right. It is on another page, too low to show from that page's top, so it is halfway down.
  IntRect marked;
  for (int32_t y = 0; y < 100; ++y) {
    for (int32_t x = 0; x < 200; ++x) {
      const auto pixel = view.BackBuffer().Row(y).subspan(x * 3, 3);
      if (pixel[0] != pixel[1]) marked = RectUnion(marked, {x, y, x + 1, y + 1});
    }
  }
  EXPECT_EQ(view.Layout().CurrentPage(), 1);
  EXPECT_TRUE(RectInset(IntRect{135, 38, 195, 63}, -1, -1).Contains(marked))
      << testing::PrintToString(marked);
  EXPECT_TRUE(marked.Contains(RectInset(IntRect{135, 38, 195, 63}, 1, 1))) << testing::PrintToString(marked);
}

TEST_F(Search, MarksAMatchOnAFarPageWhereItIsDrawn) {
  // As a browser prints the pages of a long canvas: the box and the text of the far page lie 33,617 units
  // right and 52,017 up, and its twin is near.
  const std::string needle = "1 0 0 1 300 0 cm " + TextLine(100, "3 Tr (a needle) Tj");
  for (const auto& [at, box] :
       {std::pair{"0 0", "0 0 612 792"}, {"33617 52017", "33617 52017 34229 52809"}}) {
    AddPage("");
    pdf.AddPage("1 0 0 1 " + std::string(at) + " cm " + needle, "/Font << /F " + font + " >>",
                "/MediaBox [" + std::string(box) + "]");
  }
  PageViewContext& view = Show({200, 100});
  view.Navigation().SetZoom(ZoomMode::Explicit, 1_fx);
  Searcher searcher(ctx, view, textextract::SearchStart(view, {}), u"needle", {});
  std::vector<IntRect> marks;
  while (FindNext(searcher)) {
    IntRect marked;
    for (int32_t y = 0; y < 100; ++y) {
      for (int32_t x = 0; x < 200; ++x) {
        const auto pixel = view.BackBuffer().Row(y).subspan(x * 3, 3);
        if (pixel[0] != pixel[1]) marked = RectUnion(marked, {x, y, x + 1, y + 1});
      }
    }
    marks.push_back(marked);
  }
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_TRUE(RectInset(IntRect{135, 38, 195, 63}, -1, -1).Contains(marks[0]))
      << testing::PrintToString(marks[0]);
  EXPECT_EQ(marks[1], marks[0]);
}

TEST_F(Search, ShowsAMatchOnAPageThatWasForgottenWhileItWaited) {
  AddPage("");
  pdf.AddPage(TextLine(700, "(ab) Tj") + TextLine(100, "(ab) Tj"), "/Font << /F " + font + " >>",
              "/Rotate 90");
  PageViewContext& view = Show();
  view.Navigation().SetZoom(ZoomMode::Explicit, 1_fx);
  Searcher searcher(ctx, view, {}, u"ab", {});
  ASSERT_TRUE(FindNext(searcher));
  view.Navigation().FirstPage();
  host.Settle();
  ctx.PurgeCaches();

  ASSERT_TRUE(FindNext(searcher));
  const BigRect match = view.Layout().PageRectToLayout(1, {100_fx, 100_fx, 120_fx, 110_fx});
  EXPECT_TRUE(view.Layout().ViewRect().Contains(match));
}

TEST_F(Search, ShowsThePageOfAMatchThatTakesUpNoRoom) {
  PageViewContext& view = ShowPages({"a", "b", " ", "c"});
  view.Navigation().SetPageLayout(LayoutMode::Continuous);
  EXPECT_EQ(Starts(FindAll(u" ")), "2.0");
  EXPECT_TRUE(view.Layout().IsPageFullyVisible(2));
}

TEST_F(Search, HighlightsEachOfThousandsOfMatchesOnOnePage) {
  // Every letter but the last begins a match, which overlaps the next and may go on over the hyphen that
  // ends its line.
  constexpr int kLines = 40;
  constexpr int kLetters = 60;
  constexpr int kMatches = kLines * kLetters - 1;
  std::string content;
  for (int line = 0; line < kLines; ++line)
    content += TextLine(700 - 15 * line, "(" + std::string(kLetters, 'a') + "-) Tj");
  AddPage(content);
  Show();
  // The letters are 10 points wide from x = 100, their boxes 8 points below the baseline and 17 above.
  const auto letters = [](int line, int first, int count) {
    const int y = 700 - 15 * line;
    return IntRect{100 + 10 * first, y - 8, 100 + 10 * (first + count), y + 17};
  };
  std::vector<std::vector<IntRect>> expected;
  for (int i = 0; i < kMatches; ++i) {
    const int line = i / kLetters;
    const int letter = i % kLetters;
    if (letter + 1 < kLetters) {
      expected.push_back({letters(line, letter, 2)});
    } else {
      expected.push_back({letters(line, letter, 2), letters(line + 1, 0, 1)});
    }
  }

  for (const bool backwards : {false, true}) {
    host.log.clear();
    Searcher searcher(ctx, host.View(), {backwards ? 1 : 0}, u"aa", {.backwards = backwards});
    std::vector<std::vector<IntRect>> found;
    while (FindNext(searcher)) {
      PathPoints quads(ctx, 16);
      textextract::HighlightRange(host.Document(), quads, 0, *host.Document().Selection());
      std::vector<IntRect>& boxes = found.emplace_back();
      for (auto quad = quads.begin(); quad != quads.end(); quad += 5) {
        const FixedRect box = PackedPointBounds({quad, quad + 5});
        boxes.push_back({box.x0.Round(), box.y0.Round(), box.x1.Round(), box.y1.Round()});
      }
    }
    if (backwards) std::ranges::reverse(found);
    EXPECT_EQ(found, expected) << backwards;
    EXPECT_THAT(host.log, ElementsAre("found " + std::to_string(kMatches)));
  }
}

TEST_F(Search, ADragSelectsAcrossPagesInEitherDirection) {
  for (int i = 0; i < 2; ++i) AddPage(TextLine(700, "(abcde) Tj"));
  PageViewContext& view = Show({400, 1024});
  view.Navigation().SetPageLayout(LayoutMode::Continuous);
  host.Settle();
  const auto at = [&](int32_t page, Fixed16_16 x) {
    return view.Layout().PageRect(page).ToLayout(FixedPoint{x, 705_fx});
  };
  const TextRange expected = {{0, 2, 0, 3}, TextPosition{1, 2, 0, 1}.After()};

  SelectTextBetween(view.Document(), view.UpdateLayout(), at(0, 135_fx), at(1, 115_fx));
  EXPECT_EQ(host.Document().Selection(), expected);
  host.Document().ClearSelection();
  SelectTextBetween(view.Document(), view.UpdateLayout(), at(1, 115_fx), at(0, 135_fx));
  EXPECT_EQ(host.Document().Selection(), expected);
  SelectTextBetween(view.Document(), view.UpdateLayout(), at(0, 300_fx), at(0, 400_fx) + BigPoint{0, 20});
  EXPECT_EQ(host.Document().Selection(), expected);
}

}  // namespace
}  // namespace qv::pdf::viewer
