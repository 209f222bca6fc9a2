/*
 * Turns the replay of a display list into one string that a test can compare. Play hands the list
 * to PlayDisplayList, which calls back the overrides; these log their operands and then the
 * operator, except that gs comes before its entries. Log gives its items to the Spell overloads,
 * which append words to a string that the caller owns. Segments and forms are played into the same
 * string, so nesting shows only by the braces around them. The record of the list now playing is
 * shared state, which names and forms depend on.
 */
#pragma once

#include <string>

#include "pdf/content/image_keys.h"
#include "pdf/content/replay.h"
#include "pdf/store/document_store.h"
#include "runtime/app_context.h"

namespace qv::test {

/// Knows the device spaces by name, which is all that inline images in tests need.
class DeviceSpaces final : public pdf::content::ColorSpaceResolver {
 public:
  // Only the end of the name counts, so that "DeviceRGB" and "RGB" both give 3. Other names, such
  // as "DeviceGray", fall through to 1. The space is read as a name, so an array is outside what
  // this can answer.
  size_t CountImageComponents(AppContext&, const pdf::store::Object& space, const pdf::content::Resources&,
                              int32_t) override {
    const std::string_view name = space.AsName().Text();
    return name.ends_with("CMYK") ? 4 : name.ends_with("RGB") ? 3 : 1;
  }
};

/// Writes down a replay in words much like those of a content stream. Segments and forms are in braces.
class TraceConsumer : public pdf::content::DLConsumer {
 public:
  using Cursors = pdf::content::DLReplayCursors;
  using Segment = pdf::content::DLSegment;

  /// The trace belongs to somebody whom no raise passes.
  TraceConsumer(AppContext& ctx, std::string& trace) : ctx_(ctx), trace_(trace) {}

  // The record is set for this replay alone, because DrawForm calls Play again for a nested list.
  // When that one ends, names have to be looked up in the outer record again.
  void Play(pdf::content::DisplayList& list) {
    const ScopedValue record(record_, &list.Record());
    pdf::render::PlayDisplayList(list, *this);
  }

  const pdf::content::ContentRecord& GetContentRecord() override { return *record_; }

  // Only entries that are present are logged, each as its key and value, so a state that sets
  // nothing but a line width of 2 gives "gs LW 2".
  void SetExtGState(const pdf::content::ExtGState& s) override {
    Log("gs");
    LogIfSet("LW", s.line_width), LogIfSet("LC", s.line_cap), LogIfSet("LJ", s.line_join);
    LogIfSet("ML", s.miter_limit), LogIfSet("D", s.dash), LogIfSet("AIS", s.alpha_is_shape);
    LogIfSet("ca", s.fill_alpha), LogIfSet("CA", s.stroke_alpha), LogIfSet("TK", s.text_knockout);
    LogIfSet("BM", s.blend_mode), LogIfSet("OP", s.stroke_overprint), LogIfSet("op", s.fill_overprint);
    LogIfSet("RI", s.rendering_intent);
    // The font's dictionary is read through the store that the font itself carries, so a trace
    // with "Font Font 12" also shows that this store and reference belong together.
    if (s.font)
      Log("Font", s.font->store->GetObject(s.font->dictionary).AsDictionary().GetName("Type").Text(),
          s.font->size);
    if (s.has_soft_mask) Log("SMask");
  }

  void GSave(Segment& segment, Cursors& cursors) override { LogSegment("q{", segment, cursors); }
  // The parentheses mark a text object that does not start at the identity matrix.
  void BeginTextObject(Segment& segment, Cursors& cursors, pdf::content::TextObjectStart start) override {
    LogSegment(start == pdf::content::TextObjectStart::AtIdentity ? "BT{" : "(BT){", segment, cursors);
  }
  void PassOver() override { Log("passed over"); }
  void BeginMarkedContent() override { Log("BMC"); }
  // Passed on as a string_view, the text is logged as a bare word, while a ByteSpan would be put
  // in parentheses.
  void BeginActualText(pdf::store::ByteSpan text) override {
    Log(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), "BDC");
  }
  void EndMarkedContent() override { Log("EMC"); }
  void SetRenderingIntent(RenderingIntent intent) override { Log(intent, "ri"); }

  void SetColorSpace(pdf::content::PaintRole role, std::string_view name) override {
    Log(name, role == pdf::content::PaintRole::Stroke ? "CS" : "cs");
  }
  // An empty span logs nothing, so a pattern without components reads "pattern P1 sc".
  void SetColor(pdf::content::PaintRole role, std::span<const Fixed16_16> components,
                std::optional<std::string_view> pattern) override {
    Log(components);
    LogIfSet("pattern", pattern);
    Log(role == pdf::content::PaintRole::Stroke ? "SC" : "sc");
  }

  void ConcatMatrix(const WideMatrix& matrix) override { Log(matrix, "cm"); }
  void SetLineWidth(WideFixed width) override { Log(width, "w"); }
  void SetLineCap(LineCap cap) override { Log(cap, "J"); }
  void SetLineJoin(LineJoin join) override { Log(join, "j"); }
  void SetMiterLimit(Fixed16_16 limit) override { Log(limit, "M"); }
  void SetDash(const pdf::content::DashPattern& dash) override { Log(dash, "d"); }
  void SetFlatness(Fixed16_16 flatness) override { Log(flatness, "i"); }

  // Answers yes whatever the bounds, so that no path drops out of a trace for lying out of view.
  bool IsPathVisible(const FixedRect&, const PathFrame&, bool) override { return true; }
  // One call may clip, fill and stroke at once, and the words come in that order: an even-odd fill
  // with a stroke gives "f* S", not "B*".
  void PaintPath(Cursors&, const pdf::content::PaintedPath& path) override {
    LogPoints(path.points, path.frame);
    if (path.use.clip) Log(path.use.clip == FillRule::EvenOdd ? "W*" : "W");
    if (path.use.fill) Log(path.use.fill == FillRule::EvenOdd ? "f*" : "f");
    if (path.use.stroke) Log("S");
    // A path that only clips ends as "W n".
    if (!path.use.fill && !path.use.stroke) Log("n");
  }

  // The name is looked up in the resources of the content that draws the form, so this must happen
  // before Play switches to the form's own record. The resources also go to the new record along
  // with the form.
  void DrawForm(std::string_view name, const WideMatrix& matrix, const Rect<WideFixed>& box) override {
    Log(name, matrix, box.x0, box.y0, box.x1, box.y1, "Do{");
    const pdf::content::Resources& resources = record_->GetResources();
    const pdf::store::Dictionary form = pdf::content::FindResourceObject(ctx_, resources, "XObject", name);
    pdf::content::DisplayList list(ctx_, New<pdf::content::FormXObjectContentRecord>(ctx_, resources, form),
                                   spaces_);
    Play(list);
    Log("}");
  }
  void DrawImageXObject(std::string_view name) override { Log(name, "Do"); }
  // Of the dictionary only the width is logged, then the samples as they are: "2 (ab) EI".
  void DrawInlineImage(const pdf::content::InlineImage& image) override {
    Log(FindImageKey(image.dictionary, pdf::content::kWidthKey, pdf::content::ImageSource::Inline).AsFixed());
    Log(image.samples, "EI");
  }
  void DrawShading(const pdf::store::Object& shading) override {
    Log(shading.AsDictionary().GetFixed("ShadingType"), "sh");
  }

  void SetCharSpacing(Fixed16_16 spacing) override { Log(spacing, "Tc"); }
  void SetWordSpacing(Fixed16_16 spacing) override { Log(spacing, "Tw"); }
  void SetHorizontalScaling(Fixed16_16 scale) override { Log(scale, "Tz"); }
  void SetLeading(Fixed16_16 leading) override { Log(leading, "TL"); }
  void SetTextRenderingMode(pdf::content::TextRenderingMode mode) override { Log(mode, "Tr"); }
  void SetTextRise(Fixed16_16 rise) override { Log(rise, "Ts"); }
  void MoveTextPosition(WidePoint by, bool set_leading) override {
    Log(by.x, by.y, set_leading ? "TD" : "Td");
  }
  void SetTextMatrix(const WideMatrix& matrix) override { Log(matrix, "Tm"); }
  void NextLine() override { Log("T*"); }
  void SetFont(Fixed16_16 size, std::string_view name) override { Log(name, size, "Tf"); }
  void ShowText(pdf::store::ByteSpan text, pdf::content::TextPositionRecord&) override { Log(text, "Tj"); }
  // Strings and adjustments follow one another without brackets. What is not a string is read as a
  // number.
  void ShowTextArray(std::span<const pdf::store::Value> elements,
                     pdf::content::TextPositionRecord&) override {
    for (const pdf::store::Value& element : elements) {
      element.IsString() ? Log(element.AsString(ctx_)) : Log(element.AsWide(ctx_));
    }
    Log("TJ");
  }
  // Spelled like ShowTextArray but for the last word, which tells text that was passed over from
  // text that was shown.
  void PassHiddenText(std::span<const pdf::store::Value> elements) override {
    for (const pdf::store::Value& element : elements) {
      element.IsString() ? Log(element.AsString(ctx_)) : Log(element.AsWide(ctx_));
    }
    Log("hidden");
  }

 protected:
  // The comma fold spells the items strictly from left to right, which the order of the words in a
  // trace rests on.
  template <class... Items>
  void Log(const Items&... items) {
    (Spell(items), ...);
  }

  /// In user space.
  void LogPoints(PathRange points, const PathFrame& frame = {}) {
    for (const PackedPoint point : points) {
      if (point.Code() != PathCode::Close) {
        const WidePoint p = frame.ToUser(point.Position());
        Log(p.x, p.y);
      }
      // The code of the point is the index into "mlch", so the values of PathCode must keep this
      // order from 0 on. The letter follows each single point, not a whole curve, and a close has
      // a letter without a position.
      Log(std::string_view("mlch").substr(static_cast<size_t>(point.Code()), 1));
    }
  }

 private:
  // The closing brace is written only when the segment has played to its end; a raise on the way
  // leaves it open in the trace.
  void LogSegment(std::string_view opening, Segment& segment, Cursors& cursors) {
    Log(opening);
    pdf::render::PlaySegment(segment, *this, cursors);
    Log("}");
  }

  template <class T>
  void LogIfSet(std::string_view key, const std::optional<T>& value) {
    if (value) Log(key, *value);
  }

  void Spell(std::string_view word) { trace_.append(trace_.empty() ? "" : " ").append(word); }
  // The opening parenthesis brings the space before it, and the rest is appended directly. The
  // bytes are not escaped.
  void Spell(pdf::store::ByteSpan bytes) {
    Spell("(");
    trace_.append(pdf::store::AsText(bytes)).append(")");
  }
  /// To hundredths, which hides that decimals are read a little short.
  void Spell(Fixed16_16 number) { Spell(WideFixed::From(number)); }
  // Rounds the absolute value, so halves go away from zero on both sides. The sign is written
  // apart, since -0.5 has a whole part of 0 that would lose it: 50 hundredths become "-0" and then
  // ".50".
  void Spell(WideFixed number) {
    const int64_t hundredths = (std::abs(number.raw) * 100 + WideFixed::kOneRaw / 2) / WideFixed::kOneRaw;
    Spell((number < WideFixed() ? "-" : "") + std::to_string(hundredths / 100));
    // Adding 100 keeps the leading zero: for 3.05 the rest is 5, "105" is made and its first digit
    // is left out. Whole numbers get no decimals.
    if (hundredths % 100 != 0) trace_.append(".").append(std::to_string(100 + hundredths % 100), 1);
  }
  void Spell(std::span<const Fixed16_16> numbers) {
    for (const Fixed16_16 number : numbers) Spell(number);
  }
  void Spell(std::span<const WideFixed> numbers) {
    for (const WideFixed number : numbers) Spell(number);
  }
  void Spell(const WideMatrix& m) { Log(m.a, m.b, m.c, m.d, m.e, m.f); }
  void Spell(const pdf::content::DashPattern& dash) { Log("[", dash.lengths, "]", dash.phase); }
  // The constraint is needed because an open template would be an exact match for literals and
  // std::string and win over the string_view overload. Enums and bools appear as their numbers.
  template <class Small>
  requires std::is_enum_v<Small> || std::is_same_v<Small, bool>
  void Spell(Small value) { Spell(std::to_string(static_cast<int>(value))); }

  AppContext& ctx_;
  std::string& trace_;
  DeviceSpaces spaces_;
  // Null outside Play, so GetContentRecord and DrawForm may be called only during a replay.
  const pdf::content::ContentRecord* record_ = nullptr;
};

}  // namespace qv::test
