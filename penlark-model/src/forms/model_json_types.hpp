#pragma once
// The types that have JSON forms, listed once for the translation units that
// instantiate the writers and readers of canonical_json.hpp: X(T) for each.

#include <vector>

#include "penlark-model/records/record_tables.hpp"

#define PENLARK_MODEL_JSON_TYPES(X)                         \
  PENLARK_MODEL_RECORDS(X)                                  \
  X(penlark::model::DocumentBlock)                          \
  X(std::vector<penlark::model::DocumentSupportMarker>)    \
  X(std::vector<penlark::model::DocumentTableCellBorder>)
