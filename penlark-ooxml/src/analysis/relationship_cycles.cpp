// Cycle detection over the internal relationship graph by topological sort
// (Kahn's algorithm): a graph has a cycle exactly when some node is never
// freed of incoming edges. Nodes are part names, "/" for the package root;
// a repeated edge counts once. Work and memory are linear in the edges.

#include <deque>
#include <map>
#include <set>
#include <string_view>

#include "penlark-ooxml/analysis/analysis.hpp"

namespace penlark::ooxml {

bool detect_relationship_cycle(std::span<const opc::PackageRelationship> relationships) {
  std::map<std::string_view, std::set<std::string_view>> successors;  // every node has an entry
  std::map<std::string_view, std::uint64_t> in_degree;
  for (const opc::PackageRelationship& relationship : relationships) {
    if (relationship.target_mode != opc::RelationshipTargetMode::Internal || !relationship.resolved_target) continue;
    const std::string_view owner = relationship.owner_part_name;
    const std::string_view target = *relationship.resolved_target;
    successors.try_emplace(target);
    if (successors[owner].insert(target).second) ++in_degree[target];
  }

  std::deque<std::string_view> queue;
  for (const auto& [node, next] : successors)
    if (!in_degree.contains(node)) queue.push_back(node);
  std::size_t removed = 0;
  while (!queue.empty()) {
    const std::string_view node = queue.front();
    queue.pop_front();
    ++removed;
    for (std::string_view next : successors[node]) {
      std::uint64_t& degree = in_degree[next];
      const std::uint64_t before = degree;
      if (degree > 0) --degree;
      if (before <= 1) queue.push_back(next);
    }
  }
  return removed < successors.size();
}

}  // namespace penlark::ooxml
