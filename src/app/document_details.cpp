/*
 * Fills a DocumentDetails from the Info dictionary through a table that pairs each key with the
 * member it sets, then adds the file's length.
 */
#include "app/document_details.h"

#include "app/pdf_date.h"
#include "app/pdf_text.h"
#include "app/text_functions.h"
#include "pdf/store/document_store.h"
#include "runtime/time_limit.h"

namespace qv::app {
namespace {

struct Field {
  std::string_view key;
  CString DocumentDetails::*member;
  bool is_date = false;
};

constexpr Field kFields[] = {
    {"Title", &DocumentDetails::title},
    {"Author", &DocumentDetails::author},
    {"Subject", &DocumentDetails::subject},
    {"Keywords", &DocumentDetails::keywords},
    {"CreationDate", &DocumentDetails::created, true},
    {"ModDate", &DocumentDetails::modified, true},
};

}  // namespace

DocumentDetails ReadDocumentDetails(pdf::store::DocumentStore& store) {
  DocumentDetails details;
  const auto read = [&] {
    const pdf::store::Dictionary info = store.GetTrailer().GetDictionary("Info");
    for (const Field& field : kFields) {
      const pdf::store::Object value = info.Get(field.key);
      // An entry that is not a string leaves its member empty, and the loop goes on to the next.
      if (!value.IsString()) continue;
      CString& text = details.*field.member;
      text = PdfTextToCString(value.AsString().Bytes());
      // FormatDate takes the decoded text, so the conversion above has to come first.
      if (field.is_date) text = FormatDate(text);
    }
    // Set last, so an error among the fields leaves the size empty too.
    details.size = FormatInt64(store.Data()->Length());
  };
  Try(store.Context(), [&] { RunWithTimeLimit(store.Context(), read); });
  return details;
}

}  // namespace qv::app
