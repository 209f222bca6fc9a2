// The ways into a document, and out of the program.
#include <fcntl.h>
#include <sys/stat.h>

#include "viewer_fixture.h"

namespace qv::test {
namespace {

using Opening = ViewerTest;
using testing::EndsWith;
using testing::StartsWith;

constexpr char kPassword[] = "owner";

// VELMORA_TEST_DATA must be a string literal, since it is joined to the rest of the path at
// compile time. The tests below count on a file that asks for a password and has five pages.
std::string LockedDocument() { return ReadFile(VELMORA_TEST_DATA "/variants/revision-3.pdf"); }

// Answers the prompt once. The typed text must not be readable among the controls, and Return
// submits it. A failed ASSERT leaves only this function and not the script that called it, which
// goes on with its next step.
void Answer(User& user, const std::string& password) {
  ASSERT_THAT(user.Controls(), ElementsAre("Enter document password:"));
  user.Type(password);
  EXPECT_THAT(user.Controls(), testing::Not(Contains(password)));
  user.Press(Qt::Key_Return);
}

TEST_F(Opening, ShowsTheLastArgumentAndThenRests) {
  const std::string path = WriteBook("my books/a book.pdf");
  // The path that counts is the last one, given relative to the working directory and with spaces
  // in it.
  Start({WriteBook("other.pdf"), std::filesystem::relative(path)}, [&](User& user) {
    EXPECT_EQ(user.Title(), "Velmora - a book.pdf");
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Tools", "Menu"));
    EXPECT_EQ(PageShown(user), 1);
    EXPECT_FALSE(user.IsBusy());
    user.Press(Qt::Key_Escape);
    EXPECT_TRUE(user.IsMinimized());
  });
  // Entry 0 is the canonical path although a relative one was given, and the empty entry 1 shows
  // that other.pdf was not recorded.
  EXPECT_THAT(ReadFile(home.RegistryFile()),
              testing::HasSubstr("\n0=sz:" + std::filesystem::canonical(path).string() + "\n1=sz:\n"));
}

TEST_F(Opening, SplashFitsTheSmallScreenAndIgnoresTheUser) {
  home.SetVariable("VELMORA_SCREEN", "240x320");
  const std::string path = WriteBook("book.pdf");
  const auto script = [&](User& user) {
    // The sheet in the picture spans columns 63.5 to 127.5 and rows 38 to 126 of 191 x 220.
    const QRect sheet = user.AreaOf(Qt::white);
    // The picture is scaled from 220 to 260 rows and starts at row 30, so the sheet's top is
    // expected at 30 + 38 * 260 / 220 = 74.9. Its columns centre on 95.5, the middle of 191, and
    // so on the middle of the screen, 120.
    EXPECT_NEAR(sheet.top(), 30 + 38 * 260 / 220.0, 1.5);
    EXPECT_NEAR(sheet.center().x(), 120, 2);
    user.Press(Qt::Key_Escape);
    user.Press(Qt::Key_Return);
    // The path is dropped and not kept for later: no title appears, and the registry file is still
    // empty after the run.
    user.HandOver(path);
    EXPECT_EQ(user.Title(), "");
  };
  EXPECT_EQ(User::Run({}, script, std::chrono::hours(1)), 0);
  EXPECT_EQ(ReadFile(home.RegistryFile()), "");
}

TEST_F(Opening, BrowserListsFoldersAndPdfFilesLazily) {
  for (const char* name : {"Docs/b.pdf", "Docs/A.PDF", "Docs/zone/c.pdf"}) WriteBook(name);
  // None of these may be listed: two lack the right ending, one is hidden and one ends in .zip. As
  // bare holds nothing to list, it is shown without a plus sign.
  for (const char* name : {"Docs/x.pdf.zip", "Docs/notes", "Docs/.hidden.pdf", "bare/a.txt"})
    home.Write(name);
  // A named pipe has the right ending but is no regular file. Opening one to read can block until
  // something writes to it, so it must not be offered.
  mkfifo((home.Device() / "Docs/pipe.pdf").c_str(), S_IRWXU);

  Start({}, [&](User& user) {
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Open", "Exit"));
    EXPECT_THAT(user.Controls(), IsEmpty());
    EXPECT_THAT(user.Rows(), ElementsAre("+My Device"));
    user.Press(Qt::Key_Right);
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Close", "Exit"));
    user.Tap("Docs");
    // Folders come before files, and the order ignores case: by character codes Docs would stand
    // before bare.
    EXPECT_THAT(user.Rows(), ElementsAre("My Device", "bare", "Docs", "+zone", "A.PDF", "b.pdf"));
    user.Press(Qt::Key_Left);
    EXPECT_THAT(user.Rows(), ElementsAre("My Device", "bare", "+Docs"));
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Open", "Exit"));
    // Return opens Docs, the two Downs pass zone and reach A.PDF, and F2 opens that file.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Down, Qt::Key_F2}) user.Press(key);
    EXPECT_EQ(user.Title(), "Velmora - A.PDF");
    EXPECT_EQ(PageShown(user), 1);
  });
}

TEST_F(Opening, TheBackKeyInTheFirstScreenEndsTheProgramAsExitDoes) {
  Start({}, [](User& user) {
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Open", "Exit"));
    user.Press(Qt::Key_Right);
    user.Press(Qt::Key_Escape);
    EXPECT_FALSE(user.IsRunning());
  });
  // Run only to leave an entry among the recent files, so that the next start shows that list and
  // not the browser.
  Start({WriteBook("book.pdf")}, [](User&) {});
  Start({}, [](User& user) {
    EXPECT_EQ(user.Title(), "Recent Files");
    user.Press(Qt::Key_Escape);
    EXPECT_FALSE(user.IsRunning());
  });
  // From Browse it leads back to the list, as Cancel does.
  Start({}, [](User& user) {
    user.Tap("Browse");
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Open", "Cancel"));
    user.Press(Qt::Key_Escape);
    EXPECT_EQ(user.Title(), "Recent Files");
  });
}

TEST_F(Opening, BrowserFindsTheTypedPrefixFromTheCurrentItemOn) {
  for (const char* name : {"report.pdf", "report-rc4-40.pdf", "report+rc5.pdf"}) WriteBook(name);
  struct Search {
    int rows_down;  ///< From the root, before typing.
    const char* typed;
    const char* found;
  };
  // The prefixes hold a minus, a plus and a full stop, so these have to reach the search as text,
  // and REPORT+ shows that case is ignored. From the root, report-rc passes over report+rc5.pdf
  // and stops at report-rc4-40.pdf.
  const Search searches[] = {{0, "report-rc", "report-rc4-40.pdf"},
                             {0, "REPORT+", "report+rc5.pdf"},
                             {0, "report.", "report.pdf"},
                             // From the second row on, the first match is the next one below it.
                             {1, "report", "report-rc4-40.pdf"}};
  for (const auto& [rows_down, typed, found] : searches) {
    // So that the browser comes first again, not the file just opened.
    std::filesystem::remove(home.RegistryFile());
    Start({}, [&](User& user) {
      user.Press(Qt::Key_Right);
      ASSERT_THAT(user.Rows(), ElementsAre("My Device", "report+rc5.pdf", "report-rc4-40.pdf", "report.pdf"));
      for (int down = 0; down < rows_down; ++down) user.Press(Qt::Key_Down);
      user.Type(typed);
      user.Press(Qt::Key_Return);
      EXPECT_EQ(user.Title(), std::string("Velmora - ") + found) << typed;
      user.Choose({"Menu", "Exit"});
    });
  }
}

TEST_F(Opening, BrowserShortensALongNameWithinTheWindow) {
  const std::string name = "blue one of the proceedings of the annual meeting of the society.pdf";
  WriteBook("Docs/" + name);
  for (const char* screen : {"480x640", "240x320"}) {
    home.SetVariable("VELMORA_SCREEN", screen);
    Start({}, [&](User& user) {
      // Opens the root, moves down to Docs and opens that, which puts the long name two levels
      // deep, where its column is narrower.
      for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right}) user.Press(key);
      // Rows gives the whole name even where the drawing shortens it, so the cut has to be checked
      // apart from it.
      EXPECT_THAT(user.Rows(), ElementsAre("My Device", "Docs", name));
      // Only a name that its column cuts is drawn with an ellipsis; the window would cut it without one.
      EXPECT_THAT(user.CutTexts(), ElementsAre(name)) << screen;
    });
  }
}

TEST_F(Opening, BrowserScrollsToWhatAFolderHolds) {
  // Makes the folders a to y; z comes last and is the only one with a book. The std::string is
  // needed, as a char added to a literal would move a pointer and not build a name.
  for (char name = 'a'; name < 'z'; ++name) home.Write(name + std::string("/notes"));
  WriteBook("z/book.pdf");
  Start({}, [](User& user) {
    // End reaches z, the last of 27 rows. What it holds appears below it, so the tap on book.pdf
    // works only if the view has scrolled.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_End, Qt::Key_Right}) user.Press(key);
    user.Tap("book.pdf");
    EXPECT_EQ(PageShown(user), 1);
  });
}

TEST_F(Opening, RecentFilesSurviveRestarts) {
  const std::string folder = home.Device().string() + "/";
  for (const char* name : {"first.pdf", "gone.pdf", "last.pdf"}) Start({WriteBook(name)}, [](User&) {});
  std::filesystem::remove(folder + "gone.pdf");
  // The first element is the access time and the second, left at zero, the modification time. The
  // value is the last second of 29 February 2000 in UTC, so the date expected below comes from the
  // access time.
  const timespec leap_day[] = {{951868799}, {}};
  utimensat(AT_FDCWD, (folder + "first.pdf").c_str(), leap_day, 0);

  Start({}, [&](User& user) {
    // The newest file comes first, and gone.pdf is left out because it no longer exists. A row
    // reads name, folder and date with bars between them.
    EXPECT_THAT(user.Rows(), ElementsAre(StartsWith("last.pdf|"), "first.pdf|" + folder + "|29/02/2000"));
    user.Tap("first.pdf");
    EXPECT_EQ(user.Title(), "Velmora - first.pdf");
    EXPECT_EQ(PageShown(user), 1);
  });
  Start({}, [&](User& user) {
    // Opening first.pdf in the run before has moved it to the front.
    EXPECT_THAT(user.Rows(), ElementsAre(StartsWith("first.pdf|"), StartsWith("last.pdf|")));
    user.Tap("Exit");
    EXPECT_FALSE(user.IsRunning());
  });
}

TEST_F(Opening, RecentFilesShowWholeDatesAndHeadingsBesideLongNamesAndFolders) {
  // Two folder names of 60 letters make a folder of 121 characters, far wider than its column on
  // either screen.
  const std::string long_folder = std::string(60, 'f') + "/" + std::string(60, 'g');
  const Texts names = {"auto-multiple-choice.en.pdf", "report-object-streams.pdf",
                       "proceedings-of-the-annual-meeting-volume-twelve-a.pdf", long_folder + "/book.pdf"};
  std::string recent = "[Software\\Orvex\\Velmora.2\\RecentFiles]\n";
  for (int place = 0; const std::string& name : names) {
    // Writes the list by hand as 0=sz:path, 1=sz:path and so on, which gives four entries without
    // four runs of the program.
    recent += std::to_string(place++) + "=sz:" + WriteBook(name) + "\n";
  }
  home.Write(home.RegistryFile(), recent);

  const std::pair<std::string, Texts> languages[] = {
      {"en", {"Name", "Folder", "Date"}}, {"de", {"Name", "Ordner", "Datum"}}, {"ja", {"名前", "フォルダー", "日付"}}};
  for (const char* screen : {"480x640", "240x320"}) {
    home.SetVariable("VELMORA_SCREEN", screen);
    for (const auto& [language, headings] : languages) {
      home.SetVariable("LANGUAGE", language);
      Start({}, [&](User& user) {
        const std::string where = std::string(screen) + " " + language;
        EXPECT_EQ(user.Headings(), headings) << where;
        const Texts rows = user.Rows();
        ASSERT_EQ(rows.size(), names.size()) << where;
        // The date is what follows the last bar: a row ending in |29/02/2000 gives 29/02/2000. A
        // search from the front would stop at the folder.
        const std::string date = rows[0].substr(rows[0].rfind('|') + 1);
        // The list is not widened for a name: the name loses its middle, and the date is whole.
        EXPECT_THAT(user.CutTexts(), testing::AllOf(Contains(names[2]), testing::Not(Contains(date)))) << where;
        user.Press(Qt::Key_Return);
        EXPECT_EQ(PageShown(user), 1) << where;
      });
    }
  }
}

TEST_F(Opening, BrowseTakesTheKeysAndLeadsBackToTheDocument) {
  StartWithBook([&](User& user) {
    user.Choose({"Menu", "Open", "Browse"});
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Open", "Cancel"));
    user.Press(Qt::Key_Right);
    EXPECT_THAT(user.Rows(), ElementsAre("My Device", "book.pdf"));
    // Leads back one step at a time: Cancel from the browser to the list, then Escape from the
    // list to the document, where End must work again.
    user.Tap("Cancel");
    EXPECT_EQ(user.Title(), "Recent Files");
    user.Press(Qt::Key_Escape);
    user.Press(Qt::Key_End);
    EXPECT_EQ(PageShown(user), 3);
    user.Choose({"Menu", "Exit"});
    EXPECT_FALSE(user.IsRunning());
  });
}

TEST_F(Opening, AFileThatFailsAtStartUpLeavesTheUserWhereAStartWithoutOneDoes) {
  const std::string nothing = "%PDF-1.4\nnothing";
  home.Write("damaged.pdf", nothing);
  // There are no recent files yet, so the start falls back to the browser. Once book.pdf has been
  // opened, the same kind of failure further down leads to Recent Files.
  Start({"/no/such.pdf"}, [&](User& user) {
    EXPECT_THAT(user.Message(), ElementsAre("Velmora", "/no/such.pdf was not found."));
    user.Tap("OK");
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Open", "Exit"));
    EXPECT_THAT(user.Rows(), ElementsAre("+My Device"));
    // A file that fails in the browser shown at start-up leads back to it.
    user.Press(Qt::Key_Right);
    user.Tap("damaged.pdf");
    EXPECT_THAT(user.Message(), ElementsAre("Velmora", "Failed to open document."));
    user.Tap("OK");
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Open", "Exit"));
    // The browser comes back as new: the root that was open before the failure is closed again.
    EXPECT_THAT(user.Rows(), ElementsAre("+My Device"));

    // A file handed over later fails into an empty page view, where nothing but Open can be done.
    user.HandOver("/no/such.pdf");
    user.Tap("OK");
    // The grey background fills more than 480 of the frame's 544 rows, so no page is drawn.
    EXPECT_GT(user.AreaOf(QColor(128, 128, 128)).height(), 480);
    for (const QPoint button : {toolbar::kFitScreen, toolbar::kFirst, toolbar::kNext, toolbar::kFind,
                                toolbar::kZoomOut, toolbar::kZoomIn})
      EXPECT_TRUE(IsFaint(user, button)) << button.x();
    // Faint buttons must also do nothing when tapped: Find may not add a field, so the page number
    // stays the only control.
    for (const QPoint button : {toolbar::kFind, toolbar::kNext, toolbar::kZoomIn}) user.Tap(button);
    EXPECT_THAT(user.Controls(), ElementsAre("0/0"));
    EXPECT_THAT(user.MenuItems({"Menu"}), ElementsAre("Open", "(Details)", "About Velmora", "Exit"));
  });

  const std::string book = WriteBook("book.pdf");
  Start({book}, [](User&) {});
  Start({(home.Device() / "damaged.pdf").string()}, [&](User& user) {
    EXPECT_THAT(user.Message(), ElementsAre("Velmora", "Failed to open document."));
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Recent Files");
    // A recent file that has been damaged since brings the list back too, which still ends the program.
    home.Write(book, nothing);
    user.Press(Qt::Key_Return);
    EXPECT_THAT(user.Message(), ElementsAre("Velmora", "Failed to open document."));
    user.Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Recent Files");
    // The failure does not take book.pdf off the list, although it can no longer be opened.
    EXPECT_THAT(user.Rows(), ElementsAre(testing::StartsWith("book.pdf|")));
    user.Tap("Exit");
    EXPECT_FALSE(user.IsRunning());
  });
}

TEST_F(Opening, AFailureLeavesTheOpenDocumentAsItWas) {
  const std::string pipe = home.Device() / "pipe.pdf";
  mkfifo(pipe.c_str(), S_IRWXU);
  ColoredBook foreign;
  // Names a security handler that the viewer does not have. This is reported in a box of its own,
  // titled Error, and not as a general failure to open.
  foreign.AddToTrailer("/Encrypt << /Filter /Other /V 1 >>");

  StartWithBook([&](User& user) {
    // Page 3 serves as a mark: a document that had been closed and opened again would be back at
    // page 1.
    user.Press(Qt::Key_End);
    for (const std::string& path : {home.Write("damaged.pdf", "%PDF-1.4\nnothing"), pipe}) {
      user.HandOver(path);
      EXPECT_THAT(user.Message(), ElementsAre("Velmora", "Failed to open document.")) << path;
      user.Press(Qt::Key_Return);
      EXPECT_THAT(user.Message(), IsEmpty()) << path;
    }
    user.HandOver(home.Write("foreign.pdf", foreign.Build()));
    EXPECT_THAT(user.Message(), ElementsAre("Error", "Unsupported security handler"));
    // Handed over while the error box is still up, so it is to be dropped, not queued. A single
    // Return then leaves no message and the old document.
    user.HandOver(WriteBook("dropped.pdf"));
    user.Press(Qt::Key_Return);
    EXPECT_THAT(user.Message(), IsEmpty());
    EXPECT_EQ(user.Title(), "Velmora - book.pdf");
    EXPECT_EQ(PageShown(user), 3);
  });
  // Only the file that opened is a recent file.
  Start({}, [](User& user) { EXPECT_THAT(user.Rows(), ElementsAre(StartsWith("book.pdf|"))); });
}

TEST_F(Opening, AFileThatDoesNotOpenSaysSoInTheUsersLanguageAndIsForgotten) {
  home.SetVariable("LANGUAGE", "de");
  Start({home.Write("damaged.pdf", "%PDF-1.4\nnothing")}, [](User& user) {
    EXPECT_THAT(user.Message(), ElementsAre("Velmora", "Das Dokument konnte nicht geöffnet werden."));
    user.Press(Qt::Key_Return);
    EXPECT_THAT(user.Message(), IsEmpty());
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Öffnen", "Beenden"));
  });
  // Nothing is recorded for a file that did not open, so the next start will not offer it.
  EXPECT_EQ(ReadFile(home.RegistryFile()), "");
}

TEST_F(Opening, FollowsAnOpenActionIntoAnotherFileOnce) {
  ColoredBook book;
  // The page counts from 0, so 1 is the second page. Both files have this same content, so
  // second.pdf points at itself, and following its action again would never end.
  book.AddToCatalog("/OpenAction << /S /GoToR /F (second.pdf) /D [1 /Fit] >>");
  // The first file's outline is read, and announced, just before the second file replaces it.
  book.AddOutline({"/Title (Once)"});
  home.Write("second.pdf", book.Build());
  Start({home.Write("first.pdf", book.Build())}, [](User& user) {
    EXPECT_EQ(user.Title(), "Velmora - second.pdf");
    user.Tap(kClosedGrip);
    EXPECT_THAT(user.Rows(), ElementsAre("Once"));
    EXPECT_EQ(PageShown(user), 2);
  });
}

TEST_F(Opening, TakesAPathOfAnyLength) {
  const std::string name(200, 'n');
  // The part below the home folder has 200 + 1 + 200 + 9 = 410 characters, while each name in it
  // stays within the usual limit of 255. The second start reads the path back from the recent
  // files, so it must be stored whole.
  const std::string path = WriteBook(name + '/' + name + "/long.pdf");
  Start({path}, [](User&) {});
  Start({}, [&](User& user) {
    user.Press(Qt::Key_Return);
    EXPECT_EQ(PageShown(user), 1);
    // With the slash this is one character longer than PATH_MAX, so no file can be opened by it.
    // The message must still show the end of the name, and the open document stays.
    user.HandOver('/' + std::string(PATH_MAX, 'n'));
    EXPECT_THAT(user.Message(), Contains(EndsWith("n was not found.")));
    user.Tap("OK");
    EXPECT_EQ(PageShown(user), 1);
  });
}

TEST_F(Opening, AMessageShowsAllOfANameThatIsWiderThanItsBox) {
  // Starts the program with a missing file whose name has the given number of letters and measures
  // the white area while the message is up. The name has no space to break at, so 120 more letters
  // add height only if the text is broken inside the word.
  const auto box_height = [](size_t letters) {
    int height = 0;
    Start({'/' + std::string(letters, 'n')}, [&](User& user) { height = user.AreaOf(Qt::white).height(); });
    return height;
  };
  EXPECT_GT(box_height(160), box_height(40) + 80);
}

TEST_F(Opening, GivesThreeAttemptsAtThePassword) {
  const std::string path = home.Write("locked.pdf", LockedDocument());
  Start({path}, [&](User& user) {
    // The third wrong answer ends the prompt with an error. No document is left, so the title is
    // the bare program name.
    for (const char* wrong : {"one", "two", "three"}) Answer(user, wrong);
    EXPECT_THAT(user.Message(), ElementsAre("Error", "Could not decrypt the document"));
    user.Tap("OK");
    EXPECT_THAT(user.Message(), IsEmpty());
    EXPECT_EQ(user.Title(), "Velmora");

    user.HandOver(path);
    Answer(user, "one");
    user.Tap("Cancel");
    EXPECT_THAT(user.Message(), IsEmpty());
    EXPECT_THAT(user.Controls(), ElementsAre("0/0"));

    user.HandOver(path);
    // The count starts afresh with each opening: with the answer given before Cancel, the right
    // password would be the fourth attempt.
    for (const char* password : {"one", "two", kPassword}) Answer(user, password);
    EXPECT_EQ(user.Title(), "Velmora - locked.pdf");
    EXPECT_THAT(user.Controls(), ElementsAre("1/5"));
  });
}

TEST_F(Opening, ThePasswordPromptGivesWayToAHandOverAndToTheExit) {
  const std::string path = home.Write("locked.pdf", LockedDocument());
  Start({path}, [&](User& user) {
    user.HandOver(WriteBook("book.pdf"));
    EXPECT_EQ(PageShown(user), 1);
    user.HandOver(path);
    // The script ends with the prompt still up, so the program has to be able to end from there.
    EXPECT_THAT(user.Controls(), ElementsAre("Enter document password:"));
  });
}

TEST_F(Opening, AHandOverClosesTheFirstDialogWithoutEndingTheProgram) {
  StartWithBook([](User&) {});
  Start({}, [&](User& user) {
    const std::string path = WriteBook("b.pdf");
    std::vector<uint8_t> unterminated;
    // Widens each byte to two, low byte first, so /b becomes 2F 00 62 00. This suits plain ASCII
    // paths only. The final zero pair is left out on purpose, and the second buffer adds a single
    // byte, which makes its length odd.
    for (const char character : path) unterminated.insert(unterminated.end(), {uint8_t(character), 0});
    std::vector<uint8_t> odd = unterminated;
    odd.push_back(0);
    user.HandOver(unterminated);
    user.HandOver(odd);
    // Neither buffer is taken as a path, so the dialog is still there.
    EXPECT_EQ(user.Title(), "Recent Files");

    user.HandOver(path);
    user.Press(Qt::Key_End);
    // A file that is already open is not opened again, so page 3 stays in view.
    user.HandOver(path);
    EXPECT_EQ(user.Title(), "Velmora - b.pdf");
    EXPECT_EQ(PageShown(user), 3);
  });
}

TEST_F(Opening, SpeaksTheOverridingLanguageButNotInTheDocumentsWords) {
  home.SetVariable("LANGUAGE", "fr");
  // The override is the language code for German and must win over the French set in the
  // environment.
  home.Write(home.RegistryFile(), "[Software\\Orvex\\Velmora.2]\nLanguageOverride=dword:00000407\n");
  ColoredBook book;
  // Open is also a word of the program's own menus, with a German translation, so a title that
  // went through the translation would come out changed. The author is given in UTF-16 with a byte
  // order mark.
  book.AddToTrailer("/Info << /Title (Open) /Author <FEFF03A9> /ModDate (D:20060512103000+02'00') >>");

  Start({home.Write("book.pdf", book.Build())}, [&](User& user) {
    EXPECT_THAT(user.MenuItems({"Extras"}), ElementsAre("Zoom", "Suchen", "Ansicht", "Gehe zu"));
    user.Choose({"Menü", "Details"});
    // Thema and Stichwörter have no value in the file, so the next label follows them directly.
    EXPECT_THAT(user.Controls(), ElementsAre("Name", "Open", "Thema", "Autor", "Ω", "Stichwörter", "Geändert",
                                             "2006/05/12 10:30:00 +02:00"));
    user.Tap("OK");
    user.Choose({"Menü", "Über Velmora"});
    EXPECT_THAT(user.Controls(),
                ElementsAre(AllOf(testing::HasSubstr("Bildschirme"), EndsWith("\n\nv2.00"))));
    user.Press(Qt::Key_Escape);
    EXPECT_THAT(user.SoftKeys(), ElementsAre("Extras", "Menü"));
  });
}

TEST_F(Opening, HelpFallsBackToTheEnglishPage) {
  home.SetVariable("LANGUAGE", "sv");
  Start({}, [&](User& user) {
    // Shows first that the interface itself does speak Swedish, so only the help falls back to
    // English.
    ASSERT_THAT(user.SoftKeys(), ElementsAre("Öppna", "Avsluta"));
    user.Press(Qt::Key_F1);
    EXPECT_THAT(user.Help(), ElementsAre("Velmora Help", "Velmora Help"));
  });
}

}  // namespace
}  // namespace qv::test
