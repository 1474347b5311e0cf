#pragma once
// Internal faults: a broken invariant of the engine itself (constant data
// that does not hold what it must, a caller breaking a precondition). They
// never answer a request; the C ABI's guard catches them and reports
// "паника ядра: " with the message, so the host process keeps running.

#include <stdexcept>
#include <string>

namespace q7::model {

class InternalFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] inline void internal_fault(const std::string& message) { throw InternalFault(message); }

}  // namespace q7::model
