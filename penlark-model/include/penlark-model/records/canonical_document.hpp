#pragma once
// The canonical document model: `CanonicalDocument` and every record below it,
// as plain structs owned by value. Copies are deep; `==` compares every
// member, memory-only ones included, and lists element by element in order.

#include "penlark-model/records/blocks.hpp"
#include "penlark-model/records/definitions.hpp"
#include "penlark-model/records/document.hpp"
#include "penlark-model/records/objects.hpp"
#include "penlark-model/records/sections.hpp"
#include "penlark-model/records/shared.hpp"
#include "penlark-model/records/stories.hpp"
#include "penlark-model/records/table.hpp"
#include "penlark-model/records/text.hpp"
