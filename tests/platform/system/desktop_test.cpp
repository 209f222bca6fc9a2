// What the program keeps with, and learns from, the user's desktop.
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/stat.h>

#include <future>

#include "platform/system/folder.h"
#include "platform/system/registry.h"
#include "platform/system/single_instance.h"
#include "platform/system/user_language.h"
#include "platform/system/utf.h"
#include "support/scratch_home.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using qv::test::ScratchHome;

TEST(Registry, KeepsTypedValuesWhateverTheyHold) {
  const ScratchHome home;
  // The equals sign, percent sign, bracket and line breaks would be read as syntax if Save wrote
  // them raw. ToUtf16 turns the byte 0xFF into the lone surrogate 0xDCFF, which has to survive the
  // trip as well.
  const std::u16string awkward = u"/a=b/100%\n[x]\r" + ToUtf16("\xFF") + u"é.pdf";
  Registry written;
  written.Set("A\\B", "number", 0xFFFFFFFFu);
  written.Set("A\\B\\C", "text", awkward);
  ASSERT_TRUE(written.Save());

  const Registry read = Registry::Load();
  EXPECT_EQ(read.GetDword("A\\B", "number"), 0xFFFFFFFFu);
  EXPECT_EQ(read.GetString("A\\B\\C", "text"), awkward);
  // Asking for a value under the other type gives nothing; there is no conversion.
  EXPECT_FALSE(read.GetString("A\\B", "number"));
  // The value sits in the parent key, and a lookup in the child does not climb to it.
  EXPECT_FALSE(read.GetDword("A\\B\\C", "number"));
  // One entry in the folder means that saving left no temporary file beside the registry.
  EXPECT_EQ(std::distance(fs::directory_iterator(home.RegistryFile().parent_path()), {}), 1);
}

TEST(Registry, ReadsADamagedFileAsEmpty) {
  const ScratchHome home;
  const std::string sound = "[K]\nn=dword:2a\n";
  home.Write(home.RegistryFile(), sound);
  EXPECT_EQ(Registry::Load().GetDword("K", "n"), 42u);
  // The sound line stays in front of each of these, yet its value must vanish: one bad line voids
  // the whole file. The cases are a line without a value, nine hex digits where 32 bits hold
  // eight, no digits, two broken escapes, an unknown type and an unclosed key.
  for (const char* damage :
       {"junk", "m=dword:123456789", "m=dword:", "m=sz:%", "m=sz:%zz", "m=blob:1", "[L"}) {
    home.Write(home.RegistryFile(), sound + damage);
    EXPECT_FALSE(Registry::Load().GetDword("K", "n")) << damage;
  }
}

TEST(UserLanguage, FollowsTheLocale) {
  ScratchHome home;
  // The region counts only where it leads to another id: de_AT gives plain German, while pt_BR and
  // pt_PT differ. A three-letter code must not match by its first two letters.
  const std::pair<const char*, LANGID> cases[] = {{"de_AT.UTF-8", 0x0407},
                                                  {"pt_BR.UTF-8", 0x0416},
                                                  {"pt_PT@euro", 0x0816},
                                                  {"zh_HK", 0x0C04},
                                                  {"C", 0},
                                                  {"deu", 0}};
  for (const auto& [locale, id] : cases) {
    home.SetVariable("LC_ALL", locale);
    EXPECT_EQ(GetUserDefaultUILanguage(), id) << locale;
  }
  // LC_ALL still holds "deu", which gives 0, so this answer comes from the first entry of the
  // LANGUAGE list.
  home.SetVariable("LANGUAGE", "ja:en");
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0411);
}

TEST(Folder, TellsTheKindsOfEntriesApart) {
  const ScratchHome home;
  home.Write("sub/file");
  home.Write(".dot");
  // Link targets are relative to the link's own folder, so this one leads to "sub" and is listed
  // as a folder. The next one leads nowhere and counts as a system entry, like the pipe.
  fs::create_symlink("sub", home.Device() / "link");
  fs::create_symlink("nowhere", home.Device() / "broken");
  mkfifo((home.Device() / "pipe").c_str(), S_IRWXU);

  std::vector<std::string> seen;
  ListFolder(DeviceRoot(), [&](const FolderEntry& entry) {
    seen.push_back(ToUtf8(entry.name) + (entry.is_folder ? "/" : "") + (entry.is_hidden ? " hidden" : "") +
                   (entry.is_system ? " system" : ""));
    return true;
  });
  EXPECT_THAT(seen,
              testing::UnorderedElementsAre("sub/", "link/", ".dot hidden", "broken system", "pipe system"));
}

TEST(SingleInstance, HandsAMessageToTheFirstAndPassesOnWhenThatEnds) {
  const ScratchHome home;
  std::optional<SingleInstance> first("program");
  ASSERT_TRUE(first->Claim());

  const std::vector<uint8_t> message = {1, 0, 2};
  // The second instance runs on its own thread while this one serves the listener. It returns true
  // on failure, either because it could claim the name or because its message was not taken.
  auto second_ran = std::async([&] {
    SingleInstance second("program");
    return second.Claim() || !second.Send(message);
  });
  std::vector<std::vector<uint8_t>> received;
  // Two deliveries are awaited, an empty one and then the message with its zero byte intact. The
  // timeout of five seconds ends the loop if one never comes.
  for (pollfd listener{first->Listener(), POLLIN}; received.size() < 2 && poll(&listener, 1, 5000) == 1;) {
    first->Receive(
        [&](std::span<const uint8_t> bytes) { received.emplace_back(bytes.begin(), bytes.end()); });
  }
  EXPECT_FALSE(second_ran.get());
  EXPECT_THAT(received, testing::ElementsAre(testing::IsEmpty(), message));

  // Ending the first instance releases the name, so a third can claim it and listen.
  first.reset();
  SingleInstance third("program");
  EXPECT_TRUE(third.Claim());
  EXPECT_GE(third.Listener(), 0);
}

TEST(SingleInstance, UsesNoFolderThatOthersCanEnter) {
  const ScratchHome home;
  const fs::path folder = home.Device().parent_path() / ("program-" + std::to_string(geteuid()));
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::all);
  SingleInstance instance("program");
  // The claim still succeeds with a folder open to everyone in place, but nothing may be put into
  // it.
  EXPECT_TRUE(instance.Claim());
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
}  // namespace platform
