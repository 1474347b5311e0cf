#pragma once
// The canonical document model: `CanonicalDocument` and every record below it,
// as plain structs owned by value. Copies are deep; `==` compares every
// member, memory-only ones included, and lists element by element in order.

#include "penlark-model/records_blocks.hpp"
#include "penlark-model/records_definitions.hpp"
#include "penlark-model/records_document.hpp"
#include "penlark-model/records_objects.hpp"
#include "penlark-model/records_sections.hpp"
#include "penlark-model/records_shared.hpp"
#include "penlark-model/records_stories.hpp"
#include "penlark-model/records_table.hpp"
#include "penlark-model/records_text.hpp"
