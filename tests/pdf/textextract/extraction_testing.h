#pragma once

#include <gmock/gmock.h>

#include "pdf/render/type3_renderer.h"
#include "pdf/textextract/text_dl_consumer.h"
#include "support/test_context.h"
#include "support/test_document.h"
#include "support/text_font.h"

namespace qv::pdf::textextract {

/// A document with the caches that reading its text takes.
struct TextDocument {
  TextDocument(AppContext& ctx, const std::string& file)
      : store(ctx, file),
        color_spaces(ctx),
        fonts(ctx, {render::Type3Renderer()}),
        pages(ctx, color_spaces),
        maps(ctx, fonts) {}

  test::TestDocument store;
  pdfcolor::ColorSpaceContext color_spaces;
  text::PDFFontCache fonts;
  document::DLRepresentationCache<document::PageDisplayList> pages;
  UnicodeMapCache maps;
  const TextExtractContext context = {store, pages, {fonts, color_spaces}, maps};
};

/// All that a page says.
struct PageText {
  /// From the first character of `part` to its last.
  TextRange RangeOf(std::u32string_view part) const {
    const size_t first = text.find(part);
    return {positions.at(first), positions.at(first + part.size() - 1).After()};
  }

  std::u32string text;
  std::vector<TextPosition> positions;
  std::optional<ErrorRecord> error;
};

class ExtractionTest : public testing::Test {
 protected:
  /// The resources have the font /F and whatever else is given.
  void AddPage(const std::string& content, const std::string& fonts = "", const std::string& resources = "") {
    pdf.AddPage(content, "/Font << /F " + font + " " + fonts + " >> " + resources);
  }

  /// Opens the document when it is first asked for.
  const TextExtractContext& Context() {
    if (!document_) document_.Set(ctx, pdf.Build());
    return document_->context;
  }

  PageText Read(int32_t page) {
    struct Reader final : TextDLConsumer {
      Reader(const TextExtractContext& context, int32_t page, PageText& out)
          : TextDLConsumer(context, page), out(out) {}

      void OnCharacter(const TextCharacter& character) override {
        out.text += character.value;
        out.positions.push_back(Position());
      }

      PageText& out;
    };
    PageText result;
    const TextExtractContext& context = Context();
    result.error = Try(ctx, [&] { Reader(context, page, result).RunTextConsumer(); });
    return result;
  }

  test::TestContext ctx;
  test::PdfBuilder pdf;
  const test::PdfRef font = test::AddTextFont(pdf);

 private:
  Optional<TextDocument> document_;
};

}  // namespace qv::pdf::textextract
