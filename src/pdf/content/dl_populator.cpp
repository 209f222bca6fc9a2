/*
 * Runs a content parser whose callbacks write display-list records, and keeps a snapshot from
 * which an interrupted parse can go on. A callback typically checks the object under construction
 * and commits a record, upon which `Commit` saves the state and the parser's position. Callbacks
 * that return false end the current `Step`. After a raise the next `Step` goes back to the
 * snapshot, unless `PassOver` has skipped the operator. Path points gather in the list's storage
 * or, for paths begun once that is well filled, in `overflow_`, from where `TakeLongPathPoints`
 * hands them out.
 */
#include "pdf/content/dl_populator.h"

#include <algorithm>
#include <array>
#include <bit>

#include "data_io/bounded_stream.h"
#include "pdf/content/actual_text_entry.h"
#include "pdf/content/dl_records.h"
#include "pdf/content/ext_gstate.h"
#include "pdf/content/inline_image.h"
#include "pdf/content/text_entries.h"
#include "runtime/app_context.h"

namespace qv::pdf::content {
namespace {

/// Paths that begin when a list holds more points than this are left in the content.
constexpr size_t kMaxStoredPoints = 24999;
// Long paths share boxes: one whose `path_count_` is a multiple of this writes a box, and those
// after it widen that box. With 10, paths 20 to 29 can share the box of path 20.
constexpr uint32_t kLongPathsPerBox = 10;

}  // namespace

DLPopulator::DLPopulator(AppContext& ctx, const ContentRecord& record, ColorSpaceResolver& color_spaces,
                         DLStorage& storage, DecodeBound bound)
    : ctx_(ctx),
      record_(record),
      color_spaces_(color_spaces),
      storage_(storage),
      parser_(ctx, New<data_io::BoundedStream>(ctx, record.OpenContent(), bound.most, bound.passed), *this),
      writer_(storage),
      ext_gstates_(ctx),
      state_{.path = PathBuilder(storage.points)},
      committed_state_(state_),
      overflow_(ctx, kPointsPerChunk) {}

bool DLPopulator::Step() {
  // The flag is up for the whole of `Run` and comes down only when `Run` returns, so a raise
  // leaves it up and the next step begins with `Resume`. On the first step it is down, and nothing
  // is rewound.
  if (std::exchange(interrupted_, true)) Resume();
  parser_.Run();
  const bool more_to_come = !parser_.AtEnd();
  interrupted_ = false;
  return more_to_come;
}

void DLPopulator::Resume() {
  writer_.Rollback();
  // Taken before the state is overwritten: the points lie in storage that the state copies share,
  // so the committed builder needs the live one to rewind what has been added since the commit.
  const PathBuilder live = state_.path;
  state_ = committed_state_;
  state_.path.Rewind(live);
  parser_.Seek(committed_position_);
}

bool DLPopulator::TakeLongPathPoints(int64_t offset, PathPoints& points) {
  // The points are given out once, and only for the path that starts at this offset. The swap
  // leaves the caller's old ones in `overflow_`, where the next `StartPath` clears them.
  if (long_path_offset_ != offset) return false;
  long_path_offset_.reset();
  points.Swap(overflow_);
  return true;
}

size_t DLPopulator::MemorySize() const {
  return sizeof(*this) + parser_.MemorySize() + ext_gstates_.MemorySize() + overflow_.MemorySize();
}

bool DLPopulator::PassOver() {
  // Every slip consumes at least its keyword, so a raise where the last one stood comes from the stream.
  const int64_t after = parser_.Tell().offset;
  if (after <= last_passed_over_) return false;
  last_passed_over_ = after;
  // Every operation raises before it changes the state, so only what it has written is undone, and the
  // parse goes on from where it stands.
  writer_.Rollback();
  Commit<Opcode::PassedOver>();
  interrupted_ = false;
  return true;
}

// Writing records

template <Opcode kOpcode, class... Values>
void DLPopulator::Commit(const Values&... values) {
  using Row = DLRecords::Of<kOpcode>;
  // The row writes the operands before `writer_.Commit` runs, and the snapshot is taken last. A
  // raise in either leaves the previous snapshot in force, to match what `Rollback` goes back to.
  writer_.Commit(kOpcode, Row::kRepeatable, Row::Write(writer_, values...));
  committed_state_ = state_;
  committed_position_ = parser_.Tell();
}

template <Opcode kOpcode, class... Values>
bool DLPopulator::EndStep(const Values&... values) {
  Commit<kOpcode>(values...);
  return false;
}

template <Opcode kOpcode, class... Values>
void DLPopulator::Record(int allowed, const Values&... values) {
  Allow(allowed);
  Commit<kOpcode>(values...);
}

template <class Entry, class... Args>
int32_t DLPopulator::AddEntry(Args&&... args) {
  return writer_.AddEntry(*storage_.arena.New<Entry>(storage_.arena, std::forward<Args>(args)...));
}

template <class Entry, class... Args>
void DLPopulator::RecordText(const Args&... args) {
  if (!state_.in_text) OpenTextObject(TextObjectStart::WhereLeft);
  Commit<Opcode::Entry>(AddEntry<Entry>(args...));
}

std::span<const Fixed16_16> DLPopulator::ReadOperands(std::span<const store::Value> numbers) {
  const std::span<Fixed16_16> operands = ctx_.Arena().NewArray<Fixed16_16>(numbers.size());
  std::ranges::transform(numbers, operands.begin(),
                         [&](const store::Value& number) { return number.AsOperand(ctx_); });
  return operands;
}

// Graphics state

// Writers save and restore inside text objects as well. A Q there that has no q within the object is passed
// over, unless no BT opened the object: then the object ends where the q around it does. Either way a text
// object's segment holds whole q segments only.

bool DLPopulator::Save() {
  Allow(kPage | kPath | kClip | kText);
  if (state_.in_text) ++state_.text_saves;
  return EndStep<Opcode::Save>();
}

bool DLPopulator::Restore() {
  Allow(kPage | kPath | kText);
  if (state_.in_text) {
    if (state_.text_saves > 0) {
      --state_.text_saves;
    } else if (state_.text_is_implied) {
      CloseTextObject();
    } else {
      return true;
    }
  }
  return EndStep<Opcode::Restore>();
}

void DLPopulator::ConcatMatrix(const WideMatrix& matrix) {
  Record<Opcode::ConcatMatrix>(kPage | kPath | kText, matrix);
}
void DLPopulator::SetLineWidth(WideFixed width) { Record<Opcode::LineWidth>(kPage | kPath | kText, width); }
void DLPopulator::SetLineCap(LineCap cap) { Record<Opcode::LineCap>(kPage | kPath | kText, cap); }
void DLPopulator::SetLineJoin(LineJoin join) { Record<Opcode::LineJoin>(kPage | kPath | kText, join); }
void DLPopulator::SetMiterLimit(Fixed16_16 limit) {
  Record<Opcode::MiterLimit>(kPage | kPath | kText, limit);
}
void DLPopulator::SetFlatness(Fixed16_16 flatness) { Record<Opcode::Flatness>(kPage | kText, flatness); }

void DLPopulator::SetDash(std::span<const store::Value> lengths, WideFixed phase) {
  const std::span<WideFixed> numbers = ctx_.Arena().NewArray<WideFixed>(lengths.size());
  std::ranges::transform(lengths, numbers.begin(),
                         [&](const store::Value& length) { return length.AsWide(ctx_); });
  CheckDashLengths(ctx_, numbers);
  Record<Opcode::Dash>(kPage | kText, DashPattern{numbers, phase});
}

void DLPopulator::SetRenderingIntent(std::string_view name) {
  Record<Opcode::RenderingIntent>(kPage | kText, RenderingIntentFromName(name));
}

void DLPopulator::SetExtGState(std::string_view name) {
  // One entry serves a name however often gs uses it: three uses make one entry and three records.
  // The key is copied into the list's arena because the map holds views, and the name passed in is
  // itself only a view.
  const int32_t* entry = ext_gstates_.Find(name);
  if (!entry) {
    const int32_t index = AddEntry<SetFromExtGStateDLEntry>(
        FindResourceObject(ctx_, record_.GetResources(), "ExtGState", name));
    entry = &ext_gstates_.InsertOrReplace(store::AsText(storage_.arena.Copy(store::AsBytes(name))), index);
  }
  Commit<Opcode::ExtGState>(*entry);
}

// Paths

void DLPopulator::StartPath() {
  state_.path.Discard();
  overflow_.Clear();
  long_path_offset_.reset();
  // The choice is made once, as the path begins. With 24999 points stored, a path still goes into
  // the list, however many it adds; with 25000 it goes to `overflow_`, and its record relies on
  // the offset in the content.
  state_.path = PathBuilder(storage_.points.size() > kMaxStoredPoints ? overflow_ : storage_.points);
  // The end of the last record lies before the path's first operator, so parsing from here meets
  // the whole path. It must be taken now: colours set in mid-path commit records and move the
  // committed position.
  state_.path_offset = committed_position_.offset;
}

PathBuilder& DLPopulator::BeginSubpath() {
  Allow(kPage | kPath | kClip | kText);
  // Only a change from another object starts a path; a second m or re within `kPath` adds a
  // subpath to the same builder.
  if (std::exchange(state_.object, kPath) != kPath) StartPath();
  return state_.path;
}

// Leaves `object` as it is. Segments begun here at page level stay under `kPage`, so a later m
// still sees a change of object and starts afresh, dropping them.
PathBuilder& DLPopulator::ContinuePath(int allowed) {
  Allow(allowed);
  if (state_.path.empty()) StartPath();
  return state_.path;
}

void DLPopulator::MoveTo(WidePoint p) { BeginSubpath().MoveTo(p); }
void DLPopulator::Rectangle(WidePoint corner, WidePoint extent) { BeginSubpath().Rectangle(corner, extent); }
void DLPopulator::LineTo(WidePoint p) { ContinuePath(kPage | kPath | kText).LineTo(p); }
void DLPopulator::ClosePath() { ContinuePath(kPage | kPath | kClip | kText).Close(); }

void DLPopulator::CurveTo(WidePoint control1, WidePoint control2, WidePoint end) {
  ContinuePath(kPath).CurveTo(control1, control2, end);
}

void DLPopulator::CurveFromCurrentPoint(WidePoint control2, WidePoint end) {
  CurveTo(state_.path.CurrentPoint(), control2, end);
}

void DLPopulator::Clip(FillRule rule) {
  Allow(kPage | kPath | kText);
  // Only noted here: `PaintPath` packs the rule into the path's header, and `EndPathObject` clears
  // it.
  state_.object = kClip;
  state_.clip = rule;
}

// Turns the path into a header, a box of its own or a share in an earlier one, and for a distant
// long path its offset; the points of a short path already lie in the list. The order matters:
// `WritePath` reads `path_offset`, `EndPathObject` then clears the path, and the `Commit` after it
// snapshots a state with no path under construction.
bool DLPopulator::PaintPath(bool stroke, std::optional<FillRule> fill) {
  Allow(kPage | kPath | kClip | kText);
  if (IsHidden()) {
    if (!state_.clip) {
      state_.path.Discard();
      EndPathObject();
      return true;
    }
    // A clip is state like any other, and stays.
    stroke = false;
    fill.reset();
  }
  // Kept aside because `EndPathObject` zeroes it before its last use below.
  const int64_t offset = state_.path_offset;
  const bool is_long = state_.path.IsIn(overflow_);
  if (!is_long && state_.path.size() > PathHeader::kMaxPayload) ThrowError(ctx_, RuntimeCode::Unsupported);

  // A framed path has a box of its own, in its own frame, and so does the one after it.
  const PathFrame& frame = state_.path.Frame();
  if (!frame.IsIdentity()) Commit<Opcode::PathFrame>(frame.origin, frame.shift);
  // Take long paths with `path_count_` 20, 21 and 22. Unframed, 20 writes a box and the others
  // widen it. If 21 is framed it writes its own, and so does 22, since a box in the frame of 21
  // cannot take in bounds from outside that frame.
  const bool own_box =
      !is_long || path_count_ % kLongPathsPerBox == 0 || !frame.IsIdentity() || group_is_framed_;
  // For a short path `payload` is the number of points, for a long one the low bits of its offset.
  // Beyond `kMaxPayload` those bits do not suffice, and `has_wide_offset` says that the full
  // offset follows in two words.
  const PathHeader header = {
      .payload = static_cast<uint32_t>(is_long ? offset : state_.path.size()) & PathHeader::kMaxPayload,
      .clip = PathHeader::PackRule(state_.clip),
      .fill = PathHeader::PackRule(fill),
      .stroke = stroke,
      .is_long = is_long,
      .has_wide_offset = is_long && offset > PathHeader::kMaxPayload,
      .has_box = own_box,
  };
  group_is_framed_ = !frame.IsIdentity();
  WritePath(header, state_.path.Bounds());
  EndPathObject();
  Commit<Opcode::Path>();

  ++path_count_;
  // Offered only once the record is committed, so a raise before this leaves no claim on points
  // that will be parsed again.
  if (is_long) long_path_offset_ = offset;
  return false;
}

void DLPopulator::EndPathObject() {
  state_.object = state_.in_text ? kText : kPage;
  state_.clip.reset();
  state_.path = PathBuilder(storage_.points);
  state_.path_offset = 0;
}

void DLPopulator::WritePath(const PathHeader& header, const FixedRect& bounds) {
  writer_.WriteWord(std::bit_cast<int32_t>(header));
  if (header.has_box) {
    // Noted before the box is written, so that it points at the first of the four words that
    // `WidenGroupBox` walks.
    group_box_ = storage_.words.end();
    writer_.Write(bounds);
  } else {
    WidenGroupBox(bounds);
  }
  if (header.has_wide_offset) {
    // High word first: an offset of 4294967301, which is 2^32 + 5, is written as 1 and then 5.
    writer_.WriteWord(static_cast<int32_t>(state_.path_offset >> 32));
    writer_.WriteWord(static_cast<int32_t>(state_.path_offset));
  }
}

// Changes a box already in the list, in place, so the path itself adds no box words. A box with
// raw sides 10, 10, 20, 20 and bounds of 5, 12, 18, 30 give 5, 10, 20, 30.
void DLPopulator::WidenGroupBox(const FixedRect& bounds) {
  DLIntStream::Cursor side = group_box_;
  for (const Fixed16_16 low : {bounds.x0, bounds.y0}) {
    *side = std::min(*side, low.raw);
    ++side;
  }
  for (const Fixed16_16 high : {bounds.x1, bounds.y1}) {
    *side = std::max(*side, high.raw);
    ++side;
  }
}

// Objects

bool DLPopulator::DrawXObject(std::string_view name) {
  Allow(kPage | kPath | kText);
  if (IsHidden()) return true;
  // What the resources lack, or hold as a bare dictionary, draws nothing.
  const Optional<store::Dictionary> found =
      FindOptionalResourceDictionary(record_.GetResources(), "XObject", name);
  if (!found || !found->IsStream()) return true;
  const store::Dictionary& object = *found;
  // The raw test spares objects without an OC entry the lookup. `Hides` reads the entry guarded,
  // so a malformed one leaves the object shown.
  if (!object.GetRaw("OC").IsNull() && Hides([&] { return object.Get("OC"); })) return true;
  const store::Name subtype = object.GetName("Subtype");
  if (subtype == "Image") return EndStep<Opcode::Image>(name);
  if (subtype != "Form") return true;

  const Optional<store::Array> given = object.GetOptionalArray("Matrix");
  const WideMatrix m = given ? store::ReadWideMatrix(*given) : WideMatrix();
  const store::Array box = object.GetArray("BBox");
  return EndStep<Opcode::Form>(
      name, m, Rect<WideFixed>{box.GetWide(0), box.GetWide(1), box.GetWide(2), box.GetWide(3)});
}

bool DLPopulator::DrawInlineImage(const store::Dictionary& dictionary, data_io::BufferedStream& content) {
  if (IsHidden()) {
    // Only its filters tell where the data ends, so it is decoded all the same, into the fiber's arena.
    TransientHeap& arena = ctx_.Arena();
    // Gives back the arena space of the decoded image once the content has been read past it.
    const TransientHeap::Frame frame(arena);
    arena.New<InlineImageDLEntry>(arena, dictionary, content, record_.GetResources(), color_spaces_);
    return true;
  }
  return EndStep<Opcode::Entry>(
      AddEntry<InlineImageDLEntry>(dictionary, content, record_.GetResources(), color_spaces_));
}

bool DLPopulator::DrawShading(std::string_view name) {
  if (IsHidden()) return true;
  // Looked up here too, so that a shading the resources lack is passed over rather than ending the replay.
  FindResource(ctx_, record_.GetResources(), "Shading", name);
  return EndStep<Opcode::Shading>(name);
}

// Colour

// Colours are state like any other, and writers set them wherever they please: between a path and its
// painting, or after a clip, as well as at page level or in text.

void DLPopulator::SetColorSpace(PaintRole role, std::string_view name) {
  Commit<Opcode::ColorSpace>(role, name);
}

void DLPopulator::SetDeviceColor(PaintRole role, DeviceSpace space, store::ValueStack& operands) {
  Require(ctx_, operands.Size() >= ComponentCountOf(space));
  // Takes the last operands and ignores surplus ones beneath them: rg after 9 1 0 0 gives 1, 0, 0.
  const std::span<const Fixed16_16> components =
      ReadOperands(operands.Values().last(ComponentCountOf(space)));
  switch (space) {
    case DeviceSpace::Gray: return Commit<Opcode::Gray>(role, components.first<1>());
    case DeviceSpace::Rgb: return Commit<Opcode::Rgb>(role, components.first<3>());
    case DeviceSpace::Cmyk: return Commit<Opcode::Cmyk>(role, components.first<4>());
  }
}

void DLPopulator::SetColor(PaintRole role, bool may_name_pattern, store::ValueStack& operands) {
  const bool has_pattern = may_name_pattern && !operands.IsEmpty() && operands.Top().IsName();
  std::optional<std::string_view> pattern_name;
  if (has_pattern) pattern_name = operands.Pop().AsName(ctx_);

  const std::span<const store::Value> values = operands.Values();
  const auto is_number = [](const store::Value& value) { return value.IsNumber() || value.IsLargeInteger(); };
  // Counts back from the top to the first operand that is not a number: for a stray name followed
  // by 0.2 0.4 it gives 2, and `last(count)` leaves the name out.
  const size_t count = std::find_if_not(values.rbegin(), values.rend(), is_number) - values.rbegin();
  // A colour of nothing at all is passed over.
  Require(ctx_, count <= kMaxColorComponents && (count > 0 || pattern_name));
  Commit<Opcode::Color>(dl_operands::ColorOperands{role, ReadOperands(values.last(count)), pattern_name});
}

// Text

// Writers forget BT or ET, and position text before a BT that they have left out: text shown outside a text
// object opens one that goes on from the matrices positioning has left, while a BT starts afresh.

void DLPopulator::OpenTextObject(TextObjectStart start) {
  if (state_.in_text) CloseTextObject();
  // `CloseTextObject` leaves `kPage` behind, so this can raise only where no text object was open,
  // as after W.
  Allow(kPage | kPath);
  state_.object = kText;
  state_.in_text = true;
  state_.text_is_implied = start == TextObjectStart::WhereLeft;
  state_.text_saves = 0;
  Commit<Opcode::BeginText>(start);
}

void DLPopulator::CloseTextObject() {
  // Closes the q segments before the text segment that holds them: BT q q ET becomes BeginText,
  // Save, Save, Restore, Restore, EndText.
  for (; state_.text_saves > 0; --state_.text_saves) Commit<Opcode::Restore>();
  state_.object = kPage;
  state_.in_text = false;
  Commit<Opcode::EndText>();
}

bool DLPopulator::BeginText() {
  OpenTextObject(TextObjectStart::AtIdentity);
  return false;
}

bool DLPopulator::EndText() {
  if (!state_.in_text) return true;
  CloseTextObject();
  return false;
}

void DLPopulator::SetCharSpacing(Fixed16_16 spacing) { Record<Opcode::CharSpacing>(kPage | kText, spacing); }
void DLPopulator::SetWordSpacing(Fixed16_16 spacing) { Record<Opcode::WordSpacing>(kPage | kText, spacing); }
void DLPopulator::SetHorizontalScaling(Fixed16_16 scale) {
  Record<Opcode::HorizontalScaling>(kPage | kText, scale);
}
void DLPopulator::SetLeading(Fixed16_16 leading) { Record<Opcode::Leading>(kPage | kText, leading); }
void DLPopulator::SetFont(std::string_view name, Fixed16_16 size) {
  Record<Opcode::Font>(kPage | kText, size, name);
}
void DLPopulator::SetTextRenderingMode(TextRenderingMode mode) {
  Record<Opcode::TextRenderingMode>(kPage | kText, mode);
}
void DLPopulator::SetTextRise(Fixed16_16 rise) { Record<Opcode::TextRise>(kPage | kText, rise); }
void DLPopulator::MoveText(WidePoint offset) { Record<Opcode::MoveText>(kPage | kText, offset); }
void DLPopulator::MoveTextSetLeading(WidePoint offset) {
  Record<Opcode::MoveTextSetLeading>(kPage | kText, offset);
}
void DLPopulator::SetTextMatrix(const WideMatrix& matrix) {
  Record<Opcode::TextMatrix>(kPage | kText, matrix);
}
void DLPopulator::NextLine() { Record<Opcode::NextLine>(kPage | kText); }

void DLPopulator::ShowText(store::ByteSpan text) {
  if (IsHidden()) return RecordHiddenText(std::array{store::Value::MakeString(text)});
  RecordText<TextShowDLEntry>(text);
}

void DLPopulator::ShowTextArray(std::span<const store::Value> elements) {
  if (IsHidden()) return RecordHiddenText(elements);
  RecordText<TextArrayShowDLEntry>(elements);
}

void DLPopulator::NextLineAndShowText(store::ByteSpan text) {
  if (!IsHidden()) return RecordText<TextNextLineAndShowDLEntry>(text);
  // The hidden entry is given only the strings, so the line move needs a record of its own. The
  // text object is opened first, because that record must come after `BeginText`.
  if (!state_.in_text) OpenTextObject(TextObjectStart::WhereLeft);
  Commit<Opcode::NextLine>();
  ShowText(text);
}

void DLPopulator::NextLineAndShowTextWithSpacing(Fixed16_16 word, Fixed16_16 character,
                                                 store::ByteSpan text) {
  if (!IsHidden()) return RecordText<TextNextLineAndShowWithSpacingDLEntry>(text, word, character);
  if (!state_.in_text) OpenTextObject(TextObjectStart::WhereLeft);
  // The spacings are text state that lasts beyond this string, so they are recorded though the
  // text is hidden. `NextLineAndShowText` then adds the line move and the text.
  Commit<Opcode::WordSpacing>(word);
  Commit<Opcode::CharSpacing>(character);
  NextLineAndShowText(text);
}

void DLPopulator::RecordHiddenText(std::span<const store::Value> elements) {
  RecordText<HiddenTextDLEntry>(elements);
}

// Marked content

// Marked content within hidden content is not recorded: it has nothing to say about what shows.

bool DLPopulator::BeginMarkedContent(std::string_view tag, const store::Value* properties) {
  MarkedContent& marked = state_.marked;
  // Counted even within hidden content, so that `EndMarkedContent` can match ends with beginnings.
  ++marked.depth;
  if (IsHidden()) return true;
  const auto find_list = [&] {
    const Optional<store::Dictionary> list = FindPropertyList(ctx_, record_.GetResources(), *properties);
    return list ? store::Object(*list) : store::Object(ctx_);
  };
  // The element that hides is itself recorded, as is its end; only marked content deeper inside it
  // is left out.
  if (tag == "OC" && properties && Hides(find_list)) marked.hidden_from = marked.depth;
  if (properties && !IsHidden()) {
    if (const std::optional<store::ByteSpan> text = FindActualText(find_list))
      return EndStep<Opcode::BeginActualText>(AddEntry<ActualTextDLEntry>(*text));
  }
  return EndStep<Opcode::BeginMarkedContent>();
}

std::optional<store::ByteSpan> DLPopulator::FindActualText(FunctionRef<store::Object()> find) {
  std::optional<store::ByteSpan> text;
  const std::optional<ErrorRecord> error = Try(ctx_, [&] {
    const store::Object list = find();
    if (!list.IsDictionary()) return;
    const store::Object actual = list.AsDictionary().Get("ActualText");
    if (actual.IsString()) text = actual.AsString().Bytes();
  });
  // Only `Malformed` counts as having no text; other errors go on to the caller.
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx_, *error);
  return text;
}

bool DLPopulator::EndMarkedContent() {
  MarkedContent& marked = state_.marked;
  // An end without a beginning is recorded but leaves the depth at 0, so later beginnings count
  // from there.
  if (marked.depth <= 0) return EndStep<Opcode::EndMarkedContent>();
  // Worked out before the depth and `hidden_from` change. With content hidden from depth 1 and one
  // element inside it, the end at depth 2 is left out, while the end at depth 1 clears
  // `hidden_from` and is recorded.
  const bool is_within_hidden = IsHidden() && marked.depth > marked.hidden_from;
  if (marked.depth == marked.hidden_from) marked.hidden_from = 0;
  --marked.depth;
  if (is_within_hidden) return true;
  return EndStep<Opcode::EndMarkedContent>();
}

bool DLPopulator::Hides(FunctionRef<store::Object()> find) {
  bool hides = false;
  const std::optional<ErrorRecord> error = Try(ctx_, [&] {
    const store::Object governor = find();
    store::DocumentStore* const store = governor.Store();
    if (!store || !governor.IsDictionary()) return;
    // A flag and not a null test, because null is a valid answer that means no optional content.
    // It is set after the lookup, so one that raises is tried again the next time.
    if (!has_asked_for_optional_content_) {
      optional_content_ = document::OptionalContent::For(*store);
      has_asked_for_optional_content_ = true;
    }
    hides = optional_content_ && optional_content_->Hides(governor);
  });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx_, *error);
  return hides;
}

}  // namespace qv::pdf::content
