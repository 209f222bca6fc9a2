#pragma once

#include <optional>

#include "pdf/content/color_space_resolver.h"
#include "pdf/content/content_parser.h"
#include "pdf/content/content_record.h"
#include "pdf/content/dl_writer.h"
#include "pdf/content/path_builder.h"
#include "pdf/document/optional_content.h"
#include "runtime/function_ref.h"
#include "runtime/map.h"

namespace qv::pdf::content {

/// How much decoded content a populator may read, and where it counts what it has read.
struct DecodeBound {
  int64_t most;
  int64_t& passed;
};

/// Records a content stream into a display list, a step at a time, and checks that each operator stands where
/// the content model allows it.
class DLPopulator final : private ContentParserClient {
 public:
  /// All four outlive the populator. Raises what opening the content raises; content beyond the bound
  /// raises `LimitExceeded`.
  DLPopulator(AppContext& ctx, const ContentRecord& record, ColorSpaceResolver& color_spaces,
              DLStorage& storage, DecodeBound bound);

  /// Records up to the next operator that paints or nests. False when the content has ended. It yields, and
  /// serves one caller at a time. After a raise the next step goes on from the last whole record.
  bool Step();

  /// After a step that raised `Malformed`: leaves out the operator that raised it, with its operands, says so
  /// in the list, and returns true, so that the next step goes on after it. False where the content has not
  /// moved on since the last one passed over, as when its stream raises: the error then stands.
  bool PassOver();

  /// See `DisplayList::TakeLongPathPoints`.
  bool TakeLongPathPoints(int64_t offset, PathPoints& points);

  size_t MemorySize() const;

 private:
  /// What is under construction. Sets of these say where an operator is allowed.
  enum GraphicsObject : uint8_t { kPage = 1, kPath = 2, kClip = 4, kText = 8 };

  /// How deep the content lies in marked content, and from which depth on optional content hides it, if it
  /// does (0 when it does not).
  struct MarkedContent {
    int32_t depth = 0;
    int32_t hidden_from = 0;
  };

  /// All that changes between two records, apart from the parser's position.
  struct State {
    GraphicsObject object =
        kPage;  ///< A path within a text object is `kPath`, and the object `kText` after it.
    std::optional<FillRule> clip;
    PathBuilder path;
    int64_t path_offset = 0;  ///< From where in the content the path can be read again.
    bool in_text = false;
    bool text_is_implied = false;  ///< Opened by text shown without a BT.
    int32_t text_saves = 0;        ///< The q that the text object holds open.
    MarkedContent marked;
  };

  bool Save() override;
  bool Restore() override;
  void ConcatMatrix(const WideMatrix& matrix) override;
  void SetLineWidth(WideFixed width) override;
  void SetLineCap(LineCap cap) override;
  void SetLineJoin(LineJoin join) override;
  void SetMiterLimit(Fixed16_16 limit) override;
  void SetDash(std::span<const store::Value> lengths, WideFixed phase) override;
  void SetRenderingIntent(std::string_view name) override;
  void SetFlatness(Fixed16_16 flatness) override;
  void SetExtGState(std::string_view name) override;

  void MoveTo(WidePoint p) override;
  void LineTo(WidePoint p) override;
  void CurveTo(WidePoint control1, WidePoint control2, WidePoint end) override;
  void CurveFromCurrentPoint(WidePoint control2, WidePoint end) override;
  void ClosePath() override;
  void Rectangle(WidePoint corner, WidePoint extent) override;
  void Clip(FillRule rule) override;
  bool PaintPath(bool stroke, std::optional<FillRule> fill) override;

  bool DrawXObject(std::string_view name) override;
  bool DrawInlineImage(const store::Dictionary& dictionary, data_io::BufferedStream& content) override;
  bool DrawShading(std::string_view name) override;

  void SetColorSpace(PaintRole role, std::string_view name) override;
  void SetDeviceColor(PaintRole role, DeviceSpace space, store::ValueStack& operands) override;
  void SetColor(PaintRole role, bool may_name_pattern, store::ValueStack& operands) override;

  bool BeginText() override;
  bool EndText() override;
  void SetCharSpacing(Fixed16_16 spacing) override;
  void SetWordSpacing(Fixed16_16 spacing) override;
  void SetHorizontalScaling(Fixed16_16 scale) override;
  void SetLeading(Fixed16_16 leading) override;
  void SetFont(std::string_view name, Fixed16_16 size) override;
  void SetTextRenderingMode(TextRenderingMode mode) override;
  void SetTextRise(Fixed16_16 rise) override;
  void MoveText(WidePoint offset) override;
  void MoveTextSetLeading(WidePoint offset) override;
  void SetTextMatrix(const WideMatrix& matrix) override;
  void NextLine() override;
  void ShowText(store::ByteSpan text) override;
  void ShowTextArray(std::span<const store::Value> elements) override;
  void NextLineAndShowText(store::ByteSpan text) override;
  void NextLineAndShowTextWithSpacing(Fixed16_16 word, Fixed16_16 character, store::ByteSpan text) override;

  bool BeginMarkedContent(std::string_view tag, const store::Value* properties) override;
  bool EndMarkedContent() override;

  // Optional content: what it hides paints nothing, and its text moves the text matrix and nothing else.
  // The rest of the state changes as it would.

  bool IsHidden() const { return state_.marked.hidden_from != 0; }
  /// Whether optional content hides what the object that `find` reads governs: the value of an OC entry, or
  /// a property list. One that cannot be read hides nothing.
  bool Hides(FunctionRef<store::Object()> find);
  void RecordHiddenText(std::span<const store::Value> elements);
  /// The ActualText of the property list that `find` reads, lent; nothing where it has none or cannot be read.
  std::optional<store::ByteSpan> FindActualText(FunctionRef<store::Object()> find);

  /// Raises `Malformed` unless one of these objects is under construction.
  void Allow(int objects) const { Require(ctx_, state_.object & objects); }

  /// Writes a record with the operands that its row in `DLRecords` lists.
  template <Opcode kOpcode, class... Values>
  void Commit(const Values&... values);
  /// Commits, and returns what makes the parser stop.
  template <Opcode kOpcode, class... Values>
  bool EndStep(const Values&... values);
  /// Commits once one of these objects is under construction.
  template <Opcode kOpcode, class... Values>
  void Record(int allowed, const Values&... values);
  void Resume();
  /// Records a BT, as the operator or as what a showing operator outside a text object stands for, after
  /// closing the object that it interrupts.
  void OpenTextObject(TextObjectStart start);
  /// Records an ET, after a Q for each q that the object holds open.
  void CloseTextObject();

  template <class Entry, class... Args>
  int32_t AddEntry(Args&&... args);
  template <class Entry, class... Args>
  void RecordText(const Args&... args);
  /// Into the fiber's arena.
  std::span<const Fixed16_16> ReadOperands(std::span<const store::Value> numbers);

  void StartPath();
  PathBuilder& BeginSubpath();
  PathBuilder& ContinuePath(int allowed);
  /// Ends the path that has been painted or dropped, and goes back to the object around it.
  void EndPathObject();
  void WritePath(const PathHeader& header, const FixedRect& bounds);
  void WidenGroupBox(const FixedRect& bounds);

  AppContext& ctx_;
  const ContentRecord& record_;
  ColorSpaceResolver& color_spaces_;
  DLStorage& storage_;
  ContentParser parser_;
  DLWriter writer_;
  Map<std::string_view, int32_t> ext_gstates_;             ///< The entry of each name that gs has used.
  SharedRef<document::OptionalContent> optional_content_;  ///< Once it is first asked about; null for none.
  bool has_asked_for_optional_content_ = false;

  State state_;
  State committed_state_;
  ContentParser::Position committed_position_;
  bool interrupted_ = false;
  int64_t last_passed_over_ = -1;  ///< Where the content stood after it.

  PathPoints overflow_;                      ///< The points of the latest long path.
  std::optional<int64_t> long_path_offset_;  ///< Set while they are complete and nobody has taken them.
  uint32_t path_count_ = 0;
  DLIntStream::Cursor group_box_;  ///< The box of the latest path record that has one.
  bool group_is_framed_ = false;   ///< Whether that box is in the frame of its own path.
};

}  // namespace qv::pdf::content
