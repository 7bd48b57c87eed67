// Whole-file replacement: a file that met a write error is never renamed
// over its target.
#include "util/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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

// Files replaced together: all of them, or none. A rename that fails half
// way (here over a directory, which no rename replaces, whoever runs the
// test) puts back the files replaced before it and removes the one made
// new; nothing of the batch is left behind.
TEST(CommitBatchWhole, EveryTargetIsReplacedOrNone) {
  TempDir dir(/*enter=*/true);
  auto add = [](Trf_replace_batch& batch, const std::string& target, const std::string& bytes) {
    Trf_replace rep;
    ASSERT_TRUE(BEGIN_REPLACE(target, rep));
    fputs(bytes.c_str(), rep.fp);
    ASSERT_TRUE(ADD_TO_BATCH(batch, rep));
  };
  WriteFileBytes("first", "old first\n");
  chmod("first", 0444);
  ASSERT_EQ(0, mkdir("third", 0777));
  WriteFileBytes("third/inside", "x\n");

  Trf_replace_batch batch;
  add(batch, "first", "new first\n");
  add(batch, "second", "new second\n");
  add(batch, "third", "new third\n");
  Trf_batch_failure failure;
  EXPECT_FALSE(COMMIT_BATCH_WHOLE(batch, failure));
  EXPECT_EQ("third", failure.target);
  EXPECT_NE(0, failure.err);
  EXPECT_TRUE(failure.not_restored.empty());
  EXPECT_TRUE(batch.files.empty());
  EXPECT_TRUE(SameBytes("old first\n", ReadFileBytes("first")));
  struct stat st;
  ASSERT_EQ(0, stat("first", &st));
  EXPECT_EQ(0444u, st.st_mode & 07777);
  EXPECT_FALSE(FileExists("second"));
  EXPECT_TRUE(SameBytes("x\n", ReadFileBytes("third/inside")));
  EXPECT_TRUE(REMOVE_REPLACE_LEFTOVERS(".").empty());

  add(batch, "first", "new first\n");
  add(batch, "second", "new second\n");
  EXPECT_TRUE(COMMIT_BATCH_WHOLE(batch, failure));
  EXPECT_TRUE(SameBytes("new first\n", ReadFileBytes("first")));
  ASSERT_EQ(0, stat("first", &st));
  EXPECT_EQ(0444u, st.st_mode & 07777);
  EXPECT_TRUE(SameBytes("new second\n", ReadFileBytes("second")));
  EXPECT_TRUE(REMOVE_REPLACE_LEFTOVERS(".").empty());
}

}  // namespace
