#include <cstdio>

int main() {
  std::puts("quarn");
  return 0;
}
