/*
 * Checks the store that reads a file through cached blocks, and the lookup of font files among the
 * resources. The fixture writes real files into a folder of its own and removes it afterwards. The
 * tests then purge the cache, close the descriptor or replace the file while a store is open, to
 * see which reads still work and which raise.
 */
#include "data_io/file_data_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data_io/resource_files.h"
#include "platform/system/utf.h"
#include "stream_testing.h"

namespace qv::data_io {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

class FileStore : public StreamTest {
 protected:
  ~FileStore() override { fs::remove_all(root); }

  std::u16string PathOf(const std::string& name) { return platform::ToUtf16((folder / name).string()); }

  std::u16string Write(const std::string& name, std::string_view data) {
    fs::create_directories((folder / name).parent_path());
    // The temporary stream closes at the end of the statement, so the data is in the file before
    // its path is returned.
    std::ofstream(folder / name) << data;
    return PathOf(name);
  }

  // The process id keeps test processes that run side by side out of each other's files. The
  // folder below is built from root, so root has to be declared first.
  const fs::path root = fs::path(testing::TempDir()) / ("file_store_" + std::to_string(getpid()));
  // A long name with characters outside ASCII is part of each path, so opening a file also
  // exercises the conversion from UTF-16.
  const fs::path folder = root / (std::string(150, 'x') + "é文");
};

TEST_F(FileStore, HandsOutViewsOfAlignedCachedBlocks) {
  const std::string data = RandomBytes(kBlockSize + 10);
  const StoreRef store = New<FileDataStore>(ctx, Write("a.pdf", data));
  EXPECT_EQ(store->Length(), std::ssize(data));
  const BlockHandle first = store->GetBlock(0);
  // A block asked for at offset 100 is a view into the same cached bytes, not a copy.
  EXPECT_EQ(store->GetBlock(100)->Bytes().data(), first->Bytes().data() + 100);
  EXPECT_EQ(TextAt(store, kBlockSize + 3), data.substr(kBlockSize + 3));
  EXPECT_EQ(TextAt(store, store->Length()), "");
  EXPECT_EQ(TextAt(store, -1), "");
  ctx.PurgeCaches();
  // The handle keeps its bytes alive after the cache has let go of them.
  EXPECT_EQ(AsText(first->Bytes()), data.substr(0, kBlockSize));
}

TEST_F(FileStore, KeepsLittleOfALongFile) {
  const std::string data = RandomBytes(500 * kBlockSize);
  const StoreRef store = New<FileDataStore>(ctx, Write("a.pdf", data));
  const BlockHandle first = store->GetBlock(0);
  // Comparing inside EXPECT_TRUE keeps a failure from printing the whole file.
  EXPECT_TRUE(ReadAll(StreamOf(store)) == data);
  // The peak must stay below 50 of the 500 blocks, though all of them are read and the first is
  // held throughout.
  EXPECT_LT(ctx.Budget().PeakBytes(), data.size() / 10);
  EXPECT_EQ(AsText(first->Bytes()), TextAt(store, 0));
}

TEST_F(FileStore, SeesOnlyTheFirstTwoGibibytes) {
  const std::u16string path = Write("sparse.pdf", "");
  fs::resize_file(folder / "sparse.pdf", int64_t{3} << 30);
  const StoreRef store = New<FileDataStore>(ctx, path);
  // INT32_MAX is the last visible offset, so its block has one byte although the file goes on for
  // another GiB.
  EXPECT_EQ(store->GetBlock(INT32_MAX)->Length(), 1u);
  EXPECT_TRUE(store->GetBlock(int64_t{1} << 31)->IsEmpty());
}

TEST_F(FileStore, RefusesWhatIsNoRegularFile) {
  const std::u16string file = Write("a.pdf", "a");
  // Opening a pipe for reading normally waits for a writer. None comes here, so the store has to
  // refuse it without hanging.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  // Cut at its zero, the last path would name the file that exists, so it must be refused as a
  // whole.
  for (const std::u16string& path : {PathOf("missing"), PathOf("pipe"), PathOf("."), file + u'\0' + u"x"}) {
    EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { New<FileDataStore>(ctx, path); }));
  }
}

TEST_F(FileStore, ReopensAFileWhoseHandleHasFailed) {
  const std::u16string path = Write("a.pdf", RandomBytes(kBlockSize) + "abc");
  // The system hands out the lowest free descriptor, so the store gets this one each time.
  const int descriptor = open("/dev/null", O_RDONLY);
  close(descriptor);
  const StoreRef store = New<FileDataStore>(ctx, path);
  // Closes the descriptor behind the store's back, so its next read fails and it has to open the
  // path again.
  ASSERT_EQ(close(descriptor), 0);
  EXPECT_EQ(TextAt(store, kBlockSize), "abc");

  // A block in the cache is there without the file; one that is not raises, and comes once the file is back.
  ASSERT_EQ(close(descriptor), 0);
  fs::remove(folder / "a.pdf");
  EXPECT_EQ(TextAt(store, kBlockSize + 1), "bc");
  EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { store->GetBlock(0); }));
  Write("a.pdf", "abc");
  EXPECT_EQ(TextAt(store, 1), "bc");
}

TEST_F(FileStore, FindsCidFontsOnlyInTheirFolder) {
  ctx.Host().program_folder = PathOf("");
  // Each file contains its own name, so the text that comes back tells which one was opened.
  for (const char* name : {"CIDFont/Plain.otf", "CIDFont/Both.otf", "CIDFont/Both.otf.zz", "Outside.otf"}) {
    Write(std::string("Resources/") + name, name);
  }
  EXPECT_EQ(TextAt(OpenCIDFontFile(ctx, "Plain"), 0), "CIDFont/Plain.otf");
  EXPECT_TRUE(Raises(RuntimeCode::Unsupported, [&] { OpenCIDFontFile(ctx, "Both"); }));
  // The last two names would reach existing files if ".." were followed or the name were cut at
  // its zero.
  for (const std::string_view name : {"Missing"sv, "../Outside"sv, "Plain.otf\0"sv}) {
    EXPECT_FALSE(ResourceFileExists(ctx, name, ResourceVariant::Plain)) << name;
    EXPECT_TRUE(Raises(RuntimeCode::OperationFailed, [&] { OpenCIDFontFile(ctx, name); })) << name;
  }
}

TEST_F(FileStore, LeavesNothingBehindWhenMemoryRunsOut) {
  const std::u16string path = Write("a.pdf", RandomBytes(3 * kBlockSize));
  // The store is created inside the lambda, so the sweep covers opening the file as well as
  // reading its blocks.
  EXPECT_GT(test::SweepAllocations(ctx, [&] { Drain(StreamOf(New<FileDataStore>(ctx, path))); }), 5u);
}

}  // namespace
}  // namespace qv::data_io
