// Stands in for the desktop's URL handler in tests: writes each argument on its own line to the
// file named by ARGV_RECORD, and exits with ARGV_EXIT (0 by default).
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  if (const char* file = std::getenv("ARGV_RECORD")) {
    std::ofstream out(file, std::ios::app);
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  }
  const char* code = std::getenv("ARGV_EXIT");
  return code ? std::atoi(code) : 0;
}
