/*
 * Finds the range of text that a drag covers by replaying its pages in ascending order and testing
 * the box of each character. One `SelectionHits` serves all pages: it keeps the first and last
 * hit, and for each end of the drag the nearest hit on that end's page. Those nearest hits bound
 * the range once the last page is done.
 */
#include "pdf/textextract/selection_finder.h"

#include <cstdlib>

#include "pdf/textextract/text_dl_consumer.h"

namespace qv::pdf::textextract {
namespace {

/// The box around the text of a run between two points of its baseline.
FixedRect BoxBetween(const GlyphRun& run, FixedPoint from, FixedPoint to) {
  // The vectors may point either way on a turned or mirrored run, so the smaller and larger of
  // each pair are taken.
  const GlyphRun::BoxVectors box = run.GetBoxVectors();
  return {std::min(from.x, to.x) + std::min(box.top.x, box.bottom.x),
          std::min(from.y, to.y) + std::min(box.top.y, box.bottom.y),
          std::max(from.x, to.x) + std::max(box.top.x, box.bottom.x),
          std::max(from.y, to.y) + std::max(box.top.y, box.bottom.y)};
}

/// Of the characters that it is offered, keeps the first one that is nearest to an end of the drag.
class NearestCharacter {
 public:
  explicit NearestCharacter(const SelectionRequest::End& end) : end_(end) {}

  void Offer(const TextPosition& position, const FixedRect& box) {
    if (position.page != end_.page) return;
    // Horizontal and vertical distance added: from a box of 10 to 20 by 0 to 10, the point (18, 7)
    // is 3 + 2 = 5 away.
    const int64_t distance =
        FromMiddle(box.x0, box.x1, end_.point.x) + FromMiddle(box.y0, box.y1, end_.point.y);
    if (distance >= distance_) return;
    distance_ = distance;
    position_ = position;
  }

  TextPosition PositionOr(const TextPosition& fallback) const { return position_.value_or(fallback); }

 private:
  static int64_t FromMiddle(Fixed16_16 low, Fixed16_16 high, Fixed16_16 value) {
    // Summed in 64 bits, since two raw coordinates together may exceed 32.
    return std::abs((int64_t{low.raw} + high.raw) / 2 - value.raw);
  }

  const SelectionRequest::End& end_;
  std::optional<TextPosition> position_;
  int64_t distance_ = INT64_MAX;
};

/// What a drag has been found to cover, page after page.
class SelectionHits {
 public:
  explicit SelectionHits(const SelectionRequest& request)
      : request_(request), near_first_(request.first), near_last_(request.last) {}

  // Pages between the two ends are covered whole. If both ends share a page, the area of `first`
  // decides.
  bool Covers(int32_t page, const FixedRect& box) const {
    const SelectionRequest::End& end = page == request_.first.page ? request_.first : request_.last;
    return page != end.page || !IntersectRect(box, end.area).IsEmpty();
  }

  void Add(const TextPosition& position, const FixedRect& box) {
    // The start stays that of the first hit, while the end moves with each new one.
    extent_ = {extent_ ? extent_->start : position, position};
    near_first_.Offer(position, box);
    near_last_.Offer(position, box);
  }

  std::optional<TextRange> Range() const {
    if (!extent_) return std::nullopt;
    // An end whose page gave no hit falls back on the first or last hit of the drag.
    const TextPosition a = near_first_.PositionOr(extent_->start);
    const TextPosition b = near_last_.PositionOr(extent_->end);
    // The nearest hits may come in either order in the text, hence the sorting; `After` takes in
    // the later character itself.
    return TextRange{std::min(a, b), std::max(a, b).After()};
  }

 private:
  const SelectionRequest& request_;
  std::optional<TextRange> extent_;  ///< The first hit and the last.
  NearestCharacter near_first_;
  NearestCharacter near_last_;
};

class TextSelectionFinder final : public TextDLConsumer {
 public:
  TextSelectionFinder(const TextExtractContext& context, int32_t page, SelectionHits& hits)
      : TextDLConsumer(context, page), hits_(hits) {}

 private:
  void OnCharacter(const TextCharacter& character) override {
    const FixedRect box = BoxBetween(character.glyph.run, character.StartPoint(), character.glyph.EndPoint());
    if (hits_.Covers(Position().page, box)) hits_.Add(Position(), box);
  }

  SelectionHits& hits_;
};

}  // namespace

std::optional<TextRange> FindSelection(const TextExtractContext& context, const SelectionRequest& request,
                                       FunctionRef<bool(int32_t page)> is_available) {
  SelectionHits hits(request);
  for (int32_t page = request.first.page; page <= request.last.page; ++page) {
    // A page that is not available is passed over and adds no hits.
    if (is_available(page)) TextSelectionFinder(context, page, hits).RunTextConsumer();
  }
  return hits.Range();
}

}  // namespace qv::pdf::textextract
