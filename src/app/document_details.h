#pragma once

#include "app/resources.h"

namespace qv::pdf::store {
class DocumentStore;
}

namespace qv::app {

/// What a document says about itself, ready to be shown.
struct DocumentDetails {
  CString title;
  CString author;
  CString subject;
  CString keywords;
  CString created;
  CString modified;
  CString size;
};

/// Gives what could be read before any error; nothing for a document without an Info dictionary.
DocumentDetails ReadDocumentDetails(pdf::store::DocumentStore& store);

}  // namespace qv::app
