// Whole-file replacement: a file that met a write error is never renamed
// over its target.
#include "util/replace_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/test_support.h"

namespace {

// A write of whole buffers goes past stdio's buffer straight to the file;
// when the disk refuses it half-way, the stream is marked but nothing is
// left to flush, so the flush alone does not see the loss.
TEST(CommitReplace, AWriteThatFailedOnTheWayKeepsTheTarget) {
  TempDir dir(/*enter=*/true);
  WriteFileBytes("target", "old\n");
  Trf_replace rep;
  ASSERT_TRUE(BEGIN_REPLACE("target", rep));
  const std::string bytes(8192, 'x');
  {
    FileSizeLimit limit(1000);
    EXPECT_LT(fwrite(bytes.data(), 1, bytes.size(), rep.fp), bytes.size());
    EXPECT_FALSE(COMMIT_REPLACE(rep));
  }
  EXPECT_TRUE(SameBytes("old\n", ReadFileBytes("target")));
  EXPECT_EQ(REMOVE_REPLACE_LEFTOVERS(".").size(), 0u);
}

}  // namespace
