// The picture as a file: the program's own PNG, byte for byte the replay
// tool's.

// The picture last shown, as a PNG blob.
export function PictureBlob() {
  const stack = stackSave();
  const lengthAddress = stackAlloc(4);
  const address = Module._SlopewrightPicturePng(lengthAddress);
  const bytes = HEAPU8.slice(address, address + HEAP32[lengthAddress >> 2]);
  stackRestore(stack);
  return Promise.resolve(new Blob([bytes], { type: 'image/png' }));
}

// Downloads the picture as slopewright.png.
export async function SavePicture() {
  const blob = await PictureBlob();
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = 'slopewright.png';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
