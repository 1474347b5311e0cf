// Writes a generated real-style DOCX of a chosen number of pages, for
// whole-program comparisons of the read road:
//
//   write-paged-docx PAGES OUTPUT [--tracked-changes] [--no-stories]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "paged_documents.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: write-paged-docx PAGES OUTPUT [--tracked-changes] [--no-stories]\n");
    return 2;
  }
  bench::PagedDocumentOptions options;
  options.pages = std::atoi(argv[1]);
  if (options.pages <= 0) {
    std::fprintf(stderr, "PAGES must be a positive number\n");
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--tracked-changes") {
      options.tracked_changes = true;
    } else if (flag == "--no-stories") {
      options.headers_and_footers = false;
      options.footnotes = false;
    } else {
      std::fprintf(stderr, "unknown option: %s\n", argv[i]);
      return 2;
    }
  }
  const auto bytes = bench::make_paged_docx(options);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
