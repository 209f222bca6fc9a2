// Moving about in an open document.
#include "viewer_fixture.h"

namespace qv::test {
namespace {

using Reading = ViewerTest;

// Both texts are matched whole, for the toolbar's box and for the dialog alike, so a changed word
// in either message fails both tests.
constexpr char kTooHigh[] = "Given page number exceeds the maximum pages";
constexpr char kTooLow[] = "Page number cannot be negative or 0";

// The book has three pages. Parentheses mark menu entries that are disabled, here the two that
// would lead back from page 1.
TEST_F(Reading, TurnsPagesByToolbarMenuKeysAndWheel) {
  StartWithBook([](User& user) {
    EXPECT_THAT(user.MenuItems({"Tools", "Go To"}),
                ElementsAre("Page Number", "Next Page", "(Previous Page)", "(First Page)", "Last Page"));
    // Each move starts where the one before it ended: from 1 to 3, 2, 3 and back to 1. Ending on
    // page 1 lets the second round, by menu, walk the same table.
    const std::tuple<QPoint, const char*, int> moves[] = {{toolbar::kLast, "Last Page", 3},
                                                          {toolbar::kPrevious, "Previous Page", 2},
                                                          {toolbar::kNext, "Next Page", 3},
                                                          {toolbar::kFirst, "First Page", 1}};
    for (const bool by_menu : {false, true}) {
      for (const auto& [button, item, page] : moves) {
        by_menu ? user.Choose({"Tools", "Go To", item}) : user.Tap(button);
        EXPECT_EQ(PageShown(user), page) << item;
      }
    }
    // Again a chain from page 1, to 2, 3, 2 and 1. Every key changes the page, so one that did
    // nothing would be noticed.
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_PageDown, 2}, {Qt::Key_End, 3}, {Qt::Key_Up, 2}, {Qt::Key_Home, 1}};
    for (const auto& [key, page] : keys) {
      user.Press(key);
      EXPECT_EQ(PageShown(user), page) << key;
    }
    // One press and five repeats turn a single page, from 1 to 2; a turn for each of the six would
    // have ended on page 3.
    user.HoldAndRelease(Qt::Key_Down, 5);
    EXPECT_EQ(PageShown(user), 2);
    user.TurnWheel(-1);
    EXPECT_EQ(PageShown(user), 3);
  });
}

TEST_F(Reading, TheToolbarShowsWhichButtonsDoNothing) {
  StartWithBook([](User& user) {
    const auto faint = [&](QPoint button) { return IsFaint(user, button); };
    using namespace toolbar;
    // Both must be faint here, whereas the || under EXPECT_FALSE below demands that none of its
    // buttons is.
    EXPECT_TRUE(faint(kFirst) && faint(kPrevious));
    EXPECT_FALSE(faint(kNext) || faint(kLast) || faint(kFind) || faint(kZoomIn) || faint(kFitWidth));
    user.Press(Qt::Key_End);
    EXPECT_TRUE(faint(kNext) && faint(kLast));
    EXPECT_FALSE(faint(kFirst) || faint(kPrevious));
  });
}

TEST_F(Reading, SoftKeyMenusTakeTheArrowsAndReturnAtOnce) {
  StartWithBook([](User& user) {
    for (const Qt::Key key : {Qt::Key_F3, Qt::Key_Down, Qt::Key_Return}) user.Press(key);
    EXPECT_THAT(user.Controls(), Contains("Modified"));
    // Closes what the menu opened, so that F2 below reaches the main view's soft keys.
    user.Press(Qt::Key_Return);
    // Tools, Zoom, In.
    const int width = user.AreaOf(Qt::red).width();
    // No arrow is pressed: the first entry must be current as soon as a menu opens, so that the
    // two Returns take Zoom and then In. The wider page is the proof.
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Return}) user.Press(key);
    EXPECT_GT(user.AreaOf(Qt::red).width(), width);
  });
}

TEST_F(Reading, ChecksPageNumbersTypedIntoTheToolbar) {
  StartWithBook([](User& user) {
    // The tap on the page comes first so that each entry starts from outside the box. No key
    // clears the old text, so the checks count on typing to replace it: a 4 put behind "1/3" would
    // still begin with page 1.
    const auto enter = [&](const std::string& text) {
      user.Tap(QPoint(240, 100));
      user.Tap(toolbar::kPageBox);
      user.Type(text);
      user.Press(Qt::Key_Return);
    };
    // With three pages, 4 is the first number too high. 4294967298 is 2^32 + 2, which would pass
    // as page 2 if it were cut to 32 bits. Text without a number gets the same answer as 0.
    const std::pair<const char*, const char*> refused[] = {
        {"4", kTooHigh}, {"4294967298", kTooHigh}, {"0", kTooLow}, {"-1", kTooLow}, {"x", kTooLow}};
    for (const auto& [text, message] : refused) {
      enter(text);
      EXPECT_THAT(user.Message(), ElementsAre("Orvex", message)) << text;
      // Closes the message box, without which the next entry could not reach the toolbar.
      user.Press(Qt::Key_Return);
      // The box names the page shown again, not the number that it refused.
      EXPECT_EQ(PageShown(user), 1) << text;
    }
    // What follows the slash is ignored: "2/12" leads to page 2 although there is no page 12. The
    // second entry names the page already shown, which is no error.
    for (const char* text : {"2/12", "2"}) {
      enter(text);
      EXPECT_EQ(PageShown(user), 2) << text;
    }
    // End must turn pages again after an entry. Had the box kept the keyboard, the key would
    // merely move its caret.
    user.Press(Qt::Key_End);
    EXPECT_EQ(PageShown(user), 3);
  });
}

TEST_F(Reading, ThePageBoxShowsTheWholeCountOnEitherScreen) {
  // The page tree shares its nodes: 999,999 pages in a few objects, of a file that lists as many.
  PdfBuilder book;
  PdfRef node = book.AddPage("1 0 0 rg 0 0 200 300 re f", "", "/MediaBox [0 0 200 300]");
  const auto times = [](int n, PdfRef ref) {
    std::string refs;
    // The space behind each reference keeps neighbours apart when two lists are joined.
    for (int i = 0; i < n; ++i) refs += ref + " ";
    return refs;
  };
  std::string kids;
  // Each round adds nine references to the current node and then wraps ten of them in a node with
  // ten times the count. Six rounds give 9 + 90 + 900 + 9,000 + 90,000 + 900,000 = 999,999 pages
  // from 54 references.
  for (int count = 1; count <= 100'000; count *= 10) {
    kids += times(9, node);
    node = book.Add("<< /Type /Pages /Parent " + PdfBuilder::kPages + " /Kids [" + times(10, node) +
                    "] /Count " + std::to_string(count * 10) + " >>");
  }
  // The root can be written only now, when the list of its kids is complete; the nodes above
  // already name it as their parent.
  book.Set(PdfBuilder::kPages, "<< /Type /Pages /Kids [" + kids + "] /Count 999999 >>");
  book.AddFreeEntries(999'999);
  const std::string path = home.Write("long.pdf", book.Build());

  for (const char* screen : {"240x320", "480x640"}) {
    // Set before the start, so that the application finds the size when it comes up. The last
    // value, 480x640, also holds for the start after the loop.
    home.SetVariable("VELMORA_SCREEN", screen);
    Start({path}, [&](User& user) {
      EXPECT_THAT(user.Controls(), ElementsAre("1/999999")) << screen;
      EXPECT_THAT(user.CutTexts(), IsEmpty()) << screen;
      user.Press(Qt::Key_End);
      EXPECT_THAT(user.Controls(), ElementsAre("999999/999999")) << screen;
      EXPECT_THAT(user.CutTexts(), IsEmpty()) << screen;
    });
  }
  Start({path}, [&](User& user) {
    user.Tap(toolbar::kPageBox);
    // Nineteen digits do not fit. This shows that CutTexts does report a cut box, without which
    // the empty results above would prove little.
    user.Type("1234567890123456789");
    EXPECT_THAT(user.CutTexts(), ElementsAre("1234567890123456789"));
  });
}

TEST_F(Reading, PageNumberDialogStaysUntilThePageExists) {
  StartWithBook([](User& user) {
    user.Choose({"Tools", "Go To", "Page Number"});
    EXPECT_THAT(user.Controls(), ElementsAre("Enter page number:", "1", "Total Pages:", "3"));
    // Too large for 32 bits as well as for the book, so the number must be refused and not wrapped
    // round to some page.
    user.Type("99999999999");
    user.Tap("OK");
    EXPECT_THAT(user.Message(), ElementsAre("Orvex", kTooHigh));
    user.Press(Qt::Key_Escape);
    user.Press(Qt::Key_Backspace);
    user.Type("x");
    user.Press(Qt::Key_Return);
    EXPECT_THAT(user.Message(), ElementsAre("Orvex", kTooLow));
    // The first Return closes the message and the last one accepts the dialog. No digit is typed
    // in between, so the other keys must leave the field at page 2.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_End, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return})
      user.Press(key);
    EXPECT_EQ(PageShown(user), 2);
  });
}

TEST_F(Reading, ZoomsByToolbarMenuAndDialog) {
  StartWithBook([](User& user) {
    // The width of the red area serves as the measure of the zoom throughout this test.
    const auto width = [&] { return user.AreaOf(Qt::red).width(); };
    const int fitted = width();
    user.Choose({"Tools", "Zoom", "Fit Width"});
    EXPECT_GT(width(), 440);
    // The star marks the checked entry, so the menu has to follow the layout just chosen.
    EXPECT_THAT(user.MenuItems({"Tools", "Zoom"}),
                ElementsAre("In", "Out", "To %", "Fit Screen", "*Fit Width"));
    user.Choose({"Tools", "Zoom", "Fit Screen"});
    EXPECT_EQ(width(), fitted);

    user.Choose({"Tools", "Zoom", "To %"});
    // Home takes the slider to its lower end, 8, whatever the zoom was before. From that fixed
    // start six steps reach 100 %, where the page is 200 pixels wide.
    user.Press(Qt::Key_Home);
    for (int step = 0; step < 6; ++step) user.Press(Qt::Key_Right);
    EXPECT_THAT(user.Controls(), ElementsAre("Current zoom :", "100 %", "8", "1000"));
    user.Tap("OK");
    EXPECT_NEAR(width(), 200, 2);

    // In and Out must undo each other: the width goes from 200 to above 210 and back, then below
    // 190 and back, by button and menu in turn.
    user.Tap(toolbar::kZoomIn);
    EXPECT_GT(width(), 210);
    user.Choose({"Tools", "Zoom", "Out"});
    EXPECT_NEAR(width(), 200, 2);
    user.Tap(toolbar::kZoomOut);
    EXPECT_LT(width(), 190);
    user.Choose({"Tools", "Zoom", "In"});
    EXPECT_NEAR(width(), 200, 2);
    user.Tap(toolbar::kFitWidth);
    EXPECT_GT(width(), 440);
    user.Tap(toolbar::kFitScreen);
    EXPECT_EQ(width(), fitted);
  });
}

TEST_F(Reading, RotatesAndFollowsTheWindowsSize) {
  StartWithBook([](User& user) {
    const QRect upright = user.AreaOf(Qt::red);
    user.Choose({"Tools", "View", "Rotate Right"});
    // The page is 200 by 300, so once it lies on its side its width is one and a half times its
    // height. The few pixels allowed are for rounding.
    EXPECT_NEAR(user.AreaOf(Qt::red).width(), user.AreaOf(Qt::red).height() * 1.5, 3);
    user.Choose({"Tools", "View", "Rotate Left"});
    EXPECT_EQ(user.AreaOf(Qt::red), upright);
    user.Resize({700, 740});
    // The page must grow by all of the 100 pixels that the window gains in height, and stay near
    // the middle of the new width of 700.
    EXPECT_NEAR(user.AreaOf(Qt::red).height(), upright.height() + 100, 2);
    EXPECT_NEAR(user.AreaOf(Qt::red).center().x(), 345, 5);
  });
}

TEST_F(Reading, ScrollsContinuousPagesByDraggingKeysAndTheBar) {
  StartWithBook([](User& user) {
    user.Choose({"Tools", "View", "Continuous"});
    EXPECT_THAT(user.MenuItems({"Tools", "View"}),
                ElementsAre("Rotate Right", "Rotate Left", "Single Page", "*Continuous", "(Bookmarks)"));
    // The first page's lower edge tells how far the view has scrolled: it moves up as the view
    // moves down.
    const auto bottom = [&] { return user.AreaOf(Qt::red).bottom(); };
    const int start = bottom();
    user.Drag({240, 400}, {240, 300});
    EXPECT_EQ(bottom(), start - 100);
    EXPECT_FALSE(user.AreaOf(Qt::green).isEmpty());
    // The offsets add up from the start: 100 for the drag, 12 for the arrow key and 72 for a wheel
    // notch over the scroll bar, hence 112 and 184.
    user.Press(Qt::Key_Down);
    EXPECT_EQ(bottom(), start - 112);
    user.TurnWheel(-1, {474, 300});
    EXPECT_EQ(bottom(), start - 184);
    // Pulls the scroll bar's handle from near the top to near the bottom, which must end on the
    // last page.
    user.Drag({474, 150}, {474, 540});
    EXPECT_EQ(PageShown(user), 3);
    user.Choose({"Tools", "View", "Single Page"});
    EXPECT_TRUE(user.AreaOf(Qt::green).isEmpty());
  });
}

TEST_F(Reading, FindStartsOnThePageShownInTheContinuousLayout) {
  StartWithBook([](User& user) {
    user.Choose({"Tools", "View", "Continuous"});
    user.Press(Qt::Key_PageDown);
    // Pulls the end of page 1 back into view while page 2 stays the page shown. The two ASSERTs
    // hold this state fast: without it the search below would prove nothing, for page 1 has a
    // match too and a search begun there would stop on it.
    user.Drag({240, 300}, {240, 350});
    ASSERT_FALSE(user.AreaOf(Qt::red).isEmpty());
    ASSERT_EQ(PageShown(user), 2);
    user.Tap(toolbar::kFind);
    user.Type("needle");
    user.Tap("Find");
    EXPECT_EQ(PageShown(user), 3);
  });
}

// The highlight inverts the red and the blue of what lies beneath it.
constexpr Qt::GlobalColor kHighlightOnRed = Qt::blue;
// Blue is 0, 0, 255 and turns into 255, 0, 0, as green stays as it is. On a blue page, then, red
// pixels can come from the highlight alone.
constexpr Qt::GlobalColor kHighlightOnBlue = Qt::red;

TEST_F(Reading, FindsAgainAndWrapsAround) {
  StartWithBook([](User& user) {
    user.Press(Qt::Key_PageDown);
    EXPECT_THAT(user.MenuItems({"Tools", "Find"}), ElementsAre("Text", "(Next)"));
    user.Tap(toolbar::kFind);
    // Escape works as a backspace in this field. With nothing typed it leaves the dialog open, and
    // after "needlex" it takes off the x, so that Return searches for "needle".
    user.Press(Qt::Key_Escape);
    user.Type("needlex");
    user.Press(Qt::Key_Escape);
    user.Press(Qt::Key_Return);
    EXPECT_EQ(PageShown(user), 3);
    EXPECT_GT(user.AreaOf(kHighlightOnBlue).width(), 50);

    // Page 3 holds the last match, so going on from there asks whether to start over; Yes leads to
    // the match on page 1.
    user.Choose({"Tools", "Find", "Next"});
    EXPECT_THAT(user.Message(), ElementsAre("Search Progress", testing::StartsWith("Reached the end")));
    user.Tap("Yes");
    EXPECT_EQ(PageShown(user), 1);
    EXPECT_GT(user.AreaOf(kHighlightOnRed).width(), 50);

    // The search has now come full circle from page 2. It reports its two matches, and closing the
    // report ends it: the highlight goes and Next is disabled again.
    user.Choose({"Tools", "Find", "Next"});
    EXPECT_THAT(user.Message(), ElementsAre("Search Progress", "Found 2 match(es)"));
    user.Tap("OK");
    EXPECT_TRUE(user.AreaOf(kHighlightOnRed).isEmpty());
    EXPECT_THAT(user.MenuItems({"Tools", "Find"}), ElementsAre("Text", "(Next)"));
  });
}

TEST_F(Reading, FindHeedsItsOptionsAndRemembersThem) {
  StartWithBook([](User& user) {
    user.Press(Qt::Key_End);
    user.Choose({"Tools", "Find", "Text"});
    user.Type("needle");
    // Page 3 has a match for the plain text, yet the search backwards from there must pass it by,
    // which is the work of "Whole word".
    user.Choose({"Whole word", "Backwards", "Find"});
    EXPECT_EQ(PageShown(user), 1);

    // Neither the text nor "Backwards" is entered again: a second tap would switch the option off.
    // The question about the beginning shows that both were kept, and "Match case" now rules out
    // page 1.
    user.Choose({"Tools", "Find", "Text", "Match case", "Find"});
    EXPECT_THAT(user.Message(), ElementsAre("Search Progress", testing::StartsWith("Reached the beginning")));
    user.Tap("No");
    EXPECT_THAT(user.Message(), ElementsAre("Search Progress", "Found 0 match(es)"));
  });
}

TEST_F(Reading, SearchesPastAPageThatCannotBeReadAndCanExitFromItsQuestion) {
  ColoredBook book;
  // A fourth page whose contents name a filter that does not exist. The search has to pass over it
  // and still give its report.
  book.AddBarePage("/MediaBox [0 0 9 9] /Resources << >> /Contents " +
                   book.AddStream("/Filter /Unknown", "x"));
  Start({home.Write("book.pdf", book.Build())}, [](User& user) {
    user.Tap(toolbar::kFind);
    user.Type("absent");
    user.Tap("Find");
    EXPECT_THAT(user.Message(), ElementsAre("Search Progress", "Found 0 match(es)"));
    // Starts by closing the report. The script then ends with the question still open, so closing
    // the window has to end the application from inside a modal dialog.
    user.Choose({"OK", "Tools", "Find", "Text", "Backwards", "Find"});
    EXPECT_THAT(user.Message(), Contains(testing::StartsWith("Reached the beginning")));
  });
}

TEST_F(Reading, CancelsASearch) {
  // Searching all of this would take minutes.
  ColoredBook book;
  // One compressed stream serves all 5000 pages, so the file stays small while a full search would
  // have to go through 50,000,000,000 spaces.
  const PdfRef blanks = book.AddFlateStream("", std::string(10'000'000, ' '));
  for (int page = 0; page < 5000; ++page)
    book.AddBarePage("/MediaBox [0 0 9 9] /Resources << >> /Contents " + blanks);

  Start({home.Write("endless.pdf", book.Build())}, [](User& user) {
    user.Tap(toolbar::kFind);
    user.Type("absent");
    // A plain Tap would wait for the application to come to rest, and so for the end of the
    // search.
    user.TapAndAwait("Find", {"Cancel"});
    // F2 presses the left soft key, now "Cancel". Cancelling must bring the usual keys back
    // without a report of matches.
    user.Press(Qt::Key_F2);
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Tools", "Menu"));
    EXPECT_THAT(user.Message(), IsEmpty());
  });
}

}  // namespace
}  // namespace qv::test
