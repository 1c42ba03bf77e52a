// The Linux host's programs allocate with jemalloc; a link that quietly
// dropped it would leave glibc's heap in its place, and nothing else would
// notice but the time a large scene takes.
#if defined(HOST_HAVE_JEMALLOC)
#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include <host/heap_policy.h>

namespace host {
namespace {

TEST(HeapPolicy, MallocIsJemallocs) {
  useSceneHeapPolicy();
  void *found = dlsym(RTLD_DEFAULT, "malloc");
  ASSERT_NE(found, nullptr);
  Dl_info info{};
  ASSERT_NE(dladdr(found, &info), 0);
  ASSERT_NE(info.dli_fname, nullptr);
  EXPECT_NE(std::string(info.dli_fname).find("jemalloc"), std::string::npos)
      << "malloc comes from " << info.dli_fname;
  // And the blocks the program gets are that allocator's.
  void *block = std::malloc(48);
  ASSERT_NE(block, nullptr);
  using SizeOf = std::size_t (*)(void *);
  auto sizeOf = reinterpret_cast<SizeOf>(dlsym(RTLD_DEFAULT, "sallocx"));
  ASSERT_NE(sizeOf, nullptr);
  EXPECT_GE(sizeOf(block), 48u);
  std::free(block);
}

}  // namespace
}  // namespace host
#endif
