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
  if (std::exchange(gap_, false) && !IsSpace(last_) && !IsSpace(c)) {
    // The gap lies behind the last character, and so takes up no room of the text.
    PushCharacter(U' ', last_position_.After(),
                  last_is_skippable_ || IsWrittenWithoutSpaces(last_) || IsWrittenWithoutSpaces(c));
  }
  PushCharacter(c, position, ends_entry && IsDash(c));
  last_ = c;
  last_position_ = position;
  last_is_skippable_ = ends_entry && IsDash(c);
  return !TryMatch() && page_ended_;
}

void SearchWindow::PushCharacter(char32_t c, const TextPosition& position, bool skippable) {
  const bool is_break = pattern_.IsWholeWord() && IsWordBreak(c);
  if (is_break) AddBoundary();
  nodes_.PushBack({NodeKind::Character, skippable, c, position});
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
    const Node& node = nodes[walked_];
    const bool is_character = node.kind == NodeKind::Character;
    if (is_character && (node.value == text[matched_] || (text[matched_] == U' ' && IsSpace(node.value)))) {
      ++matched_;
    } else if (is_character && matched_ > 0 && text[matched_ - 1] == U' ' && IsSpace(node.value)) {
      // More of the white space that a space of the pattern has begun to match.
    } else if (matched_ == 0 || !node.skippable) {
      return true;
    }
  }
  if (pattern_.IsWholeWord()) {
    if (walked_ == nodes.size()) return false;
    if (nodes[walked_].kind == NodeKind::Character) return true;
  }
  client_.OnMatch({nodes.front().position, nodes[walked_ - 1].position.After()});
  return true;
}

void SearchWindow::DropFirst() {
  if (walked_ >= kLongWalk) YieldIfAllowed(ctx_);
  walked_ = matched_ = 0;
  if (++first_ >= kDroppedPerCompaction && first_ >= nodes_.size() / 2)
    nodes_.Erase(0, std::exchange(first_, 0));
}

}  // namespace qv::pdf::textextract
