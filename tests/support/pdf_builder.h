#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

/// An object of a PdfBuilder. Added to text, it spells its indirect reference.
struct PdfRef {
  int number;

  std::string Text() const { return std::to_string(number) + " 0 R"; }

  friend std::string operator+(const std::string& text, PdfRef ref) { return text + ref.Text(); }
  friend std::string operator+(PdfRef ref, const std::string& text) { return ref.Text() + text; }
};

/// Writes a small PDF file with a classic cross-reference table. Objects are given as PDF source text, and
/// `entries` are always the inside of a dictionary, without the angle brackets.
///
///   PdfBuilder pdf;
///   PdfRef form = pdf.AddStream("/Subtype /Form /BBox [0 0 9 9]", "0 0 9 9 re f");
///   pdf.AddPage("/X Do", "/XObject << /X " + form + " >>");
///   TestDocument document(ctx, pdf);
class PdfBuilder {
 public:
  static constexpr PdfRef kCatalog{1};
  static constexpr PdfRef kPages{2};

  /// Adds an object such as "<< /Type /Font >>" or "[1 2 3]".
  PdfRef Add(std::string_view source);
  /// Adds a stream that holds `data` as it stands. The builder supplies the Length.
  PdfRef AddStream(std::string_view entries, std::string_view data);
  /// Adds a stream that holds `data` compressed. The builder supplies the Length and the Filter.
  PdfRef AddFlateStream(std::string_view entries, std::string_view data);

  /// Adds a null object for Set to replace, so that objects can refer to each other.
  PdfRef Reserve() { return Add("null"); }
  /// Replaces an object, which may be kCatalog or kPages.
  void Set(PdfRef object, std::string_view source);

  /// Appends a page, of 612 by 792 points unless `entries` hold a MediaBox.
  PdfRef AddPage(std::string_view content, std::string_view resources = "", std::string_view entries = "");
  /// Appends a page that has only its Type, its Parent and `entries`.
  PdfRef AddBarePage(std::string_view entries);

  /// Lists that many more object numbers after the objects, free. A page tree that names few objects many
  /// times is believed only when the file lists as many objects as it claims pages.
  void AddFreeEntries(int count) { free_entries_ += count; }

  void AddToCatalog(std::string_view entries) { catalog_entries_.append(" ").append(entries); }
  void AddToTrailer(std::string_view entries) { trailer_entries_.append(" ").append(entries); }

  /// The bytes of the file.
  std::string Build() const;

 private:
  std::string SourceOf(int number) const;

  std::vector<std::string> objects_{"", ""};
  std::vector<PdfRef> pages_;
  std::string catalog_entries_;
  std::string trailer_entries_;
  int free_entries_ = 0;
};

/// The source text of a stream object.
std::string StreamSource(std::string_view entries, std::string_view data);

/// `data` as FlateDecode expects it.
std::string Deflate(std::string_view data);

/// `head`, that many spaces and `tail`, compressed twice, as FlateDecode expects it with two filters: some
/// kilobytes for every gigabyte.
std::string DeflateBomb(std::string_view head, size_t spaces, std::string_view tail);

/// What a writer that stopped after the first `kept` bytes of `data` leaves behind: those bytes, compressed
/// and flushed, in a stream that never ends.
std::string DeflateCutShort(std::string_view data, size_t kept);

}  // namespace qv::test
