/* The reference a replay run to PNG is measured against: a C program that
 * does nothing but write one 640 x 480 4-bit palette PNG with libpng at its
 * default settings.
 *
 *   png-reference --unpack PICTURE.png PICTURE.raw   (once, untimed)
 *   png-reference PICTURE.raw OUT.png                (the timed run)
 *
 * The first form keeps a picture's packed rows (two pixels a byte) and its
 * palette, so the timed form only starts, reads them, encodes and writes. */
#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 640, kHeight = 480, kRowBytes = kWidth / 2, kColours = 16 };

struct Picture {
  png_color palette[kColours];
  png_byte rows[kHeight][kRowBytes];
};

static int Unpack(const char* in_path, const char* out_path, struct Picture* picture) {
  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, in_path)) {
    fprintf(stderr, "png-reference: cannot read %s: %s\n", in_path, image.message);
    return 2;
  }
  if (image.width != kWidth || image.height != kHeight || image.colormap_entries > kColours) {
    fprintf(stderr, "png-reference: %s is not a 640 x 480 16-colour picture\n", in_path);
    return 2;
  }
  image.format = PNG_FORMAT_RGB_COLORMAP;
  static png_byte indices[kHeight][kWidth];
  png_byte colours[kColours * 3];
  if (!png_image_finish_read(&image, NULL, indices, kWidth, colours)) {
    fprintf(stderr, "png-reference: cannot decode %s: %s\n", in_path, image.message);
    return 2;
  }
  memset(picture, 0, sizeof *picture);
  for (unsigned i = 0; i < image.colormap_entries; ++i) {
    picture->palette[i].red = colours[i * 3];
    picture->palette[i].green = colours[i * 3 + 1];
    picture->palette[i].blue = colours[i * 3 + 2];
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; x += 2) {
      picture->rows[y][x / 2] = (png_byte)((indices[y][x] << 4) | indices[y][x + 1]);
    }
  }
  FILE* out = fopen(out_path, "wb");
  if (out == NULL || fwrite(picture, sizeof *picture, 1, out) != 1 || fclose(out) != 0) {
    fprintf(stderr, "png-reference: cannot write %s\n", out_path);
    return 2;
  }
  return 0;
}

static int Encode(const char* in_path, const char* out_path, struct Picture* picture) {
  FILE* in = fopen(in_path, "rb");
  if (in == NULL || fread(picture, sizeof *picture, 1, in) != 1) {
    fprintf(stderr, "png-reference: cannot read %s\n", in_path);
    return 2;
  }
  fclose(in);
  FILE* out = fopen(out_path, "wb");
  if (out == NULL) {
    fprintf(stderr, "png-reference: cannot write %s\n", out_path);
    return 2;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png ? png_create_info_struct(png) : NULL;
  if (png == NULL || info == NULL || setjmp(png_jmpbuf(png))) {
    fprintf(stderr, "png-reference: cannot encode\n");
    return 2;
  }
  png_init_io(png, out);
  png_set_IHDR(png, info, kWidth, kHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, picture->palette, kColours);
  png_write_info(png, info);
  for (int y = 0; y < kHeight; ++y) png_write_row(png, picture->rows[y]);
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  return fclose(out) == 0 ? 0 : 2;
}

int main(int argc, char** argv) {
  static struct Picture picture;
  if (argc == 4 && strcmp(argv[1], "--unpack") == 0) return Unpack(argv[2], argv[3], &picture);
  if (argc == 3) return Encode(argv[1], argv[2], &picture);
  fprintf(stderr, "usage: png-reference --unpack PICTURE.png PICTURE.raw | png-reference PICTURE.raw OUT.png\n");
  return 2;
}
