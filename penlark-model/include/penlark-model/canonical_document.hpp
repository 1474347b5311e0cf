#pragma once
// The canonical document model: plain records owned by value.
