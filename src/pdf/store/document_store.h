#pragma once

#include <array>
#include <string_view>

#include "data_io/buffered_stream.h"
#include "data_io/yield_pacer.h"
#include "pdf/store/object.h"
#include "pdf/store/security_handler.h"
#include "runtime/cache_set.h"
#include "runtime/owned.h"
#include "runtime/vector.h"

namespace qv::pdf::store {

class Linearization;
class XRefChain;
class XRefSection;
struct XRefEntry;

/// The objects of one PDF file, parsed when they are asked for and cached while memory allows.
///
/// The fibers of a document share its store; whatever reads may yield. Damaged files are not repaired: what
/// cannot be read raises `Malformed`. Handles may outlive the store, but must then resolve nothing.
class DocumentStore {
 public:
  /// Finds the header and where the newest cross-reference section is. An encrypted document is readable only
  /// after `security::AuthenticateDocument`.
  DocumentStore(AppContext& ctx, const data_io::StoreRef& data);
  DocumentStore(const DocumentStore&) = delete;

  AppContext& Context() const { return ctx_; }
  /// The bytes of the file.
  const data_io::StoreRef& Data() const { return data_; }

  /// The null object when there is no such object, or it is free, or its generation is another.
  Object GetObject(Reference reference);
  /// The same for a walk that passes many objects and will not come back: it adds none to the cache.
  Object GetObjectInPassing(Reference reference);
  /// That of the newest cross-reference section.
  Dictionary GetTrailer();

  /// The decoded data of a stream that is read again and again, kept while memory allows. Raises what
  /// `data_io::OpenStreamData` raises.
  data_io::StoreRef GetDecodedData(const Dictionary& stream);

  /// Where the walks of the page tree keep what they have counted, by the identity of each Kids array.
  CacheSet<RepresentationCacheKey>& PageTreeCache() { return page_tree_cache_; }

  /// Where an image that is drawn in pieces keeps its data part-way through between them, by the identity of
  /// its stream.
  CacheSet<RepresentationCacheKey>& ImageDataCache() { return image_data_cache_; }

  /// Where what the whole document reads once of its catalog is kept, by the identity of the dictionary that
  /// it is read from.
  CacheSet<RepresentationCacheKey>& CatalogCache() { return catalog_cache_; }

  /// Counts of the page tree that purges leave alone, sorted by key, and how many kids they have room for.
  /// Without them a run through a long document, once memory is full, would count its tree again for each
  /// page. The walks decide what stays here, within a bound of their own.
  struct KeptPageTreeCounts {
    Vector<std::pair<RepresentationCacheKey, SharedRef<CacheValue>>> values;
    size_t kids = 0;
    /// The pages of the document, once they have been counted.
    std::optional<int32_t> page_count;
  };
  KeptPageTreeCounts& KeptCounts() { return kept_counts_; }

  // The layout of the file.

  /// Where in the data an offset lies that the file states: those count from the header, not from byte 0.
  int64_t FileOffset(int64_t stated) const { return header_offset_ + stated; }
  SharedRef<XRefSection> GetNewestSection();
  /// The section at that offset, which a walk of the whole chain reads without adding it to the cache.
  SharedRef<XRefSection> GetXRefSectionInPassing(int64_t offset);
  /// The newest entry for an object number.
  XRefEntry FindXRefEntry(int32_t number);
  /// Whether the cross-reference data declares at least `count` objects, which it has the bytes for. It
  /// reads the sections from the newest until they do.
  bool DeclaresObjects(int64_t count);
  /// Null unless the file is linearized, and has not been added to since.
  store::Linearization* Linearization() const { return linearization_.Get(); }
  /// Takes the file as an ordinary one, for a linearization that the rest of the file belies.
  void DisownLinearization() { linearization_.Reset(); }

  // Encryption.

  /// Null before the first attempt to authenticate.
  const security::SecurityHandler* SecurityHandler() const { return security_handler_.Get(); }
  /// Forgets the objects and streams that were read with the handler before.
  void SetSecurityHandler(Owned<security::SecurityHandler> handler);

  /// The Filter of the encryption dictionary, or its beginning; empty unless authentication has met one.
  std::string_view SecurityFilterName() const { return security_filter_name_.data(); }
  void SetSecurityFilterName(std::string_view name);

 private:
  void Open();
  bool CheckLinearized(data_io::BufferedStream& input);
  void ReadStartXRef(data_io::BufferedStream& input);

  SharedRef<XRefSection> GetXRefSection(int64_t offset);
  Object MakeHandle(const ObjectHeapRef& block, Reference reference) const;
  ObjectHeapRef GetCachedObject(int32_t number);
  /// The object, or else a block that records why it cannot be read, so that every later reader meets the
  /// same error without parsing it again. What another attempt could mend, such as a lack of memory, raises.
  ObjectHeapRef LoadOrRecordFailure(int32_t number);
  /// Whether a recorded failure could go otherwise for this reader: one for want of stack, met by a reader
  /// that had less.
  bool MayReadAgain(const ObjectHeap& failed) const;
  ObjectHeapRef LoadObject(int32_t number);
  ObjectHeapRef LoadFromObjectStream(int32_t stream_number, int32_t number);
  ObjectHeapRef MakeNullObject();
  /// Reads the chain of sections into runs, once, for a walk that has found it long. False without memory.
  bool ReadChain();

  AppContext& ctx_;
  data_io::StoreRef data_;
  int64_t header_offset_ = 0;
  int64_t startxref_ = 0;
  data_io::YieldPacer lookup_pacer_;
  CacheSet<int64_t> sections_;
  CacheSet<int32_t, ObjectHeap> objects_;
  CacheSet<int32_t> object_stream_indexes_;
  CacheSet<RepresentationCacheKey> decoded_streams_;
  CacheSet<RepresentationCacheKey> page_tree_cache_;
  CacheSet<RepresentationCacheKey> image_data_cache_;
  CacheSet<RepresentationCacheKey> catalog_cache_;
  KeptPageTreeCounts kept_counts_;
  Owned<XRefChain> chain_;  ///< Once a look-up has walked a long chain of sections.
  bool chain_tried_ = false;
  Owned<store::Linearization> linearization_;
  Owned<security::SecurityHandler> security_handler_;
  std::array<char, 100> security_filter_name_{};
};

}  // namespace qv::pdf::store
