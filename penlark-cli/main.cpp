// penlark-cli: runs one command of the command library with the process's
// arguments, standard output and standard error, and exits with its code.

#include <csignal>
#include <string>
#include <vector>

#include "penlark-cli/dispatch/dispatcher.hpp"
#include "penlark-cli/core/writer.hpp"

int main(int argc, char** argv) {
  // A closed pipe must fail a write, not end the process: commands decide
  // what a failed write means.
  std::signal(SIGPIPE, SIG_IGN);

  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i]);

  penlark::cli::FileDescriptorWriter output(1);
  penlark::cli::FileDescriptorWriter error(2);
  return penlark::cli::run_cli_command(std::move(arguments), output, error);
}
