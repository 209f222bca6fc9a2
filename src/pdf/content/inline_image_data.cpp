#include "pdf/content/inline_image_data.h"

#include <algorithm>
#include <array>

#include "pdf/content/image_keys.h"
#include "pdf/store/lexer.h"
#include "pdf/store/stream_data.h"
#include "runtime/app_context.h"

namespace qv::pdf::content {
namespace {

using data_io::BufferedStream;
using data_io::ByteSpan;

constexpr std::string_view kEndKeyword = "EI";
constexpr std::array<std::string_view, 4> kAsciiFilters = {"ASCIIHexDecode", "AHx", "ASCII85Decode", "A85"};

/// Feeds the content to a filter in blocks that each end before the next "E". Since a filter asks for no
/// block beyond its own end marker, it cannot swallow the EI.
class InlineImageStream final : public data_io::DataBlockStream {
 public:
  explicit InlineImageStream(BufferedStream& content)
      : DataBlockStream(content.Context()), content_(content) {}

  data_io::BlockHandle NextBlock() override {
    if (content_.AtEnd()) return data_io::MakeEmptyBlock(Context());
    const ByteSpan view = content_.Available();
    const auto end = std::find(view.begin() + 1, view.end(), kEndKeyword[0]);
    return New<data_io::VariableMemoryBufferDataBlock>(Context(), content_.Take(end - view.begin()));
  }

  void Reset() override {}
  bool AtEnd() override { return content_.AtEnd(); }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  BufferedStream& content_;
};

/// The filter that meets the raw data; the null object when there is none.
store::Object FirstFilter(const store::Dictionary& image) {
  const store::Object filter = FindImageKey(image, kFilterKey, ImageSource::Inline);
  if (!filter.IsArray()) return filter;
  const store::Array chain = filter.AsArray();
  return chain.IsEmpty() ? store::Object(image.Context()) : chain.GetName(0);
}

size_t ReadInto(BufferedStream& source, std::span<uint8_t> destination) {
  size_t done = 0;
  while (done < destination.size() && source.Fill()) {
    const size_t count = std::min(source.Available().size(), destination.size() - done);
    std::ranges::copy(source.Take(count), &destination[done]);
    done += count;
  }
  return done;
}

bool AtEndKeyword(BufferedStream& content) {
  return store::AsText(content.Read(kEndKeyword.size())).starts_with(kEndKeyword);
}

bool AtWholeEndKeyword(BufferedStream& content) {
  if (!AtEndKeyword(content)) return false;
  const ByteSpan ahead = content.Read(kEndKeyword.size() + 1);
  return ahead.size() == kEndKeyword.size() || store::IsInClass(ahead[kEndKeyword.size()], store::kEndsToken);
}

}  // namespace

void SkipToInlineImageData(const store::Dictionary& image, BufferedStream& content) {
  const store::Object filter = FirstFilter(image);
  if (!filter.IsNull() && std::ranges::count(kAsciiFilters, filter.AsName().Text()) > 0) return;
  const uint8_t separator = content.ReadByte();
  Require(image.Context(), store::IsInClass(separator, store::kWhiteSpace));
  // Writers that end their lines with CR LF end this one so too.
  if (separator == '\r' && content.Peek() == '\n') content.Advance(1);
}

size_t ReadInlineImageData(const store::Dictionary& image, BufferedStream& content,
                           std::span<uint8_t> samples) {
  if (FirstFilter(image).IsNull()) return ReadInto(content, samples);
  AppContext& ctx = image.Context();
  const data_io::StreamRef raw = New<InlineImageStream>(ctx, content);
  data_io::BufferedDataBlockStream decoded(ctx, data_io::ApplyFilters(raw, image, {.abbreviations = true}));
  return ReadInto(decoded, samples);
}

void SkipPastInlineImage(BufferedStream& content) {
  store::Lexer::SkipWhitespace(content);
  if (!AtEndKeyword(content)) {
    // Within data the two letters only count as a token of their own. The ASCII filters end with a ">".
    for (bool found = false; !found;) {
      const uint8_t before = content.ReadByte();
      found = (store::IsInClass(before, store::kWhiteSpace) || before == '>') && AtWholeEndKeyword(content);
    }
  }
  content.Advance(kEndKeyword.size());
}

}  // namespace qv::pdf::content
