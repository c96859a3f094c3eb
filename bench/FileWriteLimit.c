/* The file system's limit for a batch of pictures: THREADS threads share
 * COUNT files of BYTES bytes in one folder, each written the way the replay
 * tool writes a picture (under a temporary name beside it, then renamed
 * over the old file). No picture, no encoding: no batch that writes those
 * files can be faster here.
 *
 *   file-write-limit BYTES COUNT THREADS DIR
 */
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static unsigned char bytes[1 << 16];
static long byte_count;
static long file_count;
static const char* folder;
static atomic_long next_file;
static atomic_int failed;

static void* WriteFiles(void* unused) {
  (void)unused;
  char target[4096];
  char scratch[4200];
  for (long file = atomic_fetch_add(&next_file, 1); file < file_count; file = atomic_fetch_add(&next_file, 1)) {
    snprintf(target, sizeof target, "%s/limit-%06ld.png", folder, file);
    snprintf(scratch, sizeof scratch, "%s/.limit-%06ld.png.tmp-%ld", folder, file, (long)getpid());
    const int fd = open(scratch, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      atomic_store(&failed, 1);
      continue;
    }
    const int written = write(fd, bytes, (size_t)byte_count) == byte_count;
    if (close(fd) != 0 || !written || rename(scratch, target) != 0) {
      unlink(scratch);
      atomic_store(&failed, 1);
    }
  }
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: file-write-limit BYTES COUNT THREADS DIR\n");
    return 2;
  }
  byte_count = strtol(argv[1], NULL, 10);
  file_count = strtol(argv[2], NULL, 10);
  const long threads = strtol(argv[3], NULL, 10);
  folder = argv[4];
  if (byte_count < 0 || byte_count > (long)sizeof bytes || file_count < 0 || threads < 1 || threads > 1024) {
    fprintf(stderr, "file-write-limit: BYTES 0 to %zu, COUNT at least 0, THREADS 1 to 1024\n", sizeof bytes);
    return 2;
  }
  memset(bytes, 0x5A, (size_t)byte_count);
  pthread_t workers[1024];
  for (long i = 0; i < threads; ++i) {
    if (pthread_create(&workers[i], NULL, WriteFiles, NULL) != 0) return 1;
  }
  for (long i = 0; i < threads; ++i) pthread_join(workers[i], NULL);
  return atomic_load(&failed) ? 1 : 0;
}
