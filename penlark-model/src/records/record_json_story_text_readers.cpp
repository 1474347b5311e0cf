// The readers from JSON text of the story and section records, and of blocks
// (record_tables.hpp), compiled once here.

#include "penlark-model/records/record_tables.hpp"

PENLARK_MODEL_STORY_RECORDS(PENLARK_MODEL_COMPILE_JSON_TEXT_READER)
PENLARK_MODEL_JSON_BLOCK_TEXT_READER()
