#pragma once

#include <gmock/gmock.h>

#include "support/pdf_builder.h"
#include "support/scratch_home.h"
#include "user.h"

namespace qv::test {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

/// The middle of each of the toolbar's parts on the 480 x 640 screen.
namespace toolbar {
inline constexpr int kY = 568;
inline constexpr QPoint kFitScreen{21, kY}, kFitWidth{53, kY}, kFirst{142, kY}, kPrevious{174, kY},
    kPageBox{240, kY}, kNext{306, kY}, kLast{338, kY}, kFind{379, kY}, kZoomOut{427, kY}, kZoomIn{459, kY};
}  // namespace toolbar

/// Whether a toolbar button is drawn as one that does nothing: its strokes are no darker than a light grey.
inline bool IsFaint(User& user, QPoint button) {
  constexpr int kHalf = 12;
  constexpr int kGreyStroke = 130;
  return user.Darkness(QRect(button - QPoint(kHalf, kHalf), QSize(2 * kHalf, 2 * kHalf))) < kGreyStroke;
}

/// Opens the bookmark pane.
inline constexpr QPoint kClosedGrip{240, 50};

/// A red, a green and a blue page of 200 x 300 points. The first says "Needle" and the last "needles". The
/// pages are left in `pages`, for bookmarks.
struct ColoredBook : PdfBuilder {
  ColoredBook() {
    const std::pair<std::string, std::string> contents[] = {
        {"1 0 0", "Needle"}, {"0 1 0", "hay"}, {"0 0 1", "needles"}};
    for (const auto& [color, word] : contents) {
      pages.push_back(AddPage(color + " rg 0 0 200 300 re f 0 g BT /F 20 Tf 50 150 Td (" + word + ") Tj ET",
                              "/Font << /F << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>",
                              "/MediaBox [0 0 200 300]"));
    }
  }

  /// Adds a flat outline. An item is the inside of its dictionary, without the links.
  std::vector<PdfRef> AddOutline(const Texts& items) {
    std::vector<PdfRef> refs;
    for (size_t i = 0; i < items.size(); ++i) refs.push_back(Reserve());
    for (size_t i = 0; i < items.size(); ++i) {
      Set(refs[i], "<< " + items[i] + (i + 1 < items.size() ? " /Next " + refs[i + 1] : "") + " >>");
    }
    AddToCatalog("/Outlines << /First " + refs.front() + " /Last " + refs.back() + " >>");
    return refs;
  }

  std::vector<PdfRef> pages;
};

class ViewerTest : public testing::Test {
 protected:
  std::string WriteBook(const std::string& name) const { return home.Write(name, ColoredBook().Build()); }

  /// Runs the script on the viewer started with `arguments`, and expects a clean exit.
  static void Start(const Texts& arguments, const User::Script& script) {
    EXPECT_EQ(User::Run(arguments, script), 0);
  }
  void StartWithBook(const User::Script& script) const { Start({WriteBook("book.pdf")}, script); }

  /// The page of the book that the screen shows and the page box names, counted from 1; 0 unless both agree.
  static int PageShown(User& user) {
    int page = 0;
    for (const QColor color : {Qt::red, Qt::green, Qt::blue}) {
      const std::string indicator = std::to_string(++page) + "/3";
      if (std::ranges::count(user.Controls(), indicator) == 1 && user.AreaOf(color).width() > 100)
        return page;
    }
    return 0;
  }

  ScratchHome home;
};

}  // namespace qv::test
