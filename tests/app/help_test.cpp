// F1, on a desktop that may have no browser.
#include "viewer_fixture.h"

namespace qv::test {
namespace {

using Help = ViewerTest;

TEST_F(Help, OpensAtItsContentsFollowsItsLinksAndClosesWithEsc) {
  const std::pair<const char*, const char*> settings[] = {{"", "Menu"}, {"240x320", "Menü"}};
  for (const auto& [screen, menu] : settings) {
    home.SetVariable("VELMORA_SCREEN", screen);
    // There is no German help, so the English one stands in.
    if (*screen)
      home.Write(home.RegistryFile(), "[Software\\Orvex\\Velmora.2]\nLanguageOverride=dword:00000407\n");
    StartWithBook([&](User& user) {
      ASSERT_THAT(user.SoftKeys(), Contains(menu));
      user.Press(Qt::Key_F1);
      EXPECT_THAT(user.Help(), ElementsAre("Velmora Help", "Velmora Help"));
      for (int link = 0; link < 3; ++link) user.Press(Qt::Key_Tab);
      user.Press(Qt::Key_Return);
      EXPECT_THAT(user.Help(), ElementsAre("Velmora Help", "Bookmarks"));

      user.Press(Qt::Key_Escape);
      EXPECT_THAT(user.Help(), IsEmpty());
      EXPECT_FALSE(user.IsMinimized());
      user.Press(Qt::Key_End);
      EXPECT_EQ(PageShown(user), 3);

      // From a dialog, and again at the contents.
      user.Choose({menu, "Details"});
      user.Press(Qt::Key_F1);
      EXPECT_THAT(user.Help(), ElementsAre("Velmora Help", "Velmora Help"));
      user.Press(Qt::Key_Escape);
      EXPECT_THAT(user.Help(), IsEmpty());
      EXPECT_THAT(user.Controls(), Contains("Name"));
    });
  }
}

}  // namespace
}  // namespace qv::test
