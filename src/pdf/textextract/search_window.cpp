#include "pdf/textextract/search_window.h"

#include "runtime/app_context.h"

namespace qv::pdf::textextract {
namespace {

/// The room of dropped nodes is won back no sooner than there are this many.
constexpr size_t kDroppedPerCompaction = 64;

/// Only a flood of skippable nodes makes a candidate this long.
constexpr size_t kLongWalk = 1024;

}  // namespace

SearchWindow::SearchWindow(AppContext& ctx, const SearchPattern& pattern, FindOnPageSearchClient& client)
    : ctx_(ctx), pattern_(pattern), client_(client), nodes_(ctx) {
  AddBoundary();
}

bool SearchWindow::AddChar(char32_t c, const TextPosition& position, bool ends_entry) {
  if (gap_) [[unlikely]] {
    gap_ = false;
    // A dash that ends an entry joins the word that it divides, whatever room follows it.
    if (last_.value != U' ' && c != U' ' && !last_.divides_word) {
      PushCharacter(U' ', position, IsWrittenWithoutSpaces(last_.value) || IsWrittenWithoutSpaces(c), true);
    }
  }
  last_ = {c, ends_entry && IsDash(c)};
  PushCharacter(c, position, last_.divides_word);
  return !TryMatch() && page_ended_;
}

void SearchWindow::PushCharacter(char32_t c, const TextPosition& position, bool skippable, bool is_gap) {
  const bool is_break = pattern_.IsWholeWord() && IsWordBreak(c);
  if (is_break) AddBoundary();
  nodes_.PushBack({NodeKind::Character, skippable, is_gap, c, position});
  if (is_break) AddBoundary();
}

void SearchWindow::AddBoundary() {
  if (!pattern_.IsWholeWord()) return;
  if (first_ == nodes_.size() || nodes_.Back().kind != NodeKind::Boundary)
    nodes_.PushBack({NodeKind::Boundary});
}

bool SearchWindow::Flush() {
  page_ended_ = true;
  AddGap();
  nodes_.PushBack({NodeKind::PageEnd});
  return !TryMatch();
}

bool SearchWindow::TryMatch() {
  const NodeKind opener = pattern_.IsWholeWord() ? NodeKind::Boundary : NodeKind::Character;
  // The end of the page is never dropped, so no candidate begins beyond it.
  for (; first_ < nodes_.size() && nodes_[first_].kind != NodeKind::PageEnd; DropFirst()) {
    if (nodes_[first_].kind == opener && !DecideCandidate()) return true;
  }
  return false;
}

bool SearchWindow::DecideCandidate() {
  const std::span<const char32_t> text = pattern_.Text();
  Require(ctx_, !text.empty());
  const std::span<const Node> nodes = nodes_.Span().subspan(pattern_.IsWholeWord() ? first_ + 1 : first_);
  for (; matched_ < text.size(); ++walked_) {
    if (walked_ == nodes.size()) return false;
    // White space has become plain spaces, which a space of the pattern matches as many as there are.
    const Node& node = nodes[walked_];
    const bool is_character = node.kind == NodeKind::Character;
    if (is_character && node.value == text[matched_]) {
      ++matched_;
    } else if (matched_ == 0) {
      return true;
    } else if (!(is_character && node.value == U' ' && text[matched_ - 1] == U' ') && !node.skippable) {
      return true;
    }
  }
  if (pattern_.IsWholeWord()) {
    if (walked_ == nodes.size()) return false;
    if (nodes[walked_].kind == NodeKind::Character) return true;
  }
  // A gap takes up no room of the text: a match that ends with one ends before the character after it. Text
  // read from right to left comes in another order than the page's, so the match spans from the first of
  // its characters on the page to the last.
  TextRange match = {nodes.front().position, EndOf(nodes[walked_ - 1])};
  for (const Node& node : nodes.first(walked_)) {
    if (node.kind != NodeKind::Character) continue;
    match.start = std::min(match.start, node.position);
    match.end = std::max(match.end, EndOf(node));
  }
  client_.OnMatch(match);
  return true;
}

TextPosition SearchWindow::EndOf(const Node& node) { return node.is_gap ? node.position : node.position.After(); }

void SearchWindow::DropFirst() {
  if (walked_ >= kLongWalk) YieldIfAllowed(ctx_);
  walked_ = matched_ = 0;
  if (++first_ >= kDroppedPerCompaction && first_ >= nodes_.size() / 2)
    nodes_.Erase(0, std::exchange(first_, 0));
}

}  // namespace qv::pdf::textextract
