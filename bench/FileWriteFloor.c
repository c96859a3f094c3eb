/* The least a process can do to leave a PNG's worth of bytes in a file the
 * way the replay tool does: write them under a temporary name beside the
 * target, then rename it over the target. No picture, no encoding, no
 * library beyond the C one. Its time is the floor under any program that
 * writes that file on this machine, so the whole-process comparison can say
 * how much of a run is the run.
 *
 *   file-write-floor BYTES TARGET
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  static unsigned char bytes[1 << 16];
  if (argc != 3) {
    fprintf(stderr, "usage: file-write-floor BYTES TARGET\n");
    return 2;
  }
  const long count = strtol(argv[1], NULL, 10);
  if (count < 0 || count > (long)sizeof bytes) {
    fprintf(stderr, "file-write-floor: BYTES must be 0 to %zu\n", sizeof bytes);
    return 2;
  }
  memset(bytes, 0x5A, (size_t)count);
  char scratch[4096];
  if (snprintf(scratch, sizeof scratch, "%s.floor-%ld", argv[2], (long)getpid()) >= (int)sizeof scratch) return 1;
  const int fd = open(scratch, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return 1;
  const int written = write(fd, bytes, (size_t)count) == count;
  if (close(fd) != 0 || !written || rename(scratch, argv[2]) != 0) {
    unlink(scratch);
    return 1;
  }
  return 0;
}
