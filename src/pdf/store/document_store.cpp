/*
 * Opens a PDF by its header, then by a linearization dictionary or else the startxref at its end,
 * and from there turns object numbers into parsed objects. A look-up goes from the object cache to
 * the cross-reference entry, and on to an indirect object in the file or a member of an object
 * stream, whose own stream object comes by the same path. Objects, sections, stream indexes and
 * decoded data have caches of their own, and what those drop is read again from the bytes. Opening
 * must come first, since the walks over sections start at the offset it finds.
 */
#include "pdf/store/document_store.h"

#include "data_io/data_store_from_stream.h"
#include "pdf/store/byte_range_set.h"
#include "pdf/store/lexer.h"
#include "pdf/store/linearization.h"
#include "pdf/store/object_parsers.h"
#include "pdf/store/object_stream_index.h"
#include "pdf/store/stream_data.h"
#include "pdf/store/xref_chain.h"
#include "pdf/store/xref_section.h"
#include "runtime/stack_guard.h"

namespace qv::pdf::store {

using data_io::BufferedStream;

namespace {

constexpr std::string_view kHeader = "%PDF";
/// Files saved a few times have a few sections; a chain longer than this is read once into runs.
constexpr uint64_t kLongChain = 64;
constexpr size_t kSearchWindow = 1024;

struct DecodedStream final : CacheValue {
  DecodedStream(AppContext& ctx, const data_io::StreamRef& source) : data(ctx, source) {}
  size_t MemorySize() const override { return data.MemorySize(); }

  data_io::DataStoreFromStream data;
};

}  // namespace

DocumentStore::DocumentStore(AppContext& ctx, const data_io::StoreRef& data)
    : ctx_(ctx),
      data_(data),
      sections_(ctx),
      objects_(ctx),
      object_stream_indexes_(ctx),
      decoded_streams_(ctx),
      page_tree_cache_(ctx),
      image_data_cache_(ctx),
      catalog_cache_(ctx),
      kept_counts_{Vector<std::pair<RepresentationCacheKey, SharedRef<CacheValue>>>(ctx)} {
  Open();
}

void DocumentStore::Open() {
  data_->RequestRanges(ByteRangeSet64(ctx_, 0, kSearchWindow));
  data_io::BufferedDataStore input(ctx_, data_);
  Require(ctx_, input.MatchString(kHeader, kSearchWindow));
  // The match leaves the input after the header, so the length of the header is taken off. With 10
  // bytes before "%PDF" the position is 14 and the offset becomes 10, which `FileOffset` adds to
  // what the file states.
  header_offset_ = input.Position() - std::ssize(kHeader);
  if (!CheckLinearized(input)) ReadStartXRef(input);
}

// Tries the first object of the file as a linearization dictionary. A `Malformed` error anywhere
// in the attempt, a failed requirement included, means "no" and sends `Open` to the end of the
// file; other errors go on to the caller.
bool DocumentStore::CheckLinearized(BufferedStream& input) {
  const auto error = Try(ctx_, [&] {
    input.Seek(header_offset_);
    const ObjectHeapRef block = ObjectStoreParser::ParseIndirectObject(*this, input, std::nullopt);
    const Dictionary parameters(Object(ctx_, block->value, block));

    // With no cross-reference data as yet, there is no following a reference.
    const Fixed16_16 version = parameters.GetRaw("Linearized").AsFixed();
    Require(ctx_, version.Floor() == 1);
    // An update appended later makes the data longer than L says, and the file is then read from
    // its end, where its newest section is stated. L counts from the header: with 10 bytes before
    // it, an L of 5000 fits 5010 bytes of data.
    Require(ctx_, FileOffset(parameters.GetRaw("L").AsSaturatedInteger()) == data_->Length());
    Lexer::ExpectKeyword(input, "endobj");
    Lexer::SkipWhitespaceAndComments(input);

    // The first cross-reference section comes right after the dictionary, so this position stands
    // in for a stated startxref. Should the next step fail as malformed, `ReadStartXRef`
    // overwrites it.
    startxref_ = input.Position();
    linearization_ = New<store::Linearization>(ctx_, *this, parameters);
  });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx_, *error);
  return !error;
}

void DocumentStore::ReadStartXRef(BufferedStream& input) {
  constexpr std::string_view kEndOfFile = "%%EOF";
  // The objects of an ordinary file may lie anywhere in it, so all of it is requested. A
  // linearized file does not come this way.
  data_->RequestRanges(ByteRangeSet64(ctx_, 0, data_->Length()));
  input.Seek(data_->Length());
  Require(ctx_,
          input.FindBackward(kEndOfFile, kSearchWindow) && input.FindBackward("startxref", kSearchWindow));
  const int32_t offset = Lexer::ReadInteger(input);
  Require(ctx_, offset >= 0);
  startxref_ = FileOffset(offset);
}

SharedRef<XRefSection> DocumentStore::GetXRefSection(int64_t offset) {
  return sections_.FindOrCreate(offset, [&] { return XRefSection::Create(*this, offset); });
}

SharedRef<XRefSection> DocumentStore::GetNewestSection() { return GetXRefSection(startxref_); }

Dictionary DocumentStore::GetTrailer() { return GetNewestSection()->Trailer(); }

SharedRef<XRefSection> DocumentStore::GetXRefSectionInPassing(int64_t offset) {
  const SharedRef<CacheValue> cached = sections_.Find(offset);
  return cached ? StaticRefCast<XRefSection>(cached) : XRefSection::Create(*this, offset);
}

// A chain that runs in a circle is found out by leaving a marker behind at ever longer intervals.
XRefEntry DocumentStore::FindXRefEntry(int32_t number) {
  if (chain_) return chain_->FindEntry(number);
  int64_t offset = startxref_;
  int64_t marker = offset;
  for (uint64_t steps = 1;; ++steps) {
    const SharedRef<XRefSection> section = GetXRefSection(offset);
    const XRefEntry entry = section->FindEntry(number);
    offset = section->Prev();
    // An entry of any kind but `Absent` ends the walk, so a newer section that frees an object
    // hides an older one that still has it.
    if (entry.kind != XRefEntry::Kind::Absent || offset == 0 || offset == marker) return entry;
    // The marker moves at steps 1, 2, 4, 8 and so on. For sections A, B, C with C leading back to
    // B, it is at C after step 2, and step 4 reads B, meets C again and stops.
    if (std::has_single_bit(steps)) marker = offset;
    if (steps == kLongChain && ReadChain()) return chain_->FindEntry(number);
    YieldIfAllowed(ctx_);
  }
}

bool DocumentStore::DeclaresObjects(int64_t count) {
  int64_t offset = startxref_;
  int64_t marker = offset;
  int64_t declared = 0;
  if (chain_) return chain_->DeclaredEntries() >= count;
  for (uint64_t steps = 1;; ++steps) {
    const SharedRef<XRefSection> section = GetXRefSectionInPassing(offset);
    declared += section->DeclaredEntries();
    offset = section->Prev();
    // Tested before the end of the chain, since the oldest section may be the one that reaches the
    // count. Sections of 40, 300 and 200 entries satisfy a count of 500 at the third.
    if (declared >= count) return true;
    if (offset == 0 || offset == marker) return false;
    if (std::has_single_bit(steps)) marker = offset;
    if (steps == kLongChain && ReadChain()) return chain_->DeclaredEntries() >= count;
    YieldIfAllowed(ctx_);
  }
}

bool DocumentStore::ReadChain() {
  // The flag is set before the attempt, so a fiber that gets here while another is still reading
  // finds no chain yet and walks on by itself. A failed attempt is not repeated.
  if (std::exchange(chain_tried_, true)) return static_cast<bool>(chain_);
  // Without the memory for the runs, the walks go on as before.
  const auto error = Try(ctx_, [&] { chain_ = New<XRefChain>(ctx_, *this, startxref_); });
  if (error && !error->Is(RuntimeCode::OutOfMemory)) ThrowError(ctx_, *error);
  return static_cast<bool>(chain_);
}

Object DocumentStore::GetObject(Reference reference) {
  return MakeHandle(GetCachedObject(reference.number), reference);
}

Object DocumentStore::GetObjectInPassing(Reference reference) {
  ObjectHeapRef block = objects_.Find(reference.number);
  if (!block || (block->failure && MayReadAgain(*block))) {
    if (block) objects_.Erase(reference.number);
    block = LoadOrRecordFailure(reference.number);
    // A failure is small, and remembered whoever met it.
    if (block->failure) objects_.Insert(reference.number, block, {});
  }
  return MakeHandle(block, reference);
}

Object DocumentStore::MakeHandle(const ObjectHeapRef& block, Reference reference) const {
  if (block->failure) ThrowError(ctx_, *block->failure);
  // The cache goes by number alone, so the generation is compared here: asking for 7 1 where the
  // file has 7 0 gives the null object.
  return block->generation == reference.generation ? Object(ctx_, block->value, block) : Object(ctx_);
}

data_io::StoreRef DocumentStore::GetDecodedData(const Dictionary& stream) {
  const SharedRef<DecodedStream> decoded = decoded_streams_.FindOrCreate(
      stream.CacheKey(), [&] { return New<DecodedStream>(ctx_, data_io::OpenStreamData(stream)); });
  // The reference points at the data inside the cached value but shares ownership of the whole, so
  // a reader keeps its data when the cache drops the entry.
  return {decoded.Owner(), &decoded->data};
}

ObjectHeapRef DocumentStore::GetCachedObject(int32_t number) {
  CheckStack(ctx_);
  // Loading yields anyway. This is for every loop that runs over references to objects at hand.
  lookup_pacer_.Step(ctx_);
  ObjectHeapRef block = objects_.FindOrCreate(number, [&] { return LoadOrRecordFailure(number); });
  if (block->failure && MayReadAgain(*block)) {
    // Without this, `FindOrCreate` would hand back the recorded failure instead of loading again.
    objects_.Erase(number);
    block = objects_.FindOrCreate(number, [&] { return LoadOrRecordFailure(number); });
  }
  if (block->failure) ThrowError(ctx_, *block->failure);
  return block;
}

ObjectHeapRef DocumentStore::LoadOrRecordFailure(int32_t number) {
  ObjectHeapRef block;
  const auto error = Try(ctx_, [&] { block = LoadObject(number); });
  if (!error) return block;
  // The bytes stay what they are: these are what reading them again would meet again, but for a lack of stack
  // where a later reader has more (`MayReadAgain`).
  const bool lasting = error->Is(RuntimeCode::Malformed) || error->Is(RuntimeCode::StackExhausted) ||
                       error->Is(RuntimeCode::Unsupported);
  if (!lasting) ThrowError(ctx_, *error);
  const ptrdiff_t room = StackRoom(ctx_);
  // An object that reaches itself fails first for the reader deepest inside, which has recorded it; the readers
  // around it, with more stack each, meet the same lack.
  if (const ObjectHeapRef inner = objects_.Find(number); inner && inner->failure == error) {
    // The room kept is the largest known not to suffice. If the inner reader had 20 KB and this
    // one 60 KB, 60 KB is recorded, and `MayReadAgain` measures later readers against that.
    inner->stack_room = std::max(inner->stack_room, room);
    return inner;
  }
  ObjectHeapRef failed = MakeNullObject();
  failed->failure = *error;
  failed->stack_room = room;
  return failed;
}

bool DocumentStore::MayReadAgain(const ObjectHeap& failed) const {
  // Readers at about the same depth meet the same lack: only one with clearly more reads again.
  constexpr ptrdiff_t kClearlyMore = FiberStackPool::kStackSize / 16;
  return failed.failure->Is(RuntimeCode::StackExhausted) && StackRoom(ctx_) > failed.stack_room + kClearlyMore;
}

ObjectHeapRef DocumentStore::LoadObject(int32_t number) {
  const XRefEntry entry = FindXRefEntry(number);
  if (entry.kind == XRefEntry::Kind::InObjectStream) return LoadFromObjectStream(entry.object_stream, number);
  if (entry.kind != XRefEntry::Kind::InUse) return MakeNullObject();
  data_io::BufferedDataStore input(ctx_, data_, entry.offset);
  return ObjectStoreParser::ParseIndirectObject(*this, input, number);
}

ObjectHeapRef DocumentStore::LoadFromObjectStream(int32_t stream_number, int32_t number) {
  // The container must lie in the file directly. An entry that places object 5 in object stream 5
  // would otherwise lead from here back to itself.
  if (FindXRefEntry(stream_number).kind != XRefEntry::Kind::InUse) return MakeNullObject();
  const ObjectHeapRef block = GetCachedObject(stream_number);
  const Dictionary stream(Object(ctx_, block->value, block));
  data_io::BufferedDataStore input(ctx_, GetDecodedData(stream));

  const SharedRef<ObjectStreamIndex> index = object_stream_indexes_.FindOrCreate(
      stream_number, [&] { return New<ObjectStreamIndex>(ctx_, stream, input); });
  const std::optional<int64_t> start = index->FindMember(number);
  if (!start) return MakeNullObject();
  // Building the index may have moved the input, and a cached index leaves it at the start, so the
  // position is set either way.
  input.Seek(*start);
  return ObjectStoreParser::ParseBareObject(*this, input, stream_number);
}

ObjectHeapRef DocumentStore::MakeNullObject() { return New<ObjectHeap>(ctx_, *this); }

void DocumentStore::SetSecurityHandler(Owned<security::SecurityHandler> handler) {
  // Strings are decrypted as they are parsed, so objects read under the former handler hold the
  // wrong bytes for this one, and what was derived from them goes too. The cross-reference
  // sections stay, as PDF does not encrypt cross-reference streams.
  security_handler_ = std::move(handler);
  objects_.Clear();
  object_stream_indexes_.Clear();
  decoded_streams_.Clear();
  page_tree_cache_.Clear();
  image_data_cache_.Clear();
  catalog_cache_.Clear();
  kept_counts_ = {Vector<std::pair<RepresentationCacheKey, SharedRef<CacheValue>>>(ctx_)};
}

void DocumentStore::SetSecurityFilterName(std::string_view name) {
  security_filter_name_ = {};
  // Copies at most 99 characters, which leaves a zero at the end for `SecurityFilterName` to stop
  // at. Clearing the array first keeps the tail of a longer name from showing after a shorter one.
  name.copy(security_filter_name_.data(), security_filter_name_.size() - 1);
}

}  // namespace qv::pdf::store
