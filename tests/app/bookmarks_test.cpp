/*
 * Drives the viewer's bookmark pane as a user would, with taps, drags and keys, and checks the
 * rows, soft keys, page and title that follow. The cases write PDF files whose outlines are built
 * mostly from the entries Item returns, then start the program with a script that acts on a User.
 * The steps of a script share one running program, so a step relies on the pane, selection and
 * page that the earlier ones left. Items lead to different pages, so the page shown tells which
 * one was followed.
 */
#include "viewer_fixture.h"

namespace qv::test {
namespace {

using Bookmarks = ViewerTest;

/// The open pane takes a third of the frame's 544 rows, below the title bar's 44.
constexpr int kPaneBottom = 44 + 544 / 3;
// Integer division makes the pane 181 rows high, so its bottom is 44 + 181 = 225 and the grip is
// tapped at (240, 213). The same 12 rows up from the bottom find the grip again after a drag.
constexpr QPoint kOpenGrip{240, kPaneBottom - 12};

// Returns only the entries of a dictionary: AddOutline takes them like this, while an object
// passed to Add needs its own << and >>. The title goes into a PDF literal string unescaped, so it
// must hold no backslash or unbalanced parenthesis.
std::string Item(const std::string& title, PdfRef page) {
  return "/Title (" + title + ") /Dest [" + page + " /Fit]";
}

TEST_F(Bookmarks, NavigateAgainAndAgainInAPaneThatCanBeDragged) {
  ColoredBook book;
  const PdfRef child = book.Add("<< " + Item("Leaf", book.pages[0]) + " >>");
  // Blue has both a destination, page 1, and an action to page 3. The tap below has to reach page
  // 3, so the action wins.
  book.AddOutline({Item("Green", book.pages[1]) + " /First " + child,
                   Item("Blue", book.pages[0]) + " /A << /S /GoTo /D [" + book.pages[2] + " /Fit] >>"});

  Start({home.Write("book.pdf", book.Build())}, [](User& user) {
    EXPECT_THAT(user.Rows(), IsEmpty());
    user.Tap(kClosedGrip);
    EXPECT_THAT(user.Rows(), ElementsAre("+Green", "Blue"));
    EXPECT_EQ(PageShown(user), 1);
    user.Tap("Blue");
    EXPECT_EQ(PageShown(user), 3);
    // Going there closes the pane.
    EXPECT_THAT(user.Rows(), IsEmpty());

    user.Tap(kClosedGrip);
    // A tap at the left edge opens Green without selecting it. Select then goes to page 3, so Blue
    // is still the current item; Green would have left page 2 showing.
    user.Tap(QPoint(14, 60));
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Select", "Cancel"));
    user.Tap(toolbar::kPrevious);
    EXPECT_EQ(PageShown(user), 2);
    user.Tap("Select");
    EXPECT_EQ(PageShown(user), 3);
    user.Tap(kClosedGrip);
    user.Tap("Leaf");
    EXPECT_EQ(PageShown(user), 1);
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Tools", "Menu"));

    user.Tap(kClosedGrip);
    const int page_top = user.AreaOf(Qt::red).top();
    user.Drag(kOpenGrip - QPoint(100, 0), {140, 45});
    const int least_bottom = 44 + 3 * 24;
    // The drag aims at row 45, but the pane stops at 44 + 3 * 24 = 116, and the page moves up with
    // it by 225 - 116 = 109 rows.
    EXPECT_NEAR(user.AreaOf(Qt::red).top(), page_top - (kPaneBottom - least_bottom), 1);
    user.Tap(QPoint(240, least_bottom - 12));
    EXPECT_THAT(user.Rows(), IsEmpty());

    // Both dialogs are cancelled, so the same document stays open and its tree must still show
    // Leaf under Green.
    user.Choose({"Menu", "Open", "Browse", "Cancel", "Cancel"});
    user.Tap(kClosedGrip);
    EXPECT_THAT(user.Rows(), ElementsAre("Green", "Leaf", "Blue"));
    user.Tap("Cancel");
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Tools", "Menu"));
    EXPECT_THAT(user.Rows(), IsEmpty());
  });
}

TEST_F(Bookmarks, OpenAndCloseFromTheKeyboardAndBackClosesThemFirst) {
  ColoredBook book;
  book.AddOutline({Item("Red", book.pages[0]), Item("Green", book.pages[1]), Item("Blue", book.pages[2])});
  const Texts rows = {"Red", "Green", "Blue"};
  Start({home.Write("book.pdf", book.Build())}, [&](User& user) {
    // The bare name means that the command is enabled and the pane closed: a star marks a checked
    // entry, and parentheses a disabled one.
    EXPECT_THAT(user.MenuItems({"Tools", "View"}), testing::Contains("Bookmarks"));
    user.Press(Qt::Key_F4);
    EXPECT_EQ(user.Rows(), rows);
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Select", "Cancel"));
    user.Press(Qt::Key_Escape);
    EXPECT_THAT(user.Rows(), IsEmpty());
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Tools", "Menu"));
    EXPECT_FALSE(user.IsMinimized());

    user.Choose({"Tools", "View", "Bookmarks"});
    EXPECT_EQ(user.Rows(), rows);
    user.Press(Qt::Key_F4);
    EXPECT_THAT(user.Rows(), IsEmpty());
    // Down moves from Red to Green, so Return goes to page 2, and following the item closes the
    // pane.
    for (const Qt::Key key : {Qt::Key_F4, Qt::Key_Down, Qt::Key_Return}) user.Press(key);
    EXPECT_EQ(PageShown(user), 2);
    EXPECT_THAT(user.Rows(), IsEmpty());
    // From the page below the open pane, the key closes it too.
    user.Press(Qt::Key_F4);
    user.Tap(QPoint(240, 450));
    EXPECT_THAT(user.MenuItems({"Tools", "View"}), testing::Contains("*Bookmarks"));
    user.Press(Qt::Key_F4);
    EXPECT_THAT(user.Rows(), IsEmpty());
    user.Press(Qt::Key_F4);
    user.Tap("Cancel");
    EXPECT_THAT(user.Rows(), IsEmpty());
    EXPECT_THAT(user.MenuItems({"Tools", "View"}), testing::Contains("Bookmarks"));
    // With the pane closed, Back goes on to do what it does elsewhere.
    user.Press(Qt::Key_Escape);
    EXPECT_TRUE(user.IsMinimized());
  });
  StartWithBook([](User& user) {
    // Without an outline the command is disabled, and F4 must not open an empty pane or change the
    // soft keys.
    EXPECT_THAT(user.MenuItems({"Tools", "View"}), testing::Contains("(Bookmarks)"));
    user.Press(Qt::Key_F4);
    EXPECT_THAT(user.Rows(), IsEmpty());
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Tools", "Menu"));
  });
}

TEST_F(Bookmarks, OpeningTheTreeKeepsThePlaceAndTheKeysWalkIt) {
  ColoredBook book;
  book.AddOutline({Item("Red", book.pages[0]), Item("Green", book.pages[1]), Item("Blue", book.pages[2])});
  const Texts tree_keys = {"Select", "Cancel"};
  Start({home.Write("book.pdf", book.Build())}, [&](User& user) {
    user.Press(Qt::Key_End);
    user.Tap(kClosedGrip);
    EXPECT_EQ(user.SoftKeys(), tree_keys);
    EXPECT_EQ(PageShown(user), 3);
    user.Press(Qt::Key_Down);
    EXPECT_EQ(user.SoftKeys(), tree_keys);
    // Moving the selection does not turn the page. Only Return follows the item, here Green, to
    // page 2.
    EXPECT_EQ(PageShown(user), 3);
    user.Press(Qt::Key_Return);
    EXPECT_EQ(PageShown(user), 2);
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Tools", "Menu"));

    // Back in the tree, below its items, the selection is where it was.
    user.Tap(kClosedGrip);
    // Row 225 - 40 = 185 is in the pane but under its three items, so the tap selects nothing.
    // Down then goes from Green to Blue, page 3; from Red it would have led to page 2.
    user.Tap(QPoint(240, kPaneBottom - 40));
    EXPECT_EQ(user.SoftKeys(), tree_keys);
    user.Press(Qt::Key_Down);
    user.Tap("Select");
    EXPECT_EQ(PageShown(user), 3);
    user.Tap(kClosedGrip);
    user.Tap("Red");
    EXPECT_EQ(PageShown(user), 1);
  });
}

TEST_F(Bookmarks, EachDocumentsTreeStartsAtItsTop) {
  // The first item leads to the second page and all the others to the third.
  ColoredBook book;
  Texts items = {Item("First", book.pages[1])};
  for (int i = 2; i <= 40; ++i) items.push_back(Item("Item " + std::to_string(i), book.pages[2]));
  book.AddOutline(items);
  // Both files have the same content, so only the change of document can reset the tree. Had the
  // place at item 40 been kept, Select would lead to page 3 and not to the second page, where
  // First leads.
  const std::string paths[] = {home.Write("a.pdf", book.Build()), home.Write("b.pdf", book.Build())};

  Start({paths[0]}, [&](User& user) {
    user.Tap(kClosedGrip);
    user.Press(Qt::Key_End);
    user.Press(Qt::Key_Return);
    EXPECT_EQ(PageShown(user), 3);
    user.HandOver(paths[1]);
    user.Tap(kClosedGrip);
    user.Tap("Select");
    EXPECT_EQ(PageShown(user), 2);
  });
}

TEST_F(Bookmarks, OpenAnotherFileAtItsDestination) {
  ColoredBook book;
  // Page numbers in a GoToR destination count from 0, so [2 /Fit] is the third page. The file is
  // named once by a plain string and once by a file specification dictionary, and both are looked
  // up from the folder of book.pdf.
  book.AddOutline({Item("Here", book.pages[0]),
                   "/Title (Missing) /A << /S /GoToR /F (none.pdf) /D [1 /Fit] >>",
                   "/Title (There) /A << /S /GoToR /F << /F (sub/other.pdf) >> /D [2 /Fit] >>"});
  WriteBook("sub/other.pdf");
  const std::string path = home.Write("book.pdf", book.Build());

  Start({path}, [&](User& user) {
    user.Tap(kClosedGrip);
    user.Tap("Missing");
    EXPECT_THAT(user.Message(),
                ElementsAre("Velmora", (home.Device() / "none.pdf").string() + " was not found."));
    user.Tap("OK");
    EXPECT_EQ(user.Title(), "Velmora - book.pdf");

    user.Tap(kClosedGrip);
    user.Tap("There");
    EXPECT_EQ(user.Title(), "Velmora - other.pdf");
    EXPECT_EQ(PageShown(user), 3);
    user.Tap(kClosedGrip);
    EXPECT_THAT(user.Rows(), IsEmpty());

    user.Choose({"Menu", "Open"});
    EXPECT_THAT(user.Rows(), ElementsAre(testing::StartsWith("book.pdf|")));
    user.Press(Qt::Key_Return);
    EXPECT_EQ(PageShown(user), 1);
  });
}

TEST_F(Bookmarks, OpenAnotherFileAtItsStartWhenTheDestinationIsUseless) {
  WriteBook("other.pdf");
  // One destination is a name that leads nowhere, the other a page far past the end. The file must
  // open all the same, at page 1.
  for (const std::string destination : {"(nowhere)", "[99 /Fit]"}) {
    ColoredBook book;
    book.AddOutline({"/Title (There) /A << /S /GoToR /F (other.pdf) /D " + destination + " >>"});
    Start({home.Write("book.pdf", book.Build())}, [&](User& user) {
      user.Tap(kClosedGrip);
      user.Tap("There");
      EXPECT_EQ(user.Title(), "Velmora - other.pdf") << destination;
      EXPECT_EQ(PageShown(user), 1) << destination;
    });
  }
}

TEST_F(Bookmarks, SurviveAFailedAllocationWhileAnotherFileOpens) {
  ColoredBook book;
  book.AddOutline({"/Title (There) /A << /S /GoToR /F (other.pdf) /D [2 /Fit] >>"});
  ColoredBook other;
  other.AddOutline({Item("Green", other.pages[1])});
  home.Write("other.pdf", other.Build());
  // Two names by turns, for a file that is open already is not opened again.
  const std::string paths[] = {home.Write("a.pdf", book.Build()), home.Write("b.pdf", book.Build())};
  Start({paths[0]}, [&](User& user) {
    // The stride must be odd. n runs 1, 16, 31, so paths[n % 2] gives b.pdf, a.pdf, b.pdf; with an
    // even stride it would be b.pdf every time, which may still be open.
    constexpr size_t kStride = 15;
    int left_without_a_view = 0;
    for (size_t n = 1;; n += kStride) {
      user.Tap(kClosedGrip);
      // A false result is the normal way out, as the loop has no bound of its own.
      if (!user.WithFailedAllocation(n, [&] { user.Tap("There"); })) break;
      if (!user.Message().empty()) {
        EXPECT_THAT(user.Message(), ElementsAre("Velmora", "Failed to open document.")) << n;
        user.Tap("OK");
      }
      // Counts the turns that end in an empty page view, with neither document shown. The check
      // after the loop makes sure that the stride did not step over that stage.
      left_without_a_view += user.Controls() == Texts{"0/0"};
      if (user.Title() == "Velmora - other.pdf") user.Tap(kClosedGrip);
      user.Tap(toolbar::kFirst);
      user.HandOver(paths[n % 2]);
      ASSERT_EQ(PageShown(user), 1) << n;
    }
    EXPECT_GT(left_without_a_view, 0);
  });
}

TEST_F(Bookmarks, SurviveDamagedOutlines) {
  ColoredBook circular;
  const std::vector<PdfRef> items = circular.AddOutline({"/Title (A)", "/Title (B)"});
  // B now points back at A both as its first child and as its next sibling, so a reader that
  // followed the links blindly would never end. Each item is to show once, and B without the plus
  // sign of an item with children.
  circular.Set(items[1], "<< /Title (B) /First " + items[0] + " /Next " + items[0] + " >>");
  ColoredBook untitled;
  // One item without a title empties the whole outline, A included.
  untitled.AddOutline({"/Title (A)", ""});
  ColoredBook unreadable;
  unreadable.AddToCatalog("/Outlines " + unreadable.Add("<< /First ] >>"));

  // The pairs hold references, so the books must outlive this array.
  const std::pair<const ColoredBook&, Texts> cases[] = {
      {circular, {"A", "B"}}, {untitled, {}}, {unreadable, {}}};
  StartWithBook([&](User& user) {
    for (int number = 0; const auto& [book, rows] : cases) {
      const std::string name = std::to_string(++number) + ".pdf";
      user.HandOver(home.Write(name, book.Build()));
      EXPECT_EQ(user.Title(), "Velmora - " + name);
      user.Tap(kClosedGrip);
      EXPECT_EQ(user.Rows(), rows) << name;
      EXPECT_EQ(PageShown(user), 1) << name;
    }
  });
}

}  // namespace
}  // namespace qv::test
