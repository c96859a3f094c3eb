/* What syncing each output before its rename would cost the replay tool, the
 * figure behind its not doing so. It times a replay session with one frame
 * per wait, then writes the same number of files of the frames' average
 * size into a fresh folder the way the tool does (a temporary name beside
 * the target, then a rename), once as the tool does and once with an fsync
 * before each rename, in interleaved rounds so that the machine's load falls
 * on each alike; the medians are printed, and the median over the rounds of
 * the session's time over the unsynced files' (the least a session writing
 * those frames can cost).
 *
 *   sync-before-rename REPLAY KEY_SCRIPT FOLDER
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kRounds = 5 };

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static int CompareTimes(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double Median(double* times) {
  qsort(times, kRounds, sizeof *times, CompareTimes);
  return times[kRounds / 2];
}

/* Removes every file in `folder` (no subfolders are made there). */
static void EmptyFolder(const char* folder) {
  DIR* entries = opendir(folder);
  if (entries == NULL) return;
  struct dirent* entry;
  while ((entry = readdir(entries)) != NULL) {
    if (entry->d_name[0] != '.') unlinkat(dirfd(entries), entry->d_name, 0);
  }
  closedir(entries);
}

/* The replay session with --frames into `folder`: its time, and the number
 * and total size of the frames it wrote. */
static double TimeSession(const char* replay, const char* keys, const char* folder, long* frames, long* bytes) {
  EmptyFolder(folder);
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    /* The session runs out of keys at the menu, which the tool says. */
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    execl(replay, replay, "--keys-file", keys, "--frames", folder, (char*)NULL);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double took = Now() - start;
  *frames = 0;
  *bytes = 0;
  DIR* entries = opendir(folder);
  struct dirent* entry;
  while (entries != NULL && (entry = readdir(entries)) != NULL) {
    struct stat file;
    if (entry->d_name[0] == '.' || fstatat(dirfd(entries), entry->d_name, &file, 0) != 0) continue;
    ++*frames;
    *bytes += file.st_size;
  }
  if (entries != NULL) closedir(entries);
  return took;
}

/* Writes `count` files of `size` bytes into `folder` under new names. */
static double TimeWrites(const char* folder, long count, long size, int synced) {
  static unsigned char bytes[1 << 20];
  if (size > (long)sizeof bytes) size = sizeof bytes;
  memset(bytes, 0x5A, (size_t)size);
  EmptyFolder(folder);
  char scratch[4096];
  char target[4096];
  const double start = Now();
  for (long i = 1; i <= count; ++i) {
    snprintf(scratch, sizeof scratch, "%s/.scratch-XXXXXX", folder);
    snprintf(target, sizeof target, "%s/frame-%04ld.png", folder, i);
    const int fd = mkstemp(scratch);
    if (fd < 0) return -1;
    const int written = write(fd, bytes, (size_t)size) == size;
    if (synced && fsync(fd) != 0) return -1;
    if (close(fd) != 0 || !written || rename(scratch, target) != 0) return -1;
  }
  return Now() - start;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: sync-before-rename REPLAY KEY_SCRIPT FOLDER\n");
    return 2;
  }
  mkdir(argv[3], 0777);
  double session[kRounds], plain[kRounds], synced[kRounds];
  long frames = 0, bytes = 0;
  for (int round = 0; round < kRounds; ++round) {
    session[round] = TimeSession(argv[1], argv[2], argv[3], &frames, &bytes);
    if (frames == 0) {
      fprintf(stderr, "sync-before-rename: the session wrote no frames\n");
      return 1;
    }
    plain[round] = TimeWrites(argv[3], frames, bytes / frames, 0);
    synced[round] = TimeWrites(argv[3], frames, bytes / frames, 1);
    if (plain[round] < 0 || synced[round] < 0) {
      perror("sync-before-rename");
      return 1;
    }
  }
  EmptyFolder(argv[3]);
  double over_limit[kRounds];
  for (int round = 0; round < kRounds; ++round) over_limit[round] = session[round] / plain[round];
  const double session_median = Median(session);
  printf("Syncing each file before its rename (medians of %d rounds):\n", kRounds);
  printf("  a %ld-wait replay session writing every frame (%ld bytes each): %.3f s\n", frames, bytes / frames,
         session_median);
  printf("  %ld such files renamed into place as the replay does: %.3f s\n", frames, Median(plain));
  printf(
      "  the session over those files renamed unsynced, the file-writing limit per frame: %.2f (the aim: at most "
      "1.1)\n",
      Median(over_limit));
  printf("  the same with an fsync before each rename: %.3f s (%.1f times the session)\n", Median(synced),
         Median(synced) / session_median);
  return 0;
}
